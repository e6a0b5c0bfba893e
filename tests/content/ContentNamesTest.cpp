// The game's name tables and the content names gathered from them: the counts and the fixed
// orders the game relies on, and the cross-checks between tables that state the same thing twice
// (so that a slip in one copy shows).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "names/ClipTable.h"
#include "names/ContentNames.h"
#include "names/ControlPictures.h"
#include "names/ViewTable.h"
#include "names/HintTableNames.h"
#include "names/ItemTable.h"
#include "names/LockPictures.h"
#include "names/ScenePictures.h"

namespace pelora {
namespace {

// Duplicates collapse in the set, so a size equal to the source list's proves that no name
// repeats. Comparing two such sets ignores order; the tests check order separately, by index or by
// front and back.
template <class Range> std::set<std::string> asSet(const Range& r) {
    std::set<std::string> out;
    for (const auto& x : r) out.insert(std::string(x));
    return out;
}

TEST(ViewTableTest, TheCatalogueHoldsEveryViewOnceWithItsRoomAndLevel) {
    auto all = views();
    ASSERT_EQ(all.size(), 126u);
    std::set<std::string> names;
    std::map<ViewKind, int> kinds;
    std::map<int, int> levels;
    int withoutHotspot = 0;
    // The one captured group is the room digit: "R03_R03Wall01_00" gives 3. The shortest name that
    // fits has ten characters, so the fixed substr offsets used further down stay inside the
    // string.
    const std::regex shape("R0([0-5])_[A-Z][A-Za-z0-9]*[0-9][0-9]_[0-9][0-9]");
    for (auto& v : all) {
        EXPECT_TRUE(names.insert(std::string(v.name)).second) << v.name;
        std::cmatch m;
        // This must be ASSERT: without a match the group is empty and std::stoi on the next line
        // would throw.
        ASSERT_TRUE(std::regex_match(v.name.begin(), v.name.end(), m, shape)) << v.name;
        EXPECT_EQ(v.room, std::stoi(m[1])) << v.name;
        EXPECT_EQ(roomOfViewName(v.name), v.room);
        // Wall views are named after their room's wall: R03_R03Wall01_00.
        bool wallName = v.name.substr(4, 3) == v.name.substr(0, 3) && v.name.substr(7, 4) == "Wall";
        // Characters 4 to 6 repeat the room prefix and "Wall" follows in a wall view.
        // "R00_Door00_03" has "Doo" there, so it has to be an Object. Both wall kinds, Wall and
        // SiblingWall, must follow the naming.
        EXPECT_EQ(wallName, v.kind != ViewKind::Object) << v.name;
        if (v.kind == ViewKind::Wall) {
            EXPECT_EQ(v.level, 1) << v.name;
            EXPECT_EQ(v.name.substr(v.name.size() - 3), "_00") << v.name;
        }
        ++kinds[v.kind];
        ++levels[v.level];
        withoutHotspot += v.ownHotspot ? 0 : 1;
        // Addresses are compared, not contents. views() therefore has to expose the very entries
        // findView searches; a table copied on return would fail here even with equal values.
        EXPECT_EQ(findView(v.name), &v);
    }
    // 12 + 9 + 105 = 126, the size of the whole catalogue, so these three kinds account for every
    // view.
    EXPECT_EQ(kinds[ViewKind::Wall], 12);
    EXPECT_EQ(kinds[ViewKind::SiblingWall], 9);
    EXPECT_EQ(kinds[ViewKind::Object], 105);
    EXPECT_EQ(withoutHotspot, 24);
    EXPECT_EQ(levels[0], 1);  // the opened front door only
    EXPECT_EQ(findView("R00_Door00_03")->level, 0);
    // A wall name with level 3 can't be of kind Wall, which the loop holds to level 1, so this one
    // is a SiblingWall.
    EXPECT_EQ(findView("R01_R01Wall00_02")->level, 3);
    for (int level : {1, 2, 3, 4}) EXPECT_GT(levels[level], 0) << level;
    // operator[] adds a zero for a level no view has, and counts are never negative, so a sum of
    // zero means that both levels are unused.
    EXPECT_EQ(levels[5] + levels[6], 0);
    EXPECT_EQ(findView("R06_Box00_01"), nullptr);
    EXPECT_EQ(roomOfViewName("Item_Knob00_00"), -1);
}

TEST(ViewTableTest, HotspotsAreTheViewsThatCarryTheirOwnAndThePickUps) {
    // 126 views less the 24 without a hotspot of their own leave 102.
    ASSERT_EQ(hotspotViews().size(), 102u);

    ASSERT_EQ(pickUps().size(), 15u);
    for (auto& p : pickUps()) {
        EXPECT_GE(itemIndex(p.item), 0) << p.item;
        // "Btn_R03_Get_Cookie01_00" picks up "Item_Cookie01_00"; the paper lies on an item close-up.
        std::string room = p.room < 0 ? "Item" : "R0" + std::to_string(p.room);
        // substr(5) cuts "Item_" off the item's identifier, and a negative room puts "Item" where
        // the room prefix would stand. A pick-up's hotspot, room and item must therefore be
        // changed together.
        EXPECT_EQ(std::string(p.hotspot), "Btn_" + room + "_Get_" + std::string(p.item.substr(5))) << p.hotspot;
    }
    auto bound = boundHotspotNames();
    // 102 view hotspots and 15 pick-ups make 117. The views come first, at indexes 0 to 101, and
    // the pick-ups follow from 102 on, which is the border the checks on either side of it pin
    // down.
    ASSERT_EQ(bound.size(), 117u);
    EXPECT_EQ(bound.front(), "Btn_R00_Box00_01");
    EXPECT_EQ(bound[101], "Btn_R05_Seal00_02");
    EXPECT_EQ(bound[102], "Btn_R00_Get_Scissors00_00");
    EXPECT_EQ(bound.back(), "Btn_R03_Get_Envelope00_00");
    EXPECT_EQ(asSet(bound).size(), 117u);
    EXPECT_EQ(hotspotHandlerName("R00_Box00_01"), "Script_Btn_R00_Box00_01");
}

TEST(ViewTableTest, RoomsOverlaysLyingItemsAndCutIns) {
    ASSERT_EQ(rooms().size(), 6u);
    size_t changed = 0;
    for (auto& r : rooms()) {
        // Sixteen bytes are enough for any int: "Room" takes 4, the longest number 11 and the
        // closing null 1. The buffer is used twice, with only its first letter changed for the
        // start picture.
        char expect[16];
        std::snprintf(expect, sizeof expect, "Room%02d", r.number);
        EXPECT_EQ(r.object, expect);
        expect[0] = 'r';
        EXPECT_EQ(std::string(r.startPicture), std::string(expect) + "_00");  // lower-case, as the game asks
        // Unlike the start picture, a changed picture keeps the capital letter of the room object:
        // its first six characters must equal a name like "Room03".
        for (auto c : r.changedPictures) EXPECT_EQ(c.substr(0, 6), r.object) << c;
        changed += r.changedPictures.size();
    }
    // The sum over the rooms and the flattened list must agree, so a picture added to one room's
    // entry changes both numbers.
    EXPECT_EQ(changed, 9u);
    EXPECT_EQ(changedRoomPictures().size(), 9u);

    ASSERT_EQ(overlays().size(), 10u);
    // Dropping the first four characters of an overlay's name and putting "Item_" in front must
    // give a known item, so no overlay can stand without its item.
    for (auto o : overlays()) EXPECT_GE(itemIndex("Item_" + std::string(o.substr(4))), 0) << o;

    auto lying = lyingItemPictures();
    ASSERT_EQ(lying.size(), 20u);
    EXPECT_EQ(lying.front(), "Get_Scissors00_00");
    EXPECT_EQ(lying.back(), "Get_ExtraItem04_00");
    EXPECT_EQ(lyingItemObjectName("Item_Scissors00_00"), "Image_Get_Scissors00_00");
    ASSERT_EQ(extraItems().size(), 5u);

    // 46 frames; each cut-in's frames are numbered 00, 01, ... without gaps.
    auto frames = cutInFrames();
    ASSERT_EQ(frames.size(), 46u);
    std::map<std::string, std::vector<int>> byCutIn;
    for (auto f : frames) {
        ASSERT_TRUE(std::regex_match(std::string(f), std::regex("Movie_[A-Za-z]+[0-9][0-9]_[0-9][0-9]"))) << f;
        // The last three characters are the frame number, so a name ending in "01_02" is filed
        // under the cut-in ending in "01" with the number 2. Numbers are kept in list order, so a
        // frame out of place fails below just as a gap or a repeat does.
        byCutIn[std::string(f.substr(0, f.size() - 3))].push_back(std::stoi(std::string(f.substr(f.size() - 2))));
    }
    EXPECT_EQ(byCutIn.size(), 20u);
    for (auto& [cut, numbers] : byCutIn)
        for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], int(i)) << cut;
    EXPECT_EQ(cutInCranks().size(), 2u);
}

