#!/usr/bin/python3
"""compare.py PAGE.png DESKTOP.png: exit 0 when the two pictures of the same moment agree.

Both are brought to one size (the page's window and the desktop's canvas differ), then
compared pixel by pixel: the mean difference must stay small and only a few pixels may differ
much (the browser filters scaled pictures and text edges in its own way, a wrong or missing
picture changes large areas).
"""
import sys

from PIL import Image, ImageChops, ImageStat

MEAN_LIMIT = 6.0        # mean difference per channel, of 255
FAR = 64                # a pixel this far off in any channel counts as different
FAR_SHARE_LIMIT = 0.03  # share of such pixels


def main(page_path, desktop_path):
    page = Image.open(page_path).convert("RGB")
    desktop = Image.open(desktop_path).convert("RGB")
    size = (225, 400)
    page, desktop = (im.resize(size, Image.BILINEAR) for im in (page, desktop))
    diff = ImageChops.difference(page, desktop)
    mean = sum(ImageStat.Stat(diff).mean) / 3
    far = sum(1 for px in diff.getdata() if max(px) > FAR) / (size[0] * size[1])
    print("compare: mean difference %.2f (limit %.1f), %.2f %% of pixels far off (limit %.1f %%)"
          % (mean, MEAN_LIMIT, far * 100, FAR_SHARE_LIMIT * 100))
    return 0 if mean <= MEAN_LIMIT and far <= FAR_SHARE_LIMIT else 1


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
