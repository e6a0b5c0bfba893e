// The device and store services: safe-area anchors, the camera's view size, the single-instance
// bases, the review pages and the low-memory warning.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/CameraSizeUpdater.h"
#include "device/MemoryWarningReciever.h"
#include "device/PersistentObject.h"
#include "device/ReviewBtnObject.h"
#include "device/ReviewManager.h"
#include "device/SafeAreaAdjuster.h"
#include "support/World.h"
#include "platform/Log.h"

namespace pelora {
namespace {

using test::World;

// ---- safe area ----

TEST(SafeAreaAdjuster, AnchorsFollowTheChosenEdgesOfTheSafeArea) {
    struct Case {
        const char* what;
        Rect safe;
        Vec2 screen;
        SafeAreaEdges edges;
        Vec2 min, max;
    };
    // A 1000 x 2000 phone with a 100 px notch at the top and a 50 px bar at the bottom.
    const Rect phone{0, 50, 1000, 1850};
    // Anchors are fractions of the screen with y counted from the bottom: the bar gives 50 / 2000
    // = 0.025 and the notch (50 + 1850) / 2000 = 0.95. An edge that is not chosen stays at 0 or 1.
    // In landscape, 80 / 2000 = 0.04 and (80 + 1840) / 2000 = 0.96. A screen of size zero gives
    // the full range instead of a division by zero.
    const Case cases[] = {
        {"no edge follows", phone, {1000, 2000}, {}, {0, 0}, {1, 1}},
        {"top only", phone, {1000, 2000}, {.top = true}, {0, 0}, {1, 0.95f}},
        {"top and bottom", phone, {1000, 2000}, {.top = true, .bottom = true}, {0, 0.025f}, {1, 0.95f}},
        {"every edge, landscape notch", {80, 0, 1840, 1000}, {2000, 1000}, {true, true, true, true}, {0.04f, 0}, {0.96f, 1}},
        {"a screen without size", phone, {0, 0}, {true, true, true, true}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        Vec2 min, max;
        safeAreaAnchors(c.safe, c.screen, c.edges, min, max);
        EXPECT_FLOAT_EQ(min.x, c.min.x) << c.what;
        EXPECT_FLOAT_EQ(min.y, c.min.y) << c.what;
        EXPECT_FLOAT_EQ(max.x, c.max.x) << c.what;
        EXPECT_FLOAT_EQ(max.y, c.max.y) << c.what;
    }
}

TEST(SafeAreaAdjuster, OnTheDesktopTheWholeScreenIsSafe) {
    World r({.separateResources = true});
    // The panel starts at anchors 0.2 to 0.3, so the 0 and 1 checked below must have been written
    // by the behaviour.
    r.load(R"({"objects": [{"name": "Panel", "rect": {"anchorMin": [0.2, 0.2], "anchorMax": [0.3, 0.3]},
        "behaviours": [{"type": "SafeAreaAdjuster", "fields": {"left": true, "right": true, "top": true, "bottom": true}}]}]})");
    r.step();
    EXPECT_EQ(r.get("Panel").rect().anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(r.get("Panel").rect().anchorMax, (Vec2{1, 1}));
}

// ---- camera size ----

TEST(CameraSizeUpdater, TheViewSizeKeepsTheReferenceInView) {
    using B = CameraSizeUpdater::BaseType;
    struct Case {
        B type;
        float aspect;
        float size;
    };
    // Aspect is height over width, and the reference is 1920 / 1280 = 1.5. Height gives half the
    // reference height in units, 1920 / 100 / 2 = 9.6, whatever the aspect. Width scales that by
    // aspect / 1.5: 9.6 * 2.2222 / 1.5 = 14.2222 for the phone, and 9.6 * 1.3333 / 1.5 = 8.5333
    // for the tablet. Both takes the larger of the two, so nothing of the reference is cut off.
    const Case cases[] = {
        {B::Both, 2400.f / 1080, 14.2222f},  // a tall phone: the width governs
        {B::Both, 2048.f / 1536, 9.6f},      // a tablet: the height governs
        {B::Both, 1.5f, 9.6f},               // the reference shape itself
        {B::Width, 2048.f / 1536, 8.5333f},
        {B::Height, 2400.f / 1080, 9.6f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(orthographicSizeFor(c.type, 1280, 1920, 100, c.aspect), c.size, 1e-3) << int(c.type) << " " << c.aspect;
}

TEST(CameraSizeUpdater, ApproximatelyIsRelativeToTheMagnitude) {
    EXPECT_TRUE(approximately(1.7786f, 1.7786f));
    // Half a unit in a million is a relative difference of 5e-7 and passes, while 0.0001 at 1.78,
    // about 5.6e-5, does not.
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(approximately(1.7786f, 1.7787f));
    // Next to zero there is no fixed allowance wide enough to let even 1e-30 count as equal.
    EXPECT_FALSE(approximately(0, 1e-30f));
}

TEST(CameraSizeUpdater, SizesItsCameraWhenMadeAndOnlyAgainWhenTheShapeOrSettingsChange) {
    World r({.separateResources = true});
    LogCapture log;
    // Lone has an updater but no camera, which must be logged as an error without stopping the
    // load.
    r.load(R"({"objects": [{"name": "Main Camera", "behaviours": [{"type": "OrthographicCamera"},
        {"type": "CameraSizeUpdater", "fields": {"_baseType": "Height"}}]},
        {"name": "Lone", "behaviours": [{"type": "CameraSizeUpdater"}]}]})");
    auto& cam = r.behaviour<OrthographicCamera>("Main Camera");
    auto& up = r.behaviour<CameraSizeUpdater>("Main Camera");
    // No frame has been stepped yet, so the size was set during loading.
    EXPECT_FLOAT_EQ(cam.orthographicSize, 9.6f);
    EXPECT_EQ(up._camera, &cam);
    EXPECT_NEAR(up._currentAspect, 1334.f / 750, 1e-5);
    // The same screen: a changed setting waits for OnValidate.
    up._baseType = CameraSizeUpdater::BaseType::Width;
    // The aspect is the one already recorded, so this call returns without looking at the new base
    // type and the size stays 9.6.
    up.UpdateOrthographicSize();
    EXPECT_FLOAT_EQ(cam.orthographicSize, 9.6f);
    // OnValidate applies the settings even though the aspect is unchanged: by width, 9.6 * 1.7787
    // / 1.5 is about 11.38.
    up.OnValidate();
    EXPECT_NEAR(cam.orthographicSize, 9.6f * (1334.f / 750) / 1.5f, 1e-4);
    EXPECT_TRUE(log.contains(LogLevel::Error, "CameraSizeUpdater on Lone: no OrthographicCamera on the object"));
}

