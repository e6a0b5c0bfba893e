// The sound manager: stored volumes and mute keys, the slider check, the clip table, the play
// operations on the effects channel, the music, and the single-instance lookup.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "names/ClipTable.h"
#include "audio/PL00_SoundManager.h"
#include "platform/Log.h"
#include "support/World.h"

namespace pelora {
namespace {

// A scene as the game scene holds its manager: two channels with their scene volumes and the
// two sliders of the volume panel.
std::string soundScene(bool withChannels = true) {
    // The channel fields are spliced in behind BgmSlider, which is why the text begins with a
    // comma. Without them the SE and BGM objects are still in the scene, but the manager is not
    // told of them. The sliders stand at 1 and the channels at 0.7 and 0.4, so a test can tell
    // which of the two a starting level came from.
    std::string channels = withChannels ? R"(, "audioSource": "SE", "bgmSource": "BGM")" : "";
    return R"({"objects": [
      {"name": "SE", "audio": {"volume": 0.7}},
      {"name": "BGM", "audio": {"volume": 0.4, "loop": true}},
      {"name": "SESlider", "slider": {"value": 1}},
      {"name": "BGMSlider", "slider": {"value": 1}},
      {"name": "Sound", "behaviours": [{"type": "PL00_SoundManager", "fields": {
        "slider": "SESlider", "BgmSlider": "BGMSlider")" + channels + R"(}}]}
    ]})";
}

// A sound table of made-up clips that remembers what was asked of it.
struct FakeSounds {
    std::set<std::string> missing;
    std::vector<std::string> asked;
    // The returned function keeps a pointer to this object, so the table must stay in place for as
    // long as a manager may load from it. It reads missing at the moment of the call, so names can
    // be added up to the load.
    PL00_SoundManager::ClipSource source() {
        return [this](const std::string& name) -> PL00_SoundManager::ClipRef {
            // Noted before the check for missing names, so asked holds failed requests too, in
            // call order and with repeats.
            asked.push_back(name);
            if (missing.count(name)) return nullptr;
            // The tests look at a clip's name and identity, not at these three bytes.
            return AudioClip::fromMp3(name, std::make_shared<Bytes>(Bytes{1, 2, 3}));
        };
    }
};

class SoundManagerTest : public ::testing::Test {
protected:
    // The sound table is put in between load and the first step, so it is in place before Start
    // runs. The returned reference belongs to the loaded scene: a second start() replaces that
    // scene, and the earlier reference must not be used afterwards.
    PL00_SoundManager& start(bool withChannels = true) {
        w.load(soundScene(withChannels));
        PL00_SoundManager& m = w.behaviour<PL00_SoundManager>("Sound");
        m.clipSource = sounds.source();
        w.step();  // Start: initSoundVol
        return m;
    }
    // Returns copies in recorded order, so a result outlives a later clearHistory. The history
    // keeps growing until it is cleared; a test that counts events clears it first or counts from
    // the start of the world.
    std::vector<AudioEvent> events(AudioEvent::Kind kind, const std::string& channel) {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : w.backend.recorder().history())
            if (e.kind == kind && e.channelName == channel) out.push_back(e);
        return out;
    }
    Slider& sliderOf(const std::string& name) { return *w.get(name).slider(); }

    test::World w;
    FakeSounds sounds;
    LogCapture log;
};

TEST_F(SoundManagerTest, FirstStartTakesTheSceneVolumesAndWritesNothing) {
    PL00_SoundManager& m = start();
    EXPECT_FLOAT_EQ(sliderOf("SESlider").value(), 0.7f);
    EXPECT_FLOAT_EQ(sliderOf("BGMSlider").value(), 0.4f);
    EXPECT_FLOAT_EQ(m.level, 0.7f);
    EXPECT_FLOAT_EQ(m.bgmlevel, 0.4f);
    // Ten frames with untouched sliders: the check that runs each frame must not take the starting
    // levels for a change and store them.
    w.step(10);
    EXPECT_FALSE(w.store.HasKey("SEVol"));
    EXPECT_FALSE(w.store.HasKey("BGMVol"));

    // Moving a slider is followed by the next frame, into the channel and the store (unsaved).
    size_t unsavedBefore = w.store.unsaved();
    // Zero is the telling value here, since a stored 0 must not be mistaken for no stored volume.
    // The default of -1 in the reads below tells the two apart.
    sliderOf("BGMSlider").setValue(0);
    sliderOf("SESlider").setValue(0.25f);
    w.step();
    EXPECT_EQ(w.store.typeOf("BGMVol"), Store::Type::Float);
    EXPECT_FLOAT_EQ(w.store.GetFloat("BGMVol", -1), 0.0f);
    EXPECT_FLOAT_EQ(w.store.GetFloat("SEVol", -1), 0.25f);
    EXPECT_FLOAT_EQ(w.get("BGM").audio()->volume(), 0.0f);
    EXPECT_FLOAT_EQ(w.get("SE").audio()->volume(), 0.25f);
    EXPECT_GT(w.store.unsaved(), unsavedBefore);

    // The next scene starts with the music silent.
    PL00_SoundManager& next = start();
    // The new scene brings 0.4 for the music again, but the 0 in the store wins.
    EXPECT_FLOAT_EQ(sliderOf("BGMSlider").value(), 0.0f);
    EXPECT_FLOAT_EQ(next.bgmlevel, 0.0f);
    EXPECT_FLOAT_EQ(w.get("BGM").audio()->volume(), 0.0f);
    EXPECT_FLOAT_EQ(w.get("SE").audio()->volume(), 0.25f);
}

