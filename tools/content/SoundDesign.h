#pragma once
// The sound side of the content design as the builder reads it: sounds.json (how each effect is
// layered, the levels, the instrument bank) and the scores it names (data/content/music/*.json).
#include <array>
#include <map>
#include <string>
#include <vector>

namespace pelora::content {

// A biquad in series with a part: "lowpass", "highpass" or "bandpass" at a frequency that may
// glide to frequencyEnd over the part.
struct SoundFilter {
    std::string type;  // empty: none
    double frequency = 1000, frequencyEnd = 0, q = 0.707;
};

// One layer of an effect. Types:
//   tone     an oscillator (sine, triangle, square, saw) gliding from frequency to frequencyEnd,
//            with an optional vibrato
//   noise    white noise, shaped by the filter and the formants
//   modes    a struck resonant body: damped sines [frequency, gain, decay seconds]
//   crackle  sparse grains (clicks, crackles, grinding) at `rate` a second, each `grain` long
//   gm       notes of a General MIDI instrument from the instrument bank
struct SoundPart {
    std::string type = "tone";
    double at = 0;  // start, seconds
    double duration = 0.1;
    double gain = 0.5;
    double attack = 0.002;   // linear rise
    double decay = 0;        // > 0: an exponential fall with this time constant
    double release = 0.01;   // linear fall at the end of the duration
    int repeat = 1;          // played this many times ...
    double every = 0;        // ... this far apart,
    double vary = 0;         // each repeat's gain, pitch and spacing varied by up to this fraction
    double frequency = 440, frequencyEnd = 0;
    std::string wave = "sine";
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    std::vector<std::array<double, 3>> modes;   // modes: [frequency, gain, decay]
    std::vector<std::array<double, 3>> formants;  // parallel band-passes: [frequency, q, gain]
    SoundFilter filter;
    double rate = 0, grain = 0.004;  // crackle
    // gm: program and bank, the notes ("C6 E6 G6") `every` seconds apart, each `duration` long
    int program = 0, bank = 0, velocity = 100;
    std::string notes;
};

struct SoundRecipe {
    double length = 0;  // the clip's length in seconds; 0: where its last part ends
    std::vector<SoundPart> parts;
};

// How one kind of clip is encoded and how loud it is made.
struct SoundLevels {
    int sampleRate = 44100;
    int channels = 1;
    int bitrate = 64;         // kbit/s
    double loudness = -18;    // dBFS, gated RMS (see Levels.h)
    double ceiling = -3;      // dBFS: no sample above this before encoding
};

struct SoundDesignFile {
    std::string soundFont;  // the General MIDI instrument bank the music and gm parts use
    SoundLevels effects, music;
    std::map<std::string, SoundRecipe> clips;
    std::map<std::string, std::string> scores;  // clip name to score file, relative to the design
};

bool loadSoundDesign(const std::string& path, SoundDesignFile& out, std::string& error);

}  // namespace pelora::content