TEST(CameraSizeUpdater, AnUnknownBaseTypeIsADesignError) {
    World r({.separateResources = true});
    // Caught by hand because the message is checked as well as the type: it has to list the
    // accepted names for whoever edits the design.
    try {
        r.load(R"({"objects": [{"name": "C", "behaviours": [{"type": "CameraSizeUpdater", "fields": {"_baseType": "Diagonal"}}]}]})");
        FAIL() << "the design loaded";
    } catch (const SceneDesignError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Both\", \"Width\" or \"Height\""), std::string::npos) << e.what();
    }
}

// ---- single instances ----

TEST(SingletonComponent, TheFirstIsTheInstanceAndASecondOnlySaysSo) {
    World r({.separateResources = true});
    LogCapture log;
    r.load(R"({"objects": [{"name": "A", "behaviours": [{"type": "ReviewManager"}]},
                            {"name": "B", "behaviours": [{"type": "ReviewManager"}]}]})");
    r.step();
    // A comes first in the design, so its manager becomes the instance and B's is the duplicate.
    ReviewManager* first = &r.behaviour<ReviewManager>("A");
    EXPECT_EQ(ReviewManager::Instance(), first);
    EXPECT_TRUE(first->isInitialized());
    EXPECT_EQ(log.count("ReviewManager is duplicated"), 1u);
    // Unlike a second PersistentObject, a duplicate here is reported once and its object is left
    // alone.
    EXPECT_NE(r.engine.Find("B"), nullptr) << "the duplicate stays";
    EXPECT_FALSE(r.get("B").destroyed);

    // The instance goes with its scene: Instance() must return null, not the old pointer, and log
    // an error. The log is cleared after the load so that the error found can be put down to that
    // call.
    r.load(R"({"objects": []})");
    log.clear();
    EXPECT_EQ(ReviewManager::Instance(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "ReviewManager is nothing"));
}

