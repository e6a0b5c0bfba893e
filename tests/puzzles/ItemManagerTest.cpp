// The item bar: restore from the slot keys, placing and removing, the tap state machine, the
// close-up label by language, the native panels and a full bar. The scene is the game's own item
// bar fragment under a canvas, with a stand-in controller that records what the bar asks of it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "audio/PL00_SoundManager.h"
#include "content/StartAssetBundleManager.h"
#include "platform/Log.h"
#include "names/ItemTable.h"
#include "puzzles/PL00_ItemManager.h"
#include "support/World.h"

namespace pelora {
namespace {

using State = PL00_ItemManager::btnState;

// Stands in for PL00_GameObject: the bar reaches it by operation name.
class ItemTestController : public Behaviour {
    PELORA_BEHAVIOUR(ItemTestController)
public:
    // Set by ItemBar::start() once the scene is loaded. It is null until then, which is why
    // visibleBtn checks it.
    PL00_ItemManager* items = nullptr;
    std::vector<std::string> calls;
    // Notes whether the close-up panel was open at the moment of the call, so a test can check the
    // order of the bar's steps and not just that the call came.
    void visibleBtn() { calls.push_back(items && items->getIsItemPanel() ? "visibleBtn:panel" : "visibleBtn"); }
    void inVisibleBtn() { calls.push_back("inVisibleBtn"); }
};
void ItemTestController::describe(ClassBuilder<ItemTestController>& c) {
    // These strings are the names the bar calls, so they must stay as they are even if the methods
    // are renamed.
    c.op("visibleBtn", &ItemTestController::visibleBtn).op("inVisibleBtn", &ItemTestController::inVisibleBtn);
}
// Registration lets the scene description in start() create this type from its "type" string.
PELORA_REGISTER(ItemTestController);

Json itemBarFragment() {
    // PELORA_TEST_DATA is a path fixed at build time; the fragment is found relative to it, so the
    // directory the tests are run from does not matter.
    std::ifstream in(std::string(PELORA_TEST_DATA) + "/../../data/scenes/parts/ItemBar.json");
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str());
}

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for a negative char, which a byte outside ASCII
    // can be.
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A headless engine whose device language and platform the test chooses.
class ItemBar {
public:
    explicit ItemBar(SystemLanguage language = SystemLanguage::English, Platform platform = Platform::Android)
        : os(test::osSettingsFor(dir.path(), platform, language), backend), engine(test::engineSettingsFor(dir.path()), backend, store, os) {
        // Opened here and not in start(), so a test can write slot keys first and have the restore
        // find them.
        store.open(dir.file("store.sqlite"));
    }

