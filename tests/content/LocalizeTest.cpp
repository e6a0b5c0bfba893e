// Two-language labels and the typewriter text panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/TextController.h"
#include "content/mbLocalize.h"
#include "platform/Log.h"
#include "support/World.h"

namespace pelora {
namespace {

// A panel with a label and a marker, a controller beside it and a go-on button over everything.
std::string panel(const std::string& lines) {
    // The lines are spliced in as raw JSON, so the argument must be a complete array such as
    // ["one", "two"]. The go-on button is stretched and fully transparent, and its click calls
    // nextBtn on the controller.
    return R"({"objects": [
      {"name": "Panel", "children": [
        {"name": "Line", "text": {}},
        {"name": "Marker", "active": false, "image": {"color": "#ffffffff"}}]},
      {"name": "Story", "behaviours": [{"type": "TextController", "fields": {
        "StartCanvas": "Panel", "uiText": "Line", "blinkObject": "Marker", "scenarios": )" + lines + R"(}}]},
      {"name": "Next", "rect": {"anchor": "stretch"}, "image": {"color": "#00000000"},
       "button": {"onClick": {"target": "Story", "op": "nextBtn"}}}
    ]})";
}

class LocalizeTest : public ::testing::Test {
protected:
    // The reference points into the loaded scene, so it must not be used after the controller is
    // destroyed or another scene is loaded.
    TextController& load(const std::string& lines) {
        w.load(panel(lines));
        w.step();  // Start: the first line begins
        return w.behaviour<TextController>("Story");
    }
    std::string shown() { return w.get("Line").text()->text; }
    // front() needs a marker in the scene, so this can't be called once the controller and its
    // objects are destroyed.
    bool markerShown() { return w.engine.activeScene()->all("Marker").front()->activeSelf(); }
    test::World w;
};

TEST_F(LocalizeTest, JapaneseOnlyOnAJapaneseDevice) {
    const std::string scene = R"({"objects": [
      {"name": "Label", "text": {"text": "?"}, "behaviours": [
        {"type": "mbLocalize", "fields": {"m_text_jp": "はじめから", "m_text_en": "New game"}}]},
      {"name": "Bare", "behaviours": [
        {"type": "mbLocalize", "fields": {"m_text_jp": "はじめから", "m_text_en": "New game"}}]}
    ]})";
    struct Case {
        SystemLanguage language;
        const char* expected;
    };
    const Case cases[] = {
        {SystemLanguage::Japanese, "はじめから"}, {SystemLanguage::English, "New game"},
        {SystemLanguage::Korean, "New game"},     {SystemLanguage::ChineseTraditional, "New game"},
        {SystemLanguage::Arabic, "New game"},     {SystemLanguage::Unknown, "New game"},
    };
    // The language is fixed when the OperatingSystem is built, so every case gets its own set of
    // objects. The engine is declared last and so is destroyed before the backend, store and
    // system it was given.
    for (const Case& c : cases) {
        test::TempDir dir;
        HeadlessBackend backend;
        OperatingSystem::Settings s;
        s.language = c.language;
        s.dataPath = dir.path();
        OperatingSystem os(s, backend);
        Store store;
        Engine engine({dir.path(), {}, dir.path()}, backend, store, os);
        dir.write("scene.json", scene);
        engine.loadSceneFile(dir.file("scene.json"));
        // A step of zero seconds is enough: the label must be set on the first frame, without any
        // time passing.
        engine.step(0);
        EXPECT_EQ(engine.Find("Label")->text()->text, c.expected) << languageName(c.language);
        EXPECT_EQ(engine.Find("Bare")->text(), nullptr) << "an object without a label is left alone";
    }
}