TEST(PersistentObject, ASecondCopyDestroysItselfAtOnce) {
    World r({.separateResources = true});
    const char* design = R"({"objects": [{"name": "Keeper", "behaviours": [{"type": "PersistentObject"}]}]})";
    r.load(design);
    r.step();
    // This pointer can be compared after the next load because the object lives in the persistent
    // scene, which a scene change leaves in place.
    PersistentObject* first = PersistentObject::Instance();
    ASSERT_NE(first, nullptr);
    r.load(design);  // back in the scene that made it
    r.step();
    EXPECT_EQ(PersistentObject::Instance(), first);
    // One Keeper in the persistent scene and none in the active one: the copy made by the second
    // load is gone, and it did not replace the first.
    EXPECT_EQ(r.engine.persistentScene().all("Keeper").size(), 1u);
    EXPECT_EQ(r.engine.activeScene()->all("Keeper").size(), 0u);
}

// ---- review pages ----

TEST(ReviewPages, EachPlatformOpensItsOwnStoreAddress) {
    struct Case {
        Platform platform;
        bool stored;
        const char* opened;  // "" for nothing
    };
    // The editor case has both stored and deployment addresses at hand and still opens nothing.
    const Case cases[] = {
        {Platform::Android, true, "https://stored.example/android"},
        {Platform::IPhonePlayer, true, "https://stored.example/ios"},
        {Platform::Editor, true, ""},
        // Before the title ever ran, the deployment's pages stand in.
        {Platform::Android, false, "https://deploy.example/android"},
        {Platform::IPhonePlayer, false, "https://deploy.example/ios"},
    };
    for (const Case& c : cases) {
        // Both platforms' addresses are set in every case, so picking the wrong one shows up as a
        // wrong URL instead of an empty list.
        Deployment d;
        d.set("reviewUrlAndroid", "https://deploy.example/android");
        d.set("reviewUrlIos", "https://deploy.example/ios");
        World r({.platform = c.platform, .separateResources = true, .deployment = d});
        if (c.stored) {
            // Written before the scene loads, so the stored addresses are there whenever the
            // button reads them.
            r.store.SetString("Android_Review", "https://stored.example/android");
            r.store.SetString("iOS_Review", "https://stored.example/ios");
        }
        r.load(R"({"objects": [{"name": "Review", "behaviours": [{"type": "ReviewBtnObject"}]}]})");
        r.step();
        r.behaviour<ReviewBtnObject>("Review").goReviewBtn();
        // Stays empty when nothing should open. Comparing whole lists also catches a page opened
        // twice.
        std::vector<std::string> expected;
        if (*c.opened) expected.push_back(c.opened);
        EXPECT_EQ(r.os.openedUrls(), expected) << platformName(c.platform) << (c.stored ? " stored" : " fresh");
    }
}

