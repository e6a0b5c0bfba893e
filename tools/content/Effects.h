#pragma once
// Effects from layered recipes (sounds.json): filtered noise bursts, oscillators, struck
// resonant bodies, crackles and General MIDI notes, mixed at their start times into one mono
// track at `rate`, as long as the recipe says.
#include <cstdint>
#include <string>
#include <vector>

#include "SoundDesign.h"

namespace pelora::content {

// The seed varies the noise between clips; the same seed gives the same samples.
bool renderEffect(const SoundRecipe& recipe, const std::string& soundFont, int rate, std::uint64_t seed,
                  std::vector<float>& out, std::string& error);

}  // namespace pelora::content
