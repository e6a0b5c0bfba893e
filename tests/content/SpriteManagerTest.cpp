// The lock glyphs cut from the packaged sheet: lookups, bad arguments, missing slices.
#include <gtest/gtest.h>

#include <filesystem>

#include "names/GlyphSheet.h"
#include "content/SpriteManager.h"
#include "platform/Log.h"
#include "support/World.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;

// Looks up letter and digit sprites through SpriteManager's static functions and compares them
// with the slices of the packaged glyph sheet. Each test gets a fresh world directory and log
// capture, with SpriteManager reset on both sides because its state is shared by the whole
// process. A test installs a sheet, asks for sprites by letter, list or number, then checks the
// sprites and the captured warnings. The sheet has to be in place before the first lookup, since
// that lookup cuts it and later ones reuse the result.
class SpriteManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SpriteManager::resetForTesting(); }
    void TearDown() override { SpriteManager::resetForTesting(); }

    // Puts a sheet where the engine looks for packaged resources.
    void installSheet(const std::string& fixture) {
        // copy_file makes no parent folders, so Common has to exist first. It also throws when the
        // target is already there, so a test can install one sheet per world.
        fs::create_directories(w.dir.file("Common"));
        fs::copy_file(fixture, w.dir.file(std::string(glyphs::kSheetResource) + ".png"));
    }
    static std::string fixture() { return std::string(PELORA_TEST_DATA) + "/resources/Common/Button_Common00.png"; }

    // An empty text is found in every line, so warnings("") counts all warnings whatever they say.
    size_t warnings(const std::string& text) const {
        size_t n = 0;
        for (const LogLine& l : log.lines()) n += l.level == LogLevel::Warning && l.text.find(text) != std::string::npos;
        return n;
    }

    // Declared before the log, so the world is built first and destroyed last.
    test::World w;
    LogCapture log;
};

TEST_F(SpriteManagerTest, GlyphsAreTheirSlicesOfTheSheet) {
    installSheet(fixture());
    struct Case {
        const char* what;
        SpriteManager::SpriteRef sprite;
        int slice;
    };
    // The lookups run while this table is being filled, so the sheet must already be installed.
    // Letters take slices 0 to 25 and digits follow from 26: R is 17 and digit 9 is 26 + 9 = 35.
    const Case cases[] = {
        {"A", SpriteManager::GetAlphaSprite("A"), 0},
        {"lower-case r is R", SpriteManager::GetAlphaSprite("r"), 17},
        {"Z", SpriteManager::GetAlphaSprite("Z"), 25},
        {"digit 0", SpriteManager::GetNumSprite(0), 26},
        {"digit 9", SpriteManager::GetNumSprite(9), 35},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.sprite, nullptr) << c.what;
        // The expected rectangle comes from the layout table at the same index, so a changed
        // layout needs no new numbers here.
        const glyphs::GlyphSlice& s = glyphs::kGlyphSlices[size_t(c.slice)];
        EXPECT_EQ(c.sprite->name, "Button_Common00_" + std::to_string(c.slice)) << c.what;
        EXPECT_TRUE(c.sprite->isSlice) << c.what;
        EXPECT_EQ(c.sprite->sliceX, s.x) << c.what;
        EXPECT_EQ(c.sprite->sliceY, s.y) << c.what;
        EXPECT_EQ(c.sprite->width, s.w) << c.what;
        // One file for the whole sheet: a copy of its own would be a texture of its own.
        EXPECT_EQ(c.sprite->png, cases[0].sprite->png) << c.what;
    }
    EXPECT_TRUE(log.contains("hoge letter:17"));
    // The sheet is cut once, at first use: one load per slice and no more.
    EXPECT_EQ(log.count("Load sprite:"), size_t(glyphs::kSliceCount));
    EXPECT_EQ(warnings(""), 0u);
}

TEST_F(SpriteManagerTest, BadArgumentsWarnAndGiveNothing) {
    // With a full sheet installed, a null result comes from the argument and not from a missing
    // slice, and cutting adds no warnings to the counts below.
    installSheet(fixture());
    const std::string single = "Please provide a single alphabet letter (A-Z).";
    struct Case {
        const char* what;
        // A callable, so that each lookup runs inside the loop, after the log is cleared, and its
        // warning can be counted alone.
        std::function<SpriteManager::SpriteRef()> get;
        std::string warning;
    };
    // In UTF-8 "é" takes two bytes, just as "AB" does, yet it passes the single-letter check and
    // fails the A to Z one. The length is therefore judged in characters, not bytes.
    const Case cases[] = {
        {"two letters", [] { return SpriteManager::GetAlphaSprite("AB"); }, "Invalid letter 'AB'. " + single},
        {"empty", [] { return SpriteManager::GetAlphaSprite(""); }, "Invalid letter ''. " + single},
        {"a digit", [] { return SpriteManager::GetAlphaSprite("1"); }, "Invalid letter '1'. " + single},
        {"an accented letter, upper-cased in the warning", [] { return SpriteManager::GetAlphaSprite("é"); },
         "Invalid letter 'É'. Valid letters are from A to Z."},
        {"a Cyrillic letter", [] { return SpriteManager::GetAlphaSprite("Ж"); },
         "Invalid letter 'Ж'. Valid letters are from A to Z."},
        {"digit 10", [] { return SpriteManager::GetNumSprite(10); }, "Invalid index 10. Valid indices are between 0 and 9."},
        {"digit -1", [] { return SpriteManager::GetNumSprite(-1); }, "Invalid index -1. Valid indices are between 0 and 9."},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(c.get(), nullptr) << c.what;
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning)) << c.what;
        // Exactly one: a rejected argument must not also set off a second warning further on.
        EXPECT_EQ(warnings(""), 1u) << c.what;
    }
}

