#include "Sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace pelora::content {
namespace {

double wave(const std::string& shape, double phase) {  // phase in turns
    double f = phase - std::floor(phase);
    if (shape == "square") return f < 0.5 ? 1 : -1;
    if (shape == "triangle") return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
    if (shape == "saw") return 2 * f - 1;
    return std::sin(2 * M_PI * f);
}

double envelope(const SoundPart& p, double t, double duration) {
    double e = 1;
    if (p.attack > 0 && t < p.attack) e = t / p.attack;
    if (p.release > 0 && t > duration - p.release) e = std::min(e, std::max(0.0, (duration - t) / p.release));
    if (p.decay > 0) e *= std::exp(-t / p.decay);
    return e;
}

// Noise from a fixed-seed generator: the same recipe gives the same bytes on every build.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24) * 2 - 1;
    }
};

void addTone(const SoundPart& p, double start, int rate, std::vector<float>& out, Noise& noise) {
    size_t first = size_t(start * rate);
    size_t count = size_t(p.duration * rate);
    if (out.size() < first + count) out.resize(first + count, 0);
    double phase = 0, low = 0;
    double alpha = p.cutoff > 0 ? 1 - std::exp(-2 * M_PI * p.cutoff / rate) : 1;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / rate;
        double v;
        if (p.type == "noise") {
            low += alpha * (noise.next() - low);
            v = low;
        } else {
            double f = p.frequency;
            if (p.type == "chirp" && p.duration > 0) f = p.frequency + (p.frequencyEnd - p.frequency) * (t / p.duration);
            phase += f / rate;
            v = wave(p.wave, phase);
        }
        out[first + i] += float(v * p.gain * envelope(p, t, p.duration));
    }
}

// "C5", "F#4", "Bb3" to a frequency; false when it is none.
bool noteFrequency(const std::string& note, double& f) {
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2) return false;
    char letter = note[0];
    if (letter < 'A' || letter > 'G') return false;
    int s = semis[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') s += 1, ++i;
    else if (note[i] == 'b') s -= 1, ++i;
    if (i >= note.size()) return false;
    int octave = note[i] - '0';
    if (octave < 0 || octave > 8 || i + 1 != note.size()) return false;
    int midi = (octave + 1) * 12 + s;
    f = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

bool addMelody(const SoundPart& p, double start, int rate, std::vector<float>& out, Noise& noise, std::string& error) {
    std::istringstream in(p.notes);
    std::string token;
    double beat = 60.0 / p.tempo, t = start;
    while (in >> token) {
        auto colon = token.find(':');
        std::string pitch = token.substr(0, colon);
        double beats = 1;
        if (colon != std::string::npos) {
            try {
                beats = std::stod(token.substr(colon + 1));
            } catch (...) {
                return error = "bad note length in '" + token + "'", false;
            }
        }
        double length = beats * beat;
        if (pitch != "r") {
            SoundPart n = p;
            n.type = "tone";
            n.duration = length * 0.92;
            if (!noteFrequency(pitch, n.frequency)) return error = "bad note '" + token + "'", false;
            addTone(n, t, rate, out, noise);
        }
        t += length;
    }
    return true;
}

}  // namespace

bool synthesize(const SoundRecipe& recipe, int rate, std::vector<float>& out, std::string& error) {
    out.clear();
    Noise noise;
    for (auto& part : recipe.parts) {
        for (int k = 0; k < std::max(1, part.repeat); ++k) {
            double start = part.at + k * part.every;
            if (part.type == "melody") {
                if (!addMelody(part, start, rate, out, noise, error)) return false;
            } else if (part.type == "tone" || part.type == "chirp" || part.type == "noise") {
                addTone(part, start, rate, out, noise);
            } else {
                return error = "unknown sound part '" + part.type + "'", false;
            }
        }
    }
    if (out.empty()) return error = "the recipe makes no sound", false;
    // A short tail of silence lets the decoder finish the last frame cleanly.
    out.resize(out.size() + rate / 50, 0);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    if (peak > 0.95f)
        for (float& v : out) v *= 0.95f / peak;
    return true;
}

SoundRecipe fallbackRecipe(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    SoundPart p;
    p.frequency = 400 + (h % 800);
    p.duration = 0.12;
    p.gain = 0.4;
    return SoundRecipe{{p}};
}

bool encodeMp3(const std::vector<float>& samples, int rate, int bitrate, Bytes& out, std::string& error) {
    lame_global_flags* lame = lame_init();
    if (!lame) return error = "LAME cannot start", false;
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, bitrate);
    lame_set_quality(lame, 5);
    lame_set_write_id3tag_automatic(lame, 0);
    // No Info frame: with the buffer interface it would stay an empty placeholder frame.
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return error = "LAME refuses " + std::to_string(rate) + " Hz at " + std::to_string(bitrate) + " kbit/s", false;
    }
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = short(std::clamp(samples[i], -1.0f, 1.0f) * 32767);
    std::vector<unsigned char> buffer(size_t(1.25 * pcm.size()) + 7200);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), int(pcm.size()), buffer.data(), int(buffer.size()));
    if (n < 0) {
        lame_close(lame);
        return error = "LAME failed to encode (" + std::to_string(n) + ")", false;
    }
    out.assign(buffer.begin(), buffer.begin() + n);
    n = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (n > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    lame_close(lame);
    return true;
}

}  // namespace pelora::content