TEST_F(SoundManagerTest, StoredVolumesAndMuteKeys) {
    struct Stored {
        // An empty optional means the key is not written before the scene loads, which is
        // different from writing 0.
        std::optional<int> isSE, isBGM;
        std::optional<float> seVol, bgmVol;
    };
    struct Case {
        const char* what;
        Stored before;
        float se, bgm;                      // slider, level and channel afterwards
        std::optional<float> seKey, bgmKey;  // the stored volumes afterwards (none: absent)
    };
    // A mute overwrites the stored volume, while limiting a volume to 1 does not. With effects
    // muted, 0.3 goes in and 0 is stored afterwards; with 1.7 the slider, level and channel show 1
    // and the store still holds 1.7.
    const Case cases[] = {
        {"stored volumes", {{}, {}, 0.3f, 0.9f}, 0.3f, 0.9f, 0.3f, 0.9f},
        {"effects muted", {1, {}, 0.3f, {}}, 0.0f, 0.4f, 0.0f, {}},
        {"music muted (any value but 0)", {{}, 2, {}, 0.8f}, 0.7f, 0.0f, {}, 0.0f},
        {"mute keys of 0 mute nothing", {0, 0, {}, {}}, 0.7f, 0.4f, {}, {}},
        {"both muted, nothing stored", {1, 1, {}, {}}, 0.0f, 0.0f, 0.0f, 0.0f},
        {"a stored volume beyond 1 is used as 1 and kept", {{}, {}, 1.7f, {}}, 1.0f, 0.4f, 1.7f, {}},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so no key is carried over from the case before. The keys go
        // in before the load because the manager reads them when it starts.
        test::World world;
        Store& st = world.store;
        if (c.before.isSE) st.SetInt("isSE", *c.before.isSE);
        if (c.before.isBGM) st.SetInt("isBGM", *c.before.isBGM);
        if (c.before.seVol) st.SetFloat("SEVol", *c.before.seVol);
        if (c.before.bgmVol) st.SetFloat("BGMVol", *c.before.bgmVol);
        world.load(soundScene());
        world.step(3);
        auto& m = world.behaviour<PL00_SoundManager>("Sound");
        EXPECT_FLOAT_EQ(world.get("SESlider").slider()->value(), c.se) << c.what;
        EXPECT_FLOAT_EQ(m.level, c.se) << c.what;
        EXPECT_FLOAT_EQ(world.get("SE").audio()->volume(), c.se) << c.what;
        EXPECT_FLOAT_EQ(world.get("BGMSlider").slider()->value(), c.bgm) << c.what;
        EXPECT_FLOAT_EQ(m.bgmlevel, c.bgm) << c.what;
        EXPECT_FLOAT_EQ(world.get("BGM").audio()->volume(), c.bgm) << c.what;
        // Both sides fall back to -1, so this one comparison covers an expected value as well as
        // an expected absence: an absent key reads -1 and an empty expectation becomes -1.
        EXPECT_FLOAT_EQ(st.GetFloat("SEVol", -1), c.seKey.value_or(-1)) << c.what;
        EXPECT_FLOAT_EQ(st.GetFloat("BGMVol", -1), c.bgmKey.value_or(-1)) << c.what;
        EXPECT_EQ(st.HasKey("isSE"), c.before.isSE.has_value()) << c.what << ": the mute keys are only read";
        EXPECT_EQ(st.HasKey("isBGM"), c.before.isBGM.has_value()) << c.what;
    }
}

