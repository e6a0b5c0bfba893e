// The game window under a virtual X server: what a screenshot shows, before and after a tap.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fcntl.h>
#include <filesystem>

#include "platform/Media.h"
#include "support/Process.h"
#include "support/World.h"

namespace pelora {
namespace {

// An Xvfb of our own on a display number no other test uses.
class VirtualDisplay {
public:
    VirtualDisplay() {
        display_ = ":" + std::to_string(70 + getpid() % 200);
        pid_ = fork();
        if (pid_ == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        // Ready when its socket exists.
        std::string sock = "/tmp/.X11-unix/X" + display_.substr(1);
        for (int i = 0; i < 500 && !std::filesystem::exists(sock); ++i) usleep(10000);
        ready_ = std::filesystem::exists(sock);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }
    const std::string& name() const { return display_; }

private:
    std::string display_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::array<int, 3> at(int x, int y) const {
        size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

Picture load(const std::string& path) {
    Picture p;
    std::string error;
    EXPECT_TRUE(readPngPixels(path, p.w, p.h, p.px, error)) << error;
    return p;
}

TEST(WindowTest, TheDemoWindowShowsItsPicturesAndATapChangesThem) {
    if (system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay x;
    ASSERT_TRUE(x.ready());
    test::TempDir dir;
    dir.write("script.txt",
              "wait 0.5\n"
              "screenshot " + dir.file("before.png") + "\n"
              "tap NextButton\n"
              "wait 0.5\n"
              "screenshot " + dir.file("after.png") + "\n");
    auto r = test::runPelora({"--window", "375x667", "--data-dir", dir.file("data"), "--scene",
                              std::string(PELORA_TEST_DATA) + "/demo/demo.json", "--script", dir.file("script.txt")},
                             // The X and GL libraries keep memory to the end; the headless runs
                             // check the game's own code for leaks.
                             {"DISPLAY=" + x.name(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(r.status, 0) << r.err;
    Picture before = load(dir.file("before.png")), after = load(dir.file("after.png"));
    ASSERT_EQ(before.w, 375);
    ASSERT_EQ(before.h, 667);
    // The red button near the bottom, the room's warm background at the top.
    auto button = before.at(375 / 2, 667 - 100);
    EXPECT_GT(button[0], 150);
    EXPECT_LT(button[1], 90);
    auto wall = before.at(20, 20);
    EXPECT_GT(wall[0], 200);
    // The cup's white body became the leaf's green, left of the picture's centre.
    auto cupSpot = before.at(149, 269);
    auto leafSpot = after.at(149, 269);
    EXPECT_NE(cupSpot, leafSpot);
    EXPECT_GT(leafSpot[1], leafSpot[0]) << "green";
}

}  // namespace
}  // namespace pelora
