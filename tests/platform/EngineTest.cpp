// Objects, activation, lifecycle, name lookup, taps, delayed calls and routines.
#include <gtest/gtest.h>

#include <thread>

#include "platform/Log.h"
#include "support/World.h"

namespace pelora {
namespace {

// Drives an engine through test::World: a scene is loaded from JSON text, input is queued or a
// call made, frames are stepped, and the result is read from the objects. Probe is the measuring
// instrument, whose callbacks and operations append tagged lines to this list or change counters,
// so that tests can compare exact orders. The list is shared by all probes; the fixture empties it
// before each of its tests, and some tests empty it again to look at one phase alone. Input,
// destruction, scene switches and posted work wait for a step, hence the steps between an action
// and its check.
std::vector<std::string> gEvents;

// Records what the engine does to it. The data is public so that tests can read it directly, while
// scenes and delayed calls reach only the members that describe registers.
class Probe : public Behaviour {
    PELORA_BEHAVIOUR(Probe)
public:
    // Bound from the scene before Awake runs: the expected "A:Awake" relies on it.
    std::string tag = "p";
    int hits = 0;
    int sum = 0;
    std::string said;
    GameObject* other = nullptr;
    std::vector<GameObject*> list;
    float speed = 0;

    void Awake() override { gEvents.push_back(tag + ":Awake"); }
    void OnEnable() override { gEvents.push_back(tag + ":OnEnable"); }
    void Start() override { gEvents.push_back(tag + ":Start"); }
    void OnDisable() override { gEvents.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { gEvents.push_back(tag + ":OnDestroy"); }
    void OnApplicationPause(bool p) override { gEvents.push_back(tag + (p ? ":Pause" : ":Resume")); }
    void hit() {
        ++hits;
        gEvents.push_back(tag + ":hit");
    }
    void first() { gEvents.push_back(tag + ":first"); }
    void second() { gEvents.push_back(tag + ":second"); }
    // Notes the frame it ran in and asks for hit with no delay, which lets a test see whether a
    // call made inside a delayed call still runs in that frame.
    void chain() {
        gEvents.push_back(tag + ":chain@" + std::to_string(engine().time().frameCount));
        Invoke("hit", 0);
    }
    // This and the two below take one typed argument. Scene wiring must supply a value of that
    // type, and Invoke refuses such operations because it has no argument to pass.
    void add(int n) { sum += n; }
    void say(const std::string& s) { said = s; }
    void setSpeed(float f) { speed = f; }
};

// These strings are the names that scene JSON, Invoke, call and setField look up at run time. A
// member missing here still compiles, but using its name then fails as an unknown field or
// operation.
void Probe::describe(ClassBuilder<Probe>& c) {
    c.field("tag", &Probe::tag)
        .field("other", &Probe::other)
        .field("list", &Probe::list)
        .field("speed", &Probe::speed)
        .op("hit", &Probe::hit)
        .op("first", &Probe::first)
        .op("second", &Probe::second)
        .op("chain", &Probe::chain)
        .op("add", &Probe::add)
        .op("say", &Probe::say)
        .op("setSpeed", &Probe::setSpeed);
}
PELORA_REGISTER(Probe);

// Exists for its requirement alone: a scene that holds it must have exactly one object named
// Target, and none or two are load errors.
class Needy : public Behaviour {
    PELORA_BEHAVIOUR(Needy)
};
void Needy::describe(ClassBuilder<Needy>& c) { c.needs({"Target"}); }
PELORA_REGISTER(Needy);

// Builds the JSON of one object with a Probe, tagged with the object's name unless a tag is given.
// The extra text is pasted in raw after the behaviours, so it must begin with a comma and close
// its own brackets. Nothing is escaped, so names must not contain quotes.
std::string probe(const std::string& name, const std::string& extra = "", const std::string& tag = "") {
    return R"({"name": ")" + name + R"(", "behaviours": [{"type": "Probe", "fields": {"tag": ")" +
           (tag.empty() ? name : tag) + R"("}}])" + extra + "}";
}

class EngineTest : public ::testing::Test {
protected:
    // The list outlives the fixture, which is made anew for each test; without this, events of an
    // earlier test would be compared too.
    void SetUp() override { gEvents.clear(); }
    test::World w;
};