    // Builds the scene and runs the start-up's part of the bar, as the controller does: loadItem
    // then closeItemPanel. Called again, it is the next start of the game scene.
    PL00_ItemManager& start() {
        Json frag = itemBarFragment();
        Json children = frag["objects"];
        for (auto& o : children)
            if (o["name"] == "ItemManager") o["behaviours"][0]["fields"]["gameManager"] = "Controller";
        // Five panels, 50 high and 60 apart, at y -100, -160, -220, -280 and -340, so they do not
        // overlap.
        for (int i = 0; i < 5; ++i)
            children.push_back({{"name", "NativePanel0" + std::to_string(i)},
                                {"rect", {{"anchor", "top"}, {"pos", {0, -100 - 60 * i}}, {"size", {300, 50}}}}});
        Json design = {{"scene", "ItemTest"},
                       {"objects",
                        {{{"name", "Canvas"}, {"rect", {{"anchor", "stretch"}}}, {"children", children}},
                         {{"name", "Controller"}, {"behaviours", {{{"type", "ItemTestController"}}}}},
                         {{"name", "Sound"}, {"behaviours", {{{"type", "PL00_SoundManager"}}}}},
                         {{"name", "Content"}, {"behaviours", {{{"type", "StartAssetBundleManager"}}}}}}}};
        // The scene goes through a file because it is loaded by path. A second start() overwrites
        // the file and loads it again, while the store keeps its contents.
        dir.write("items.json", design.dump());
        engine.loadSceneFile(dir.file("items.json"));
        // The clip needs only a name: the close-up test looks for "button06" in the recorder's
        // history to see that closing plays moveAudio.
        auto move = std::make_shared<AudioClip>();
        move->name = "button06";
        engine.Find("Sound")->GetComponent<PL00_SoundManager>()->moveAudio = move;
        step();
        // The manager that holds the content survives the scene; a later scene's copy goes.
        // The bundles keep lower-case names; the bar must still know its items by identifier.
        auto& content = *StartAssetBundleManager::Instance();
        // Must be filled before loadItem, since an item without a picture is not placed.
        // Item_Knob00_00, for example, is stored under "item_knob00_00.png".
        for (const ItemEntry& e : items()) {
            auto s = std::make_shared<Sprite>();
            s->name = lower(std::string(e.identifier));
            s->width = s->height = 64;
            content.roomSpriteList[s->name + ".png"] = s;
        }
        // Looked up again at each start because the scene's objects are new. A reference returned
        // by an earlier start() must not be used after this.
        bar = engine.Find("ItemManager")->GetComponent<PL00_ItemManager>();
        controller = engine.Find("Controller")->GetComponent<ItemTestController>();
        controller->items = bar;
        bar->loadItem();
        bar->closeItemPanel();
        // Forgets what the start-up itself asked of the controller, so a test sees only the calls
        // its own actions cause.
        controller->calls.clear();
        return *bar;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(0);
    }
    // A tap through the input path, at the centre of the object.
    void tap(GameObject* o) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test carries
        // on with its next line.
        ASSERT_TRUE(o);
        // The centre is in the object's own coordinates, and the world matrix turns it into the
        // canvas point that the input expects. Down and up are queued together, so one step
        // handles the whole tap.
        Vec2 p = o->rect().worldMatrix().apply(o->rect().rect().center());
        engine.queueInput({InputEvent::Kind::PointerDown, p});
        engine.queueInput({InputEvent::Kind::PointerUp, p});
        step();
    }
    void tapSlot(int slot) { tap(bar->ItemListButton.at(slot)); }
    // Taps a bare canvas point with no object named, so what lies on top there decides who gets
    // it.
    void tapAt(Vec2 p) {
        engine.queueInput({InputEvent::Kind::PointerDown, p});
        engine.queueInput({InputEvent::Kind::PointerUp, p});
        step();
    }
    // Gives null for an object that is hidden as well as for one that does not exist. The tests
    // use this to check that a panel or label is showing.
    GameObject* object(const std::string& name) { return engine.Find(name); }

    // The five slots as identifiers ("" for an empty one).
    std::vector<std::string> slots() const {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i) out.push_back(bar->itemInSlot(i));
        return out;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        // "<absent>" keeps a key that was removed apart from one that holds an empty string.
        for (int i = 0; i < 5; ++i)
            out.push_back(store.HasKey(bar->strItemNum[i]) ? store.GetString(bar->strItemNum[i]) : "<absent>");
        return out;
    }
    // The close-up objects shown now.
    std::vector<std::string> shownCloseUps() const {
        std::vector<std::string> out;
        // The list may hold null entries. Only the object's own active flag is read, so a close-up
        // left on under a closed panel would still be listed.
        for (GameObject* o : bar->ItemTargetPanel)
            if (o && o->activeSelf()) out.push_back(o->name());
        return out;
    }
    float alpha(GameObject* o) const { return o->image()->color.a; }

    // The order of these members matters: they are built from top to bottom, os needs dir and
    // backend, and engine needs all four before it. They go in reverse, so the engine is destroyed
    // before what it refers to.
    test::TempDir dir;
    HeadlessBackend backend;
    OperatingSystem os;
    Store store;
    Engine engine;
    // Neither pointer is owned; both objects belong to the loaded scene and are null until start()
    // has run.
    PL00_ItemManager* bar = nullptr;
    ItemTestController* controller = nullptr;
};