TEST(ViewTableTest, TheStoredViewListsAreWrittenExactly) {
    std::string zoom = zoomListText(), ng = zoomNGListText();
    EXPECT_EQ(zoomListViews().size(), 105u);
    // 105 names need 104 commas, so a trailing comma or an empty entry would show in the count.
    EXPECT_EQ(std::count(zoom.begin(), zoom.end(), ','), 104);
    EXPECT_EQ(zoom.find(' '), std::string::npos);
    // Each of these names with its comma is 14 characters long, hence 28 for the first two and 14
    // for the last one with the comma before it.
    EXPECT_EQ(zoom.substr(0, 28), "R00_Door00_01,R00_Door00_02,");
    EXPECT_EQ(zoom.substr(zoom.size() - 14), ",R05_Seal00_02");
    EXPECT_EQ(zoomNGListViews().size(), 38u);
    EXPECT_EQ(std::count(ng.begin(), ng.end(), ','), 37);
    EXPECT_EQ(ng.find(' '), std::string::npos);
    EXPECT_EQ(ng.substr(ng.size() - 14), ",R03_Game00_01");

    // The first list is the object views; the second only names views, the front door in both.
    std::set<std::string> objectViews;
    for (auto& v : views())
        if (v.kind == ViewKind::Object) objectViews.insert(std::string(v.name));
    // Set equality alone would miss a repeated name. Together with the count of 105 above and the
    // 105 distinct object views, it shows that each is listed once.
    EXPECT_EQ(asSet(zoomListViews()), objectViews);
    for (auto n : zoomNGListViews()) EXPECT_NE(findView(n), nullptr) << n;
    EXPECT_EQ(asSet(zoomNGListViews()).size(), 38u);
    EXPECT_TRUE(asSet(zoomNGListViews()).count("R00_Door00_03"));
}

