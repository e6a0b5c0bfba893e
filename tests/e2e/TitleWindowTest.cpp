// The title in a real window under a virtual X server: while the intro runs the coffee house is
// blurred on screen, after it the picture is sharp and the buttons are there. The last shot is
// kept beside the binary (title-window.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Store.h"
#include "support/Process.h"
#include "support/VirtualDisplay.h"
#include "support/World.h"

namespace pelora {
namespace {

using test::Screenshot;

// Sum of the steps between neighbours over a band of rows: edges make it large, blur small.
long long detail(const Screenshot& s, int y0, int y1) {
    auto grey = [&](int x, int y) {
        auto c = s.at(x, y);
        return (c[0] + c[1] + c[2]) / 3;
    };
    long long sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x + 1 < s.w; ++x) sum += std::abs(grey(x, y) - grey(x + 1, y));
    return sum;
}

TEST(TitleWindow, TheIntroSharpensTheCoffeeHouseOnScreenAndShowsTheButtons) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    test::VirtualDisplay x;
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
                             x.environment());
    ASSERT_EQ(r.status, 0) << r.err;
    Screenshot blurred = Screenshot::load(dir.file("blurred.png")), sharp = Screenshot::load(dir.file("title.png"));
    ASSERT_EQ(sharp.w, 375);
    ASSERT_EQ(sharp.h, 667);
    // The shop window and the door (below the buttons' top edge the pictures differ anyway).
    long long before = detail(blurred, 300, 330), after = detail(sharp, 300, 330);
    EXPECT_GT(after, 2 * before) << "blurred " << before << ", sharp " << after;
    // The green new-game button in the middle of the lower half.
    size_t i = (size_t(667 / 2 + 33) * 375 + 375 / 2) * 4;
    EXPECT_GT(sharp.px[i + 1], sharp.px[i]) << "green";
    std::error_code ec;
    std::filesystem::copy_file(dir.file("title.png"), std::filesystem::path(PELORA_BINARY).parent_path() / "title-window.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace
}  // namespace pelora
