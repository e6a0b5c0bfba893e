// The content check on packs made by hand: complete, short of a name, with extra entries, with
// entries the game could not use, and with bundles missing or damaged.
#include <gtest/gtest.h>

#include <sstream>

#include "content/ContentCheck.h"
#include "content/PackFixture.h"
#include "support/World.h"

namespace pelora {
namespace {

using test::bundlePath;
using test::fullBundle;

// GoogleTest builds a new fixture for each test, so each one starts with its own `dir` and a pack
// changed by one test can't affect the next.
class ContentCheckTest : public ::testing::Test {
protected:
    // Writes a pack with every looked-up name; edit(kind, entries) may change a bundle first.
    template <class Edit> void writePack(Edit edit) {
        // The edit runs once per bundle, after the full entry list is built and before the zip is
        // written. It gets the list by reference, so its changes reach the file, and an edit meant
        // for one bundle has to check the kind itself.
        for (auto& b : contentBundles()) {
            auto entries = fullBundle(b.kind);
            edit(b.kind, entries);
            test::writeStoredZip(bundlePath(dir.path(), b.kind), entries);
        }
    }
    void writePack() {
        writePack([](ContentKind, test::PackEntries&) {});
    }
    // The match is on the whole path, so dropping oku.mp3 leaves oku01.mp3 alone. A path that
    // matches nothing is ignored, and the test then fails later on its counts.
    static void drop(test::PackEntries& entries, const std::string& path) {
        std::erase_if(entries, [&](auto& e) { return e.first == path; });
    }
    std::string printed(const ContentCheckReport& r) {
        std::ostringstream out;
        printContentCheck(r, out);
        return out.str();
    }
    test::TempDir dir;
};

TEST_F(ContentCheckTest, ACompletePackHasNothingMissingAndNothingUnused) {
    writePack();
    auto r = checkContentPack(dir.path());
    EXPECT_TRUE(r.complete()) << printed(r);
    EXPECT_TRUE(r.missing.empty());
    EXPECT_TRUE(r.unused.empty());
    // The sum is 431, the total that the printed summaries below repeat. A change to the looked-up
    // names means changing both this sum and those texts.
    EXPECT_EQ(r.lookedUp, 384u + 42 + 4 + 1);
    EXPECT_NE(printed(r).find("OK: all 431 looked-up names are in the pack"), std::string::npos) << printed(r);

    // The Android folder itself is accepted as well, and the status is 0.
    std::ostringstream out, err;
    EXPECT_EQ(runContentCheck(dir.path() + "/pelora/Android", out, err), 0);
    EXPECT_TRUE(err.str().empty());
}

TEST_F(ContentCheckTest, MissingAndUnusableEntriesAreListedByNameAndKind) {
    writePack([](ContentKind kind, test::PackEntries& e) {
        if (kind == ContentKind::Picture) {
            drop(e, "assets/pictures/r02_box01_03.png");
            drop(e, "assets/pictures/button_left.png");
            e.emplace_back("assets/pictures/r02_box01_99.png", test::tinyPng());  // nothing asks for it
            for (auto& [path, bytes] : e)
                if (path == "assets/pictures/room00_00.png") bytes = test::text("not a picture");
        }
        if (kind == ContentKind::Clip) {
            drop(e, "assets/sounds/oku.mp3");  // oku01.mp3 stays: a different clip
            // The bytes are those of an MP3, but the name ends in .wav, so the entry doesn't stand
            // in for oku.mp3: the clip stays missing and this file counts as unused.
            e.emplace_back("assets/sounds/oku.wav", test::tinyMp3());
            for (auto& [path, bytes] : e)
                if (path == "assets/sounds/decision1.mp3") bytes = test::text("silence");
        }
    });
    auto r = checkContentPack(dir.path());
    EXPECT_FALSE(r.complete());
    std::map<std::string, std::string> missing;
    for (auto& m : r.missing) missing[m.key] = m.what + ": " + m.why;
    // Three pictures and two clips make 5. The size is checked before the lookups because
    // operator[] inserts an empty string for an absent key, which would change the count.
    EXPECT_EQ(missing.size(), 5u) << printed(r);
    EXPECT_EQ(missing["r02_box01_03.png"], "view: not in spritebundle.bundle");
    EXPECT_EQ(missing["button_left.png"], "control: not in spritebundle.bundle");
    EXPECT_EQ(missing["room00_00.png"], "room: assets/pictures/room00_00.png is not a PNG picture");
    EXPECT_EQ(missing["oku.mp3"], "clip: not in soundbundle.bundle");
    EXPECT_EQ(missing["decision1.mp3"], "clip: assets/sounds/decision1.mp3 holds no MPEG audio frames");
    // ASSERT stops the test here if the count differs, since the next lines index both elements.
    // They also fix the order: the picture entry comes before the sound entry.
    ASSERT_EQ(r.unused.size(), 2u);
    EXPECT_EQ(r.unused[0].path, "assets/pictures/r02_box01_99.png");
    EXPECT_EQ(r.unused[1].path, "assets/sounds/oku.wav");

    std::string text = printed(r);
    // The report shows the name in its mixed case next to the lower-case key that is searched for
    // in the bundle.
    EXPECT_NE(text.find("missing view \"R02_Box01_03\": r02_box01_03.png not in spritebundle.bundle"), std::string::npos)
        << text;
    EXPECT_NE(text.find("INCOMPLETE: 5 of 431"), std::string::npos) << text;
    std::ostringstream out, err;
    EXPECT_EQ(runContentCheck(dir.path(), out, err), 1);
    EXPECT_NE(err.str().find("incomplete"), std::string::npos);
}

TEST_F(ContentCheckTest, PicturesNamedByThePacksHintTablesAreLookedUp) {
    writePack([](ContentKind kind, test::PackEntries& e) {
        if (kind == ContentKind::Table)
            for (auto& [path, bytes] : e)
                if (path == "assets/tables/pl00_hints01.csv")
                    bytes = test::text("4,room01_00,Hint_Mailbox,,ja,en\r\n5,Hint_Dog\r\n");
        // Hint_Mailbox has a field after it in its row, so its name carries no carriage return and
        // this picture satisfies it. Only the name ending the second row stays missing.
        if (kind == ContentKind::Picture) e.emplace_back("assets/pictures/hint_mailbox.png", test::tinyPng());
    });
    auto r = checkContentPack(dir.path());
    ASSERT_EQ(r.missing.size(), 1u) << printed(r);
    // The carriage return of the CR-LF line end is part of the name the panel asks for.
    EXPECT_EQ(r.missing[0].name, "Hint_Dog\r");
    EXPECT_EQ(r.missing[0].what, "hint picture named by pl00_hints01.csv");
    // The carriage return is printed as a visible backslash and r, so it can't disturb the output
    // line.
    EXPECT_NE(printed(r).find("\"Hint_Dog\\r\""), std::string::npos);
    EXPECT_TRUE(r.unused.empty()) << printed(r);
}

TEST_F(ContentCheckTest, MissingOrDamagedBundlesAreReportedOnce) {
    writePack();
    std::filesystem::remove(bundlePath(dir.path(), ContentKind::Video));
    {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before the check reads it.
        std::ofstream(bundlePath(dir.path(), ContentKind::Clip), std::ios::trunc) << "this is not a zip archive";
    }
    auto r = checkContentPack(dir.path());
    EXPECT_FALSE(r.complete());
    // A report can thus be incomplete with an empty missing list, so complete() is the test to
    // use, not missing.empty().
    EXPECT_TRUE(r.missing.empty());  // the names of an unreadable bundle are not listed one by one
    std::string text = printed(r);
    EXPECT_NE(text.find("moviebundle.bundle: CANNOT BE READ (the file is missing)"), std::string::npos) << text;
    EXPECT_NE(text.find("soundbundle.bundle: CANNOT BE READ (bundle "), std::string::npos) << text;
    EXPECT_NE(text.find("not a zip archive"), std::string::npos) << text;
    // The names of both unreadable bundles still count in the total: 42 + 1 = 43.
    EXPECT_NE(text.find("INCOMPLETE: 43 of 431 looked-up names missing (2 bundles unreadable)"), std::string::npos)
        << text;

    test::TempDir empty;
    std::ostringstream out, err;
    EXPECT_EQ(runContentCheck(empty.path(), out, err), 1);
    EXPECT_NE(out.str().find("/pelora/Android (no such folder)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("spritebundle.bundle: CANNOT BE READ (the file is missing)"), std::string::npos);
}

TEST_F(ContentCheckTest, TwoEntriesWithOneFileNameWarnThatOnlyTheFirstCounts) {
    writePack([](ContentKind kind, test::PackEntries& e) {
        // The entry is appended, so it comes second. Its bytes are no PNG, so if it were the one
        // used, room00_00.png would be reported and complete() would be false.
        if (kind == ContentKind::Picture) e.emplace_back("assets/old/room00_00.png", test::text("stale"));
    });
    auto r = checkContentPack(dir.path());
    EXPECT_TRUE(r.complete()) << printed(r);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("assets/pictures/room00_00.png and assets/old/room00_00.png"), std::string::npos);
}

}  // namespace
}  // namespace pelora
