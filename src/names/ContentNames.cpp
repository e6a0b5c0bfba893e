/*
 * Builds the list of content names from the game's tables and defines the key each name is filed
 * under. gatherContentNames walks the tables in a set order and hands each name to a Gatherer,
 * which forms the key with contentKey and keeps the first mention per kind, so the walk order also
 * decides a picture's group. contentKey takes the extension from the bundle table, which is
 * indexed by kind. hintTablePictureNames works on table text passed to it and is not part of that
 * walk.
 */
#include "names/ContentNames.h"

#include <array>
#include <set>

#include "names/ClipTable.h"
#include "names/ControlPictures.h"
#include "names/ViewTable.h"
#include "names/HintTableNames.h"
#include "names/ItemTable.h"
#include "names/LockPictures.h"
#include "names/ScenePictures.h"

namespace pelora {
namespace {

// Rows stand in the order of the ContentKind enumerators, because contentBundle uses the kind as
// the index.
constexpr std::array<ContentBundleInfo, 4> kBundles = {{
    {ContentKind::Picture, "spritebundle.bundle", ".png", "assets/pictures"},
    {ContentKind::Clip, "soundbundle.bundle", ".mp3", "assets/sounds"},
    {ContentKind::Table, "csvbundle.bundle", ".csv", "assets/tables"},
    {ContentKind::Video, "moviebundle.bundle", ".mp4", "assets/movies"},
}};

// Adds names of one kind, skipping keys already present.
class Gatherer {
public:
    explicit Gatherer(ContentNames& out) : out_(out) {}

    // Duplicates are judged by key, not by spelling: "room00_00" and "Room00_00" both become
    // "room00_00.png", so the second is dropped together with its group.
    void add(ContentKind kind, std::string_view name, PictureGroup group = PictureGroup::Hint) {
        std::string key = contentKey(name, kind);
        if (!seen_[int(kind)].insert(key).second) return;
        // The set has its own copy of the key, so this one can be moved.
        out_.of(kind).push_back({std::string(name), std::move(key), group});
    }
    template <class Range> void addAll(ContentKind kind, const Range& names, PictureGroup group = PictureGroup::Hint) {
        for (const auto& n : names) add(kind, n, group);
    }

private:
    ContentNames& out_;
    // One set per kind, indexed by int(kind), so a fifth kind needs a larger array.
    std::array<std::set<std::string>, 4> seen_;
};

bool blank(std::string_view s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

}  // namespace

std::span<const ContentBundleInfo> contentBundles() { return kBundles; }
const ContentBundleInfo& contentBundle(ContentKind kind) { return kBundles[int(kind)]; }

const char* pictureGroupName(PictureGroup g) {
    switch (g) {
        case PictureGroup::Room: return "room";
        case PictureGroup::RoomVariant: return "changed room";
        case PictureGroup::View: return "view";
        case PictureGroup::LyingItem: return "item lying in a room";
        case PictureGroup::Overlay: return "placed item";
        case PictureGroup::State: return "object in a changed state";
        case PictureGroup::CutInFrame: return "cut-in frame";
        case PictureGroup::CutInCrank: return "cut-in crank";
        case PictureGroup::Item: return "item";
        case PictureGroup::Control: return "control";
        case PictureGroup::Lock: return "lock picture";
        case PictureGroup::Ending: return "ending picture";
        case PictureGroup::Hint: return "hint picture";
    }
    // Reached only for a value outside the enumerators. With no default case above, compilers can
    // warn about an enumerator left out.
    return "picture";
}

const std::vector<ContentName>& ContentNames::of(ContentKind kind) const {
    switch (kind) {
        case ContentKind::Picture: return pictures;
        case ContentKind::Clip: return clips;
        case ContentKind::Table: return tables;
        case ContentKind::Video: break;
    }
    // Video breaks out of the switch to here, so every path returns a list.
    return videos;
}

std::vector<ContentName>& ContentNames::of(ContentKind kind) {
    // Casting const away is allowed because this overload runs on a non-const object.
    return const_cast<std::vector<ContentName>&>(static_cast<const ContentNames&>(*this).of(kind));
}

ContentNames gatherContentNames() {
    ContentNames out;
    Gatherer g(out);
    const auto P = ContentKind::Picture;

    for (auto& room : rooms()) g.add(P, room.startPicture, PictureGroup::Room);
    g.addAll(P, changedRoomPictures(), PictureGroup::RoomVariant);
    for (auto& v : views()) g.add(P, v.name, PictureGroup::View);
    g.addAll(P, lyingItemPictures(), PictureGroup::LyingItem);
    g.addAll(P, overlays(), PictureGroup::Overlay);
    g.addAll(P, statePictures(), PictureGroup::State);
    g.addAll(P, cutInFrames(), PictureGroup::CutInFrame);
    g.addAll(P, cutInCranks(), PictureGroup::CutInCrank);
    for (auto& item : items()) g.add(P, item.identifier, PictureGroup::Item);
    for (auto& c : controlPictures()) g.add(P, c.picture, PictureGroup::Control);
    g.addAll(P, lockContentPictures(), PictureGroup::Lock);
    for (auto& s : scenePictures()) g.add(P, s.picture, PictureGroup::Ending);

    // Clips, tables and videos keep the default group, which carries meaning for pictures only.
    g.addAll(ContentKind::Clip, soundClipNames());
    for (auto& t : hintTables()) g.add(ContentKind::Table, t.name);
    for (auto& v : sceneVideos()) g.add(ContentKind::Video, v.video);
    return out;
}

std::string contentKey(std::string_view name, ContentKind kind) {
    std::string key(name);
    // Compares byte ranges instead of calling tolower, so the locale has no effect and bytes
    // outside A to Z stay as they are.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    key += contentBundle(kind).extension;
    return key;
}

std::string_view contentKeyOfPath(std::string_view path) {
    auto slash = path.rfind('/');
    // "assets/pictures/button_left.png" gives "button_left.png". The result is a view into the
    // argument and lives no longer than its text.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> hintTablePictureNames(std::string_view csvText) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    size_t pos = 0;
    // With text ending in a line feed, the last pass starts at pos == size, sees an empty line,
    // skips it and sets pos to size + 1, which ends the loop.
    while (pos <= csvText.size()) {
        size_t end = csvText.find('\n', pos);
        if (end == std::string_view::npos) end = csvText.size();
        std::string_view line = csvText.substr(pos, end - pos);
        pos = end + 1;
        if (blank(line)) continue;
        std::vector<std::string_view> fields;
        for (size_t f = 0;;) {
            size_t comma = line.find(',', f);
            fields.push_back(line.substr(f, comma == std::string_view::npos ? std::string_view::npos : comma - f));
            if (comma == std::string_view::npos) break;
            f = comma + 1;
        }
        // The count is tested first, since a row of one field has no fields[1] to read.
        if (fields.size() < 2 || blank(fields[hint_column::kFirstPicture])) continue;
        // A short row stops at its own end: "5,A,B" has three fields, so columns 1 and 2 are read
        // and column 3 is not.
        for (int c = hint_column::kFirstPicture;
             c < hint_column::kFirstPicture + hint_column::kPictureCount && c < int(fields.size()); ++c) {
            // The panel passes over empty picture names.
            if (fields[c].empty()) continue;
            std::string name(fields[c]);
            if (seen.insert(name).second) out.push_back(std::move(name));
        }
    }
    return out;
}

}  // namespace pelora