TEST_F(SpriteManagerTest, LetterListsKeepEveryPart) {
    installSheet(fixture());
    // The third shelf lock's letter dial.
    auto dial = SpriteManager::GetAlphaSpriteArray("A,B,C,D,E,F,G,H,R,Z");
    ASSERT_EQ(dial.size(), 10u);
    // Results keep the order of the list: entry 8 is R, slice 17, and entry 9 is Z, slice 25.
    EXPECT_EQ(dial[8]->name, "Button_Common00_17");
    EXPECT_EQ(dial[9]->name, "Button_Common00_25");
    EXPECT_EQ(warnings(""), 0u);

    log.clear();
    // The empty middle part keeps its place as a null entry, so "b" stays at index 2 instead of
    // sliding to 1.
    auto gap = SpriteManager::GetAlphaSpriteArray("A,,b");
    ASSERT_EQ(gap.size(), 3u);
    EXPECT_NE(gap[0], nullptr);
    EXPECT_EQ(gap[1], nullptr);
    EXPECT_EQ(gap[2], SpriteManager::GetAlphaSprite("B"));
    EXPECT_EQ(warnings("Sprite for letter '' not found."), 1u);
    // The broader text also matches the warning counted above, so a total of one means that
    // neither A nor b was reported.
    EXPECT_EQ(warnings("not found"), 1u);
    EXPECT_TRUE(log.contains("letters:b"));
}

TEST_F(SpriteManagerTest, TheDigitArrayIsSharedAndFilledOnce) {
    installSheet(fixture());
    // Bound by reference on purpose: plain auto would copy the array, and the address comparison
    // below would fail.
    const auto& first = SpriteManager::GetNumSpriteArray();
    const auto& second = SpriteManager::GetNumSpriteArray();
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(first.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(first[size_t(i)], SpriteManager::GetNumSprite(i)) << i;

    // Filled once for the process: a sheet that goes away later changes nothing.
    fs::remove(w.dir.file(std::string(glyphs::kSheetResource) + ".png"));
    // Q has not been asked for before, so finding it shows that the whole sheet was cut by the
    // earlier digit lookups.
    EXPECT_NE(SpriteManager::GetAlphaSprite("Q"), nullptr);
}

TEST_F(SpriteManagerTest, MissingSlicesStayEmptyWithAWarningEach) {
    struct Case {
        const char* what;
        std::string sheet;  // empty: no sheet packaged
        int missingFrom;    // slices from here on are missing
    };
    // Slices 0 to 29 of the short sheet are A to Z and digits 0 to 3, so digits 4 to 9 are the
    // ones missing.
    const Case cases[] = {
        {"no sheet at all", "", 0},
        {"a sheet one row short", std::string(PELORA_TEST_DATA) + "/glyphs/ShortSheet.png", 30},
    };
    for (const Case& c : cases) {
        // The fixture resets once per test, not per case. Without this, the second case would be
        // answered from the first one's empty slices.
        SpriteManager::resetForTesting();
        test::World world;
        LogCapture capture;
        if (!c.sheet.empty()) {
            fs::create_directories(world.dir.file("Common"));
            fs::copy_file(c.sheet, world.dir.file(std::string(glyphs::kSheetResource) + ".png"));
        }
        const auto& digits = SpriteManager::GetNumSpriteArray();
        ASSERT_EQ(digits.size(), 10u) << c.what;
        for (int k = 0; k < glyphs::kSliceCount; ++k) {
            bool missing = k >= c.missingFrom;
            // Slice 17 is 'A' + 17 = 'R', and slice 30 is entry 4 of the digit array, which stays
            // ten long even when entries are null.
            auto sprite = k < 26 ? SpriteManager::GetAlphaSprite(std::string(1, char('A' + k))) : digits[size_t(k - 26)];
            EXPECT_EQ(sprite == nullptr, missing) << c.what << ": slice " << k;
            std::string name = "Button_Common00_" + std::to_string(k);
            // Compared with missing, so a warning for a slice that exists fails too. The closing
            // quote matters: without it, slice 3 would match the warning for slice 30.
            EXPECT_EQ(capture.contains(LogLevel::Warning, "Sprite '" + name + "' が見つかりませんでした。"), missing)
                << c.what << ": slice " << k;
        }
        // The size complaint needs a sheet to measure, so a missing one gives none.
        EXPECT_EQ(capture.count("layout expects 768x768"), c.sheet.empty() ? 0u : 1u) << c.what;
    }
}

}  // namespace
}  // namespace pelora
