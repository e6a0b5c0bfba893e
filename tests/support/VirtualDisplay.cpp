/*
 * Starts an Xvfb server for window tests and measures the screenshots they take. The constructor
 * forks the server and blocks until it reports its display number or goes away; the destructor
 * ends it and reaps it. Screenshots are loaded as RGBA pixels, and both measurements read them
 * through at().
 */
#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/Media.h"

namespace pelora::test {

VirtualDisplay::VirtualDisplay() {
    // Xvfb picks a free display itself and writes its number to the pipe once it accepts
    // clients, so tests running side by side never share one and nobody polls for a socket.
    int ready[2];
    // Made without close-on-exec, since Xvfb has to inherit the write end.
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
        _exit(127);
    }
    // The parent must drop its copy of the write end: otherwise the read below would never see end
    // of file if Xvfb exits without writing a number.
    close(ready[1]);
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    // "99" and a newline give ":99"; an early exit leaves the number empty and ready_ false.
    ready_ = !number.empty();
    display_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::vector<std::string> VirtualDisplay::environment() const {
    return {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
}

bool VirtualDisplay::installed() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

Screenshot Screenshot::load(const std::string& path) {
    Screenshot s;
    std::string error;
    if (!readPngPixels(path, s.w, s.h, s.px, error)) throw std::runtime_error(path + ": " + error);
    return s;
}

std::array<int, 3> Screenshot::at(int x, int y) const {
    // Four bytes a pixel, row by row: in an image 100 wide, (5, 2) starts at byte 820. The caller
    // keeps x and y inside the image.
    size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

// Clipped at the right and bottom edges: from x0 = 8 with rw = 5, an image 10 wide gives columns 8
// and 9. The origin must not be negative, and a rectangle with no pixels inside gives zeros.
std::array<double, 3> Screenshot::mean(int x0, int y0, int rw, int rh) const {
    std::array<double, 3> sum{};
    long n = 0;
    for (int y = y0; y < y0 + rh && y < h; ++y)
        for (int x = x0; x < x0 + rw && x < w; ++x, ++n)
            for (int c = 0; c < 3; ++c) sum[size_t(c)] += at(x, y)[size_t(c)];
    for (double& v : sum) v = n ? v / double(n) : 0;
    return sum;
}

double Screenshot::differenceFrom(const Screenshot& o, int tolerance) const {
    // Images of different sizes count as wholly different.
    if (o.w != w || o.h != h) return 1;
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto a = at(x, y), b = o.at(x, y);
            // A pixel counts once however many channels differ, alpha is not compared, and a
            // difference equal to the tolerance still passes.
            for (int c = 0; c < 3; ++c)
                if (std::abs(a[size_t(c)] - b[size_t(c)]) > tolerance) {
                    ++differing;
                    break;
                }
        }
    return double(differing) / double(std::max(1, w * h));
}

}  // namespace pelora::test
