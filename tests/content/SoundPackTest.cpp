// The built pack's sounds as a player hears them. Every clip is decoded with libmpg123, the
// decoder SDL_mixer plays the game's MP3s with, which honours the encoder-delay tag the builder
// writes; what it gives back is what the game plays. Each clip has the length its design gives,
// starts at once, ends without a click, never clips and carries no offset; the effects are
// equally loud, the music sits about 6 dB under them, and each piece loops without a seam.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "names/ContentNames.h"
#include "content/PackFixture.h"
#include "platform/Bundle.h"
#include "support/GamePack.h"
#include "tools/content/Levels.h"

namespace pelora {
namespace {

namespace levels = content::levels;
using Json = nlohmann::json;

struct Pcm {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    double seconds() const { return channels ? double(samples.size() / size_t(channels)) / double(rate) : 0; }
};

bool decode(const Bytes& mp3, Pcm& out, std::string& error) {
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return error = mpg123_plain_strerror(err), false;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_QUIET, 0);
    bool ok = mpg123_open_feed(h) == MPG123_OK && mpg123_feed(h, mp3.data(), mp3.size()) == MPG123_OK;
    std::vector<unsigned char> buffer(1 << 16);
    while (ok) {
        size_t got = 0;
        int r = mpg123_read(h, buffer.data(), buffer.size(), &got);
        const float* f = reinterpret_cast<const float*>(buffer.data());
        out.samples.insert(out.samples.end(), f, f + got / sizeof(float));
        if (r == MPG123_NEW_FORMAT) {
            int encoding = 0;
            mpg123_getformat(h, &out.rate, &out.channels, &encoding);
        } else if (r == MPG123_NEED_MORE || r == MPG123_DONE) {
            break;
        } else if (r != MPG123_OK) {
            error = mpg123_strerror(h);
            ok = false;
        }
    }
    mpg123_delete(h);
    return ok && out.rate > 0 && !out.samples.empty();
}

// What the design says a clip lasts: an effect its length, a piece of music its bars.
struct Designed {
    double seconds = 0;
    bool music = false;
};

std::map<std::string, Designed> designedLengths() {
    std::string dir = std::string(PELORA_SOURCE_DIR) + "/data/content/";
    std::ifstream in(dir + "sounds.json");
    Json design = Json::parse(in);
    std::map<std::string, Designed> out;
    for (auto& [name, clip] : design.at("clips").items()) out[name] = {clip.at("length").get<double>(), false};
    for (auto& [name, file] : design.at("scores").items()) {
        std::ifstream s(dir + file.get<std::string>());
        Json score = Json::parse(s);
        std::istringstream chords(score.at("chords").get<std::string>());
        int bars = 0;
        for (std::string bar; std::getline(chords, bar, '|');)
            if (bar.find_first_not_of(' ') != std::string::npos) ++bars;
        out[name] = {bars * score.value("beatsPerBar", 4) * 60.0 / score.at("tempo").get<double>(), true};
    }
    return out;
}

struct Clip {
    std::string name;
    Designed design;
    Pcm pcm;
};

// Every clip of the test run's pack, decoded once for the suite.
class SoundPackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        clips = new std::vector<Clip>();
        std::string error;
        auto bundle = Bundle::open(test::bundlePath(test::gamePack(), ContentKind::Clip), error);
        ASSERT_TRUE(bundle) << error;
        auto designed = designedLengths();
        for (auto& n : gatherContentNames().clips) {
            Clip c{n.name, designed[n.name], {}};
            Bytes mp3;
            ASSERT_TRUE(bundle->read(std::string(contentBundle(ContentKind::Clip).folder) + "/" + n.key, mp3, error))
                << n.name << ": " << error;
            ASSERT_TRUE(decode(mp3, c.pcm, error)) << n.name << ": " << error;
            clips->push_back(std::move(c));
        }
    }
    static void TearDownTestSuite() {
        delete clips;
        clips = nullptr;
    }
    static std::vector<Clip>* clips;
};
std::vector<Clip>* SoundPackTest::clips = nullptr;

