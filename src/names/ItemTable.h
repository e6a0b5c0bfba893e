#pragma once
// The 36 items in their fixed order: the identifier, which is also the name of the item's
// close-up object and of its picture, and the name the close-up label shows in each language.
#include <array>
#include <span>
#include <string_view>

#include "platform/OperatingSystem.h"

namespace pelora {

// The label columns. Every system language without a column of its own reads English.
enum class ItemNameColumn {
    Japanese, English, Korean, Portuguese, Russian, Spanish, ChineseSimplified, ChineseTraditional,
};
inline constexpr int kItemNameColumnCount = 8;

struct ItemEntry {
    std::string_view identifier;  // "Item_Scissors00_00"
    std::array<std::string_view, kItemNameColumnCount> names;  // indexed by ItemNameColumn

    std::string_view name(ItemNameColumn c) const { return names[static_cast<int>(c)]; }
};

inline constexpr int kItemCount = 36;
// The fixed order: the index is the position in the close-up list and in the picture list.
std::span<const ItemEntry> items();
// Index of an identifier in the fixed order, or -1.
int itemIndex(std::string_view identifier);

ItemNameColumn itemNameColumn(SystemLanguage language);
// The close-up label of an item; empty for an identifier that names no item.
std::string_view itemDisplayName(std::string_view identifier, SystemLanguage language);

}  // namespace pelora
