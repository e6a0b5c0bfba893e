/*
 * Plays timed MIDI events through a FluidSynth instance made for the one call and collects the
 * sound as interleaved stereo floats. Rendering is what moves time forward: the loop renders up to
 * an event's frame, applies the event and goes on. The font is loaded before the loop because
 * program changes select presets by its id.
 */
#include "Synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace pelora::content {
namespace {

// FluidSynth's log goes to stderr by default; its warnings (a preset it substitutes, say) are
// not the builder's, and its errors surface as failed calls, which are reported with a reason.
void quietLog() {
    // The log functions are global to the process and clips are built on several threads, so they
    // are set just once.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

struct Deleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};

}  // namespace

bool renderMidi(const std::string& soundFont, int rate, const Reverb& reverb, std::vector<MidiEvent> events,
                double seconds, std::vector<float>& stereo, std::string& error) {
    quietLog();
    std::unique_ptr<fluid_settings_t, Deleter> settings(new_fluid_settings());
    if (!settings) return error = "FluidSynth cannot start", false;
    fluid_settings_setnum(settings.get(), "synth.sample-rate", rate);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.polyphony", 256);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.reverb.active", reverb.on ? 1 : 0);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.5);
    // Declared after settings so that it is destroyed first: the synth needs its settings for as
    // long as it lives.
    std::unique_ptr<fluid_synth_t, Deleter> synth(new_fluid_synth(settings.get()));
    if (!synth) return error = "FluidSynth cannot start", false;
    int font = fluid_synth_sfload(synth.get(), soundFont.c_str(), 1);
    if (font == FLUID_FAILED) return error = "cannot read the SoundFont " + soundFont, false;
    if (reverb.on) {
        fluid_synth_set_reverb_group_roomsize(synth.get(), -1, reverb.room);
        fluid_synth_set_reverb_group_damp(synth.get(), -1, reverb.damp);
        fluid_synth_set_reverb_group_width(synth.get(), -1, reverb.width);
        fluid_synth_set_reverb_group_level(synth.get(), -1, reverb.level);
    }

    // With equal times the given order counts: a program change listed before a note at 0 s must
    // reach the synth first.
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent& x, const MidiEvent& y) { return x.time < y.time; });
    size_t total = size_t(std::llround(seconds * rate));
    stereo.assign(total * 2, 0);
    std::vector<float> left, right;
    size_t done = 0, next = 0;
    // Advances the output to frame in blocks of at most 4096: from 0 to 10000 it writes 4096, 4096
    // and 1808. Nothing is rendered when frame is already reached, so simultaneous events apply at
    // the same point.
    auto renderTo = [&](size_t frame) {
        frame = std::min(frame, total);
        while (done < frame) {
            int n = int(std::min<size_t>(frame - done, 4096));
            left.resize(size_t(n));
            right.resize(size_t(n));
            fluid_synth_write_float(synth.get(), n, left.data(), 0, 1, right.data(), 0, 1);
            for (int i = 0; i < n; ++i) {
                stereo[2 * (done + size_t(i))] = left[size_t(i)];
                stereo[2 * (done + size_t(i)) + 1] = right[size_t(i)];
            }
            done += size_t(n);
        }
    };
    for (; next < events.size(); ++next) {
        const MidiEvent& e = events[next];
        // At 44100 Hz, 0.5 s is frame 22050. A negative time is raised to 0 before the cast to an
        // unsigned type.
        renderTo(size_t(std::max(0.0, std::round(e.time * rate))));
        if (done >= total) break;
        switch (e.kind) {
        case MidiEvent::Program:
            if (fluid_synth_program_select(synth.get(), e.channel, font, e.b, e.a) != FLUID_OK)
                return error = "the SoundFont has no program " + std::to_string(e.a) + " in bank " + std::to_string(e.b), false;
            break;
        case MidiEvent::Control: fluid_synth_cc(synth.get(), e.channel, e.a, e.b); break;
        // A note-on with velocity 0 means note-off in MIDI, so the velocity is kept at 1 or more.
        case MidiEvent::NoteOn: fluid_synth_noteon(synth.get(), e.channel, e.a, std::clamp(e.b, 1, 127)); break;
        case MidiEvent::NoteOff: fluid_synth_noteoff(synth.get(), e.channel, e.a); break;
        }
    }
    // Lets notes and reverb ring on after the last event, up to the requested length.
    renderTo(total);
    return true;
}

}  // namespace pelora::content
