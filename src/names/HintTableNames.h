#pragma once
// The four hint tables the hint panel asks the content store for, and the columns of their rows.
#include <span>
#include <string_view>

namespace pelora {

enum class HintTableRole { Step1, Step2, Step3, OpeningRule };

struct HintTableEntry {
    std::string_view name;      // "PL00_Hints00": what the panel asks the content store for
    HintTableRole role;
    // The file name that the unlocked flags "PL00_HintAdWatched_{file}_{milestone}" carry;
    // empty for the opening-rule table, which has no flags.
    std::string_view keyFileName;
};

inline constexpr int kHintTableCount = 4;
// Step 1, step 2, step 3, then the opening rules.
std::span<const HintTableEntry> hintTables();
const HintTableEntry& hintTable(HintTableRole role);

// Columns of a row of the three step tables.
namespace hint_column {
inline constexpr int kMilestone = 0;
inline constexpr int kFirstPicture = 1;
inline constexpr int kPictureCount = 3;  // columns 1, 2, 3; the second and third may be empty
inline constexpr int kTextJapanese = 4;  // the button label and the hint text on a Japanese system
inline constexpr int kTextOther = 5;     // on every other system
inline constexpr int kCount = 6;
}  // namespace hint_column

// Columns of a row of the opening-rule table.
namespace skip_column {
inline constexpr int kMilestone = 0;
inline constexpr int kRule = 1;
inline constexpr int kCount = 2;
}  // namespace skip_column

// The milestones "PL00_HintCt" takes as the puzzles are solved.
inline constexpr int kFirstHintMilestone = 0;
inline constexpr int kLastHintMilestone = 46;

}  // namespace pelora
