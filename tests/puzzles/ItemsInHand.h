#pragma once
// What the item bar must hold for a store to be finishable: every item gained and not yet used
// sits in a slot, and nothing else does. A kill leaves the store of the last commit, and the next
// start rebuilds the bar from the slot keys alone, so an item gained without its slot can never
// be used again, and one used but still in a slot would be handed to the next lock a second time.
#include <set>
#include <string>

#include "names/ViewTable.h"
#include "platform/Store.h"
#include "names/ItemTable.h"
#include "puzzles/ItemUseTable.h"

namespace pelora::test {

// Whether the store says the item has left the player's hands: used on its object, given to the
// dog, turned into its examined self, or combined away.
inline bool usedUp(const Store& s, std::string_view item) {
    auto set = [&](std::string_view key) { return s.GetInt(std::string(key)) == 1; };
    for (const PlacedUseRow& u : placedUseRows())
        if (u.item == item && set(u.useKey)) return true;
    for (const CutInUseRow& u : cutInUseRows())
        if (u.item == item && u.usedUp && set(u.useKey)) return true;
    for (const DogRow& d : dogRows())
        if (d.cookie == item && set(d.useKey)) return true;
    for (const ExamineRow& x : examineRows())
        if (x.closeUp == item && set("PL00_" + std::string(x.becomes))) return true;
    for (const CombineRow& m : combineRows())
        for (auto used : m.usedUp)
            if (used == item && set(m.useKey)) return true;
    // The bonus stage takes the exit key out of the bar for good.
    return item == "Item_LastKey00_00" && set("PL00_BonusGame");
}

inline bool isExtraItem(std::string_view item) {
    for (const ExtraItemEntry& e : extraItems())
        if (e.item == item) return true;
    return false;
}

// "" when the bar agrees with the progress keys; else what is wrong.
inline std::string barFault(const Store& s) {
    std::set<std::string> bar;
    std::string fault;
    for (int n = 0; n < 5; ++n) {
        std::string item = s.GetString("PL00_item" + std::to_string(n));
        if (item.empty()) continue;
        if (!bar.insert(item).second) fault += item + " is in two slots; ";
    }
    for (const ItemEntry& e : items()) {
        const std::string item(e.identifier);
        const bool gained = s.GetInt("PL00_" + item) == 1;
        const bool inBar = bar.count(item) > 0;
        const bool inHand = gained && !usedUp(s, item);
        // A hat is never used; with the bar full it is found without a slot.
        if (isExtraItem(item) && inHand && !inBar && bar.size() == 5) continue;
        if (inHand && !inBar) fault += item + " is gained but in no slot; ";
        if (!inHand && inBar) fault += item + (gained ? " is used but still in a slot; " : " is in a slot but not gained; ");
    }
    return fault;
}

}  // namespace pelora::test