TEST_F(EngineTest, LifecycleRunsInTheUsualOrder) {
    // B is loaded inactive, so it stays silent until something activates it. A wakes during the
    // load, but its Start waits for the first step.
    w.load(R"({"objects": [)" + probe("A", R"(, "children": [)" + probe("B", R"(, "active": false)") + "]") + "]}");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    w.step();
    EXPECT_EQ(gEvents.back(), "A:Start");

    gEvents.clear();
    // Awake comes late for B, at its first activation, and runs inside SetActive together with
    // OnEnable; only Start is left to the next step.
    w.get("A").findChild("B")->SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"B:Awake", "B:OnEnable"}));
    w.step();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"B:Awake", "B:OnEnable", "B:Start"}));

    gEvents.clear();
    w.get("A").SetActive(false);  // the child goes inactive with its parent
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:OnDisable", "B:OnDisable"}));

    gEvents.clear();
    w.engine.setPaused(true);  // inactive behaviours hear nothing
    EXPECT_TRUE(gEvents.empty());

    // A is inactive here and Find would skip it, so it is taken from the scene's own list, which
    // holds inactive objects too.
    GameObject* a = w.engine.activeScene()->all("A").front();
    // Made active again so that the destruction has something to disable; the events of this
    // activation are then thrown away.
    a->SetActive(true);
    gEvents.clear();
    w.engine.Destroy(a);
    EXPECT_TRUE(gEvents.empty()) << "destruction waits for the end of the frame";
    w.step();
    // The two passes run in opposite directions: disabling goes from parent to child, destruction
    // from child to parent, so a parent outlives its children.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:OnDisable", "B:OnDisable", "B:OnDestroy", "A:OnDestroy"}));
    EXPECT_EQ(w.engine.Find("A"), nullptr);
}

TEST_F(EngineTest, FindSeesActiveObjectsOnlyFirstInDesignOrder) {
    w.load(R"({"objects": [
        {"name": "Solo"},
        {"name": "Off", "active": false},
        {"name": "Parent", "active": false, "children": [{"name": "Child"}]},
        {"name": "Twin", "active": false, "children": [{"name": "TwinMark1"}]},
        {"name": "Twin", "children": [{"name": "TwinMark2"}]},
        {"name": "Pair", "children": [{"name": "PairMark1"}]},
        {"name": "Pair", "children": [{"name": "PairMark2"}]}
    ]})");
    // Objects may share a name, so the twins and pairs each carry a differently named child that
    // tells which of them was found.
    struct Case {
        const char* name;
        const char* childOfFound;  // null: not found
    };
    const Case cases[] = {
        {"Solo", ""}, {"Off", nullptr}, {"Child", nullptr}, {"Parent", nullptr},
        {"Twin", "TwinMark2"},  // the inactive first one is skipped
        {"Pair", "PairMark1"},  // both active: the first in design order
        {"Nobody", nullptr},
    };
    for (const Case& c : cases) {
        GameObject* o = w.engine.Find(c.name);
        if (!c.childOfFound) {
            EXPECT_EQ(o, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(o, nullptr) << c.name;
        if (*c.childOfFound) EXPECT_NE(o->findChild(c.childOfFound), nullptr) << c.name;
    }
    // Activation is seen at once.
    w.engine.activeScene()->all("Parent").front()->SetActive(true);
    // Child was never switched off itself; only its parent hid it, and no step is needed for the
    // change to count.
    EXPECT_NE(w.engine.Find("Child"), nullptr);
}

// A button under a full-screen panel whose group settings vary.
std::string tapScene(const std::string& panelGroup, const std::string& buttonGroup, bool buttonInteractable) {
    // Later objects lie above earlier ones: Back at the bottom, Front over it, and the stretched
    // panel over both. All are centred, so a tap in the middle of the canvas meets every layer.
    // The arguments make the sum name the receiver: 1 for Front, 100 for Back, 0 for neither.
    return R"({"objects": [)" + probe("Ctl") + R"(,
      {"name": "Back", "rect": {"size": [300, 300]}, "image": {}, "button": {"onClick": {"target": "Ctl", "op": "add", "arg": 100}}},
      {"name": "Holder", "group": )" + buttonGroup + R"(, "rect": {"size": [300, 300]}, "children": [
        {"name": "Front", "rect": {"size": [200, 200]}, "image": {},
         "button": {"interactable": )" + (buttonInteractable ? "true" : "false") + R"(, "onClick": {"target": "Ctl", "op": "add", "arg": 1}}}
      ]},
      {"name": "Panel", "rect": {"anchor": "stretch"}, "group": )" + panelGroup + R"(, "children": [
        {"name": "PanelImage", "rect": {"anchor": "stretch"}, "image": {"color": "#00000080"}}
      ]}
    ]})";
}

