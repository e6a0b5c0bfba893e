/*
 * Turns a written score into timed MIDI events. loadScore reads the JSON, resolves chord names and
 * register limits, and refuses input the writers could not index. scoreEvents then hands each
 * track to the writer for its kind; these work in beats and choose keys, mostly from the chord at
 * that moment. They share one Writer, which converts beats to seconds, varies the notes and holds
 * them until a single flush. Nothing is random: variation comes from a hash of seed, track number
 * and draw count, so the same score gives the same events.
 */
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace pelora::content {
namespace {

using Json = nlohmann::json;

struct Quality {
    const char* name;
    // Semitones above the root. Each entry has at least three tones and starts with 0; writeBass
    // and writeArpeggio index tones 1 and 2 without checking, so a new quality must keep to that.
    // Voicing intervals may pass 12.
    std::vector<int> tones, voicing;
};

// The chord qualities a score may name, with the tones the bass walks on and the voicing the
// piano and the pad play (rootless above the bass where the chord has a seventh).
const std::vector<Quality>& qualities() {
    static const std::vector<Quality> table = {
        {"maj9", {0, 4, 7, 11}, {4, 7, 11, 14}}, {"maj7", {0, 4, 7, 11}, {4, 7, 11, 14}},
        {"m7b5", {0, 3, 6, 10}, {3, 6, 10, 12}}, {"dim7", {0, 3, 6, 9}, {3, 6, 9, 12}},
        {"7sus", {0, 5, 7, 10}, {5, 7, 10, 14}}, {"7b9", {0, 4, 7, 10}, {4, 7, 10, 13}},
        {"add9", {0, 4, 7}, {4, 7, 12, 14}},     {"m9", {0, 3, 7, 10}, {3, 7, 10, 14}},
        {"m7", {0, 3, 7, 10}, {3, 7, 10, 14}},   {"m6", {0, 3, 7, 9}, {3, 7, 9, 14}},
        {"sus", {0, 5, 7}, {5, 7, 12}},          {"13", {0, 4, 7, 10}, {4, 9, 10, 14}},
        {"9", {0, 4, 7, 10}, {4, 7, 10, 14}},    {"7", {0, 4, 7, 10}, {4, 9, 10, 14}},
        {"6", {0, 4, 7, 9}, {4, 7, 9, 14}},      {"m", {0, 3, 7}, {3, 7, 12}},
        {"", {0, 4, 7}, {4, 7, 12}},
    };
    return table;
}

// Reads a letter and at most one accidental, moving i past them so the caller can go on with what
// follows. On failure it returns -1 and leaves i alone. Cb gives 0 - 1, which the + 12 wraps to
// 11.
int pitchClass(const std::string& s, size_t& i) {
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (i >= s.size() || s[i] < 'A' || s[i] > 'G') return -1;
    int pc = semis[s[i++] - 'A'];
    if (i < s.size() && s[i] == '#') pc += 1, ++i;
    else if (i < s.size() && s[i] == 'b') pc -= 1, ++i;
    return (pc + 12) % 12;
}

// A deterministic value in -1..1 for the n-th draw of a stream.
double jitter(std::uint64_t stream, std::uint64_t n) {
    std::uint64_t z = stream * 0x9E3779B97F4A7C15ull + n * 0xBF58476D1CE4E5B9ull + 0x94D049BB133111EBull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) / double(1ull << 52) * 2 - 1;
}

// Returns -1 for a word that is no mark. writeNotes relies on this to tell marks from notes, and
// loadScore to refuse a misspelt one.
double dynamicLevel(const std::string& mark) {
    static const std::map<std::string, double> levels = {{"pp", 0.45}, {"p", 0.58}, {"mp", 0.72},
                                                         {"mf", 0.85}, {"f", 1.0},  {"ff", 1.12}};
    auto it = levels.find(mark);
    return it == levels.end() ? -1 : it->second;
}

// The key of pitch class pc nearest to `near` inside [low, high].
int placeNear(int pc, int near, int low, int high) {
    int best = -1;
    for (int k = low; k <= high; ++k)
        if ((k % 12 + 12) % 12 == pc && (best < 0 || std::abs(k - near) < std::abs(best - near))) best = k;
    // With no key of that class in the range, takes the first one at or above low, even if it lies
    // over high.
    return best < 0 ? low + ((pc - low) % 12 + 12) % 12 : best;
}

// The inversion and octave of a voicing inside [low, high] that moves least from the last one.
std::vector<int> voiceLead(const Chord& c, const std::vector<int>& intervals, const std::vector<int>& last, int low, int high) {
    // Tries each rotation of the intervals on each octave of the root and keeps the cheapest fit.
    // After Cmaj7 as 52 55 59 62, Am7 on base 45 costs 14 unrotated (48 52 55 59) but 2 rotated
    // once (52 55 59 60), so only the top voice moves.
    std::vector<int> best;
    double bestCost = 1e9;
    size_t n = intervals.size();
    for (size_t r = 0; r < n; ++r) {
        std::vector<int> shape;
        // Intervals that wrap round to the end go up an octave: {3, 7, 10, 14} rotated once is {7,
        // 10, 14, 15}.
        for (size_t i = 0; i < n; ++i) shape.push_back(intervals[(i + r) % n] + (i + r >= n ? 12 : 0));
        // The search starts two octaves under low because the root itself need not sound; a
        // rootless or rotated shape can begin more than an octave above its base.
        for (int base = low - 24; base <= high; ++base) {
            if ((base % 12 + 12) % 12 != c.root) continue;
            std::vector<int> keys;
            for (int s : shape) keys.push_back(base + s);
            // Needed where a shape spans more than an octave: {0, 4, 7, 16} rotated once comes out
            // as {4, 7, 16, 12}. The range test and the voice-by-voice cost both expect rising
            // keys.
            std::sort(keys.begin(), keys.end());
            if (keys.front() < low || keys.back() > high) continue;
            double cost = 0;
            if (last.size() == keys.size())
                for (size_t i = 0; i < n; ++i) cost += std::abs(keys[i] - last[i]);
            else {
                // Without a previous chord of the same size (the first chord, or a triad next to a
                // seventh chord) voices can't be paired, so the shape centred best in the register
                // wins.
                double mean = 0;
                for (int k : keys) mean += k;
                cost = std::abs(mean / double(n) - (low + high) / 2.0);
            }
            if (cost < bestCost) bestCost = cost, best = keys;
        }
    }
    if (best.empty())  // the register is too narrow for the chord: the plain voicing from low
        for (int s : intervals) best.push_back(placeNear(c.root, low, low, high) + s);
    return best;
}

struct Note {
    double time, length;  // seconds
    int channel, key, velocity;
};

// Collects the notes of all tracks before any event is made, so that flush can see repeats of a
// key across tracks on the same channel. Keeps a reference to the score, which must outlive it.
class Writer {
public:
    Writer(const Score& s, double offset) : s_(s), offset_(offset) {}

    double beatSeconds() const { return 60.0 / s_.tempo; }
    // A position in beats from the start of the piece, swung, to seconds.
    double at(double beats) const {
        // Swing is the point in the beat where its second half starts; each half is stretched or
        // squeezed evenly, and whole beats stay put. At swing 0.6 and tempo 120, beat 1.5 becomes
        // 1.6 and lands 0.8 s after the offset.
        double whole = std::floor(beats), f = beats - whole, sw = s_.swing;
        double swung = f <= 0.5 ? f * (sw / 0.5) : sw + (f - 0.5) * ((1 - sw) / 0.5);
        return offset_ + (whole + swung) * beatSeconds();
    }
    void note(std::uint64_t stream, double startBeat, double beats, int channel, int key, double velocity) {
        // Two draws for each note, in this order. The counter runs on through all tracks, so
        // adding a note early in a score changes the variation of the notes written after it.
        double j = jitter(stream, draws_++), v = jitter(stream, draws_++);
        double t = at(startBeat) + j * s_.humanize;
        // The end isn't shifted along with the start, so a late note is shorter rather than
        // running into what follows.
        double end = at(startBeat + beats);
        // Velocity stays at 1 or more because MIDI reads a note-on with velocity 0 as a note-off.
        int vel = int(std::lround(std::clamp(velocity * (1 + 0.06 * v), 1.0, 127.0)));
        notes_.push_back({std::max(0.0, t), std::max(0.02, end - t), channel, std::clamp(key, 0, 127), vel});
    }
    // Notes, with a repeated key ended just before it sounds again.
    void flush(std::vector<MidiEvent>& out) {
        // Brings the notes of one key on one channel together in time order, so the next element
        // is the only one to compare with. The events therefore come out grouped by channel and
        // key, not in time order overall.
        std::stable_sort(notes_.begin(), notes_.end(), [](const Note& a, const Note& b) {
            return std::tie(a.channel, a.key, a.time) < std::tie(b.channel, b.key, b.time);
        });
        for (size_t i = 0; i < notes_.size(); ++i) {
            Note& n = notes_[i];
            // The note-off of the earlier note would otherwise cut the later one. A note at 1.0 s
            // lasting 0.6 s, repeated at 1.5 s, is shortened to 0.496 s, leaving a 4 ms gap.
            if (i + 1 < notes_.size() && notes_[i + 1].channel == n.channel && notes_[i + 1].key == n.key)
                n.length = std::max(0.01, std::min(n.length, notes_[i + 1].time - n.time - 0.004));
            out.push_back({n.time, MidiEvent::NoteOn, n.channel, n.key, n.velocity});
            out.push_back({n.time + n.length, MidiEvent::NoteOff, n.channel, n.key, 0});
        }
        notes_.clear();
    }

private:
    const Score& s_;
    double offset_;
    std::uint64_t draws_ = 0;
    std::vector<Note> notes_;
};

// Loudness factor by place in the bar: strongest on the first beat, plain on the other whole
// beats, lighter between them.
double accent(double beatInBar) {
    if (beatInBar == 0) return 1.06;
    return beatInBar == std::floor(beatInBar) ? 1.0 : 0.92;
}

// The last chord that starts at or before the beat; chords must be in beat order and the bar must
// hold at least one, as loadScore ensures. The small margin absorbs rounding in starts such as
// 4/3. The reference points into the score, and writeArpeggio compares its address.
const Chord& chordAt(const Score& s, int bar, double beat) {
    const ChordAt* found = &s.bars[size_t(bar)].front();
    for (auto& c : s.bars[size_t(bar)])
        if (c.beat <= beat + 1e-9) found = &c;
    return found->chord;
}

// True when a chord starts at this beat of the bar.
bool chordStarts(const Score& s, int bar, double beat) {
    for (auto& c : s.bars[size_t(bar)])
        if (std::abs(c.beat - beat) < 1e-9) return true;
    return false;
}

// Plays a written line of KEY:BEATS tokens, bar lines and dynamic marks. Its loudness follows the
// marks in its own text, starting from mf, not the score's marks per bar, and the text decides
// where the track ends.
bool writeNotes(const Score& s, const ScoreTrack& t, int channel, std::uint64_t stream, Writer& w, std::string& error) {
    std::istringstream in(t.notes);
    std::string token;
    double beat = t.from * s.beatsPerBar, level = dynamicLevel("mf");
    int bar = t.from;
    while (in >> token) {
        if (token == "|") {
            ++bar;
            // A bar line checks that the lengths so far add up, with a margin for fractions such
            // as 0.333333. After the increment, bar is the one-based number of the bar just
            // closed, counted from the start of the piece, as the message reports it.
            if (std::abs(beat - bar * s.beatsPerBar) > 1e-6) {
                std::ostringstream m;
                m << "track " << t.instrument << ": bar " << bar << " ends at beat " << beat - (bar - 1) * s.beatsPerBar
                  << " of " << s.beatsPerBar;
                return error = m.str(), false;
            }
            continue;
        }
        // Marks are tried before notes; they can't collide, since key names start with a capital
        // letter and a rest carries a colon.
        if (double d = dynamicLevel(token); d > 0) {
            level = d;
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream parts(token);
        for (std::string f; std::getline(parts, f, ':');) fields.push_back(f);
        double beats = 0, velocity = t.velocity * level;
        try {
            // Thrown only to reach the catch below, so a wrong field count and a number stod can't
            // read give the same message.
            if (fields.size() < 2 || fields.size() > 3) throw std::invalid_argument("");
            beats = std::stod(fields[1]);
            if (fields.size() == 3) velocity = t.velocity * level * std::stod(fields[2]);
        } catch (const std::exception&) {
            return error = "track " + t.instrument + ": '" + token + "' is not KEY:BEATS[:LOUDER]", false;
        }
        // A rest writes nothing but still moves the beat on. Keys joined with + share start and
        // length, so C4+E4:2 is one two-beat chord.
        if (fields[0] != "r") {
            std::stringstream keys(fields[0]);
            for (std::string k; std::getline(keys, k, '+');) {
                int key = parseKey(k);
                if (key < 0) return error = "track " + t.instrument + ": '" + k + "' is not a key", false;
                w.note(stream, beat, beats * 0.94, channel, key, velocity * accent(std::fmod(beat, s.beatsPerBar)));
            }
        }
        beat += beats;
    }
    return true;
}

// Chords struck at the hits of a rhythm. The rhythms take turns bar by bar, counted from the
// track's first bar: with two of them and from 4, bar 6 plays the first again.
void writeComp(const Score& s, const ScoreTrack& t, int channel, std::uint64_t stream, int to, Writer& w) {
    std::vector<int> last;
    for (int bar = t.from; bar < to; ++bar) {
        std::istringstream hits(t.rhythms[size_t(bar - t.from) % t.rhythms.size()]);
        for (std::string hit; hits >> hit;) {
            // stod stops at the colon, so for 1.5:0.5 the first call gives the beat 1.5 and the
            // second the length 0.5.
            double b = std::stod(hit), len = std::stod(hit.substr(hit.find(':') + 1));
            const Chord& c = chordAt(s, bar, b);
            last = voiceLead(c, c.voicing, last, t.low, t.high);
            double v = t.velocity * s.dynamics[size_t(bar)] * accent(b);
            // The roll is in beats, not seconds: 0.012 of a beat is 6 ms at tempo 120. The top
            // voice is played louder than the rest so that it carries.
            for (size_t i = 0; i < last.size(); ++i)  // a slight roll from the bottom up
                w.note(stream, bar * s.beatsPerBar + b + 0.012 * double(i), len * 0.9, channel, last[i],
                       v * (i + 1 == last.size() ? 1.06 : 0.95));
        }
    }
}

void writePad(const Score& s, const ScoreTrack& t, int channel, std::uint64_t stream, int to, Writer& w) {
    std::vector<int> last;
    for (int bar = t.from; bar < to; ++bar) {
        auto& chords = s.bars[size_t(bar)];
        for (size_t i = 0; i < chords.size(); ++i) {
            // Each chord is held until the next one in the bar or the bar's end, less a twentieth
            // of a beat, so that keys shared by two chords are struck afresh.
            double start = chords[i].beat, end = i + 1 < chords.size() ? chords[i + 1].beat : s.beatsPerBar;
            last = voiceLead(chords[i].chord, chords[i].chord.voicing, last, t.low, t.high);
            for (int k : last)
                w.note(stream, bar * s.beatsPerBar + start, end - start - 0.05, channel, k,
                       t.velocity * s.dynamics[size_t(bar)]);
        }
    }
}

// Steps through the pattern in half beats, two to a beat, so swing moves every second note. The
// pattern starts over with each bar.
void writeArpeggio(const Score& s, const ScoreTrack& t, int channel, std::uint64_t stream, int to, Writer& w) {
    std::vector<int> last;
    for (int bar = t.from; bar < to; ++bar) {
        int steps = s.beatsPerBar * 2;
        const Chord* shown = nullptr;
        for (int step = 0; step < steps; ++step) {
            double b = step * 0.5;
            const Chord& c = chordAt(s, bar, b);
            // Voices the chord anew only when it changes or a bar begins; within one chord the
            // pattern numbers keep meaning the same keys.
            if (&c != shown) {
                std::vector<int> shape = c.tones;
                // Adds the chord's second tone an octave up, so a triad offers four keys and a
                // seventh chord five.
                shape.push_back(12 + c.tones[1]);
                last = voiceLead(c, shape, last, t.low, t.high);
                shown = &c;
            }
            int index = t.pattern[size_t(step) % t.pattern.size()];
            // Pattern numbers past the last key go on an octave higher: with five keys, 6 is the
            // second key plus 12.
            int key = last[size_t(index) % last.size()] + 12 * (index / int(last.size()));
            w.note(stream, bar * s.beatsPerBar + b, t.ring, channel, key,
                   t.velocity * s.dynamics[size_t(bar)] * (step == 0 ? 1.1 : step % 2 ? 0.86 : 0.96));
        }
    }
}

// A line that stays near its last key: roots where chords start, chord tones elsewhere, and in the
// walking style a half-step lead into the next chord. It begins from the middle of the register.
void writeBass(const Score& s, const ScoreTrack& t, int channel, std::uint64_t stream, int to, Writer& w) {
    int prev = (t.low + t.high) / 2;
    int bars = int(s.bars.size());
    bool two = t.style == "two";
    // Half a bar at a time in the "two" style. loadScore's minimum of two beats to a bar keeps
    // this above zero, without which the loop would never end.
    int step = two ? s.beatsPerBar / 2 : 1;
    for (int bar = t.from; bar < to; ++bar) {
        for (int beat = 0; beat < s.beatsPerBar; beat += step) {
            const Chord& c = chordAt(s, bar, beat);
            // After the last bar of the piece the line looks ahead to the first, so it leads back
            // into the opening.
            int nextBar = beat + step < s.beatsPerBar ? bar : (bar + 1) % bars;
            int nextBeat = beat + step < s.beatsPerBar ? beat + step : 0;
            int key;
            if (beat == 0 || chordStarts(s, bar, beat)) {
                key = placeNear(c.root, prev, t.low, t.high);
            } else if (!two && chordStarts(s, nextBar, nextBeat)) {
                // a chromatic step into the next chord's root, from the side we are on
                int target = placeNear(chordAt(s, nextBar, nextBeat).root, prev, t.low, t.high);
                // From 43 towards C at 48 the line plays 47, one step short. If that leaves the
                // register, the step comes from the other side of the target.
                key = target + (prev < target ? -1 : 1);
                if (key < t.low || key > t.high) key = target + (prev < target ? 1 : -1);
            } else {
                // The choice between second and third tone depends only on the stream, bar and
                // beat, and takes nothing from the Writer's counter. Sixteen numbers to a bar keep
                // beats distinct, as a bar has at most twelve.
                int tone = c.tones[jitter(stream, std::uint64_t(bar * 16 + beat)) > 0 ? 1 : 2];
                key = placeNear((c.root + tone) % 12, prev, t.low, t.high);
            }
            w.note(stream, bar * s.beatsPerBar + beat, step * 0.92, channel, key,
                   t.velocity * s.dynamics[size_t(bar)] * (beat == 0 ? 1.05 : 0.95));
            prev = key;
        }
    }
}

void writeDrums(const Score& s, const ScoreTrack& t, int channel, std::uint64_t stream, int to, Writer& w) {
    for (int bar = t.from; bar < to; ++bar)
        for (auto& line : t.lines) {
            // The steps fill the bar evenly however many there are: in four beats, 16 steps are
            // quarter beats and 12 are triplets. Characters other than X, x and - are silent but
            // still take up a step.
            double n = double(line.steps.size());
            for (size_t i = 0; i < line.steps.size(); ++i) {
                char c = line.steps[i];
                double level = c == 'X' ? 1.25 : c == 'x' ? 1.0 : c == '-' ? 0.55 : 0;
                if (level == 0) continue;
                // Dividing by 0.85, the level of mf, makes the line's velocity the one heard in an
                // mf bar: an x at 64 stays 64 there before variation, and becomes about 75 at f.
                w.note(stream, bar * s.beatsPerBar + double(i) * s.beatsPerBar / n, 0.25, channel, line.note,
                       line.velocity * level * s.dynamics[size_t(bar)] / 0.85);
            }
        }
}

}  // namespace

// Exactly one octave digit, 0 to 8, must end the name; otherwise -1. C4 is (4 + 1) * 12 = 60.
int parseKey(const std::string& name) {
    size_t i = 0;
    int pc = pitchClass(name, i);
    if (pc < 0 || i + 1 != name.size() || name[i] < '0' || name[i] > '8') return -1;
    // Cb and B# belong to the octave of their letter.
    int octave = name[i] - '0';
    // The pitch class has already wrapped, so the octave has to follow: Cb4 is 59, just under C4,
    // and B#4 is 72, just over B4.
    if (name[0] == 'C' && pc == 11) octave -= 1;
    if (name[0] == 'B' && pc == 0) octave += 1;
    return (octave + 1) * 12 + pc;
}

bool parseChord(const std::string& symbol, Chord& out) {
    size_t i = 0;
    int root = pitchClass(symbol, i);
    if (root < 0) return false;
    std::string rest = symbol.substr(i);
    // The whole remainder must match, so the table's order doesn't matter and "m" can't claim
    // "m7". An empty remainder is the plain major triad.
    for (auto& q : qualities())
        if (rest == q.name) {
            out = {symbol, root, q.tones, q.voicing};
            return true;
        }
    return false;
}

// Lists are appended to and fields are set as they are read, so pass a fresh Score and don't use
// it after a failure. A missing required entry or a wrong type throws and ends in the catch, which
// reports it with the path.
bool loadScore(const std::string& path, Score& out, std::string& error) {
    std::ifstream in(path);
    if (!in) return error = "cannot read the score " + path, false;
    try {
        Json j = Json::parse(in);
        out.title = j.value("title", "");
        out.tempo = j.at("tempo").get<double>();
        out.beatsPerBar = j.value("beatsPerBar", 4);
        out.swing = j.value("swing", 0.5);
        out.humanize = j.value("humanize", out.humanize);
        out.seed = j.value("seed", 1u);
        if (j.contains("reverb")) {
            auto& r = j.at("reverb");
            out.reverb = {r.value("room", 0.4), r.value("damp", 0.4), r.value("width", 0.8), r.value("level", 0.5), true};
        }
        // The writers depend on these limits: writeBass needs two to twelve beats, and swing at
        // 0.75 at most leaves the second half of a beat some time.
        if (out.tempo < 20 || out.tempo > 300 || out.beatsPerBar < 2 || out.beatsPerBar > 12 || out.swing < 0.5 ||
            out.swing > 0.75)
            return error = path + ": tempo, beatsPerBar or swing out of range", false;
        for (auto& i : j.at("instruments"))
            out.instruments.push_back({i.at("name"), i.at("channel"), i.value("program", 0), i.value("bank", 0),
                                       i.value("volume", 100), i.value("pan", 64), i.value("reverb", 40)});
        std::istringstream bars(j.at("chords").get<std::string>());
        for (std::string bar; std::getline(bars, bar, '|');) {
            std::istringstream symbols(bar);
            std::vector<std::string> names;
            for (std::string s; symbols >> s;) names.push_back(s);
            // Empty stretches, as before a leading or after a closing bar line, are not bars. This
            // also guarantees each stored bar a first chord at beat 0.
            if (names.empty()) continue;
            std::vector<ChordAt> chords;
            for (size_t k = 0; k < names.size(); ++k) {
                Chord c;
                if (!parseChord(names[k], c)) return error = path + ": '" + names[k] + "' is not a chord", false;
                // Chords share the bar equally: two in four beats start at 0 and 2.
                chords.push_back({c, double(k) * out.beatsPerBar / double(names.size())});
            }
            out.bars.push_back(std::move(chords));
        }
        if (out.bars.empty()) return error = path + ": no chords", false;
        std::istringstream marks(j.at("dynamics").get<std::string>());
        for (std::string m; marks >> m;) {
            if (m == "|") continue;
            double d = dynamicLevel(m);
            if (d < 0) return error = path + ": '" + m + "' is not a dynamic mark", false;
            out.dynamics.push_back(d);
        }
        // One mark for each bar, since the writers look up the level by bar number.
        if (out.dynamics.size() != out.bars.size())
            return error = path + ": " + std::to_string(out.dynamics.size()) + " dynamic marks for " +
                           std::to_string(out.bars.size()) + " bars", false;
        for (auto& t : j.at("tracks")) {
            ScoreTrack s;
            s.instrument = t.at("instrument");
            s.kind = t.at("kind");
            s.from = t.value("from", 0);
            s.to = t.value("to", -1);
            s.velocity = t.value("velocity", s.velocity);
            s.low = t.contains("low") ? parseKey(t.at("low")) : s.low;
            s.high = t.contains("high") ? parseKey(t.at("high")) : s.high;
            s.notes = t.value("notes", "");
            s.rhythms = t.value("rhythms", std::vector<std::string>{});
            s.style = t.value("style", s.style);
            s.pattern = t.value("pattern", std::vector<int>{});
            s.ring = t.value("ring", s.ring);
            if (t.contains("lines"))
                for (auto& l : t.at("lines")) s.lines.push_back({l.at("note"), l.at("steps"), l.value("velocity", 64)});
            std::string where = path + ": track " + s.instrument + " (" + s.kind + ")";
            // Also catches a misspelt key, which parseKey returns as -1. A register of at least an
            // octave holds every pitch class, so placeNear finds a key inside it.
            if (s.low < 0 || s.high < 0 || s.low + 12 > s.high) return error = where + ": bad register", false;
            // Bars count from 0 and `to` is the bar after the last one played; a negative `to`
            // means the end of the piece.
            if (s.from < 0 || s.from >= int(out.bars.size()) || s.to > int(out.bars.size()) || (s.to >= 0 && s.to <= s.from))
                return error = where + ": bad bars", false;
            if (s.kind == "comp" && s.rhythms.empty()) return error = where + ": no rhythms", false;
            if (s.kind == "arpeggio" && s.pattern.empty()) return error = where + ": no pattern", false;
            if (s.kind == "drums" && s.lines.empty()) return error = where + ": no lines", false;
            for (auto& r : s.rhythms) {
                std::istringstream hits(r);
                for (std::string h; hits >> h;)
                    if (h.find(':') == std::string::npos || std::stod(h) < 0 || std::stod(h) >= out.beatsPerBar)
                        return error = where + ": '" + h + "' is not BEAT:BEATS inside the bar", false;
            }
            bool known = false;
            for (auto& i : out.instruments) known = known || i.name == s.instrument;
            // Without this, scoreEvents would quietly play the track on channel 0.
            if (!known) return error = where + ": no such instrument", false;
            if (s.kind != "notes" && s.kind != "comp" && s.kind != "bass" && s.kind != "arpeggio" && s.kind != "pad" &&
                s.kind != "drums")
                return error = where + ": unknown kind", false;
            out.tracks.push_back(std::move(s));
        }
    } catch (const std::exception& e) {
        return error = path + ": " + e.what(), false;
    }
    return true;
}

// The offset moves the notes only; setup events stay at time 0. If a notes track is malformed it
// returns false before the flush, so out may have gained the setup but no notes.
bool scoreEvents(const Score& s, double offset, bool setup, std::vector<MidiEvent>& out, std::string& error) {
    if (setup)
        for (auto& i : s.instruments) {
            // A Program event carries the bank in the place of the velocity. The controllers below
            // are MIDI's volume (7), pan (10), reverb send (91) and chorus send (93), the last
            // turned off.
            out.push_back({0, MidiEvent::Program, i.channel, i.program, i.bank});
            out.push_back({0, MidiEvent::Control, i.channel, 7, i.volume});
            out.push_back({0, MidiEvent::Control, i.channel, 10, i.pan});
            out.push_back({0, MidiEvent::Control, i.channel, 91, i.reverb});
            out.push_back({0, MidiEvent::Control, i.channel, 93, 0});
        }
    Writer w(s, offset);
    for (size_t n = 0; n < s.tracks.size(); ++n) {
        const ScoreTrack& t = s.tracks[n];
        int channel = 0;
        for (auto& i : s.instruments)
            if (i.name == t.instrument) channel = i.channel;
        // Gives each track its own stream from its place in the list, so reordering tracks changes
        // their variation.
        std::uint64_t stream = std::uint64_t(s.seed) * 131 + n;
        int to = t.to < 0 ? int(s.bars.size()) : t.to;
        if (t.kind == "notes") {
            if (!writeNotes(s, t, channel, stream, w, error)) return false;
        } else if (t.kind == "comp") writeComp(s, t, channel, stream, to, w);
        else if (t.kind == "pad") writePad(s, t, channel, stream, to, w);
        else if (t.kind == "arpeggio") writeArpeggio(s, t, channel, stream, to, w);
        else if (t.kind == "bass") writeBass(s, t, channel, stream, to, w);
        else if (t.kind == "drums") writeDrums(s, t, channel, stream, to, w);
    }
    w.flush(out);
    return true;
}

}  // namespace pelora::content
