#!/bin/bash
# The game's own cut of its fonts: Noto Sans CJK JP and DejaVu Sans (regular and bold, the faces
# the desktop finds through fontconfig), cut down to the characters the game can show: every
# character of the scene designs, the hint tables, the deployment settings and the game's text
# tables in the sources, plus printable ASCII. The page preloads them (it has no other fonts);
# the desktop game draws with them and opens the whole faces only for a character outside the
# set (characters.txt). scripts/web/fonts.sh OUT_DIR; redone when the set or this script changed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$1
command -v pyftsubset >/dev/null || { echo "fonts: pyftsubset is missing (Debian package fonttools; scripts/deps.sh)" >&2; exit 1; }
command -v fc-query >/dev/null || { echo "fonts: fc-query is missing (fontconfig)" >&2; exit 1; }
mkdir -p "$out"
sources=$(cd "$root" && find data/scenes data/content/hints data/deployment.json src -type f \
  \( -name '*.json' -o -name '*.csv' -o -name '*.cpp' -o -name '*.h' \) | sort)
chars=$(mktemp)
trap 'rm -f "$chars"' EXIT
(cd "$root" && python3 - $sources >"$chars") <<'PY'
import sys
chars = {chr(c) for c in range(0x20, 0x7f)}
for path in sys.argv[1:]:
    with open(path, encoding="utf-8", errors="ignore") as f:
        chars.update(c for c in f.read() if ord(c) > 0x7f)
sys.stdout.write("".join(sorted(chars)))
PY
# The cut is redone only when the characters, the font files or this script changed.
stamp=$( (cat "$chars" "$here/fonts.sh"; ls -l --time-style=+%s /usr/share/fonts/opentype/noto/NotoSansCJK-{Regular,Bold}.ttc \
  /usr/share/fonts/truetype/dejavu/DejaVuSans{,-Bold}.ttf 2>&1) | sha256sum | cut -c1-16)
[[ -f $out/.stamp && $(cat "$out/.stamp") == "$stamp" ]] && exit 0
# The list goes last: a game that starts meanwhile finds no list and takes the whole faces.
rm -f "$out/.stamp" "$out/characters.txt"
# face FILE FAMILY OUT: the face of FAMILY in FILE (a collection holds several), subset.
face() {
  local file=$1 family=$2 dest=$3 index
  index=$(fc-query -f '%{index} %{family[0]}\n' "$file" | awk -v f="$family" '{i=$1; $1=""; if (substr($0,2)==f) {print i; exit}}')
  [[ -n $index ]] || { echo "fonts: no '$family' in $file" >&2; exit 1; }
  # Quiet unless it fails: it warns about tables it drops (FFTM, a font editor's timestamps).
  # Written beside and renamed over: a game still running holds the old face open and reads its
  # glyphs from it as it needs them, so the file must never be rewritten in place under it.
  pyftsubset "$file" --font-number="$index" --text-file="$chars" --layout-features='*' \
    --output-file="$dest.part" 2>"$out/pyftsubset.log" || { rm -f "$dest.part"; cat "$out/pyftsubset.log" >&2; exit 1; }
  mv -f "$dest.part" "$dest"
}
noto=/usr/share/fonts/opentype/noto dejavu=/usr/share/fonts/truetype/dejavu
face $noto/NotoSansCJK-Regular.ttc "Noto Sans CJK JP" "$out/NotoSansCJKjp-Regular.otf"
face $noto/NotoSansCJK-Bold.ttc "Noto Sans CJK JP" "$out/NotoSansCJKjp-Bold.otf"
face $dejavu/DejaVuSans.ttf "DejaVu Sans" "$out/DejaVuSans.ttf"
face $dejavu/DejaVuSans-Bold.ttf "DejaVu Sans" "$out/DejaVuSans-Bold.ttf"
install -m 644 "$chars" "$out/characters.txt"
echo "$stamp" >"$out/.stamp"