const std::string kKnob = "Item_Knob00_00", kBattery = "Item_Battery00_00", kCookie = "Item_Cookie00_00",
                  kScissors = "Item_Scissors00_00", kPaper = "Item_Paper00_00", kEnvelope = "Item_Envelope00_00";

// ---- restore ----

struct RestoreCase {
    const char* what;
    std::vector<std::string> stored;  // per slot key; "" leaves the key out
    std::vector<std::string> bar;
};

TEST(ItemManagerRestore, StoredSlotsComeBackPackedInTheirOldOrder) {
    const RestoreCase cases[] = {
        {"gaps close", {"", kKnob, "", kBattery, ""}, {kKnob, kBattery, "", "", ""}},
        {"a full bar stays as it was", {kKnob, kBattery, kCookie, kScissors, kPaper},
         {kKnob, kBattery, kCookie, kScissors, kPaper}},
        {"the PL00_ prefix is dropped", {"PL00_" + kKnob, "", kCookie, "", ""}, {kKnob, kCookie, "", "", ""}},
        {"a value that names no item is dropped", {"Item_Nothing00_00", kCookie, "", "", ""},
         {kCookie, "", "", "", ""}},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        ItemBar w;
        for (int i = 0; i < 5; ++i)
            if (!c.stored[i].empty()) w.store.SetString("PL00_item" + std::to_string(i), c.stored[i]);
        PL00_ItemManager& bar = w.start();
        EXPECT_EQ(w.slots(), c.bar);
        std::vector<std::string> keys;
        // The keys must be packed like the slots. In the first case the knob moves from PL00_item1
        // to PL00_item0 and the battery from PL00_item3 to PL00_item1, and the old places lose
        // their keys.
        for (auto& s : c.bar) keys.push_back(s.empty() ? "<absent>" : s);
        EXPECT_EQ(w.keys(), keys);
        for (int i = 0; i < 5; ++i) {
            bool filled = !c.bar[i].empty();
            EXPECT_EQ(bar.ItemListButton[i]->activeSelf(), filled) << "slot " << i;
            EXPECT_EQ(bar.ItemListBackPanel[i]->activeSelf(), filled) << "slot " << i;
            EXPECT_FALSE(bar.ItemListFrameBackPanel[i]->activeSelf()) << "slot " << i;
            if (filled) {
                // 0.6 for the button and 0.4 for its back panel are the resting values; the tap
                // tests expect 1 for both when a slot is selected.
                EXPECT_FLOAT_EQ(w.alpha(bar.ItemListButton[i]), 0.6f);
                EXPECT_FLOAT_EQ(w.alpha(bar.ItemListBackPanel[i]), 0.4f);
            }
        }
        EXPECT_TRUE(w.shownCloseUps().empty());
        EXPECT_FALSE(bar.getIsItemPanel());
        EXPECT_FALSE(w.object("ItemBackPanel"));
        EXPECT_EQ(bar.getSelectItemName(), "");
    }
}

TEST(ItemManagerRestore, ASlotStoredAsANumberStaysEmptyAndTheLogSaysWhy) {
    ItemBar w;
    w.store.SetInt("PL00_item0", 3);
    w.store.SetFloat("PL00_item1", 1.5f);
    w.store.SetString("PL00_item2", kKnob);
    // Made before start(), because the warnings are logged while the slots are restored.
    LogCapture log;
    w.start();
    // The two numbers are skipped like gaps, so the knob from the third key ends in slot 0.
    EXPECT_EQ(w.slots(), (std::vector<std::string>{kKnob, "", "", "", ""}));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "PL00_item0 holds the number 3, not an item"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "PL00_item1 holds the number 1.5, not an item"));
    EXPECT_FALSE(log.contains(LogLevel::Warning, "PL00_item2"));
}