TEST_F(EngineTest, TapsGoToTheTopmostBlockingElement) {
    const std::string open = R"({"alpha": 1, "interactable": true, "blocksRaycasts": true})";
    const std::string passThrough = R"({"alpha": 1, "interactable": true, "blocksRaycasts": false})";
    // The group claims to block but has alpha 0, and full transparency wins: the tap goes on to
    // what lies below.
    const std::string faded = R"({"alpha": 0, "interactable": true, "blocksRaycasts": true})";
    const std::string locked = R"({"alpha": 1, "interactable": false, "blocksRaycasts": true})";
    // The same settings as passThrough, used on the holder instead of the panel: here Front lets
    // the tap fall to Back.
    const std::string ghost = R"({"alpha": 1, "interactable": true, "blocksRaycasts": false})";
    struct Case {
        const char* what;
        std::string panel, holder;
        bool frontInteractable;
        int expectedSum;
        const char* traced;  // what the input trace says of the release
    };
    // Being locked differs from not blocking. A locked Front still swallows the tap and the sum
    // stays 0, while a holder that does not block hands it to Back for 100.
    const Case cases[] = {
        {"a blocking panel takes the tap", open, open, true, 0, "no press"},
        {"a panel that lets taps through", passThrough, open, true, 1, "tap on Front"},
        {"a faded-out panel is not there", faded, open, true, 1, "tap on Front"},
        {"a non-interactable group: the tap is consumed", passThrough, locked, true, 0, "Front does not take taps now"},
        {"a non-interactable button consumes the tap", passThrough, open, false, 0, "Front does not take taps now"},
        {"a group that does not block: the button behind gets it", passThrough, ghost, true, 100, "tap on Back"},
    };
    for (const Case& c : cases) {
        // A world of its own for each case, so the sum starts at 0 and no scene or group setting
        // carries over.
        test::World world;
        world.load(tapScene(c.panel, c.holder, c.frontInteractable));
        world.engine.setInputTrace(true);
        LogCapture log;
        world.tapAt({kCanvasWidth / 2, kCanvasHeight / 2});
        EXPECT_EQ(world.behaviour<Probe>("Ctl").sum, c.expectedSum) << c.what;
        // The tap is at the centre of the canvas, traced as (375, 667); a canvas of another size
        // would change this text.
        EXPECT_TRUE(log.contains(LogLevel::Log, std::string("input: release at (375, 667), frame ")) &&
                    log.contains(LogLevel::Log, c.traced))
            << c.what;
    }
}

TEST_F(EngineTest, CanvasGroupsCombineDownTheHierarchy) {
    w.load(R"({"objects": [{"name": "A", "group": {"alpha": 0.5}, "children": [
        {"name": "B", "group": {"alpha": 0.5, "interactable": true}, "children": [
          {"name": "C", "group": {"blocksRaycasts": true}}]}]}]})");
    // C sets no alpha of its own, so its result is the product of the two above it, 0.5 * 0.5 =
    // 0.25.
    GameObject& c = w.get("C");
    EXPECT_FLOAT_EQ(c.groupAlpha(), 0.25f);
    EXPECT_TRUE(c.groupInteractable());
    // Switching off the outermost group is enough to switch off C, even though C itself asks to
    // block. No step runs in between, so the combined values follow the change at once.
    w.get("A").canvasGroup()->interactable = false;
    w.get("A").canvasGroup()->blocksRaycasts = false;
    EXPECT_FALSE(c.groupInteractable());
    EXPECT_FALSE(c.groupBlocksRaycasts());
}

// AddComponent adds a part as it adds a behaviour; a part is one of a kind, so adding it again
// gives the one there.
TEST_F(EngineTest, AddComponentAddsAPartOnce) {
    GameObject o("O");
    Image& image = o.AddComponent<Image>();
    EXPECT_EQ(&image, o.image());
    // Compares addresses, not contents: a second Image with equal values would fail here.
    EXPECT_EQ(&o.AddComponent<Image>(), &image);
    CanvasGroup& group = o.AddComponent<CanvasGroup>();
    EXPECT_EQ(&group, o.canvasGroup());
    AudioSource& audio = o.AddComponent<AudioSource>();
    EXPECT_EQ(&audio, o.audio());
    EXPECT_EQ(o.text(), nullptr);
}

