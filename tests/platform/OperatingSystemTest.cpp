// What the game asks of the operating system: languages, addresses, sharing, low memory.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "support/World.h"

namespace pelora {
namespace {

// A language may come as a bare code, a locale with region and encoding or modifier, or an English
// name. Chinese is the fine case: script or region picks the variant, so "zh_TW" gives Traditional
// and "zh_CN.UTF-8" Simplified, while a bare "zh" stays plain Chinese. The "C" locale counts as
// English, and empty or unmatched text gives Unknown.
TEST(OperatingSystemTest, LanguagesFromCodesLocalesAndNames) {
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"ja", SystemLanguage::Japanese},          {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"Japanese", SystemLanguage::Japanese},    {"en_US.UTF-8", SystemLanguage::English},
        {"C", SystemLanguage::English},            {"de_DE@euro", SystemLanguage::German},
        {"zh-Hant", SystemLanguage::ChineseTraditional}, {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-Hans", SystemLanguage::ChineseSimplified},  {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::Chinese},           {"ko_KR", SystemLanguage::Korean},
        {"pt_BR", SystemLanguage::Portuguese},     {"ar", SystemLanguage::Arabic},
        {"klingon", SystemLanguage::Unknown},      {"", SystemLanguage::Unknown},
    };
    for (auto& [text, lang] : cases) EXPECT_EQ(parseLanguage(text), lang) << text;
}

// The scheme is matched without regard to case, and a good scheme is not enough: a line break
// inside the address or a dash before it gets it refused.
TEST(OperatingSystemTest, OnlyWebAddressesAreOpened) {
    test::World w;
    LogCapture log;
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/pelora", true},
        {"HTTP://example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/\n--evil", false},
        {"-https://example.org", false},
        {"", false},
    };
    for (auto& [url, opened] : cases) EXPECT_EQ(w.os.OpenURL(url), opened) << url;
    // Only the first two of the seven cases are recorded; a refused address leaves no entry.
    EXPECT_EQ(w.os.openedUrls().size(), 2u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "OpenURL refused"));
    EXPECT_TRUE(log.contains("OpenURL: https://example.org/pelora")) << "headless: logged, not opened";
}

TEST(OperatingSystemTest, ShareCopiesTheTextAndLogsThePicture) {
    test::World w;
    LogCapture log;
    w.os.Share("I escaped!", "https://example.org", "/data/Icon_Android.png");
    // Text and address are joined by one space; the picture's path shows up in the log instead.
    EXPECT_EQ(w.backend.clipboard(), "I escaped! https://example.org");
    EXPECT_TRUE(log.contains("/data/Icon_Android.png"));
}

TEST(OperatingSystemTest, LowMemoryReachesListenersUntilRemoved) {
    test::World w;
    int heard = 0;
    int id = w.os.onLowMemory([&] { ++heard; });
    // A queued event reaches the listener during the next step, so the count is checked after it.
    w.engine.queueInput({InputEvent::Kind::LowMemory, {}});
    w.step();
    EXPECT_EQ(heard, 1);
    w.os.removeLowMemory(id);
    // Raised directly, without a step; a listener still registered would bring the count to 2.
    w.os.raiseLowMemory();
    EXPECT_EQ(heard, 1);
}

TEST(OperatingSystemTest, CollectingMemoryDropsPicturesNothingShows) {
    test::World w;
    for (const char* f : {"cup.png", "leaf.png"})
        std::filesystem::copy_file(std::string(PELORA_TEST_DATA) + "/demo/" + f, w.dir.file(f));
    w.load(R"({"objects": [{"name": "A", "image": {"sprite": "cup.png"}}, {"name": "B", "image": {"sprite": "leaf.png"}}]})");
    EXPECT_EQ(w.backend.decodedTextures(), 0u) << "headless decodes nothing until a screenshot asks";
    std::string error;
    ASSERT_TRUE(w.engine.screenshot(w.dir.file("shot.png"), error)) << error;
    EXPECT_EQ(w.backend.decodedTextures(), 2u);
    // With B inactive nothing shows leaf.png, so collecting drops its pixels and the count goes
    // from 2 to 1, cup.png staying for A.
    w.get("B").SetActive(false);
    w.os.collectMemory();
    EXPECT_EQ(w.backend.decodedTextures(), 1u);
}

}  // namespace
}  // namespace pelora
