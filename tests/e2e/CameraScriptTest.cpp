// The camera album through the real pelora binary, headless, on the editor platform (a row opens
// without a video there): the first script fills the first row and enlarges a photo, with two
// screenshots of the album; the second starts again on the same store and finds the album as
// it was left. Both start at the loading scene, which opens the game scene.
#include <gtest/gtest.h>

#include <fstream>

#include "support/GamePack.h"
#include "support/Process.h"
#include "support/Runs.h"

namespace pelora {
namespace {

const std::string kScripts = test::scriptsDir();

// Runs in `dir`, so that the scripts' screenshots land there.
test::ProcessResult runIn(const std::string& dir, const std::string& script) {
    return test::runProcess({"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", dir, PELORA_BINARY, "--headless", "--platform",
                             "editor", "--data-dir", dir + "/data", "--content-url", "file://" + test::gamePack() + "/",
                             "--scene", std::string(PELORA_SOURCE_DIR) + "/data/scenes/LoadPeloraScene.json",
                             "--script", kScripts + script});
}

using test::tail;

bool isPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    in.read(head, 8);
    return in && std::string(head + 1, 3) == "PNG";
}

TEST(CameraScript, ARowIsFilledAPhotoEnlargedAndTheAlbumComesBackAfterARestart) {
    test::TempDir dir;
    auto fill = runIn(dir.path(), "camera_fill_row.txt");
    ASSERT_EQ(fill.status, 0) << tail(fill.err);
    EXPECT_EQ(fill.err.find("PL00_HintCameraObject:"), std::string::npos) << "the album complained";
    EXPECT_TRUE(isPng(dir.file("camera_album_row.png")));
    EXPECT_TRUE(isPng(dir.file("camera_album.png")));

    auto again = runIn(dir.path(), "camera_after_restart.txt");
    EXPECT_EQ(again.status, 0) << tail(again.err);
}

}  // namespace
}  // namespace pelora