TEST_F(EngineTest, PressAndReleaseMustHitTheSameButton) {
    // The press lands on Front in the centre. The release at (10, 10) is outside both buttons,
    // whose larger one spans 300 around the centre, so neither 1 nor 100 may be added.
    w.load(tapScene(R"({"blocksRaycasts": false})", "{}", true));
    w.engine.queueInput({InputEvent::Kind::PointerDown, {kCanvasWidth / 2, kCanvasHeight / 2}});
    w.engine.queueInput({InputEvent::Kind::PointerUp, {10, 10}});
    w.step();
    EXPECT_EQ(w.behaviour<Probe>("Ctl").sum, 0);
}

// A button whose face lies in the picture under it answers every press itself: shaded while
// held, lit for a moment after the tap it took; its listener runs once, as for any button, and
// a plain clear hotspot draws nothing at all.
TEST_F(EngineTest, AFlashButtonShadesWhileHeldAndLightsBrieflyAfterItsTap) {
    w.load(R"({"objects": [)" + probe("Ctl") + R"(,
      {"name": "Key", "rect": {"pos": [-200, 0], "size": [120, 120]}, "image": {"color": "#00000000", "radius": 18},
       "button": {"tint": false, "flash": true, "onClick": {"target": "Ctl", "op": "hit"}}},
      {"name": "Spot", "rect": {"pos": [200, 0], "size": [120, 120]}, "image": {"color": "#00000000"},
       "button": {"tint": false, "onClick": {"target": "Ctl", "op": "hit"}}}
    ]})");
    // Both hotspots are coloured with alpha 0, so asking for some opacity leaves only what a
    // button adds while held or after a tap.
    auto overlays = [&] {
        std::vector<DrawCmd> out;
        for (const DrawCmd& d : w.engine.drawList())
            if (d.kind == DrawCmd::Kind::Rect && d.color.a > 0) out.push_back(d);
        return out;
    };
    // x is an offset from the centre, as in the scene's pos: -200 is Key and 200 is Spot. Each is
    // 120 wide, so 0 falls in the gap between -140 and 140. One step follows each event, which
    // lets the test look at the state between press and release.
    auto press = [&](float x, InputEvent::Kind k) {
        w.engine.queueInput({k, {kCanvasWidth / 2 + x, kCanvasHeight / 2}});
        w.step();
    };
    EXPECT_TRUE(overlays().empty());
    press(-200, InputEvent::Kind::PointerDown);
    auto held = overlays();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_LT(held[0].color.r, 0.5f) << "a shade while held";
    // The shade takes on the shape of the button's own picture, its corner radius as well as its
    // width.
    EXPECT_FLOAT_EQ(held[0].cornerRadius, 18);
    EXPECT_EQ(held[0].local.w, 120);
    // Holding alone must not call the listener; the tap counts at the release.
    EXPECT_EQ(w.behaviour<Probe>("Ctl").hits, 0);
    press(-200, InputEvent::Kind::PointerUp);
    EXPECT_EQ(w.behaviour<Probe>("Ctl").hits, 1);
    auto lit = overlays();
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_GT(lit[0].color.r, 0.9f) << "a light after the tap";
    w.advance(0.3);
    EXPECT_TRUE(overlays().empty()) << "the light is out a moment later";
    // Released off the button: no tap, no light.
    press(-200, InputEvent::Kind::PointerDown);
    press(0, InputEvent::Kind::PointerUp);
    EXPECT_TRUE(overlays().empty());
    EXPECT_EQ(w.behaviour<Probe>("Ctl").hits, 1);
    press(200, InputEvent::Kind::PointerDown);
    EXPECT_TRUE(overlays().empty());
    press(200, InputEvent::Kind::PointerUp);
    EXPECT_TRUE(overlays().empty());
    EXPECT_EQ(w.behaviour<Probe>("Ctl").hits, 2);
}