int characters(const std::string& s) {
    // In UTF-8 every byte after a character's first has the form 10xxxxxx, and those are skipped.
    // "よ" is three bytes, E3 82 88, and only E3 is counted.
    return int(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TEST_F(LocalizeTest, ALineIsTypedAtItsPace) {
    struct Case {
        std::string line;
        double at;       // seconds after the line began
        int characters;  // shown then, give or take one (frames are 1/24 s)
    };
    // The pace is 0.05 s a character: 0.5 s gives 10, 0.95 s gives 19, and 0.25 s gives 5 of the
    // nine Japanese ones.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", 0.5, 10},  // 20 characters in 1 s
        {"ABCDEFGHIJKLMNOPQRST", 0.95, 19},
        {"ABCDEFGHIJKLMNOPQRST", 1.1, 20},
        {"ようこそペローラへ", 0.25, 5},  // characters, not bytes
    };
    for (const Case& c : cases) {
        test::World world;
        world.load(panel("[\"" + c.line + "\"]"));
        world.step();
        world.advance(c.at);
        std::string now = world.get("Line").text()->text;
        // rfind from position 0 tests for a prefix. An empty text would pass as well, which is why
        // the number of characters is checked next.
        EXPECT_EQ(c.line.rfind(now, 0), 0u) << c.line << " at " << c.at << ": " << now;
        EXPECT_NEAR(characters(now), c.characters, 1) << c.line << " at " << c.at << ": " << now;
        // The tolerance of one would accept 19 of 20 characters, so a line that should be finished
        // is compared in full.
        if (c.characters == characters(c.line)) EXPECT_EQ(now, c.line);
    }
}

TEST_F(LocalizeTest, GoingOnWhileTypingOnlyHidesTheMarker) {
    TextController& t = load(R"(["ABCDEFGHIJKLMNOPQRST", "second"])");
    // About 8 of the 20 characters are out by now, so the tap falls in the middle of the line.
    w.advance(0.4);
    std::string before = shown();
    ASSERT_FALSE(before.empty());
    w.tap("Next");
    // currentLine counts the lines begun, so it is already 1 during the first line and must not
    // move on here.
    EXPECT_EQ(t.currentLine, 1);
    EXPECT_FALSE(markerShown());
    EXPECT_FALSE(t.IsCompleteDisplayText());
    EXPECT_GT(shown().size(), before.size()) << "typing goes on";
    // 0.4 s and 0.7 s together pass the 1 s the line needs.
    w.advance(0.7);
    EXPECT_EQ(shown(), "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(LocalizeTest, TheMarkerComesAFewTenthsAfterTheLineAndBlinks) {
    load(R"(["ABCDE"])");  // 0.25 s
    w.advance(0.3);
    ASSERT_EQ(shown(), "ABCDE");
    // The line ended at 0.25 s. The clock now stands at 0.5 s, only 0.25 s later; the next advance
    // makes it 0.45 s, by which time the marker must be there.
    w.advance(0.2);
    EXPECT_FALSE(markerShown()) << "not before 0.3 s";
    w.advance(0.2);
    ASSERT_TRUE(markerShown());
    // Both start outside the range alpha can take, so the first frame replaces them. Sixty frames
    // of 1/24 s cover 2.5 s, time enough to see both ends of the blink.
    float low = 2, high = -2;
    for (int i = 0; i < 60; ++i) {
        w.step();
        float a = w.get("Marker").image()->color.a;
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_LT(low, 0.05f);
    EXPECT_GT(high, 0.95f);
    EXPECT_GE(low, -0.11f);
    EXPECT_LE(high, 1.11f);
}

TEST_F(LocalizeTest, TheLastLineClosesThePanelOnce) {
    TextController& t = load(R"(["one", "two"])");
    w.advance(0.5);
    w.tap("Next");
    EXPECT_EQ(t.currentLine, 2);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(markerShown()) << "the marker waits for the new line";
    // "two" is typed in 0.15 s and its own marker isn't due until about 0.45 s, so a marker seen
    // at 0.2 s could only come from the first line.
    w.advance(0.2);
    EXPECT_FALSE(markerShown()) << "calls left from the first line do not show it";
    w.advance(0.5);
    EXPECT_EQ(shown(), "two");
    EXPECT_FALSE(t.isComplete());
    w.tap("Next");
    EXPECT_TRUE(t.isComplete());
    EXPECT_EQ(w.engine.Find("Panel"), nullptr);
    // Further taps must neither count past the two lines nor bring the panel back.
    for (int i = 0; i < 3; ++i) w.tap("Next");
    EXPECT_TRUE(t.isComplete());
    EXPECT_EQ(t.currentLine, 2);
    EXPECT_EQ(w.engine.Find("Panel"), nullptr);
}

TEST_F(LocalizeTest, DestroyingTheControllerTakesItsObjectsAlong) {
    load(R"(["one"])");
    w.engine.Destroy(&w.get("Story"));
    w.step();
    // Line and Marker are children of Panel, and Panel is tied to the controller only through its
    // StartCanvas field. The go-on button isn't among the controller's fields, so it has to
    // survive.
    for (const char* name : {"Panel", "Line", "Marker", "Story"})
        EXPECT_TRUE(w.engine.activeScene()->all(name).empty()) << name;
    EXPECT_NE(w.engine.Find("Next"), nullptr);

    // A scene change takes everything at once, and nothing is destroyed twice.
    load(R"(["again"])");
    w.load(R"({"objects": [{"name": "Other"}]})", "other.json");
    w.step(2);
    EXPECT_NE(w.engine.Find("Other"), nullptr);
}

}  // namespace
}  // namespace pelora