TEST_F(SoundPackTest, EveryClipDecodesToTheLengthOfItsDesign) {
    ASSERT_EQ(clips->size(), 42u);
    int music = 0;
    for (auto& c : *clips) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.design.seconds, 0) << "the design says nothing of it";
        EXPECT_EQ(c.pcm.rate, 44100);
        EXPECT_EQ(c.pcm.channels, c.design.music ? 2 : 1);
        // Exact to the sample but for rounding: no encoder delay before it, no padding after it.
        EXPECT_NEAR(c.pcm.seconds(), c.design.seconds, 2.0 / 44100);
        if (!c.design.music) EXPECT_LE(c.pcm.seconds(), 2.0) << "an effect is short";
        music += c.design.music;
    }
    EXPECT_EQ(music, 2);
    // Long enough before they repeat: the game scene's piece a minute, the credits' half of one.
    for (auto [name, least] : {std::pair{"Somewhere", 60.0}, std::pair{"dobasong", 30.0}}) {
        auto it = std::find_if(clips->begin(), clips->end(), [&](const Clip& c) { return c.name == name; });
        ASSERT_NE(it, clips->end()) << name;
        EXPECT_GE(it->pcm.seconds(), least) << name;
    }
}

TEST_F(SoundPackTest, NoClipClipsCarriesAnOffsetStartsLateOrEndsWithAClick) {
    for (auto& c : *clips) {
        SCOPED_TRACE(c.name);
        const auto& s = c.pcm.samples;
        EXPECT_LE(levels::toDb(levels::peak(s)), -1.0) << "dBFS peak";
        EXPECT_LE(levels::dcOffset(s, c.pcm.channels), 0.001) << "mean";
        EXPECT_LE(levels::leadingSilence(s, c.pcm.channels, int(c.pcm.rate)), 0.010) << "seconds before it sounds";
        if (c.design.music) continue;  // the music's end leads into its start (below)
        size_t tail = size_t(c.pcm.rate / 500);  // the last 2 ms fade to nothing
        std::vector<float> end(s.end() - std::ptrdiff_t(std::min(tail, s.size())), s.end());
        EXPECT_LE(levels::peak(end), 0.01) << "the clip stops on a step";
    }
}

TEST_F(SoundPackTest, TheEffectsAreEquallyLoudAndTheMusicSitsAboutSixDecibelsUnderThem) {
    std::vector<double> effects;
    std::string loudest, quietest;
    double high = -1e9, low = 1e9;
    for (auto& c : *clips) {
        if (c.design.music) continue;
        double l = levels::gatedLoudness(c.pcm.samples, c.pcm.channels, int(c.pcm.rate));
        effects.push_back(l);
        if (l > high) high = l, loudest = c.name;
        if (l < low) low = l, quietest = c.name;
    }
    ASSERT_FALSE(effects.empty());
    EXPECT_LE(high - low, 3.0) << loudest << " at " << high << " dBFS, " << quietest << " at " << low << " dBFS";
    std::sort(effects.begin(), effects.end());
    double typical = effects[effects.size() / 2];
    for (auto& c : *clips) {
        if (!c.design.music) continue;
        double under = typical - levels::gatedLoudness(c.pcm.samples, c.pcm.channels, int(c.pcm.rate));
        EXPECT_GE(under, 4.0) << c.name;
        EXPECT_LE(under, 8.0) << c.name;
    }
}

TEST_F(SoundPackTest, TheMusicLoopsWithoutASeam) {
    for (auto& c : *clips) {
        if (!c.design.music) continue;
        SCOPED_TRACE(c.name);
        const auto& s = c.pcm.samples;
        size_t ch = size_t(c.pcm.channels), frames = s.size() / ch;
        ASSERT_GT(frames, 2u);
        for (size_t k = 0; k < ch; ++k) {
            // The step from the last sample back to the first is one the music takes all the time.
            std::vector<float> steps;
            for (size_t i = 1; i < frames; ++i) steps.push_back(std::abs(s[i * ch + k] - s[(i - 1) * ch + k]));
            std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100), steps.end());
            float typical = steps[steps.size() * 99 / 100];
            float seam = std::abs(s[k] - s[(frames - 1) * ch + k]);
            EXPECT_LE(seam, typical) << "channel " << k;
        }
    }
}

}  // namespace
}  // namespace pelora