TEST_F(EngineTest, ButtonWiringPassesItsArgument) {
    // onClick may be one call or a list of calls, and a list runs all its entries for a single
    // tap. An operation without a parameter is wired without arg.
    w.load(R"({"objects": [)" + probe("Ctl") + R"(,
      {"name": "S", "rect": {"pos": [-200, 0]}, "image": {}, "button": {"onClick": {"target": "Ctl", "op": "say", "arg": "hello"}}},
      {"name": "O", "rect": {"pos": [200, 0]}, "image": {}, "button": {"onClick": [{"target": "Ctl", "op": "add", "arg": 7}, {"target": "Ctl", "op": "hit"}]}}
    ]})");
    w.tap("S");
    w.tap("O");
    auto& p = w.behaviour<Probe>("Ctl");
    EXPECT_EQ(p.said, "hello");
    EXPECT_EQ(p.sum, 7);
    EXPECT_EQ(p.hits, 1);
}

TEST_F(EngineTest, SliderFollowsTheDragAndCallsBack) {
    w.load(R"({"objects": [)" + probe("Ctl") + R"(,
      {"name": "Vol", "rect": {"size": [400, 40]}, "image": {},
       "slider": {"value": 0.5, "fill": "Fill", "onValueChanged": {"target": "Ctl", "op": "setSpeed"}},
       "children": [{"name": "Fill", "rect": {"anchor": "stretch"}, "image": {"color": "#00ff00"}}]}
    ]})");
    GameObject& vol = w.get("Vol");
    EXPECT_FLOAT_EQ(vol.slider()->value(), 0.5f);
    // The slider is 400 wide around the centre, so its value is the distance from this edge
    // divided by 400: the press at 100 means 0.25, and the drag to 300 means 0.75.
    float left = kCanvasWidth / 2 - 200;
    w.engine.queueInput({InputEvent::Kind::PointerDown, {left + 100, kCanvasHeight / 2}});
    w.engine.queueInput({InputEvent::Kind::PointerMove, {left + 300, kCanvasHeight / 2}});
    w.engine.queueInput({InputEvent::Kind::PointerUp, {left + 300, kCanvasHeight / 2}});
    // The three events are handled in order within this one step, and the last position decides
    // the value, the callback's argument and the fill.
    w.step();
    EXPECT_NEAR(vol.slider()->value(), 0.75f, 1e-4);
    EXPECT_NEAR(w.behaviour<Probe>("Ctl").speed, 0.75f, 1e-4);
    // The fill shows the value through its right anchor, so it covers that share of its parent
    // whatever the slider's width.
    EXPECT_NEAR(w.get("Fill").rect().anchorMax.x, 0.75f, 1e-4);
}

TEST_F(EngineTest, EscapePressesTheShownBackButton) {
    w.load(R"({"objects": [)" + probe("Ctl") + R"(,
      {"name": "Back", "image": {}, "button": {"escape": true, "onClick": {"target": "Ctl", "op": "hit"}}}]})");
    // The event carries no position; the button is picked by its escape flag.
    w.engine.queueInput({InputEvent::Kind::Escape, {}});
    w.step();
    EXPECT_EQ(w.behaviour<Probe>("Ctl").hits, 1);
    w.get("Back").addCanvasGroup().alpha = 0;  // not shown: Escape does nothing
    w.engine.queueInput({InputEvent::Kind::Escape, {}});
    w.step();
    EXPECT_EQ(w.behaviour<Probe>("Ctl").hits, 1);
}

TEST_F(EngineTest, DelayedCallsRunInTheOrderMadeAndNeverInTheFrameOfTheirMaker) {
    w.load(R"({"objects": [)" + probe("P") + "]}");
    w.step();
    auto& p = w.behaviour<Probe>("P");
    gEvents.clear();
    // All three fall due together, so only the order of the calls can decide. Asking for second
    // before first rules out an order by name or by registration.
    p.Invoke("second", 0.5);
    p.Invoke("first", 0.5);
    p.Invoke("chain", 0.5);
    w.advance(0.5);
    // The advance ends on the frame in which the calls fell due, so the current count is the one
    // chain must have recorded.
    long long chainFrame = w.engine.time().frameCount;
    ASSERT_EQ(gEvents.size(), 3u);
    EXPECT_EQ(gEvents[0], "P:second");
    EXPECT_EQ(gEvents[1], "P:first");
    EXPECT_EQ(gEvents[2], "P:chain@" + std::to_string(chainFrame));
    EXPECT_EQ(p.hits, 0) << "a 0 s call made by a delayed call waits for the next frame";
    w.step();
    EXPECT_EQ(p.hits, 1);
}