TEST(ItemManagerRestore, RemovalLeavesAGapUntilTheNextPickUpOrTheNextStart) {
    ItemBar w;
    PL00_ItemManager& bar = w.start();
    for (auto& id : {kKnob, kBattery, kCookie}) ASSERT_TRUE(bar.setItemList(id));
    {
        // Each placement is saved at once: a second reader of the file sees it.
        Store reader;
        reader.open(w.dir.file("store.sqlite"));
        EXPECT_EQ(reader.GetString("PL00_item2"), kCookie);
    }
    bar.delItemList("Item_Umbrella00_00");  // not in the bar: nothing changes
    EXPECT_EQ(w.slots(), (std::vector<std::string>{kKnob, kBattery, kCookie, "", ""}));

    // Removal clears the slot and its key but moves nothing: the cookie stays in slot 2, so slot
    // numbers held elsewhere, such as the selection, remain right.
    bar.delItemList(kBattery);
    EXPECT_EQ(w.slots(), (std::vector<std::string>{kKnob, "", kCookie, "", ""}));
    EXPECT_EQ(w.keys(), (std::vector<std::string>{kKnob, "<absent>", kCookie, "<absent>", "<absent>"}));
    EXPECT_FALSE(bar.ItemListButton[1]->activeSelf());
    EXPECT_FALSE(bar.ItemListBackPanel[1]->activeSelf());

    // After this the reference bar belongs to the scene before it, so the checks below go through
    // w.
    w.start();  // the next start of the game scene
    EXPECT_EQ(w.slots(), (std::vector<std::string>{kKnob, kCookie, "", "", ""}));
    EXPECT_EQ(w.keys(), (std::vector<std::string>{kKnob, kCookie, "<absent>", "<absent>", "<absent>"}));

    // Without a restart, the gap is the first place the next item goes.
    ItemBar v;
    // A second ItemBar has its own temporary directory and so begins with an empty store.
    PL00_ItemManager& other = v.start();
    for (auto& id : {kKnob, kBattery, kCookie}) other.setItemList(id);
    other.delItemList(kBattery);
    // The search for room starts at slot 0, so the scissors go into the gap at slot 1 and not into
    // slot 3 after the cookie.
    ASSERT_TRUE(other.setItemList(kScissors));
    EXPECT_EQ(v.slots(), (std::vector<std::string>{kKnob, kScissors, kCookie, "", ""}));
    EXPECT_EQ(v.store.GetString("PL00_item1"), kScissors);
}

