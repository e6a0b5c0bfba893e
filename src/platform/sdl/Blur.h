#pragma once
// The blur of a picture's pixels, as the "_Blur" material property asks for it. Kept apart from
// the renderer so that it can be checked on plain pixel rows.
#include <cstdint>

namespace pelora {

// "_Blur" strength to the blur radius in the picture's own pixels (0: sharp).
int blurRadiusOf(int strength);

// Blurs 8-bit RGBA pixels in place: three box passes of the radius across and three down,
// which comes close to a gaussian of that radius as its deviation. Edges repeat the border
// pixel. Colour is blurred premultiplied by alpha, so transparent pixels do not bleed black.
void blurRgba(std::uint8_t* pixels, int width, int height, int pitch, int radius);

}  // namespace pelora
