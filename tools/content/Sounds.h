#pragma once
// Sounds from recipes: tones, chirps, noise bursts and short melodies mixed into one mono
// track, then encoded as MP3 with LAME.
#include <string>
#include <vector>

#include "Design.h"
#include "Painter.h"

namespace pelora::content {

// Mono samples in -1..1; false with a reason when a melody cannot be read.
bool synthesize(const SoundRecipe& recipe, int sampleRate, std::vector<float>& out, std::string& error);
// A short neutral blip for a clip the design has no recipe for, distinct per name.
SoundRecipe fallbackRecipe(const std::string& name);
bool encodeMp3(const std::vector<float>& samples, int sampleRate, int bitrate, Bytes& out, std::string& error);

}  // namespace pelora::content