TEST_F(EngineTest, DelayedCallsFollowGameTime) {
    w.load(R"({"objects": [)" + probe("P") + "]}");
    auto& p = w.behaviour<Probe>("P");
    p.Invoke("hit", 2);
    EXPECT_TRUE(p.IsInvoking("hit"));
    // The call is due after 2 s. The clock has gone 1.9 s when it is stopped, the next 5 s add
    // nothing, and the 0.2 s after it restarts bring it to 2.1 s.
    w.advance(1.9);
    EXPECT_EQ(p.hits, 0);
    w.engine.setTimeScale(0);  // the consent panel stops game time
    w.advance(5);
    EXPECT_EQ(p.hits, 0);
    w.engine.setTimeScale(1);
    w.advance(0.2);
    EXPECT_EQ(p.hits, 1);
    p.Invoke("hit", 1);
    p.CancelInvoke("hit");
    w.advance(2);
    EXPECT_EQ(p.hits, 1);
}

TEST_F(EngineTest, UnknownOperationsAreLoggedNotIgnored) {
    w.load(R"({"objects": [)" + probe("P") + "]}");
    // Must exist before the calls below, whose refusals are reported in the log. Invoke gives no
    // other sign, while call also returns false.
    LogCapture log;
    auto& p = w.behaviour<Probe>("P");
    p.Invoke("noSuchThing", 1);
    p.Invoke("add", 1);  // takes an argument: cannot be a delayed call
    EXPECT_FALSE(p.call("say", 3));
    EXPECT_TRUE(log.contains(LogLevel::Error, "noSuchThing"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "'add'"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "'say'"));
    // Refused calls are dropped when made, not left waiting to fail once their second has passed.
    EXPECT_EQ(w.engine.pendingInvokes(), 0u);
}

// The parameters are references, and a suspended routine keeps them as such, so the log and the
// engine must outlive it.
Routine waitTwice(std::vector<std::string>& log, Engine& e) {
    log.push_back("begin@" + std::to_string(e.time().frameCount));
    co_await NextFrame{};
    log.push_back("next@" + std::to_string(e.time().frameCount));
    co_await WaitSeconds{1};
    log.push_back("second@" + std::to_string(e.time().frameCount));
}

// Waiting on another routine runs it to its end before this one goes on. The flag is captured by
// reference, so the wait sees the value the test sets later.
Routine outer(std::vector<std::string>& log, Engine& e, bool& flag) {
    co_await waitTwice(log, e);
    log.push_back("inner done");
    co_await WaitUntil{[&] { return flag; }};
    log.push_back("flag");
    co_await EndOfFrame{};
    log.push_back("end of frame");
}

TEST_F(EngineTest, RoutinesResumeOnTheEngineClock) {
    w.load(R"({"objects": [)" + probe("P") + "]}");
    w.step();
    auto& p = w.behaviour<Probe>("P");
    std::vector<std::string> log;
    bool flag = false;
    long long f0 = w.engine.time().frameCount;
    RoutineRef r = p.StartCoroutine(outer(log, w.engine, flag));
    EXPECT_EQ(log, (std::vector<std::string>{"begin@" + std::to_string(f0)})) << "runs up to its first wait at once";
    w.step();
    EXPECT_EQ(log.back(), "next@" + std::to_string(f0 + 1));
    w.advance(1);
    EXPECT_EQ(log.back(), "inner done");
    // The one-second wait starts in frame f0 + 1 and lasts 24 frames on the test clock. The entry
    // is read by index because the outer routine goes on in the same frame and adds its own line
    // after it.
    EXPECT_EQ(log[2], "second@" + std::to_string(f0 + 1 + 24));
    w.step(3);
    EXPECT_EQ(log.back(), "inner done");
    flag = true;
    // One step is enough for both remaining waits: the flag is noticed during the frame, and the
    // last line is written at that frame's end.
    w.step();
    EXPECT_EQ(log.back(), "end of frame");
    EXPECT_TRUE(r.done());
}