TEST_F(SoundManagerTest, TheGameSceneLoadsEveryClipInTableOrder) {
    PL00_SoundManager& m = start();
    m.loadSoundFile();
    std::vector<std::string> expected;
    for (const ClipEntry& e : clipTable()) expected.push_back(e.clip);
    // The music has no entry in the clip table and is asked for after all of its clips.
    expected.push_back("Somewhere");
    EXPECT_EQ(sounds.asked, expected);
    // Order matters where the field list and the table differ; "Oku01" and "oku" are two clips.
    EXPECT_EQ(expected[2], "doornob");
    EXPECT_EQ(expected[18], "Camera_Phone01_1");
    ASSERT_NE(m.Oku01, nullptr);
    ASSERT_NE(m.oku, nullptr);
    EXPECT_EQ(m.Oku01->name, "Oku01");
    EXPECT_EQ(m.oku->name, "oku");

    EXPECT_EQ(w.get("BGM").audio()->clip->name, "Somewhere");
    EXPECT_TRUE(events(AudioEvent::Kind::Play, "BGM").empty()) << "loaded, not started";
    m.PlayBgm();
    auto bgm = events(AudioEvent::Kind::Play, "BGM");
    ASSERT_EQ(bgm.size(), 1u);
    EXPECT_EQ(bgm[0].clip, "Somewhere");
    EXPECT_FLOAT_EQ(bgm[0].volume, 0.4f);
    EXPECT_TRUE(w.get("BGM").audio()->isPlaying()) << "the scene's music loops";
}

TEST_F(SoundManagerTest, EveryPlayOperationSoundsItsClipOnTheEffectsChannel) {
    PL00_SoundManager& m = start();
    m.loadSoundFile();
    for (const ClipEntry& e : clipTable()) {
        // Cleared for each operation, so the single event expected below belongs to this clip. A
        // separate stop before the play would make it two.
        w.backend.recorder().clearHistory();
        ASSERT_TRUE(m.call(e.playOp)) << e.playOp;
        const auto& h = w.backend.recorder().history();
        ASSERT_EQ(h.size(), 1u) << e.playOp;
        EXPECT_EQ(h[0].kind, AudioEvent::Kind::Play) << e.playOp;
        EXPECT_EQ(h[0].channelName, "SE") << e.playOp;
        EXPECT_EQ(h[0].clip, e.clip) << e.playOp;
        EXPECT_FLOAT_EQ(h[0].volume, 0.7f) << e.playOp;
        // Compares the clip objects rather than their names: the field the table names must hold
        // the very clip now on the effects channel.
        EXPECT_EQ(*m.clipField(e.field), m.effects().clip) << e.playOp;
    }
    w.backend.recorder().clearHistory();
    m.StopAudioSE();
    EXPECT_EQ(events(AudioEvent::Kind::Stop, "SE").size(), 1u);
}

TEST_F(SoundManagerTest, TheNextEffectCutsOffTheLast) {
    PL00_SoundManager& m = start();
    m.loadSoundFile();
    w.backend.recorder().clearHistory();
    m.PlayDecisionAudio();
    m.PlayGetItemAudio();  // same frame
    auto plays = events(AudioEvent::Kind::Play, "SE");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].channel, plays[0].channel) << "one channel: the second replaces the first";
    // This is the clip of PlayGetItemAudio, the later of the two calls.
    EXPECT_EQ(m.effects().clip->name, "decision3");
    EXPECT_EQ(w.backend.recorder().history().size(), 2u) << "nothing on any other channel";
}

TEST_F(SoundManagerTest, AMissingClipLeavesItsFieldEmptyAndIsReportedOnce) {
    sounds.missing = {"dog1", "Somewhere"};
    PL00_SoundManager& m = start();
    m.loadSoundFile();
    EXPECT_EQ(m.dog1, nullptr);
    EXPECT_NE(m.dog_whine2, nullptr) << "loading goes on after a missing clip";
    EXPECT_EQ(m.music().clip, nullptr);
    EXPECT_EQ(log.count("'dog1'"), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "the sound table has no clip 'dog1'; dog1 stays empty"));
    EXPECT_EQ(log.count("'Somewhere'"), 1u);

    // An empty field only silences its channel, without a further line.
    m.PlayDecisionAudio();
    // The decision sound has put a clip on the effects channel, so Play_dog1 has something to
    // silence. Clearing now drops that Play event and leaves just the two stops to count.
    w.backend.recorder().clearHistory();
    m.Play_dog1();
    m.PlayBgm();
    const auto& h = w.backend.recorder().history();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(h[0].channelName, "SE");
    EXPECT_EQ(h[1].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(h[1].channelName, "BGM");
    EXPECT_FALSE(m.effects().isPlaying());
    EXPECT_EQ(log.count("'dog1'"), 1u);
}

