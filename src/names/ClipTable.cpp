/*
 * Expands the effect list into a table built once, on first use, and derives the full list of clip
 * names from it.
 */
#include "names/ClipTable.h"

namespace pelora {

const std::vector<ClipEntry>& clipTable() {
// Field and operation are stringized, so neither needs declaring here.
#define PELORA_CLIP_ENTRY(field, clip, op) {#field, clip, #op},
    static const std::vector<ClipEntry> table = {PELORA_EFFECT_CLIPS(PELORA_CLIP_ENTRY)};
#undef PELORA_CLIP_ENTRY
    return table;
}

std::vector<std::string> soundClipNames() {
    std::vector<std::string> names;
    for (const ClipEntry& e : clipTable()) names.emplace_back(e.clip);
    // Music has no table row.
    names.emplace_back(kGameMusic);
    names.emplace_back(kCreditMusic);
    return names;
}

}  // namespace pelora