TEST(ItemManagerRestore, AFullBarOrAnUnknownItemPlacesAndStoresNothing) {
    ItemBar w;
    PL00_ItemManager& bar = w.start();
    const std::vector<std::string> five{kKnob, kBattery, kCookie, kScissors, kPaper};
    for (auto& id : five) ASSERT_TRUE(bar.setItemList(id));
    EXPECT_FALSE(bar.hasFreeSlot());
    LogCapture log;
    EXPECT_FALSE(bar.setItemList(kEnvelope));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "the item bar is full; " + kEnvelope));
    EXPECT_EQ(w.slots(), five);
    EXPECT_EQ(w.keys(), five);
    // A refused item leaves no write waiting either, so a later save cannot bring it in.
    EXPECT_EQ(w.store.unsaved(), 0u);

    // Makes room first, so that the next refusal can only come from the unknown name and not from
    // a full bar.
    bar.delItemList(kCookie);
    EXPECT_FALSE(bar.setItemList("Item_Nothing00_00"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Item_Nothing00_00 has no item picture"));
    EXPECT_EQ(w.slots(), (std::vector<std::string>{kKnob, kBattery, "", kScissors, kPaper}));
    EXPECT_FALSE(w.store.HasKey("PL00_item2"));
}

// ---- taps ----

struct TapCase {
    const char* what;
    std::vector<int> taps;
    // 0 to 4 is a slot; 5, one past the last, means that nothing is selected.
    int selected;              // selectBtnNum
    std::string selectedItem;  // getSelectItemName
    std::vector<std::string> closeUp;
    // The expected states of slots 0 to 2, the three that hold items in these cases.
    std::vector<State> states;
};

TEST(ItemManagerTaps, FirstTapSelectsSecondOpensThirdCloses) {
    const State N = State::NO_SELECT, S = State::SELECT, P = State::ITEM_PANEL;
    // The selection and the close-up are separate. After taps 0, 0, 1 the battery is selected
    // while the knob's close-up is still open, and slot 0 is back to NO_SELECT. One more tap on
    // slot 1 then shows the battery instead.
    const TapCase cases[] = {
        {"first tap selects", {0}, 0, kKnob, {}, {S, N, N}},
        {"a tap on another slot moves the selection", {0, 2}, 2, kCookie, {}, {N, N, S}},
        {"a second tap opens the close-up, the selection stays", {0, 0}, 0, kKnob, {kKnob}, {P, N, N}},
        {"a third tap closes it and drops the selection", {0, 0, 0}, 5, "", {}, {N, N, N}},
        {"another slot while the close-up is open: selected, close-up stays", {0, 0, 1}, 1, kBattery, {kKnob}, {N, S, N}},
        {"its second tap swaps the close-up", {0, 0, 1, 1}, 1, kBattery, {kBattery}, {N, P, N}},
        {"tapping an empty slot does nothing", {0, 4}, 0, kKnob, {}, {S, N, N}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        ItemBar w;
        PL00_ItemManager& bar = w.start();
        for (auto& id : {kKnob, kBattery, kCookie}) bar.setItemList(id);
        for (int t : c.taps) {
            if (t == 4) bar.checkBtnItem(4);  // hidden, so not tappable: the operation itself
            else w.tapSlot(t);
        }
        EXPECT_EQ(bar.selectBtnNum, c.selected);
        EXPECT_EQ(bar.getSelectItemName(), c.selectedItem);
        EXPECT_EQ(w.shownCloseUps(), c.closeUp);
        EXPECT_EQ(bar.getIsItemPanel(), !c.closeUp.empty());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bar.StateBtn[i], c.states[i]) << "slot " << i;
            // The frame and full alpha follow the selection, not the open close-up. With selected
            // at 5 no slot matches, so all three must look at rest.
            bool marked = i == c.selected;
            EXPECT_EQ(bar.ItemListFrameBackPanel[i]->activeSelf(), marked) << "slot " << i;
            EXPECT_FLOAT_EQ(w.alpha(bar.ItemListButton[i]), marked ? 1.0f : 0.6f) << "slot " << i;
            EXPECT_FLOAT_EQ(w.alpha(bar.ItemListBackPanel[i]), marked ? 1.0f : 0.4f) << "slot " << i;
        }
    }
}

TEST(ItemManagerTaps, OpeningTheCloseUpLeavesTheControllerShowingBackOnly) {
    ItemBar w;
    PL00_ItemManager& bar = w.start();
    bar.setItemList(kKnob);
    // The first tap only selects and asks nothing of the controller: the two calls expected below
    // both come from the second tap.
    w.tapSlot(0);
    w.tapSlot(0);
    // Hidden first, then shown again while the panel is up: the controller's rule gives back only.
    EXPECT_EQ(w.controller->calls, (std::vector<std::string>{"inVisibleBtn", "visibleBtn:panel"}));
    EXPECT_TRUE(w.object("ItemBackPanel"));
    EXPECT_TRUE(w.object("TextBox"));
    EXPECT_EQ(w.object("Text")->text()->text, "Knob");
    EXPECT_EQ(bar.selectItemPanel, w.object(kKnob));
    w.controller->calls.clear();
    w.tapSlot(0);
    // No ":panel" here: the bar has already marked the panel closed when it calls the controller,
    // which therefore can show its usual buttons again.
    EXPECT_EQ(w.controller->calls, (std::vector<std::string>{"visibleBtn"}));
    EXPECT_FALSE(w.object("TextBox"));
    EXPECT_EQ(bar.selectItemPanel, nullptr);
}

