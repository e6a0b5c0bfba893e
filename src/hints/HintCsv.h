#pragma once
// Reading the hint tables: rows as they stand in the CSV text, the row of a milestone and the
// opening rule of a milestone. The panel logs around these; they themselves are quiet, so the
// fuzz target and the content tests read tables the way the panel does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelora {

// One line of a table, split at every comma, the fields exactly as written (a CR-LF file keeps
// the carriage return at the end of each line's last field).
using HintRow = std::vector<std::string>;
using HintRows = std::vector<HintRow>;

// Lines at line feeds only; blank lines and rows with fewer than two fields or a blank first
// picture are dropped; the rest in file order, duplicates kept.
HintRows readHintRows(std::string_view text);

// Empty, or white space only (ASCII and the Unicode spaces an editor may leave in a table).
bool isBlank(std::string_view text);

// A decimal integer with optional surrounding white space and one leading sign; nothing for
// anything else (letters, an empty field, a number outside 32 bits).
std::optional<int> parseHintInt(std::string_view text);

// The first row whose milestone column reads as m; later rows of the same milestone are passed
// over, and so are rows whose milestone does not read as a number.
const HintRow* hintRowFor(const HintRows& rows, int milestone);

// The opening rule the skip rows give milestone m: the rule of the first row for m whose rule
// reads as a number; 0 when there is none.
int openingRuleFor(const HintRows& skipRows, int milestone);

// The rows joined as the log shows them: fields separated by ", ".
std::string joinHintRow(const HintRow& row);

}  // namespace pelora
