#pragma once
// The twenty cut-ins as tables. Which step follows a shown frame is the transitions' business
// (PL00_GameObject::cutInStep); these rows say what each step does: the frame steps
// ("movie_" + frame), the sound steps ("delaySoundMovie_" + ...) and the end steps
// ("end_" + first frame), with what each cut-in gives when it ends.
#include <span>
#include <string_view>

namespace pelora {

// A cut-in from its start to its end step.
struct CutInRow {
    std::string_view first;     // "Movie_Dog00_00"; its end step is "end_" + first
    std::string_view startKey;  // stored just before it starts: the sign it was started
    bool stopSound;             // the end step stops the effect first
    int hint;                   // written at the end; -1 for none
    std::string_view reward;    // given at the end with its close-up open; "" for none
    std::string_view endSound;  // "" for none
    std::string_view view;      // the after-view, "" when the view stays
    std::string_view tag;
};

// "movie_" + frame: a sound, then the frame shown with its own name as tag.
struct FrameStepRow {
    std::string_view op;
    std::string_view frame;
    std::string_view sound;  // "" for none
    bool stopSound;          // the effect stops first
    std::string_view hide;   // a frame taken away at once ("" for none): only the paper's
};

// A sound in the middle of a frame; what follows comes a second later, or when the crank has
// made its turns.
struct SoundStepRow {
    std::string_view op;
    std::string_view sound;
    int crank;  // 0: Anime_Handle00_00, 1: Anime_Handle01_00, -1: none
    std::string_view next;
};

std::span<const CutInRow> cutInRows();
std::span<const FrameStepRow> frameStepRows();
std::span<const SoundStepRow> soundStepRows();
const CutInRow* findCutIn(std::string_view first);

// The crank turns to this angle (three turns clockwise from rest) in this many seconds.
inline constexpr float kCrankAngle = -1080.f;
inline constexpr double kCrankSeconds = 3.0;

}  // namespace pelora
