/*
 * Turns a sound recipe into mono samples. Parts are taken in order, and each repeat draws its own
 * variations. Most kinds build a raw signal, which then passes through optional formants, an
 * optional moving filter and the envelope, while General MIDI parts are rendered from the sound
 * font and skip those stages. Each result is added into one growing buffer at its start time, and
 * that buffer is finally cut or padded to the recipe's length. One random generator runs through
 * the whole render, so adding, removing or reordering draws changes everything random that
 * follows.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "Score.h"
#include "Synth.h"

namespace pelora::content {
namespace {

// Noise and variations from a fixed-seed generator: the same recipe gives the same bytes.
struct Random {
    std::uint64_t state;
    // The added 1 gives seed 0 the state 1; a zero state would stay zero through the shifts and
    // exclusive ors.
    explicit Random(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double next() {  // -1..1
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return double(state >> 11) / double(1ull << 52) * 2 - 1;
    }
    double unit() { return (next() + 1) / 2; }
};

// An RBJ biquad whose frequency may move while it runs.
class Biquad {
public:
    Biquad(const std::string& type, double q, int rate) : type_(type), q_(q), rate_(rate) {}
    // Changes only the coefficients and keeps the past samples, so the filter can be retuned
    // mid-run without restarting. The clamp holds the frequency below half the sample rate, where
    // the formulas stop being valid.
    void tune(double f) {
        f = std::clamp(f, 10.0, rate_ * 0.45);
        double w = 2 * M_PI * f / rate_, alpha = std::sin(w) / (2 * q_), c = std::cos(w);
        double b0, b1, b2;
        if (type_ == "lowpass") b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        else if (type_ == "highpass") b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        else b0 = alpha, b1 = 0, b2 = -alpha;  // band-pass, 0 dB at the centre
        double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
    }
    double run(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    std::string type_;
    double q_;
    int rate_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// With a duration of 1 s and a release of 0.2 s, t = 0.9 gives 0.5. Where attack and release
// overlap the lower one wins; decay multiplies the result.
double envelope(const SoundPart& p, double t) {
    double e = 1;
    if (p.attack > 0 && t < p.attack) e = t / p.attack;
    if (p.release > 0 && t > p.duration - p.release) e = std::min(e, std::max(0.0, (p.duration - t) / p.release));
    if (p.decay > 0) e *= std::exp(-t / p.decay);
    return e;
}

// Any shape name not matched here gives a sine.
double wave(const std::string& shape, double phase) {  // phase in turns
    double f = phase - std::floor(phase);
    if (shape == "square") return f < 0.5 ? 1 : -1;
    if (shape == "triangle") return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
    if (shape == "saw") return 2 * f - 1;
    return std::sin(2 * M_PI * f);
}

// Where a glide is at fraction u of the part: exponential, as pitch is heard.
double glide(double from, double to, double u) {
    // The ratio needs two positive ends, so an end frequency of 0 means no glide. From 400 to 100,
    // u = 0.5 gives 200.
    if (to <= 0 || from <= 0) return from;
    return from * std::pow(to / from, u);
}

// The raw source of a part, before the filter and the envelope.
std::vector<double> source(const SoundPart& p, double pitch, int rate, Random& random) {
    size_t n = size_t(p.duration * rate);
    std::vector<double> out(n, 0);
    if (p.type == "tone") {
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            double u = double(i) / double(n), t = double(i) / rate;
            double f = glide(p.frequency, p.frequencyEnd, u) * pitch;
            if (p.vibratoRate > 0) f *= std::pow(2.0, p.vibratoDepth / 12 * std::sin(2 * M_PI * p.vibratoRate * t));
            // The phase is summed step by step because f moves; computing it as f * t would make
            // the pitch wrong during a glide or vibrato.
            phase += f / rate;
            out[i] = wave(p.wave, phase);
        }
    } else if (p.type == "noise") {
        for (auto& v : out) v = random.next();
    } else if (p.type == "modes") {
        for (auto& m : p.modes) {
            // A mode is frequency, gain and decay time in seconds. Its phase is drawn before the
            // skip below, so a mode too high for the sample rate still uses up its draw.
            double f = m[0] * pitch, g = m[1], d = m[2], phase = random.unit();
            if (f >= rate * 0.45) continue;
            for (size_t i = 0; i < n; ++i) {
                double t = double(i) / rate;
                out[i] += g * std::exp(-t / d) * std::sin(2 * M_PI * (f * t + phase));
            }
        }
    } else if (p.type == "crackle") {
        size_t grain = std::max<size_t>(1, size_t(p.grain * rate));
        double chance = p.rate / rate;
        for (size_t i = 0; i < n; ++i) {
            if (random.unit() >= chance) continue;
            double a = 0.3 + 0.7 * random.unit();
            // Each grain fades to about 5% (e^-3) by its end, overlapping grains add up, and one
            // that starts near the end is cut off there.
            for (size_t k = 0; k < grain && i + k < n; ++k)
                out[i + k] += a * random.next() * std::exp(-double(k) / (double(grain) / 3));
        }
    }
    return out;
}

bool renderGm(const SoundPart& p, const std::string& soundFont, int rate, std::vector<double>& out, std::string& error) {
    // Controllers 91 and 93 are MIDI's reverb and chorus sends; both are set to 0 so the notes
    // come out dry.
    std::vector<MidiEvent> events = {{0, MidiEvent::Program, 0, p.program, p.bank}, {0, MidiEvent::Control, 0, 91, 0},
                                     {0, MidiEvent::Control, 0, 93, 0}};
    std::istringstream in(p.notes);
    double t = 0, last = 0;
    // Notes start p.every apart and each is held for p.duration, so a longer duration makes them
    // overlap.
    for (std::string name; in >> name; t += p.every) {
        int key = parseKey(name);
        if (key < 0) return error = "'" + name + "' is not a key", false;
        events.push_back({t, MidiEvent::NoteOn, 0, key, p.velocity});
        events.push_back({t + p.duration, MidiEvent::NoteOff, 0, key, 0});
        last = t + p.duration;
    }
    std::vector<float> stereo;
    Reverb dry;
    dry.on = false;
    // The bank's release tail is kept up to the part's end (at + release after the last note).
    if (!renderMidi(soundFont, rate, dry, events, last + std::max(p.release, 0.05), stereo, error)) return false;
    out.resize(stereo.size() / 2);
    double peak = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 2;
        peak = std::max(peak, std::abs(out[i]));
    }
    // Some of the bank's samples open with a few quiet milliseconds; the effect starts at the note.
    size_t first = 0;
    while (first < out.size() && std::abs(out[first]) < 0.05 * peak) ++first;
    // One millisecond before the first sample at 5% of the peak is kept, 44 samples at 44100 Hz.
    // In a silent render the threshold is 0, so nothing is trimmed.
    out.erase(out.begin(), out.begin() + std::ptrdiff_t(first > size_t(rate / 1000) ? first - size_t(rate / 1000) : 0));
    return true;
}

}  // namespace

// On failure out is left as it was, since it is assigned only at the end.
bool renderEffect(const SoundRecipe& recipe, const std::string& soundFont, int rate, std::uint64_t seed,
                  std::vector<float>& out, std::string& error) {
    std::vector<double> mix;
    Random random(seed);
    for (size_t n = 0; n < recipe.parts.size(); ++n) {
        const SoundPart& p = recipe.parts[n];
        if (p.type != "tone" && p.type != "noise" && p.type != "modes" && p.type != "crackle" && p.type != "gm")
            return error = "unknown sound part '" + p.type + "'", false;
        double start = p.at;
        for (int k = 0; k < std::max(1, p.repeat); ++k) {
            // Pitch varies half as much as gain. It does not reach General MIDI parts, but is
            // drawn for them too.
            double g = p.gain * (1 + p.vary * random.next()), pitch = 1 + p.vary * 0.5 * random.next();
            // Timing variation accumulates, as each repeat starts from the varied start of the one
            // before.
            if (k > 0) start += p.every * (1 + p.vary * random.next());
            std::vector<double> v;
            if (p.type == "gm") {
                if (!renderGm(p, soundFont, rate, v, error)) return false;
            } else {
                v = source(p, pitch, rate, random);
                if (!p.formants.empty()) {
                    std::vector<double> bank(v.size(), 0);
                    // A formant is centre frequency, q and gain. The filters run side by side on
                    // the same input, so their outputs are summed in a separate buffer.
                    for (auto& f : p.formants) {
                        Biquad b("bandpass", f[1], rate);
                        b.tune(f[0] * pitch);
                        for (size_t i = 0; i < v.size(); ++i) bank[i] += f[2] * b.run(v[i]);
                    }
                    v = std::move(bank);
                }
                if (!p.filter.type.empty()) {
                    Biquad b(p.filter.type, p.filter.q, rate);
                    for (size_t i = 0; i < v.size(); ++i) {
                        // Retuning every 32 samples saves work, and i = 0 sets the coefficients
                        // before the first run. This glide does not follow the varied pitch,
                        // unlike the formants.
                        if (i % 32 == 0) b.tune(glide(p.filter.frequency, p.filter.frequencyEnd, double(i) / double(v.size())));
                        v[i] = b.run(v[i]);
                    }
                }
                // Applied after the filters, so the release fades their ringing as well.
                for (size_t i = 0; i < v.size(); ++i) v[i] *= envelope(p, double(i) / rate);
            }
            size_t first = size_t(std::llround(start * rate));
            if (mix.size() < first + v.size()) mix.resize(first + v.size(), 0);
            for (size_t i = 0; i < v.size(); ++i) mix[first + i] += g * v[i];
        }
    }
    if (mix.empty()) return error = "the recipe makes no sound", false;
    // A length of 0 or less keeps the mix as long as its last-ending part.
    size_t length = recipe.length > 0 ? size_t(std::llround(recipe.length * rate)) : mix.size();
    mix.resize(length, 0);
    out.assign(mix.begin(), mix.end());
    return true;
}

}  // namespace pelora::content
