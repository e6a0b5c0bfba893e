#include "Sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "Effects.h"
#include "Levels.h"
#include "Score.h"

namespace pelora::content {
namespace {

std::uint64_t nameSeed(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

// A one-pole high-pass at 20 Hz on each channel: no offset, and nothing a listener hears
// taken away.
void removeDc(std::vector<float>& s, int channels, int rate) {
    double r = 1 - 2 * M_PI * 20 / rate;
    for (int c = 0; c < channels; ++c) {
        double x1 = 0, y1 = 0;
        for (size_t i = size_t(c); i < s.size(); i += size_t(channels)) {
            double y = s[i] - x1 + r * y1;
            x1 = s[i], y1 = y;
            s[i] = float(y);
        }
    }
}

// A raised-cosine fade over the first and last samples: no step where the clip starts or ends.
void fadeEdges(std::vector<float>& s, int rate, double in, double out) {
    size_t a = std::min(s.size(), size_t(in * rate)), b = std::min(s.size(), size_t(out * rate));
    for (size_t i = 0; i < a; ++i) s[i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(a)));
    for (size_t i = 0; i < b; ++i) s[s.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(b)));
}

// Brings peaks above the ceiling down with a gain that leans in over 3 ms before each one and
// lets go over 80 ms: no sample above the ceiling, no step in the gain.
void limit(std::vector<float>& s, int rate, double ceiling) {
    size_t n = s.size(), ahead = size_t(0.003 * rate) + 1;
    std::vector<double> need(n), low(n), smooth(n);
    for (size_t i = 0; i < n; ++i) need[i] = std::min(1.0, ceiling / std::max(1e-9, double(std::abs(s[i]))));
    for (size_t i = 0; i < n; ++i) {  // the lowest need in the next few milliseconds
        double m = 1;
        for (size_t k = i; k < std::min(n, i + ahead); ++k) m = std::min(m, need[k]);
        low[i] = m;
    }
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {  // averaged over the same span, it is never above the need
        sum += low[i];
        if (i >= ahead) sum -= low[i - ahead];
        smooth[i] = std::min(low[i], sum / double(std::min(i + 1, ahead)));
    }
    double release = 1 - std::exp(-1.0 / (0.08 * rate)), g = 1;
    for (size_t i = 0; i < n; ++i) {
        g = std::min(smooth[i], g + (1 - g) * release);
        s[i] = float(s[i] * g);
    }
}

// Scales to the target loudness. Where that puts peaks above the ceiling, music is scaled down
// to fit (a constant gain keeps the loop's seam); an effect is limited instead, its gain found
// by halving the interval so that it reaches the target after limiting, with at most 12 dB of
// limiting: a knock stays a knock.
void level(std::vector<float>& s, int channels, int rate, const SoundLevels& target, bool limitPeaks) {
    double ceiling = levels::fromDb(target.ceiling);
    double gain = levels::fromDb(target.loudness - levels::gatedLoudness(s, channels, rate));
    for (float& v : s) v = float(v * gain);
    double peak = levels::peak(s);
    if (peak <= ceiling) return;
    if (!limitPeaks) {
        for (float& v : s) v = float(v * ceiling / peak);
        return;
    }
    auto limited = [&](double db) {
        std::vector<float> out(s);
        for (float& v : out) v = float(v * levels::fromDb(db));
        limit(out, rate, ceiling);
        return out;
    };
    double low = levels::toDb(ceiling / peak), high = 12;
    for (int step = 0; step < 14; ++step) {
        double mid = (low + high) / 2;
        (levels::gatedLoudness(limited(mid), channels, rate) < target.loudness ? low : high) = mid;
    }
    s = limited(high);
}

bool makeEffect(const SoundDesignFile& design, const std::string& name, const SoundRecipe& recipe, Bytes& mp3,
                std::string& error) {
    const SoundLevels& l = design.effects;
    std::vector<float> s;
    if (!renderEffect(recipe, design.soundFont, l.sampleRate, nameSeed(name), s, error)) return false;
    removeDc(s, 1, l.sampleRate);
    fadeEdges(s, l.sampleRate, 0.0005, 0.03);
    level(s, 1, l.sampleRate, l, true);
    return encodeMp3(s, 1, l.sampleRate, l.bitrate, mp3, error);
}

// The piece rendered twice over and a little more; the second pass is the loop. It starts with
// the reverb and the ringing notes of the end of the first pass, and ends where the third pass
// begins, so the last sample leads into the first as the music would go on. Over the first
// 300 ms the loop fades from what really follows its end to its own start: the two differ only
// by the reverb's slow modulation.
bool makeMusic(const SoundDesignFile& design, const std::string& scorePath, Bytes& mp3, std::string& error) {
    const SoundLevels& l = design.music;
    Score score;
    if (!loadScore(scorePath, score, error)) return false;
    double length = score.seconds(), overlap = 0.3;
    std::vector<MidiEvent> events;
    for (int pass = 0; pass < 3; ++pass)
        if (!scoreEvents(score, pass * length, pass == 0, events, error)) return error = scorePath + ": " + error, false;
    std::vector<float> all;
    if (!renderMidi(design.soundFont, l.sampleRate, score.reverb, events, 2 * length + overlap, all, error)) return false;
    removeDc(all, 2, l.sampleRate);  // runs through all passes, so the loop keeps its seam
    size_t frames = size_t(std::llround(length * l.sampleRate)), fade = size_t(overlap * l.sampleRate);
    std::vector<float> loop(all.begin() + 2 * frames, all.begin() + 4 * frames);
    for (size_t i = 0; i < fade; ++i) {
        double w = double(i) / double(fade);
        for (size_t c = 0; c < 2; ++c)
            loop[2 * i + c] = float(w * loop[2 * i + c] + (1 - w) * all[2 * (2 * frames + i) + c]);
    }
    level(loop, 2, l.sampleRate, l, false);
    return encodeMp3(loop, 2, l.sampleRate, l.bitrate, mp3, error);
}

}  // namespace