TEST_F(EngineTest, RoutinesStopWithTheirObject) {
    w.load(R"({"objects": [)" + probe("P") + "]}");
    auto& p = w.behaviour<Probe>("P");
    std::vector<std::string> log;
    bool flag = false;
    RoutineRef r = p.StartCoroutine(outer(log, w.engine, flag));
    w.get("P").SetActive(false);
    // Deactivation ends the routine at once, without a step, and the reference held here can still
    // be asked.
    EXPECT_TRUE(r.done());
    // 40 frames are more than the 1 + 24 that the inner routine needs, so a routine still alive
    // would have logged again.
    w.step(40);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EngineTest, PersistentObjectsSurviveSceneChanges) {
    // LoadScene finds a scene by its file name in the world's directory, so the file has to be
    // there before the switch.
    w.dir.write("Second.json", R"({"objects": [)" + probe("Second") + "]}");
    w.load(R"({"objects": [)" + probe("Keeper", R"(, "persistent": true)") + "," + probe("Local") + "]}");
    w.step();
    gEvents.clear();
    w.engine.LoadScene("Second");
    EXPECT_NE(w.engine.Find("Local"), nullptr) << "the switch waits for the end of the frame";
    w.step();
    EXPECT_EQ(w.engine.activeScene()->name(), "Second");
    EXPECT_EQ(w.engine.Find("Local"), nullptr);
    EXPECT_NE(w.engine.Find("Keeper"), nullptr);
    // The old scene is fully torn down before the new one wakes. Keeper does not appear, since a
    // persistent object is neither disabled nor woken again, and Second's Start waits for the next
    // step.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Local:OnDisable", "Local:OnDestroy", "Second:Awake", "Second:OnEnable"}));

    LogCapture log;
    // A name that is really a path, and an index that stands for no scene, are both refused with a
    // logged error and without an exception.
    w.engine.LoadScene("../etc/passwd");
    w.engine.LoadScene(7);
    EXPECT_TRUE(log.contains(LogLevel::Error, "not a scene name"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "build index 7"));
}

TEST_F(EngineTest, AsyncLoadShowsProgressThenSwitches) {
    w.dir.write("Next.json", R"({"objects": [{"name": "There"}]})");
    w.load(R"({"objects": [{"name": "Here"}]})");
    // The returned operation is watched across frames: after one step it reports some progress but
    // is not done, and after the second the new scene is in place.
    auto op = w.engine.LoadSceneAsync("Next");
    w.step();
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0);
    w.step();
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(w.engine.Find("There"), nullptr);
}

TEST_F(EngineTest, FieldsBindByNameAndReadBack) {
    w.load(R"({"objects": [{"name": "X"}, {"name": "Y"},
      {"name": "P", "behaviours": [{"type": "Probe", "fields": {"tag": "t", "other": "X", "list": ["X", "Y"], "speed": 2}}]}]})");
    auto& p = w.behaviour<Probe>("P");
    // The scene gives object names, which loading turns into pointers; getField turns them back
    // into names, so the list reads as it was written.
    EXPECT_EQ(p.other, &w.get("X"));
    ASSERT_EQ(p.list.size(), 2u);
    EXPECT_EQ(p.list[1], &w.get("Y"));
    EXPECT_EQ(p.getField("list"), Json::parse(R"(["X", "Y"])"));
    EXPECT_EQ(p.getField("speed"), 2.0);
    std::string error;
    EXPECT_TRUE(p.setField("speed", 3.5, error));
    EXPECT_FLOAT_EQ(p.speed, 3.5f);
    // A wrong type and an unknown name both return false. The error string is shared, so the check
    // below reads the message of the second failure.
    EXPECT_FALSE(p.setField("speed", "fast", error));
    EXPECT_FALSE(p.setField("nope", 1, error));
    EXPECT_NE(error.find("nope"), std::string::npos);
}

// One faulty design with the fragments its message must contain; the rest of the wording is free
// to change.
struct DesignCase {
    const char* what;
    std::string design;
    std::vector<std::string> mentions;  // the message names file, object and problem
};

// Objects L0, L1, ... each the only child of the one before.
std::string nestedObjects(int levels) {
    // Each level adds an opening at the end of one string and its closing brackets to the other,
    // so the two halves always match. Two levels give L0 with the child L1, whose own children
    // list is empty.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + close + "]}";
}

