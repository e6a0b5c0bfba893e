#pragma once
// How loud a clip is, measured the same way by the builder (which sets the levels) and by the
// tests (which check the built pack). Samples are interleaved floats in -1..1.
//
// Loudness is a gated RMS: the clip is cut into 20 ms windows, the windows more than 20 dB
// below the loudest one are left out (the silence and the tail after a knock), and the mean
// power of the rest, over all channels, is given in dBFS. A sine at full scale reads -3 dBFS.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace pelora::content::levels {

inline double toDb(double linear) { return 20 * std::log10(std::max(linear, 1e-12)); }
inline double fromDb(double db) { return std::pow(10.0, db / 20); }

inline double gatedLoudness(const std::vector<float>& s, int channels, int rate) {
    size_t window = size_t(rate / 50) * size_t(channels);
    std::vector<double> powers;
    for (size_t start = 0; start < s.size(); start += window) {
        size_t end = std::min(s.size(), start + window);
        double sum = 0;
        for (size_t i = start; i < end; ++i) sum += double(s[i]) * s[i];
        powers.push_back(sum / double(end - start));
    }
    if (powers.empty()) return -240;
    double loudest = *std::max_element(powers.begin(), powers.end());
    double gate = loudest * 0.01, sum = 0;
    size_t n = 0;
    for (double p : powers)
        if (p >= gate) sum += p, ++n;
    return 10 * std::log10(std::max(sum / double(n), 1e-24));
}

inline double peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// The mean of each channel, the largest in magnitude.
inline double dcOffset(const std::vector<float>& s, int channels) {
    double worst = 0;
    for (int c = 0; c < channels; ++c) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = size_t(c); i < s.size(); i += size_t(channels)) sum += s[i], ++n;
        if (n) worst = std::max(worst, std::abs(sum / double(n)));
    }
    return worst;
}

// Seconds before the first sample at or above -40 dBFS.
inline double leadingSilence(const std::vector<float>& s, int channels, int rate) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i]) >= 0.01f) return double(i / size_t(channels)) / rate;
    return double(s.size() / size_t(channels)) / rate;
}

}  // namespace pelora::content::levels
