/*
 * Holds the hint tables in HintTableRole order, because hintTable uses the role as the array
 * index.
 */
#include "names/HintTableNames.h"

#include <array>

namespace pelora {
namespace {

constexpr std::array<HintTableEntry, kHintTableCount> kHintTables = {{
    {"PL00_Hints00", HintTableRole::Step1, "PL00_Hints00.csv"},
    {"PL00_Hints01", HintTableRole::Step2, "PL00_Hints01.csv"},
    {"PL00_Hints02", HintTableRole::Step3, "PL00_Hints02.csv"},
    {"PL00_SkipHints00", HintTableRole::OpeningRule, ""},
}};

}  // namespace

std::span<const HintTableEntry> hintTables() { return kHintTables; }

// OpeningRule is 3, the last row; a role outside the enumerators is not checked.
const HintTableEntry& hintTable(HintTableRole role) { return kHintTables[static_cast<int>(role)]; }

}  // namespace pelora
