#pragma once
// Renders MIDI events offline with FluidSynth and a General MIDI SoundFont: no audio device,
// no threads, no dither, so the same events give the same samples on every build.
#include <string>
#include <vector>

namespace pelora::content {

struct MidiEvent {
    enum Kind { Program, Control, NoteOn, NoteOff };
    double time = 0;  // seconds
    Kind kind = NoteOn;
    int channel = 0;
    int a = 0, b = 0;  // key and velocity; controller and value; program and bank
};

struct Reverb {
    double room = 0.4, damp = 0.4, width = 0.8, level = 0.5;
    bool on = true;
};

// Stereo samples, interleaved, `seconds` long at `rate`. Events are played in time order (a
// stable sort keeps the given order for equal times). False with the reason when the bank
// cannot be read.
bool renderMidi(const std::string& soundFont, int rate, const Reverb& reverb, std::vector<MidiEvent> events,
                double seconds, std::vector<float>& stereo, std::string& error);

}  // namespace pelora::content