TEST(ItemTableTest, ThirtySixItemsWithNamesInEightLanguages) {
    ASSERT_EQ(items().size(), 36u);
    std::set<std::string> ids;
    for (auto& item : items()) {
        EXPECT_TRUE(std::regex_match(std::string(item.identifier), std::regex("Item_[A-Za-z]+[0-9][0-9]_00")))
            << item.identifier;
        EXPECT_TRUE(ids.insert(std::string(item.identifier)).second);
        for (auto n : item.names) EXPECT_FALSE(n.empty()) << item.identifier;
    }
    EXPECT_EQ(items()[0].identifier, "Item_Scissors00_00");
    // Positions matter here: a row inserted further up would move this item off index 30 and the
    // last one off index 35.
    EXPECT_EQ(items()[30].identifier, "Item_LastKey00_00");
    EXPECT_EQ(itemIndex("Item_ExtraItem04_00"), 35);
    EXPECT_EQ(itemIndex("Item_Nothing00_00"), -1);

    const struct {
        const char* id;
        SystemLanguage lang;
        const char* name;
    } cases[] = {
        {"Item_Scissors00_00", SystemLanguage::Japanese, "ハサミ"},
        {"Item_Scissors00_00", SystemLanguage::English, "Scissors"},
        {"Item_Scissors00_00", SystemLanguage::German, "Scissors"},   // no column of its own
        {"Item_Scissors00_00", SystemLanguage::Chinese, "Scissors"},  // neither script named
        {"Item_Umbrella00_00", SystemLanguage::ChineseSimplified, "伞"},
        {"Item_Umbrella00_00", SystemLanguage::ChineseTraditional, "傘"},
        {"Item_Knob00_00", SystemLanguage::Portuguese, "Botão"},
        {"Item_Driver00_00", SystemLanguage::Korean, "운전자"},
        {"Item_LastKey00_00", SystemLanguage::Russian, "Где-то есть ключ"},
        {"Item_Pudding00_00", SystemLanguage::Spanish, "Pudin a la mode"},
        {"Item_Nothing00_00", SystemLanguage::English, ""},
    };
    // A language without its own column falls back to the English name, while an unknown item
    // gives an empty string and not its identifier.
    for (auto& c : cases) EXPECT_EQ(itemDisplayName(c.id, c.lang), c.name) << c.id;
}

