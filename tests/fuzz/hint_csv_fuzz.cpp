// Hint tables from the content server: any text must read into rows without a crash, every
// kept row must hold a first picture, and the row and rule lookups must answer for any
// milestone the rows name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "hints/HintCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    pelora::HintRows rows = pelora::readHintRows(text);
    for (const pelora::HintRow& row : rows) {
        if (row.size() < 2 || pelora::isBlank(row[1])) std::abort();
        for (const std::string& field : row)
            if (field.find('\n') != std::string::npos || field.find(',') != std::string::npos) std::abort();
        if (auto m = pelora::parseHintInt(row[0])) {
            const pelora::HintRow* found = pelora::hintRowFor(rows, *m);
            if (!found) std::abort();
            pelora::openingRuleFor(rows, *m);
        }
    }
    pelora::openingRuleFor(rows, 0);
    return 0;
}
