// The title in a real window under a virtual X server: while the intro runs the coffee house is
// blurred on screen, after it the picture is sharp and the buttons are there. The last shot is
// kept beside the binary (title-window.png) for a person to look at.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>

#include "platform/Media.h"
#include "platform/Store.h"
#include "support/Process.h"
#include "support/World.h"

namespace pelora {
namespace {

// An Xvfb of our own on a display number no other test uses.
class VirtualDisplay {
public:
    VirtualDisplay() {
        display_ = ":" + std::to_string(300 + getpid() % 200);
        pid_ = fork();
        if (pid_ == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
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

struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    int grey(int x, int y) const {
        size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return (px[i] + px[i + 1] + px[i + 2]) / 3;
    }
    // Sum of the steps between neighbours over a band of rows: edges make it large, blur small.
    long long detail(int y0, int y1) const {
        long long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x + 1 < w; ++x) sum += std::abs(grey(x, y) - grey(x + 1, y));
        return sum;
    }
};

Shot load(const std::string& path) {
    Shot s;
    std::string error;
    EXPECT_TRUE(readPngPixels(path, s.w, s.h, s.px, error)) << error;
    return s;
}

TEST(TitleWindow, TheIntroSharpensTheCoffeeHouseOnScreenAndShowsTheButtons) {
    if (system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay x;
    ASSERT_TRUE(x.ready());
    test::TempDir dir;
    {
        // A later launch with the consent answered: nothing covers the title after its intro.
        Store store;
        std::filesystem::create_directories(dir.file("data"));
        ASSERT_TRUE(store.open(dir.file("data/store.sqlite")));
        for (const char* k : {"StartInit", "StartInitATT", "CachDel00"}) store.SetInt(k, 1);
        store.SetInt("npa", 0);
        ASSERT_TRUE(store.Save());
    }
    dir.write("script.txt",
              "expect scene PL00_TitleScene\n"
              "wait 1.3\n"
              "screenshot " + dir.file("blurred.png") + "\n"
              "expect hidden startbtn\n"
              "wait 2\n"
              "expect shown startbtn\n"
              "expect hidden GDPR_Popup\n"
              "screenshot " + dir.file("title.png") + "\n");
    auto r = test::runPelora({"--window", "375x667", "--platform", "editor", "--lang", "en", "--data-dir",
                              dir.file("data"), "--cache-dir", dir.file("cache"), "--script", dir.file("script.txt")},
                             {"DISPLAY=" + x.name(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(r.status, 0) << r.err;
    Shot blurred = load(dir.file("blurred.png")), sharp = load(dir.file("title.png"));
    ASSERT_EQ(sharp.w, 375);
    ASSERT_EQ(sharp.h, 667);
    // The shop window and the door (below the buttons' top edge the pictures differ anyway).
    long long before = blurred.detail(300, 330), after = sharp.detail(300, 330);
    EXPECT_GT(after, 2 * before) << "blurred " << before << ", sharp " << after;
    // The green new-game button in the middle of the lower half.
    size_t i = (size_t(667 / 2 + 100) * 375 + 375 / 2) * 4;
    EXPECT_GT(sharp.px[i + 1], sharp.px[i]) << "green";
    std::error_code ec;
    std::filesystem::copy_file(dir.file("title.png"), std::filesystem::path(PELORA_BINARY).parent_path() / "title-window.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace
}  // namespace pelora