TEST(LockPicturesTest, EachLockHasAsManyPicturesAsItsWheelsShow) {
    const std::map<std::string, size_t> counts = {
        {"Mailbox00", 6}, {"Box01", 3}, {"Shelf00", 2}, {"Shelf01", 5}, {"Sign00", 4}, {"Room04Door00", 1},
        {"Clock00", 2},   {"Box02", 6}, {"Game00", 4},  {"Box00", 1},   {"Note00", 1}, {"Box03", 1},
        {"RecordPlayer00", 1}, {"Room05Door00", 0}, {"Shelf02", 0}, {"Shelf03", 0},
    };
    // Equal sizes, with every expected lock found below, leave no room for a lock in the table
    // that this map doesn't name. A new lock needs a row here too.
    ASSERT_EQ(lockPictures().size(), counts.size());
    for (auto& [lock, n] : counts) {
        const LockPictureEntry* e = findLockPictures(lock);
        ASSERT_NE(e, nullptr) << lock;
        EXPECT_EQ(e->pictures.size(), n) << lock;
    }
    // Locks marked as glyphs have no entries in their picture list, so a count of 0 above is
    // intended for them.
    EXPECT_TRUE(findLockPictures("Room05Door00")->glyphs);
    EXPECT_TRUE(findLockPictures("Shelf02")->glyphs);
    // The counts above add up to 37. The picture shared by four locks is kept once, which takes
    // away three: 37 - 3 = 34.
    EXPECT_EQ(lockContentPictures().size(), 34u);  // "Button_Password" once for the four tap locks
}

TEST(ContentNamesTest, EveryLookedUpNameOnceAsTheKeyTheBundleManagerUses) {
    ContentNames names = gatherContentNames();
    std::map<PictureGroup, int> groups;
    for (auto& p : names.pictures) ++groups[p.group];
    EXPECT_EQ(groups[PictureGroup::Room], 6);
    EXPECT_EQ(groups[PictureGroup::RoomVariant], 9);
    EXPECT_EQ(groups[PictureGroup::View], 126);
    EXPECT_EQ(groups[PictureGroup::LyingItem], 20);
    EXPECT_EQ(groups[PictureGroup::Overlay], 10);
    EXPECT_EQ(groups[PictureGroup::CutInFrame], 46);
    EXPECT_EQ(groups[PictureGroup::CutInCrank], 2);
    EXPECT_EQ(groups[PictureGroup::Item], 36);
    EXPECT_EQ(groups[PictureGroup::Control], 7);
    EXPECT_EQ(groups[PictureGroup::Lock], 34);
    EXPECT_EQ(groups[PictureGroup::Ending], 2);
    EXPECT_EQ(groups[PictureGroup::State], 86);
    // The twelve groups above add up to exactly 384, so a picture filed under any other group
    // would break this total.
    EXPECT_EQ(names.pictures.size(), 384u);
    // The clip table supplies all but two of the names; with 42 in total it must hold 40 rows.
    EXPECT_EQ(names.clips.size(), clipTable().size() + 2);
    EXPECT_EQ(names.clips.size(), 42u);
    EXPECT_EQ(names.tables.size(), 4u);
    EXPECT_EQ(names.videos.size(), 1u);

    // The array is indexed by int(kind), so its order has to follow the enumerators: picture,
    // clip, table, video. Reordering them would test keys against the wrong extension. The shapes
    // also rule out capitals and folder separators.
    const std::regex keyShapes[] = {std::regex("[a-z0-9_]+\\.png"), std::regex("[a-z0-9_]+\\.mp3"),
                                    std::regex("[a-z0-9_]+\\.csv"), std::regex("[a-z0-9_]+\\.mp4")};
    for (auto& b : contentBundles()) {
        // A fresh set for each bundle: a key has to be unique only within its own bundle. Two
        // names differing only in case would get the same key and fail here.
        std::set<std::string> keys;
        for (auto& n : names.of(b.kind)) {
            EXPECT_TRUE(std::regex_match(n.key, keyShapes[int(b.kind)])) << n.key;
            EXPECT_EQ(n.key, contentKey(n.name, b.kind));
            EXPECT_TRUE(keys.insert(n.key).second) << n.key;
        }
    }
    auto has = [](const std::vector<ContentName>& v, const std::string& key) {
        return std::any_of(v.begin(), v.end(), [&](const ContentName& n) { return n.key == key; });
    };
    // The last key is a counter-example: the comparison below expects has() to be false for it and
    // true for the others.
    for (const char* key : {"room00_00.png", "room00_01.png", "button_left.png", "get_extraitem04_00.png",
                            "button_common00_0.png" /* a glyph: packaged, never asked of the pack */})
        EXPECT_EQ(has(names.pictures, key), std::string(key) != "button_common00_0.png") << key;
    // Two clips that differ only in case are two keys.
    EXPECT_TRUE(has(names.clips, "oku01.mp3"));
    EXPECT_TRUE(has(names.clips, "oku.mp3"));
    EXPECT_TRUE(has(names.clips, "somewhere.mp3"));
    EXPECT_TRUE(has(names.clips, "dobasong.mp3"));
    for (auto& t : hintTables()) EXPECT_TRUE(has(names.tables, contentKey(t.name, ContentKind::Table))) << t.name;
}

