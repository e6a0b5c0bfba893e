#pragma once
// A virtual X server of the test's own, for the tests that open the game's window, and the
// pixels of the screenshots they take.
#include <array>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pelora::test {

class VirtualDisplay {
public:
    // Starts Xvfb on a display number that no other test process uses.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    bool ready() const { return ready_; }
    const std::string& name() const { return display_; }
    // What a window test hands the program: the display, no sound device, and no leak report
    // (the X and GL libraries keep memory to the end; the headless runs check the game's own code).
    std::vector<std::string> environment() const;
    static bool installed();

private:
    std::string display_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

struct Screenshot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;  // RGBA
    // Throws with the reason when the file cannot be read.
    static Screenshot load(const std::string& path);
    std::array<int, 3> at(int x, int y) const;
    // The mean colour of a rectangle.
    std::array<double, 3> mean(int x, int y, int w, int h) const;
    // The share of pixels (0..1) whose colour differs by more than `tolerance` in some channel.
    double differenceFrom(const Screenshot& other, int tolerance = 24) const;
};

}  // namespace pelora::test