TEST_F(SoundManagerTest, WithoutAContentStoreEverySoundStaysEmpty) {
    PL00_SoundManager& m = start();
    // Has to come after start(), which installs the fake table, and before loadSoundFile, which
    // uses the source.
    m.clipSource = nullptr;  // the default: the asset bundle manager, and the scene has none
    m.loadSoundFile();
    EXPECT_TRUE(log.contains(LogLevel::Error, "AssetBundleManager Instance Error"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "no sound table to load from"));
    for (const ClipEntry& e : clipTable()) EXPECT_EQ(*m.clipField(e.field), nullptr) << e.field;
    EXPECT_EQ(m.music().clip, nullptr);
    m.PlayDecisionAudio();  // nothing to hear, nothing to crash
    EXPECT_FALSE(m.effects().isPlaying());
}

TEST_F(SoundManagerTest, TheCreditsAndTitleLoadTheirFewClips) {
    struct Case {
        const char* what;
        // A pointer to the member function under test, so both loaders run through the same
        // checks.
        void (PL00_SoundManager::*load)();
        std::vector<std::string> asked;
        const char* music;  // the music channel's clip afterwards (null: none)
    };
    const Case cases[] = {
        {"credits", &PL00_SoundManager::setCreditAudio, {"decision1", "dobasong"}, "dobasong"},
        {"title", &PL00_SoundManager::setTitleAudio, {"decision1"}, nullptr},
    };
    for (const Case& c : cases) {
        test::World world;
        FakeSounds table;
        world.load(soundScene());
        auto& m = world.behaviour<PL00_SoundManager>("Sound");
        m.clipSource = table.source();
        world.step();
        (m.*c.load)();
        EXPECT_EQ(table.asked, c.asked) << c.what;
        ASSERT_NE(m.decisionAudio, nullptr) << c.what;
        // This field is filled by the full load, so its being empty shows that the short loader
        // did not run the whole table.
        EXPECT_EQ(m.getItemAudio, nullptr) << c.what;
        AudioSource& bgm = *world.get("BGM").audio();
        EXPECT_EQ(bgm.clip ? bgm.clip->name : "(none)", c.music ? c.music : "(none)") << c.what;
        EXPECT_FALSE(bgm.isPlaying()) << c.what << ": the scene starts the music itself";
    }
}

TEST_F(SoundManagerTest, InstanceFindsTheLiveManagerOrSaysThereIsNone) {
    w.load(R"({"objects": [{"name": "Empty"}]})");
    EXPECT_EQ(PL00_SoundManager::Instance(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "SoundManager Instance Error"));

    PL00_SoundManager& first = start();
    EXPECT_EQ(PL00_SoundManager::Instance(), &first);
    // The failed lookup above has logged the error already; without this the absence check below
    // could not pass.
    log.clear();
    EXPECT_EQ(PL00_SoundManager::Instance(), &first);
    EXPECT_FALSE(log.contains("SoundManager Instance Error"));

    // It dies with its scene; the next scene's manager is found instead.
    w.load(R"({"objects": [{"name": "Empty"}]})", "empty.json");
    EXPECT_EQ(PL00_SoundManager::Instance(), nullptr);
    PL00_SoundManager& second = start();
    EXPECT_EQ(PL00_SoundManager::Instance(), &second);
}

TEST_F(SoundManagerTest, ADesignWithoutChannelsGetsItsOwn) {
    PL00_SoundManager& m = start(false);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "gives no audioSource"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "gives no bgmSource"));
    EXPECT_FLOAT_EQ(sliderOf("SESlider").value(), 1.0f) << "a made channel has volume 1";
    m.loadSoundFile();
    m.PlayBgm();
    m.Play_spin();
    // A made channel is named after the manager's object and the field it fills: Sound and
    // bgmSource give Sound_bgmSource.
    EXPECT_EQ(events(AudioEvent::Kind::Play, "Sound_bgmSource").size(), 1u);
    EXPECT_EQ(events(AudioEvent::Kind::Play, "Sound_audioSource").size(), 1u);
    EXPECT_TRUE(m.music().loop);
    // One warning for each of the two channels. The load and both plays use the channels again and
    // must not add a third.
    EXPECT_EQ(log.count("gives no"), 2u) << "made once";
}

}  // namespace
}  // namespace pelora
