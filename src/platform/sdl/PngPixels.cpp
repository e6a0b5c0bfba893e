/*
 * Loads a picture file whole through SDL_image, converts it to one pixel layout and copies that
 * into the caller's vector without row padding.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/Media.h"

namespace pelora {

bool readPngPixels(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                   std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = "cannot read picture " + path + ": " + IMG_GetError();
        return false;
    }
    // RGBA32 names the byte order in memory, R first, whatever the machine's endianness.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        error = "cannot convert picture " + path + ": " + SDL_GetError();
        return false;
    }
    // The outputs are written only from here on, so a failure leaves them untouched.
    width = converted->w;
    height = converted->h;
    size_t row = size_t(width) * 4;
    rgba.resize(row * size_t(height));
    SDL_LockSurface(converted);
    const auto* pixels = static_cast<const std::uint8_t*>(converted->pixels);
    // Row by row, since a surface's pitch may exceed width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + row * size_t(y), pixels + size_t(y) * size_t(converted->pitch), row);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

}  // namespace pelora