TEST_F(EngineTest, SceneDesignErrorsNameFileObjectAndProblem) {
    // Levels count from L0, so L63 is the 64th and last one allowed. The error arises at the child
    // beyond it and names L63 as the object, whether the design is 65 levels deep or 20,000.
    const DesignCase cases[] = {
        // Deeper than any scene: refused before the loader's stack runs out.
        {"children 20,000 deep", nestedObjects(20000), {"bad.json", "object 'L63'", "more than 64 levels"}},
        {"children 65 deep", nestedObjects(65), {"object 'L63'", "more than 64 levels"}},
        {"a value 20,000 deep",
         R"({"objects": [{"name": "A", "comment": )" + std::string(20000, '[') + std::string(20000, ']') + "}]}",
         {"bad.json", "object 'A'", "more than 32 levels"}},
        {"bad JSON", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", {"bad.json", "line 2"}},
        {"unknown field", R"({"objects": [{"name": "A", "imgae": {}}]})", {"bad.json", "'A'", "unknown field 'imgae'"}},
        {"unknown rect field", R"({"objects": [{"name": "A", "rect": {"siz": [1, 2]}}]})", {"'A'", "unknown field 'siz'"}},
        {"unknown behaviour", R"({"objects": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})", {"'A'", "unknown behaviour 'Nope'"}},
        {"unknown behaviour field", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"tga": 1}}]}]})",
         {"'A'", "unknown field 'tga'", "Probe"}},
        {"unknown operation", R"({"objects": [)" + probe("Ctl") +
             R"(, {"name": "B", "button": {"onClick": {"target": "Ctl", "op": "fly"}}}]})",
         {"'B'", "unknown operation 'fly'", "'Ctl'"}},
        {"wrong argument", R"({"objects": [)" + probe("Ctl") +
             R"(, {"name": "B", "button": {"onClick": {"target": "Ctl", "op": "add", "arg": "x"}}}]})",
         {"'B'", "'add'", "an integer"}},
        {"unknown arrow", R"({"objects": [{"name": "B", "button": {"arrow": "up"}}]})",
         {"'B'", "button.arrow must be \"left\" or \"right\""}},
        {"missing target", R"({"objects": [{"name": "B", "button": {"onClick": {"target": "Ghost", "op": "hit"}}}]})",
         {"'B'", "'Ghost'"}},
        {"duplicate required name", R"({"objects": [{"name": "Target"}, {"name": "Target"}, {"name": "N", "behaviours": [{"type": "Needy"}]}]})",
         {"'Target'", "2 objects", "Needy"}},
        {"missing required name", R"({"objects": [{"name": "N", "behaviours": [{"type": "Needy"}]}]})", {"'N'", "'Target'"}},
        {"ambiguous reference", R"({"objects": [{"name": "X"}, {"name": "X"}, {"name": "P", "behaviours": [{"type": "Probe", "fields": {"other": "X"}}]}]})",
         {"'P'", "'other'", "2 objects"}},
        {"missing picture", R"({"objects": [{"name": "A", "image": {"sprite": "none.png"}}]})", {"'A'", "none.png"}},
        {"object without a name", R"({"objects": [{"image": {}}]})", {"bad.json", "without a name"}},
    };
    for (const DesignCase& c : cases) {
        test::World world;
        try {
            // The fault must show during the load itself, as no step follows. The second argument
            // is the file name that the messages are expected to quote.
            world.load(c.design, "bad.json");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SceneDesignError& e) {
            std::string msg = e.what();
            // Messages must stay on one line even when the design is not: the bad JSON case has
            // line breaks of its own.
            EXPECT_EQ(msg.find('\n'), std::string::npos) << c.what << ": one line: " << msg;
            for (auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << c.what << ": '" << m << "' not in: " << msg;
        }
    }
}

TEST_F(EngineTest, ADesignAsDeepAsTheLimitBuildsAndDraws) {
    // The deepest design allowed, the counterpart of the 65-level case. Loading is only half of
    // it, since drawing has to get through the same depth.
    w.load(nestedObjects(64));
    w.step();
    EXPECT_NE(w.engine.Find("L63"), nullptr);
    EXPECT_NO_THROW(w.engine.drawList());
}

TEST_F(EngineTest, PostedWorkRunsOnTheMainLoop) {
    w.load(R"({"objects": []})");
    int ran = 0;
    std::thread t([&] { w.engine.post([&] { ++ran; }); });
    // After the join the post has surely returned, so a count still at 0 proves that the work was
    // queued and not run on the other thread. The step then runs it on this thread, so the counter
    // needs no lock.
    t.join();
    EXPECT_EQ(ran, 0);
    w.step();
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace pelora
