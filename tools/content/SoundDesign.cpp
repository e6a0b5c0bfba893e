/*
 * Turns the JSON sound design into a SoundDesignFile and refuses fields it does not know.
 * loadSoundDesign parses the document, then passes the level blocks to levelsOf and each clip's
 * layers to part; both start from default values and overwrite only the fields present. The
 * helpers report trouble by throwing, as the JSON library does for a missing required key or a
 * wrong type, and the catch in loadSoundDesign turns either into false with a reason.
 */
#include "SoundDesign.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace pelora::content {
namespace {

using Json = nlohmann::json;

// A misspelt field would silently fall back to its default; it is refused instead.
void onlyKnown(const Json& j, const std::set<std::string>& known, const std::string& where) {
    for (auto& [key, value] : j.items())
        if (!known.count(key)) throw std::runtime_error(where + ": unknown field '" + key + "'");
}

// l comes in by value carrying the defaults, and the fields given are laid over them. An empty
// object leaves l as it was, though still range-checked: a ceiling of -3 passes, 0 is refused.
SoundLevels levelsOf(const Json& j, SoundLevels l, const std::string& where) {
    onlyKnown(j, {"sampleRate", "channels", "bitrate", "loudness", "ceiling"}, where);
    l.sampleRate = j.value("sampleRate", l.sampleRate);
    l.channels = j.value("channels", l.channels);
    l.bitrate = j.value("bitrate", l.bitrate);
    l.loudness = j.value("loudness", l.loudness);
    l.ceiling = j.value("ceiling", l.ceiling);
    if (l.sampleRate < 8000 || l.sampleRate > 48000 || l.channels < 1 || l.channels > 2 || l.ceiling > -0.5)
        throw std::runtime_error(where + ": sample rate, channels or ceiling out of range");
    return l;
}

// at() throws on a row shorter than three numbers, so a truncated mode or formant stops the load;
// numbers past the third are ignored.
std::vector<std::array<double, 3>> triples(const Json& j) {
    std::vector<std::array<double, 3>> out;
    for (auto& t : j) out.push_back({t.at(0).get<double>(), t.at(1).get<double>(), t.at(2).get<double>()});
    return out;
}

SoundPart part(const Json& p, const std::string& where) {
    onlyKnown(p, {"type", "at", "duration", "gain", "attack", "decay", "release", "repeat", "every", "vary", "frequency",
                  "frequencyEnd", "wave", "vibrato", "modes", "formants", "filter", "rate", "grain", "program", "bank",
                  "velocity", "notes", "comment"},
              where);
    SoundPart s;
    s.type = p.value("type", s.type);
    s.at = p.value("at", s.at);
    s.duration = p.value("duration", s.duration);
    s.gain = p.value("gain", s.gain);
    s.attack = p.value("attack", s.attack);
    s.decay = p.value("decay", s.decay);
    s.release = p.value("release", s.release);
    s.repeat = p.value("repeat", s.repeat);
    s.every = p.value("every", s.every);
    s.vary = p.value("vary", s.vary);
    s.frequency = p.value("frequency", s.frequency);
    s.frequencyEnd = p.value("frequencyEnd", s.frequencyEnd);
    s.wave = p.value("wave", s.wave);
    if (p.contains("vibrato")) s.vibratoRate = p.at("vibrato").at(0), s.vibratoDepth = p.at("vibrato").at(1);
    if (p.contains("modes")) s.modes = triples(p.at("modes"));
    if (p.contains("formants")) s.formants = triples(p.at("formants"));
    if (p.contains("filter")) {
        auto& f = p.at("filter");
        onlyKnown(f, {"type", "frequency", "frequencyEnd", "q"}, where + " filter");
        // The type is required, since at() throws without it; the other fields have defaults.
        s.filter = {f.at("type"), f.value("frequency", 1000.0), f.value("frequencyEnd", 0.0), f.value("q", 0.707)};
        if (s.filter.type != "lowpass" && s.filter.type != "highpass" && s.filter.type != "bandpass")
            throw std::runtime_error(where + ": unknown filter '" + s.filter.type + "'");
    }
    s.rate = p.value("rate", s.rate);
    s.grain = p.value("grain", s.grain);
    s.program = p.value("program", s.program);
    s.bank = p.value("bank", s.bank);
    s.velocity = p.value("velocity", s.velocity);
    s.notes = p.value("notes", s.notes);
    // The upper bounds are inclusive: 10 s and 100 repeats pass, while a duration of 0 does not.
    if (s.duration <= 0 || s.duration > 10 || s.repeat < 1 || s.repeat > 100 || s.at < 0)
        throw std::runtime_error(where + ": duration, repeat or start out of range");
    return s;
}

}  // namespace

bool loadSoundDesign(const std::string& path, SoundDesignFile& out, std::string& error) {
    std::ifstream in(path);
    if (!in) return error = "cannot read " + path, false;
    try {
        Json j = Json::parse(in);
        onlyKnown(j, {"about", "soundFont", "effects", "music", "scores", "clips"}, "the top level");
        out.soundFont = j.at("soundFont");
        out.effects = levelsOf(j.value("effects", Json::object()), out.effects, "effects");
        // Music starts from its own defaults, not from what out holds as the effects do. A block
        // with only a bitrate of 128 gives stereo at 128 kbit/s and -24 dBFS, with the 44100 Hz
        // and -3 dBFS ceiling of SoundLevels.
        SoundLevels music;
        music.channels = 2;
        music.bitrate = 96;
        music.loudness = -24;
        out.music = levelsOf(j.value("music", Json::object()), music, "music");
        if (j.contains("scores"))
            for (auto& [name, file] : j.at("scores").items()) out.scores[name] = file.get<std::string>();
        for (auto& [name, clip] : j.at("clips").items()) {
            std::string where = "clip " + name;
            onlyKnown(clip, {"length", "parts", "comment"}, where);
            SoundRecipe recipe;
            recipe.length = clip.value("length", 0.0);
            for (auto& p : clip.at("parts")) recipe.parts.push_back(part(p, where));
            if (recipe.parts.empty()) throw std::runtime_error(where + ": no parts");
            out.clips[name] = std::move(recipe);
        }
    } catch (const std::exception& e) {
        // The reason reads like "path: clip knock: unknown field 'gian'". Whatever was stored
        // before the throw stays in out, so a caller that gets false must not use it.
        return error = path + ": " + e.what(), false;
    }
    return true;
}

}  // namespace pelora::content