bool makeClip(const SoundDesignFile& design, const std::string& designDir, const std::string& name, Bytes& mp3,
              std::string& error) {
    if (auto score = design.scores.find(name); score != design.scores.end())
        return makeMusic(design, (std::filesystem::path(designDir) / score->second).string(), mp3, error);
    auto it = design.clips.find(name);
    return makeEffect(design, name, it == design.clips.end() ? fallbackRecipe(name) : it->second, mp3, error);
}

SoundRecipe fallbackRecipe(const std::string& name) {
    std::uint64_t h = nameSeed(name);
    SoundPart p;
    p.frequency = 400 + double(h % 800);
    p.duration = 0.12;
    p.decay = 0.04;
    p.gain = 0.4;
    return SoundRecipe{0.12, {p}};
}

bool encodeMp3(const std::vector<float>& samples, int channels, int rate, int bitrate, Bytes& out, std::string& error) {
    lame_global_flags* lame = lame_init();
    if (!lame) return error = "LAME cannot start", false;
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, bitrate);
    lame_set_quality(lame, 2);
    lame_set_write_id3tag_automatic(lame, 0);
    // The Info frame tells the decoder the encoder's delay and padding, so that it gives back
    // exactly the samples encoded: no silence before an effect, and a loop that joins.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return error = "LAME refuses " + std::to_string(rate) + " Hz at " + std::to_string(bitrate) + " kbit/s", false;
    }
    size_t frames = samples.size() / size_t(channels);
    std::vector<float> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = std::clamp(samples[i * size_t(channels)], -1.0f, 1.0f);
        right[i] = std::clamp(samples[i * size_t(channels) + size_t(channels - 1)], -1.0f, 1.0f);
    }
    std::vector<unsigned char> buffer(size_t(1.25 * double(frames)) + 7200);
    int n = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), int(frames), buffer.data(), int(buffer.size()));
    if (n < 0) {
        lame_close(lame);
        return error = "LAME failed to encode (" + std::to_string(n) + ")", false;
    }
    out.assign(buffer.begin(), buffer.begin() + n);
    n = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (n > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    // The tag goes over the placeholder frame LAME left at the start.
    size_t tag = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
    lame_close(lame);
    if (tag == 0 || tag > out.size()) return error = "LAME wrote no Info frame", false;
    std::memcpy(out.data(), buffer.data(), tag);
    return true;
}

}  // namespace pelora::content