TEST(ItemManagerTaps, ATapBesideTheCloseUpClosesItAsBackDoesAndOneOnItDoesNothing) {
    ItemBar w;
    PL00_ItemManager& bar = w.start();
    bar.setItemList(kKnob);
    w.tapSlot(0);
    w.tapSlot(0);
    ASSERT_TRUE(bar.getIsItemPanel());
    w.tapAt({375, 667});  // on the close-up's card
    EXPECT_TRUE(bar.getIsItemPanel());
    w.tapAt({30, 667});  // on the dimmed scene beside it
    EXPECT_FALSE(bar.getIsItemPanel());
    EXPECT_EQ(bar.getSelectItemName(), "");
    EXPECT_FALSE(bar.ItemListFrameBackPanel[0]->activeSelf());
}

TEST(ItemManagerTaps, RemovingTheSelectedItemClearsTheSelectionAnotherKeepsIt) {
    struct Case {
        std::string removed;
        int selected;
        std::string selectedItem;
    };
    // The battery in slot 1 is selected in both cases. Removing it resets the selection to 5;
    // removing the knob from slot 0 leaves the selection at 1, since the battery does not move up.
    for (const Case& c : {Case{kBattery, 5, ""}, Case{kKnob, 1, kBattery}}) {
        SCOPED_TRACE(c.removed);
        ItemBar w;
        PL00_ItemManager& bar = w.start();
        for (auto& id : {kKnob, kBattery}) bar.setItemList(id);
        w.tapSlot(1);
        bar.delItemList(c.removed);
        EXPECT_EQ(bar.selectBtnNum, c.selected);
        EXPECT_EQ(bar.getSelectItemName(), c.selectedItem);
    }
}

// ---- the close-up ----