TEST(ReviewManager, RequestReviewOpensThePackagesStorePage) {
    Deployment d;
    d.set("reviewUrlAndroid", "https://deploy.example/android");
    World r({.platform = Platform::Android, .separateResources = true, .deployment = d});
    // A has a package id and gets a store address built from it. B has none and falls back on the
    // deployment's review page; it is also the duplicate manager, yet its own RequestReview still
    // works.
    r.load(R"({"objects": [{"name": "A", "behaviours": [{"type": "ReviewManager", "fields": {"_androidID": "jp.pelora.escape"}}]},
                            {"name": "B", "behaviours": [{"type": "ReviewManager"}]}]})");
    r.step();
    r.behaviour<ReviewManager>("A").RequestReview();
    r.behaviour<ReviewManager>("B").RequestReview();
    EXPECT_EQ(r.os.openedUrls(), (std::vector<std::string>{"https://play.google.com/store/apps/details?id=jp.pelora.escape",
                                                          "https://deploy.example/android"}));

    // On an iPhone the Android store is no place to go: the iOS review page of the deployment.
    d.set("reviewUrlIos", "https://deploy.example/ios");
    // These settings still carry the Android address and the object still has its package id, so
    // the iOS page has to win over both.
    World phone({.platform = Platform::IPhonePlayer, .separateResources = true, .deployment = d});
    phone.load(R"({"objects": [{"name": "A", "behaviours": [{"type": "ReviewManager", "fields": {"_androidID": "jp.pelora.escape"}}]}]})");
    phone.step();
    phone.behaviour<ReviewManager>("A").RequestReview();
    EXPECT_EQ(phone.os.openedUrls(), (std::vector<std::string>{"https://deploy.example/ios"}));

    // With neither a package id nor any review address, the request opens nothing and logs an
    // error.
    World bare({.separateResources = true});
    LogCapture log;
    bare.load(R"({"objects": [{"name": "A", "behaviours": [{"type": "ReviewManager"}]}]})");
    bare.behaviour<ReviewManager>("A").RequestReview();
    EXPECT_TRUE(bare.os.openedUrls().empty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "no store page to open"));
}

// ---- low memory ----

TEST(MemoryWarningReciever, TheWarningReleasesPicturesNothingShows) {
    World r({.separateResources = true});
    for (const char* f : {"cup.png", "leaf.png"})
        std::filesystem::copy_file(std::string(PELORA_TEST_DATA) + "/demo/" + f, r.dir.file(f));
    r.load(R"({"objects": [{"name": "A", "image": {"sprite": "cup.png"}}, {"name": "B", "image": {"sprite": "leaf.png"}},
                            {"name": "Memory", "behaviours": [{"type": "MemoryWarningReciever"}]}]})");
    r.step();
    std::string error;
    // Taking the picture draws both objects, which gets both textures decoded. The count of two
    // below is the baseline for the drop to one.
    ASSERT_TRUE(r.engine.screenshot(r.dir.file("shot.png"), error)) << error;
    ASSERT_EQ(r.backend.decodedTextures(), 2u);
    // Hiding B leaves leaf.png with nothing showing it, while A still shows cup.png, so one
    // texture may go and one must stay.
    r.get("B").SetActive(false);
    LogCapture log;
    // A queued event is handled by the next step, so this takes the same road as input from the
    // platform.
    r.engine.queueInput({InputEvent::Kind::LowMemory, {}});
    r.step();
    EXPECT_EQ(r.backend.decodedTextures(), 1u);
    auto lines = log.lines();
    // Keeps just the lines that speak of memory, GC or assets, so other logging does not matter.
    // The comparison then fixes their order: the warning, the collection, the release.
    std::vector<std::string> said;
    for (auto& l : lines)
        if (l.text.find("メモリ") != std::string::npos || l.text.find("GC") != std::string::npos ||
            l.text.find("アセット") != std::string::npos)
            said.push_back(l.text);
    EXPECT_EQ(said, (std::vector<std::string>{"メモリやばいってよ:low-memory warning", "GCするよ", "使ってなさそうなアセットを開放するよ"}));

    // An inactive receiver does not listen.
    r.get("Memory").SetActive(false);
    log.clear();
    // Raised directly on the operating system, so no step is needed before looking for the
    // receiver's line.
    r.os.raiseLowMemory();
    EXPECT_FALSE(log.contains("GCするよ"));
}

}  // namespace
}  // namespace pelora
