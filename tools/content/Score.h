#pragma once
// A piece of music as the content design writes it (data/content/music/*.json): the chords of
// every bar, a dynamic mark per bar, and tracks that either spell their notes out (a melody)
// or play the chords in a written pattern (piano comping, a walking bass, guitar arpeggios, a
// string pad, a brushed drum groove). The builder turns it into MIDI events for the instrument
// bank. Timing and velocity get a little deterministic humanising, so the same score gives the
// same events on every build.
#include <string>
#include <vector>

#include "Synth.h"

namespace pelora::content {

struct ScoreInstrument {
    std::string name;
    int channel = 0, program = 0, bank = 0;
    int volume = 100, pan = 64, reverb = 40;
};

struct Chord {
    std::string symbol;
    int root = 0;                // pitch class, C = 0
    std::vector<int> tones;      // from the root: 0, 3rd, 5th, 7th (the bass walks on these)
    std::vector<int> voicing;    // from the root: what the piano and the pad play
};

// One chord of a bar, from `beat` on.
struct ChordAt {
    Chord chord;
    double beat = 0;
};

struct DrumLine {
    int note = 0;
    std::string steps;  // one step a character over the bar: x hit, X accent, - soft, . rest
    int velocity = 64;
};

struct ScoreTrack {
    std::string instrument;
    std::string kind;  // notes, comp, bass, arpeggio, pad, drums
    int from = 0, to = -1;  // the bars it plays, [from, to); -1: to the end
    int velocity = 80;
    int low = 48, high = 67;  // register of voicings and bass lines (MIDI keys)
    std::string notes;               // notes: "mf r:1 A4:0.5 C5:0.5 | E5:2 ..."
    std::vector<std::string> rhythms;  // comp: a bar's hits "beat:beats ...", one pattern a bar in turn
    std::string style = "walk";      // bass: walk (four a bar) or two (root and fifth)
    std::vector<int> pattern;        // arpeggio: chord-note indices, one an eighth
    double ring = 1;                 // arpeggio: how many beats each note rings
    std::vector<DrumLine> lines;     // drums
};

struct Score {
    std::string title;
    double tempo = 100;  // beats a minute
    int beatsPerBar = 4;
    double swing = 0.5;  // where the off-beat eighth falls within the beat (0.5 straight)
    double humanize = 0.006;  // seconds: the largest timing deviation of a note
    unsigned seed = 1;
    Reverb reverb;
    std::vector<ScoreInstrument> instruments;
    std::vector<std::vector<ChordAt>> bars;
    std::vector<double> dynamics;  // a level a bar, 0..1.2 (from pp .. ff)
    std::vector<ScoreTrack> tracks;

    double seconds() const { return double(bars.size()) * beatsPerBar * 60.0 / tempo; }
};

bool loadScore(const std::string& path, Score& out, std::string& error);
// The events of one pass through the piece, starting at `offset` seconds; the set-up of the
// channels (programs, volumes, pans, reverb sends) comes first when `setup` is true.
bool scoreEvents(const Score& score, double offset, bool setup, std::vector<MidiEvent>& out, std::string& error);

// "Fmaj7", "Bbm6", "D7", "Em7b5" ...; false when it is none.
bool parseChord(const std::string& symbol, Chord& out);
// "C4" = 60, "F#2", "Bb3"; -1 when it is none.
int parseKey(const std::string& name);

}  // namespace pelora::content