TEST(ContentNamesTest, KeysAreLowerCasedOnceWithTheExtensionAppended) {
    EXPECT_EQ(contentKey("Button_Left", ContentKind::Picture), "button_left.png");
    EXPECT_EQ(contentKey("button_left", ContentKind::Picture), "button_left.png");
    // An extension already in the name is not recognised but doubled, so callers must pass the
    // bare name.
    EXPECT_EQ(contentKey("Button_Left.png", ContentKind::Picture), "button_left.png.png");
    EXPECT_EQ(contentKey("Camera_Phone01_1", ContentKind::Clip), "camera_phone01_1.mp3");
    EXPECT_EQ(contentKey("PL00_Hints00", ContentKind::Table), "pl00_hints00.csv");
    EXPECT_EQ(contentKeyOfPath("assets/pictures/room00_00.png"), "room00_00.png");
    EXPECT_EQ(contentKeyOfPath("room00_00.png"), "room00_00.png");
    // The file name keeps its capitals, unlike the lower-cased result of contentKey. The numbering
    // also starts at 00, so Step2 is table 01.
    EXPECT_EQ(hintTable(HintTableRole::Step2).keyFileName, "PL00_Hints01.csv");
    EXPECT_EQ(hintTable(HintTableRole::OpeningRule).name, "PL00_SkipHints00");
    EXPECT_EQ(controlPictures().size(), 7u);
    EXPECT_EQ(scenePictures().size(), 2u);
}

TEST(ContentNamesTest, HintTablesNameTheirPicturesByThePanelsRules) {
    const struct {
        const char* csv;
        std::vector<std::string> pictures;
    } cases[] = {
        {"5,room00_00,,,テキスト,text\n", {"room00_00"}},
        {"5,a,b,c,ja,en\n6,b,d,,ja,en\n", {"a", "b", "c", "d"}},
        {"5,,b,c,ja,en\n", {}},           // no first picture: the row is dropped
        {"5\n\n   \n", {}},                // the milestone alone, blank lines
        {"7,x,y\n", {"x", "y"}},          // short rows keep what they have
        {"1,a,,b\r\n2,c\r\n", {"a", "b\r", "c\r"}},  // CR-LF ends stay in the last field
        {"3, spaced ,,,ja,en", {" spaced "}},       // fields are not trimmed; no final line feed
    };
    // Fields 1 to 3 of a row name pictures; field 0 and the texts after them don't count. Order is
    // that of first appearance without repeats: "a,b,c" and then "b,d" give a, b, c, d. An empty
    // first picture drops the whole row, but an empty later one is only skipped, as in "1,a,,b".
    for (auto& c : cases) EXPECT_EQ(hintTablePictureNames(c.csv), c.pictures) << c.csv;
}

}  // namespace
}  // namespace pelora
