// The floor for the window's CPU cost: a bare SDL2 program that presents one full-window
// texture every frame at 24 frames per second. bench/window_cpu.sh compares pelora with it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Options come as name and value pairs. The loop stops one short of the end, so a last option
// without its value is ignored and the default stays.
int main(int argc, char** argv) {
    double seconds = 10;
    int w = 450, h = 800;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
        if (!std::strcmp(argv[i], "--window")) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* win = SDL_CreateWindow("minimal", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_RESIZABLE);
    // A failed window leaves r null as well, so the single check below covers both calls.
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    if (!r) {
        std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    std::vector<Uint32> pixels(size_t(w) * size_t(h));
    // An opaque gradient: one colour channel grows with x, another with y. At w = 450, x = 225
    // gives 225 * 255 / 450 = 127.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[size_t(y) * size_t(w) + size_t(x)] = 0xff000000u | Uint32(x * 255 / w) << 8 | Uint32(y * 255 / h);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), w * 4);
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 next = start;
    const Uint64 frame = freq / 24;
    for (;;) {
        SDL_Event e;
        // Quitting sets the time limit to zero, so the check just below ends the loop before
        // another frame is drawn.
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) seconds = 0;
        if (double(SDL_GetPerformanceCounter() - start) / double(freq) >= seconds) break;
        SDL_RenderClear(r);
        SDL_RenderCopy(r, tex, nullptr, nullptr);
        SDL_RenderPresent(r);
        // Deadlines advance by a fixed step from the start, not from the present moment, so
        // rounding in the delay does not add up.
        next += frame;
        Uint64 now = SDL_GetPerformanceCounter();
        // The values are unsigned: without this test a late frame would wrap to a huge delay.
        if (next > now) SDL_Delay(Uint32((next - now) * 1000 / freq));
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
