#pragma once
// The clips of the sound bundle: effects layered from their recipes, music rendered from its
// score with the instrument bank as a seamless loop, both brought to their levels and encoded
// as MP3 with LAME (with the encoder-delay tag, so decoders give back exactly the samples made).
#include <string>
#include <vector>

#include "Painter.h"
#include "SoundDesign.h"

namespace pelora::content {

// The MP3 of one clip of the design; `designDir` is where the score files are found.
bool makeClip(const SoundDesignFile& design, const std::string& designDir, const std::string& name, Bytes& mp3,
              std::string& error);
// A short neutral blip for a clip the design has no recipe for, distinct per name.
SoundRecipe fallbackRecipe(const std::string& name);
// Interleaved samples in -1..1.
bool encodeMp3(const std::vector<float>& samples, int channels, int sampleRate, int bitrate, Bytes& out,
               std::string& error);

}  // namespace pelora::content
