// The real content builder and the real `pelora --check-content`: the pack the builder makes
// has everything the game looks up, the same design builds the same bytes, and a pack short of
// one picture fails the check, naming it.
#include <gtest/gtest.h>

#include <filesystem>

#include "names/ContentNames.h"
#include "content/PackFixture.h"
#include "platform/Bundle.h"
#include "platform/Media.h"
#include "support/Process.h"
#include "support/World.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;

// One build for the whole suite: it draws every picture and encodes every sound.
class ContentPackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new test::TempDir();
        built = new test::ProcessResult(build(dir->file("pack"), dir->file("resources")));
    }
    static void TearDownTestSuite() {
        delete built;
        delete dir;
    }
    static test::ProcessResult build(const std::string& out, const std::string& resources) {
        return test::runProcess({PELORA_CONTENT_TOOL, "--out", out, "--resources", resources, "--jobs", "2"});
    }
    static std::string bundle(const std::string& root, ContentKind kind) { return test::bundlePath(root, kind); }

    static test::TempDir* dir;
    static test::ProcessResult* built;
};
test::TempDir* ContentPackTest::dir = nullptr;
test::ProcessResult* ContentPackTest::built = nullptr;

TEST_F(ContentPackTest, TheBuiltPackHasEveryLookedUpNameAndNothingElse) {
    ASSERT_EQ(built->status, 0) << built->err;
    // Every name is described by the design: the builder does not fall back to drawing from names.
    EXPECT_EQ(built->err.find("warning"), std::string::npos) << built->err;

    auto r = test::runPelora({"--check-content", dir->file("pack")});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("OK: all 431 looked-up names are in the pack"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("missing"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("unused"), std::string::npos) << r.out;

    // Rooms and views have the canvas size; the glyph sheet has its grid's.
    std::string error;
    auto pictures = Bundle::open(bundle(dir->file("pack"), ContentKind::Picture), error);
    ASSERT_TRUE(pictures) << error;
    for (const char* path : {"assets/pictures/room00_00.png", "assets/pictures/r03_shelf02_04.png",
                             "assets/pictures/movie_dog00_00.png"}) {
        Bytes png;
        int w = 0, h = 0;
        ASSERT_TRUE(pictures->read(path, png, error)) << error;
        ASSERT_TRUE(readPngSize(png, w, h)) << path;
        EXPECT_EQ(w, 750) << path;
        EXPECT_EQ(h, 1334) << path;
    }
    Bytes sheet;
    int w = 0, h = 0;
    ASSERT_TRUE(readFile(dir->file("resources") + "/Common/Button_Common00.png", sheet, error)) << error;
    ASSERT_TRUE(readPngSize(sheet, w, h));
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, 768);
}

TEST_F(ContentPackTest, TheSameDesignBuildsTheSameBytes) {
    ASSERT_EQ(built->status, 0) << built->err;
    test::TempDir again;
    auto r = build(again.file("pack"), again.file("resources"));
    ASSERT_EQ(r.status, 0) << r.err;
    for (auto& b : contentBundles()) {
        Bytes first, second;
        std::string error;
        ASSERT_TRUE(readFile(bundle(dir->file("pack"), b.kind), first, error)) << error;
        ASSERT_TRUE(readFile(bundle(again.file("pack"), b.kind), second, error)) << error;
        EXPECT_TRUE(first == second) << b.file;
    }
}

TEST_F(ContentPackTest, APackShortOfOnePictureFailsNamingIt) {
    ASSERT_EQ(built->status, 0) << built->err;
    test::TempDir broken;
    for (auto& b : contentBundles()) {
        fs::create_directories(fs::path(bundle(broken.path(), b.kind)).parent_path());
        fs::copy_file(bundle(dir->file("pack"), b.kind), bundle(broken.path(), b.kind));
    }
    // The picture bundle again, without the open box of room 2.
    std::string error;
    auto pictures = Bundle::open(bundle(dir->file("pack"), ContentKind::Picture), error);
    ASSERT_TRUE(pictures) << error;
    test::PackEntries kept;
    for (auto& path : pictures->paths()) {
        if (path == "assets/pictures/r02_box01_03.png") continue;
        Bytes bytes;
        ASSERT_TRUE(pictures->read(path, bytes, error)) << error;
        kept.emplace_back(path, test::PackBytes(bytes.begin(), bytes.end()));
    }
    ASSERT_EQ(kept.size() + 1, pictures->paths().size());
    test::writeStoredZip(bundle(broken.path(), ContentKind::Picture), kept);

    auto r = test::runPelora({"--check-content", broken.path()});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("missing view \"R02_Box01_03\": r02_box01_03.png not in spritebundle.bundle"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("INCOMPLETE: 1 of 431"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("incomplete"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pelora
