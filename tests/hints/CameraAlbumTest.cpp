// The camera album in the game scene with the full content pack (editor platform: a row opens
// without a video there, as the game allows inside the editor).
#include <gtest/gtest.h>

#include <algorithm>

#include "game/PL00_GameObject.h"
#include "hints/CameraAlbum.h"
#include "hints/PL00_HintCameraObject.h"
#include "platform/Log.h"
#include "support/GamePack.h"

namespace pelora {
namespace {

using test::World;
using test::gameScene;
using State = PL00_HintCameraObject::btnState;

// Close-ups that open from room 0's second wall.
const std::vector<std::string> kWall01 = {"R00_Box00_01", "R00_Light00_01", "R00_Sample00_01"};
// Ten close-ups that may be photographed, none of them on room 0's second wall.
const std::vector<std::string> kTen = {"R01_Mailbox00_01", "R01_UmbrellaStand00_01", "R01_Room02Door00_01",
                                       "R01_Room02Door00_02", "R01_Note00_01", "R01_Note00_02", "R01_Cup00_01",
                                       "R01_Dog00_01", "R02_Bear00_01", "R02_Siphon00_01"};

// Builds album text from the given names, filling slots from 0 upward in an otherwise empty album.
// The list is joined with all its entries, so the text has the length the game stores: three names
// give two commas between them and 110 after them, 113 entries in all. The names are written by
// index, so there must be no more of them than entries.
std::string album(const std::vector<std::string>& names) {
    auto entries = camera::albumEntries("");
    for (size_t i = 0; i < names.size(); ++i) entries[i] = names[i];
    return camera::joinList(entries);
}

// Looks the component up anew on each call, so it works for whichever world is passed. The pointer
// is dereferenced unchecked: the scene must hold a CameraManager with this behaviour.
PL00_HintCameraObject& cam(World& w) { return *w.get("CameraManager").GetComponent<PL00_HintCameraObject>(); }

// Any object of the scene by name, shown or not.
GameObject& any(World& w, const std::string& name) {
    // Reaches the scene through the camera's own object and takes the first object of that name.
    // An unknown name throws with the name in the message instead of handing a null on to the
    // test.
    auto& all = cam(w).gameObject().scene()->all(name);
    if (all.empty()) throw std::runtime_error("no object " + name);
    return *all.front();
}

// Writes the three keys of an album whose rows 0 to lastRow are unlocked. Rows count from zero and
// hold ten slots, so lastRow 1 gives 20 slots. Nothing is committed here, so a test can add photos
// and flags before one Save, and it has to do so before startGame reads them.
void seedRows(World& w, int lastRow) {
    w.store.SetInt("PL00_isCameraList", 1);
    w.store.SetInt("PL00_RowCt", lastRow);
    w.store.SetInt("PL00_intCameraList", (lastRow + 1) * 10);
}

// Opens room 0's second wall and, on it, the close-up of that hotspot.
void openOnWall01(World& w, const std::string& view) {
    // The wall is opened only when it isn't on show already, so the helper can be called again
    // after back(). The waits let one view finish opening before the next tap. A failing ASSERT
    // leaves just this helper, not the test that called it.
    if (!w.shown("R00_R00Wall01_00")) {
        ASSERT_TRUE(w.tap("Btn_R00_R00Wall01_00"));
        w.advance(0.6);
    }
    // Relies on the scene's naming: the hotspot of a close-up is "Btn_" followed by the name of
    // the view.
    ASSERT_TRUE(w.tap("Btn_" + view)) << view;
    w.advance(0.6);
    ASSERT_TRUE(w.shown(view));
}

// Leaves the current view by the zoom-out button and waits as long as openOnWall01 does, so that
// the next tap meets a settled screen.
void back(World& w) {
    ASSERT_TRUE(w.tap("zoomDBtn"));
    w.advance(0.6);
}

// Reads the button's own active flag, which tells what the camera code decided, whatever its
// parents show.
bool shutter(World& w) { return cam(w).BtnCameraObject00->activeSelf(); }

// Each case starts a new world from a seeded store and hands the target straight to
// CheckCameraObject00. That way views that can't be reached at the start of a game are covered
// too.
TEST(CameraAlbum, TheShutterShowsOnlyOverACloseUpThatMayBePhotographed) {
    struct Case {
        const char* what;
        int lastRow;  // -1: no row unlocked
        std::vector<std::string> photos;
        const char* target;  // "" for none
        bool bonus;
        bool shown;
    };
    // The shutter needs an unlocked row, a free slot in it, a close-up that may be photographed
    // and isn't in the album yet, and the main game. Each hidden case breaks one of these. The ten
    // photos of kTen fill slots 0 to 9: with lastRow 0 the limit is 10 and nothing is free, with
    // lastRow 1 it is 20 and slot 10 is.
    const Case cases[] = {
        {"a new game", -1, {}, "R00_Box00_01", false, false},
        {"row 0 unlocked", 0, {}, "R00_Box00_01", false, true},
        {"no target", 0, {}, "", false, false},
        {"a room", 0, {}, "Room02", false, false},
        {"a cut-in frame", 0, {}, "Movie_Dog00_00", false, false},
        {"a view waiting for an item", 0, {}, "R01_Mailbox00_02", false, false},
        {"a wall view", 0, {}, "R00_R00Wall01_00", false, false},
        {"the view is in the album", 0, {"R00_Box00_01"}, "R00_Box00_01", false, false},
        {"row 0 full, more rows exist", 0, kTen, "R00_Box00_01", false, false},
        {"row 1 unlocked after a full row 0", 1, kTen, "R00_Box00_01", false, true},
        {"the bonus stage", 0, {}, "R00_Box00_01", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w(gameScene());
        // With -1 the row keys are left unwritten, as in a new game, rather than stored as zero
        // rows.
        if (c.lastRow >= 0) seedRows(w, c.lastRow);
        w.store.SetString("PL00_CameraSpriteStr", album(c.photos));
        if (c.bonus) w.store.SetInt("PL00_BonusGame", 1);
        w.store.Save();
        w.startGame();
        w.advance(2.5);
        EXPECT_FALSE(shutter(w)) << "hidden at start";
        // An empty target name becomes a null pointer, which the check has to accept as nothing in
        // focus. The others go through any() because most of these objects aren't on show at this
        // point.
        cam(w).CheckCameraObject00(*c.target ? &any(w, c.target) : nullptr);
        EXPECT_EQ(shutter(w), c.shown);
    }
}

// Three photos through the real taps: the row opened in the album, the views opened on the
// wall, the shutter pressed; then the album as stored and as a restart shows it.
TEST(CameraAlbum, ThreePhotosAreStoredInOrderAndSurviveARestart) {
    // The directory is declared outside the block so that it outlives the first world. That world
    // is destroyed at the end of the block, before the second one opens the same data.
    test::TempDir data;
    {
        World w(gameScene(Platform::Editor, data.path()));
        w.startGame();
        w.advance(2.5);
        ASSERT_TRUE(w.tap("CameraMenuBtn"));
        w.step();
        // The first-use notice is closed before the row is tapped. The restart at the end checks
        // that this was remembered.
        ASSERT_TRUE(w.tap("pushCloseRewardPanelBtn"));
        ASSERT_TRUE(w.tap("Color_AdHint_Btn_0"));
        // One row is worth ten slots. Opening row 0 takes its cover away and also brings row 1
        // into the list, still to be unlocked.
        EXPECT_EQ(w.store.GetInt("PL00_intCameraList"), 10);
        EXPECT_FALSE(cam(w).CameraBlindPanel[0]->activeSelf());
        EXPECT_TRUE(w.shown("CameraRowList_1"));
        ASSERT_TRUE(w.tap("CameraMenuClose"));
        w.step();
        for (int i = 0; i < 3; ++i) {
            // The order of kWall01 is the order of the shots, and the stored album and the slots
            // after the restart are compared against it.
            openOnWall01(w, kWall01[size_t(i)]);
            ASSERT_TRUE(w.tap("HintCameraBtn")) << kWall01[size_t(i)];
            EXPECT_FALSE(shutter(w)) << "the shutter goes with the photo";
            EXPECT_TRUE(w.shown("FadeCameraObject"));
            // The wait outlasts the flight of the photo, which still shows right after the tap.
            w.advance(1.3);
            EXPECT_FALSE(w.shown("FadeCameraObject")) << "the flight ends in the camera button";
            back(w);
        }
        // Three names and 110 trailing commas make the 113 entries of a full-length album, so a
        // photo replaces an empty entry and doesn't lengthen the list.
        EXPECT_EQ(w.store.GetString("PL00_CameraSpriteStr"),
                  "R00_Box00_01,R00_Light00_01,R00_Sample00_01" + std::string(110, ','));
        auto& played = w.backend.audio().history();
        // The history covers the whole session, so exactly three plays means one shutter sound for
        // each photo and none from the album or from moving about.
        EXPECT_EQ(std::count_if(played.begin(), played.end(),
                                [](const AudioEvent& e) { return e.kind == AudioEvent::Kind::Play && e.clip == "camera_phone01_1"; }),
                  3);
        EXPECT_EQ(cam(w).CountText->text, "3");
        EXPECT_FALSE(cam(w).NoImagePanel->activeSelf());
        // Back on a photographed view: no second photo of it.
        openOnWall01(w, "R00_Box00_01");
        EXPECT_FALSE(shutter(w));
    }
    // No time is advanced after startGame: the album has to be rebuilt from the store by the start
    // itself.
    World again(gameScene(Platform::Editor, data.path()));
    again.startGame();
    auto& c = cam(again);
    EXPECT_EQ(c.photoCount(), 3);
    // Slot 2 holds the third photo. The store keeps the object's name, R00_Sample00_01, while the
    // picture's name is lower case, and a clone suffix is cut off before comparing.
    EXPECT_EQ(camera::withoutClone(c.CameraListImage[2]->image()->sprite->name), "r00_sample00_01");
    EXPECT_EQ(c.CountText->text, "3");
    EXPECT_FALSE(c.NoImagePanel->activeSelf()) << "the empty-album notice stays away";
    EXPECT_FALSE(c.RewardPanel->activeSelf()) << "the first-use notice was dismissed";
    EXPECT_FALSE(c.CameraBlindPanel[0]->activeSelf());
    // Only row 0 is unlocked, so the list ends with row 1, the next one that can be opened.
    EXPECT_TRUE(c.CameraRowList[1]->activeSelf());
    EXPECT_FALSE(c.CameraRowList[2]->activeSelf());
}

// Row 0 is seeded full, so the album has photos in all its unlocked slots although the later rows
// are empty.
TEST(CameraAlbum, TheEleventhPhotoNeedsTheSecondRow) {
    World w(gameScene());
    seedRows(w, 0);
    w.store.SetString("PL00_CameraSpriteStr", album(kTen));
    w.store.Save();
    w.startGame();
    w.advance(2.5);
    openOnWall01(w, "R00_Box00_01");
    EXPECT_FALSE(shutter(w));
    // getItem is called directly because the hidden shutter can't be tapped. It has to refuse by
    // itself when the unlocked slots are used up, leaving both the stored text and the count as
    // they were.
    cam(w).getItem(0);  // as if pressed anyway
    EXPECT_EQ(w.store.GetString("PL00_CameraSpriteStr"), album(kTen));
    EXPECT_EQ(cam(w).photoCount(), 10);

    // Row 1 raises the limit from 10 to 20 slots. The view in focus hasn't changed meanwhile, so
    // the test asks for the shutter check again by hand.
    cam(w).Color_AdHint_Btn(1);
    EXPECT_EQ(w.store.GetInt("PL00_intCameraList"), 20);
    cam(w).CheckCameraObject00(w.game().targetObject00);
    ASSERT_TRUE(w.tap("HintCameraBtn"));
    auto withEleventh = kTen;
    // The new photo goes to index 10, the first slot of row 1, right behind the ten that were
    // there.
    withEleventh.push_back("R00_Box00_01");
    EXPECT_EQ(w.store.GetString("PL00_CameraSpriteStr"), album(withEleventh));
}

// Rows are opened by calling ShowCameraRowOpen directly, so this is about the order rule alone and
// not about how a row is paid for.
TEST(CameraAlbum, RowsUnlockInOrderOnlyAndNeverShrink) {
    struct Case {
        const char* what;
        std::vector<int> opened;  // rows opened one after another
        int rowCt, intCameraList;
        std::vector<bool> covered;  // rows 0 .. 4
    };
    // A row opens only when the one before it is open. In 0, 1, 3 the last is refused because row
    // 2 is covered, so the keys stay at row 1 and 20 slots. In 0, 1, 2, 1 the repeated row must
    // not pull them back from 2 and 30. PL00_RowCt is 0 both with no row and with row 0 open; the
    // slot count, 0 or 10, tells the two apart.
    const Case cases[] = {
        {"row 3 while row 2 is covered", {0, 1, 3}, 1, 20, {false, false, true, true, true}},
        {"row 1 before row 0", {1}, 0, 0, {true, true, true, true, true}},
        {"rows 0 .. 3 in order", {0, 1, 2, 3}, 3, 40, {false, false, false, false, true}},
        {"row 1 again after row 2", {0, 1, 2, 1}, 2, 30, {false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w(gameScene());
        w.startGame();
        for (int r : c.opened) cam(w).ShowCameraRowOpen(r);
        EXPECT_EQ(w.store.GetInt("PL00_RowCt"), c.rowCt);
        EXPECT_EQ(w.store.GetInt("PL00_intCameraList"), c.intCameraList);
        for (size_t r = 0; r < c.covered.size(); ++r)
            EXPECT_EQ(cam(w).CameraBlindPanel[r]->activeSelf(), c.covered[r]) << "row " << r;
    }
}

// Rows 0 and 1 are unlocked and the album is empty, so there are free slots. In the main game row
// 2 would be listed next and the shutter would show over this close-up; the bonus flag alone keeps
// both away.
TEST(CameraAlbum, TheBonusStageHidesTheShutterAndTheNextRow) {
    World w(gameScene());
    seedRows(w, 1);
    w.store.SetInt("PL00_BonusGame", 1);
    w.store.Save();
    w.startGame();
    w.advance(2.5);
    EXPECT_TRUE(cam(w).CameraRowList[1]->activeSelf());
    EXPECT_FALSE(cam(w).CameraRowList[2]->activeSelf()) << "no further row opens in the bonus stage";
    cam(w).CheckCameraObject00(&w.get("R00_Box00_01"));
    EXPECT_FALSE(shutter(w));
}

// Row 0 is unlocked and empty, so a refusal can only come from the target. The target is set on
// the game object directly and getItem called as the shutter would, without the check that
// normally hides the button.
TEST(CameraAlbum, APhotoOfWhatIsNoCloseUpDoesNothing) {
    struct Case {
        const char* what;
        const char* target;  // "" for none
    };
    const Case cases[] = {{"nothing in focus", ""}, {"a room", "Room02"}, {"an item close-up", "Item_Scissors00_00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w(gameScene());
        seedRows(w, 0);
        w.store.Save();
        w.startGame();
        LogCapture log;
        w.game().targetObject00 = *c.target ? &any(w, c.target) : nullptr;
        cam(w).getItem(0);
        EXPECT_TRUE(log.contains("NG ないよ"));
        // A refused photo leaves no trace: the stored album is still the empty one, no slot is
        // taken and the flight doesn't start.
        EXPECT_EQ(w.store.GetString("PL00_CameraSpriteStr"), camera::emptyAlbum());
        EXPECT_EQ(cam(w).photoCount(), 0);
        EXPECT_FALSE(cam(w).FadeCameraObject->activeSelf());
    }
}

// Walks a slot through its states: the first tap selects it, the second enlarges its photo, and a
// tap on the enlarged photo returns it to unselected.
TEST(CameraAlbum, ASlotIsSelectedEnlargedAndPutAwayByItsTaps) {
    World w(gameScene());
    seedRows(w, 0);
    w.store.SetString("PL00_CameraSpriteStr", album({"R00_Box00_01", "R00_Box00_02"}));
    w.store.Save();
    w.startGame();
    w.advance(2.5);
    ASSERT_TRUE(w.tap("CameraMenuBtn"));
    w.step();
    ASSERT_TRUE(w.tap("pushCloseRewardPanelBtn"));
    auto& c = cam(w);
    // The slot's opacity mirrors its state: 1 while selected, 0.6 for a photo that isn't.
    auto alpha = [&](int i) { return c.CameraListButton[size_t(i)]->image()->color.a; };

    LogCapture log;
    // The two seeded photos lie in slots 0 and 1, so slot 5 is empty: the tap is answered with a
    // log message and selects nothing.
    ASSERT_TRUE(w.tap("CameraListButton_5"));
    EXPECT_TRUE(log.contains("ないよ")) << "an empty slot";
    EXPECT_EQ(c.StateBtn[5], State::NO_SELECT);

    ASSERT_TRUE(w.tap("CameraListButton_1"));
    EXPECT_EQ(c.StateBtn[1], State::SELECT);
    EXPECT_FLOAT_EQ(alpha(1), 1.f);
    EXPECT_EQ(c.selectSpriteName, "r00_box00_02");
    ASSERT_TRUE(w.tap("CameraListButton_0"));
    EXPECT_EQ(c.StateBtn[1], State::NO_SELECT) << "one selection at a time";
    EXPECT_FLOAT_EQ(alpha(1), 0.6f);
    EXPECT_EQ(c.StateBtn[0], State::SELECT);

    ASSERT_TRUE(w.tap("CameraListButton_0"));
    EXPECT_EQ(c.StateBtn[0], State::ITEM_PANEL);
    EXPECT_TRUE(w.shown("VisibleCamera"));
    // The photo grows out of its slot over time; scale and position are compared once it has come
    // to rest, enlarged 5.5 times at the centre.
    w.advance(0.5);
    GameObject& big = *cam(w).VisibleCamera;
    EXPECT_FLOAT_EQ(big.rect().localScale.x, 5.5f);
    EXPECT_NEAR(big.rect().localPosition().x, 0, 0.01);
    EXPECT_NEAR(big.rect().localPosition().y, 0, 0.01);
    EXPECT_EQ(big.image()->sprite->name, "r00_box00_01");

    // The scene may label an enlarged photo with its name.
    c.isRoomSpriteName = true;
    // Putting the photo away also clears the selection, so it takes two more taps on the slot to
    // enlarge it again, this time with the label switched on.
    ASSERT_TRUE(w.tap("VisibleCamera"));
    ASSERT_TRUE(w.tap("CameraListButton_0"));
    ASSERT_TRUE(w.tap("CameraListButton_0"));
    w.advance(0.5);
    EXPECT_TRUE(c.TextBox->activeSelf());
    EXPECT_EQ(c.Text_->text, "r00_box00_01");
    EXPECT_NEAR(c.TextBox->rect().localPosition().y, c.nameLabelY, 0.01);

    ASSERT_TRUE(w.tap("VisibleCamera")) << "the enlarged photo takes the third tap";
    EXPECT_FALSE(c.TextBox->activeSelf());
    EXPECT_EQ(c.Text_->text, "");
    EXPECT_EQ(c.StateBtn[0], State::NO_SELECT);
    EXPECT_EQ(c.selectBtnNum, PL00_HintCameraObject::selectBtn::noBtn);
    EXPECT_FALSE(w.shown("VisibleCamera"));

    // The enlarged photo lies over the album on a backdrop of its own: the album's Close is
    // not reached under it, but the album closing (as the game closes it) puts the photo away.
    ASSERT_TRUE(w.tap("CameraListButton_1"));
    ASSERT_TRUE(w.tap("CameraListButton_1"));
    EXPECT_TRUE(w.shown("VisibleCameraBack"));
    EXPECT_FALSE(w.tap("CameraMenuClose"));
    w.game().CameraMenuClose();
    w.step();
    EXPECT_FALSE(cam(w).VisibleCamera->activeSelf());
    EXPECT_FALSE(w.shown("VisibleCameraBack"));
    EXPECT_EQ(c.StateBtn[1], State::NO_SELECT);
    EXPECT_FLOAT_EQ(alpha(1), 0.6f);
}

TEST(CameraAlbum, AFullAlbumShowsTheCompletePanelAndItsAnimationOnce) {
    World w(gameScene());
    // Row 7 is the last, which unlocks all 80 slots. This first world serves only to have the
    // start write the view lists and to prepare the store.
    seedRows(w, 7);
    w.store.SetInt("PL00_isCameraOK", 1);
    w.startGame();
    // The lists are written at start: take 80 views that may be photographed.
    std::vector<std::string> all;
    // Views on the NG list are left out, since the album should hold only photos that could have
    // been taken.
    std::string ng = w.store.GetString("PL00_zoomNGList");
    for (const std::string& v : camera::splitList(w.store.GetString("PL00_zoomList")))
        if (!camera::listHolds(ng, v) && all.size() < 80) all.push_back(v);
    ASSERT_EQ(all.size(), 80u);
    w.store.SetString("PL00_CameraSpriteStr", album(all));
    w.store.Save();

    // The second world opens the data directory of the first, so the album must be committed
    // before this. Only a new start reads it as complete.
    World full(gameScene(Platform::Editor, w.dataDir()));
    full.startGame();
    full.advance(2.5);
    EXPECT_EQ(cam(full).photoCount(), 80);
    EXPECT_TRUE(cam(full).CompleteButton->activeSelf());
    ASSERT_TRUE(full.tap("CameraMenuBtn"));
    EXPECT_TRUE(cam(full).CompletePanel->activeSelf());
    EXPECT_FALSE(cam(full).CountPanel->activeSelf());
    // The flag is set when the album is first opened complete. It is why the second opening below
    // shows no animation, while the badge can still start it.
    EXPECT_EQ(full.store.GetInt("PL00_First_Complete"), 1);
    EXPECT_TRUE(full.shown("VisibleCamera"));
    EXPECT_EQ(cam(full).VisibleCamera->image()->sprite->name, "image_complete");
    full.advance(0.5);
    ASSERT_TRUE(full.shown("VisibleCameraBack"));
    full.tapAt({30, kCanvasHeight / 2});  // beside the enlarged photo: it is put away
    full.step();
    EXPECT_FALSE(full.shown("VisibleCamera"));
    ASSERT_TRUE(full.tap("CameraMenuClose"));
    ASSERT_TRUE(full.tap("CameraMenuBtn"));
    EXPECT_FALSE(cam(full).VisibleCamera->activeSelf()) << "the animation plays by itself once";
    ASSERT_TRUE(full.tap("CameraMenuClose"));
    ASSERT_TRUE(full.tap("CompleteButton"));
    EXPECT_TRUE(full.shown("VisibleCamera")) << "the badge replays it";
    // No free slot at all: the shutter stays away.
    cam(full).CheckCameraObject00(&full.get("R05_Seal00_02"));
    EXPECT_FALSE(shutter(full));
}

// Slots run from 0 to 79 and rows from 0 to 7, so 80 and 8 are the first numbers past the end and
// -1 the last before the start. All three entry points must log and return without touching the
// lists or unlocking a row.
TEST(CameraAlbum, BadSlotAndRowNumbersAreRefusedWithAMessage) {
    World w(gameScene());
    w.startGame();
    LogCapture log;
    cam(w).checkBtnItem(80);
    cam(w).Color_AdHint_Btn(8);
    cam(w).ShowCameraRowOpen(-1);
    EXPECT_TRUE(log.contains("there is no album slot 80"));
    EXPECT_TRUE(log.contains("there is no album row 8"));
    EXPECT_TRUE(log.contains("there is no album row -1"));
    EXPECT_EQ(w.store.GetInt("PL00_isCameraList"), 0);
}

// An entry's position is its slot, so splitting and joining must keep empty entries, the last one
// included: "a,,b," is four entries and comes back unchanged.
TEST(CameraAlbum, TheStoredAlbumKeepsEveryEntry) {
    EXPECT_EQ(camera::splitList(camera::emptyAlbum()).size(), 113u);
    EXPECT_EQ(camera::splitList("a,,b,").size(), 4u);
    EXPECT_EQ(camera::joinList(camera::splitList("a,,b,")), "a,,b,");
    // A short or damaged string keeps what it holds and gains the missing empty entries.
    auto e = camera::albumEntries("x,y");
    EXPECT_EQ(e.size(), 113u);
    EXPECT_EQ(e[1], "y");
    EXPECT_EQ(camera::withoutClone("R00_Box00_01(Clone)"), "R00_Box00_01");
    EXPECT_TRUE(camera::listHolds("R00_Sign00_03,R00_Box00_03", "r00_box00_03"));
    // A list of empty entries doesn't hold the empty name; otherwise a nameless target would match
    // each free slot.
    EXPECT_FALSE(camera::listHolds(",,", ""));
}

}  // namespace
}  // namespace pelora