TEST(ItemManagerCloseUp, TheLabelFollowsTheDeviceLanguage) {
    struct Case {
        SystemLanguage language;
        std::string item, label;
    };
    // German stands for a language without a label of its own here: it gets the English text. The
    // two Chinese scripts are checked apart, as their labels differ.
    const Case cases[] = {
        {SystemLanguage::English, kScissors, "Scissors"},
        {SystemLanguage::German, kScissors, "Scissors"},
        {SystemLanguage::Japanese, kScissors, "ハサミ"},
        {SystemLanguage::Korean, "Item_LastKey00_00", "어딘가의 열쇠"},
        {SystemLanguage::ChineseSimplified, "Item_Umbrella00_00", "伞"},
        {SystemLanguage::ChineseTraditional, "Item_Umbrella00_00", "傘"},
        {SystemLanguage::Russian, "Item_ExtraItem04_00", "Шляпа-пелора"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(languageName(c.language));
        ItemBar w(c.language);
        PL00_ItemManager& bar = w.start();
        // The suffix must be taken off before the lookup, or neither the close-up nor its label
        // would be found. No item has to be in the bar for this call.
        bar.visibleItemPanel(c.item + "(Clone)");
        EXPECT_EQ(w.shownCloseUps(), (std::vector<std::string>{c.item}));
        EXPECT_EQ(w.object("Text")->text()->text, c.label);
    }
}

TEST(ItemManagerCloseUp, ACloseUpFromACutInHidesTheNativePanelsAndBackRestoresThem) {
    struct Case {
        Platform platform;
        bool hidden;  // the shown panels go while the close-up is open
    };
    for (const Case& c : {Case{Platform::Android, true}, Case{Platform::Editor, false}}) {
        SCOPED_TRACE(platformName(c.platform));
        ItemBar w(SystemLanguage::English, c.platform);
        PL00_ItemManager& bar = w.start();
        bar.setItemList(kKnob);
        // Leaves 01 and 03 showing and 00, 02 and 04 hidden, so the test can tell restoring the
        // panels from simply turning all of them on.
        bar.NativePanel00->SetActive(false);
        bar.NativePanel02->SetActive(false);
        bar.NativePanel04->SetActive(false);

        bar.visibleItemPanel(kPaper);  // the end of a cut-in: no slot took part
        EXPECT_EQ(w.shownCloseUps(), (std::vector<std::string>{kPaper}));
        EXPECT_EQ(bar.StateBtn[0], State::NO_SELECT);
        EXPECT_EQ(bar.NativePanel01->activeSelf(), !c.hidden);
        EXPECT_EQ(bar.NativePanel03->activeSelf(), !c.hidden);
        // The flag remembers that the close-up itself hid this panel. Panel 00 was hidden already,
        // so its flag stays false and closing does not show it.
        EXPECT_EQ(bar.isNativePanel01, c.hidden);
        EXPECT_FALSE(bar.isNativePanel00);

        // Cleared so that the first entry in the history is the first sound pushCloseBtn makes.
        w.backend.recorder().clearHistory();
        bar.pushCloseBtn();
        EXPECT_FALSE(bar.getIsItemPanel());
        EXPECT_TRUE(w.shownCloseUps().empty());
        EXPECT_TRUE(bar.NativePanel01->activeSelf());
        EXPECT_TRUE(bar.NativePanel03->activeSelf());
        EXPECT_FALSE(bar.NativePanel00->activeSelf());
        EXPECT_FALSE(bar.isNativePanel01);
        auto& played = w.backend.recorder().history();
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.front().clip, "button06");
        EXPECT_EQ(w.controller->calls.back(), "visibleBtn");
    }
}

TEST(ItemManagerCloseUp, ANameWithoutACloseUpOpensAnEmptyPanelThatBackCloses) {
    ItemBar w;
    PL00_ItemManager& bar = w.start();
    // The panel opens even though no close-up matches, so back has to work from this state as
    // well; otherwise the player could not leave it.
    bar.visibleItemPanel("Item_Nothing00_00");
    EXPECT_TRUE(bar.getIsItemPanel());
    EXPECT_TRUE(w.shownCloseUps().empty());
    // Read through the bar's own field, because a search by name does not find a hidden object.
    EXPECT_FALSE(bar.TextBox->activeSelf());
    EXPECT_EQ(bar.Text->text()->text, "");
    bar.pushCloseBtn();
    EXPECT_FALSE(bar.getIsItemPanel());
}

// ---- names ----

TEST(ItemManagerNames, ViewNamesAndCloneSuffixes) {
    // A "Btn_" prefix and a clone suffix do not stop a name from being a view. Case counts, so
    // "SHelf" fails where "Shelf" passes, and item names and the empty string are not views.
    const std::pair<const char*, bool> views[] = {
        {"R03_Shelf02_04", true},     {"Btn_R00_Box00_01(Clone)", true}, {"Item_Knob00_00", false},
        {"R03_SHelf02_04", false},    {"R00_R00Wall00_00", false},       {"", false},
    };
    for (auto& [name, isView] : views) EXPECT_EQ(PL00_ItemManager::checkFileName(name), isView) << name;
    // Each repeated suffix goes, not just the last, and a name that is nothing but the suffix
    // becomes empty.
    EXPECT_EQ(PL00_ItemManager::getItemNameReplace("Item_Knob00_00(Clone)(Clone)"), kKnob);
    EXPECT_EQ(PL00_ItemManager::getItemNameReplace("(Clone)"), "");
}

}  // namespace
}  // namespace pelora
