#pragma once
// The sound manager's clip table: for each effect, the manager's field, the clip's name in the
// sound table (looked up lower-cased with ".mp3"), and the play operation that sounds it, in the
// order the fields are filled. The sound manager declares its fields and play operations from
// this list, the content builder synthesizes a clip for every row, and the content checker asks
// the pack for every row, so a row added here reaches all three.
#include <string>
#include <vector>

// X(field, clip name, play operation)
#define PELORA_EFFECT_CLIPS(X)                                               \
    X(decisionAudio, "decision1", PlayDecisionAudio)                         \
    X(getItemAudio, "decision3", PlayGetItemAudio)                           \
    X(donotOpenDoorAudio, "doornob", PlayDoNotOpenAudio)                     \
    X(coverOpenAudio, "futa", PlayCoverOpenAudio)                            \
    X(knobAudio, "knobAudio", Play_KnobAudio)                                \
    X(pushButtonAudio, "mobile_phone_pickup1", PlayPushButtonAudio)          \
    X(openDoorAudio, "room_door_O", PlayOpenDoorAudio)                       \
    X(moveAudio, "button06", PlaymoveAudio)                                  \
    X(KeyOpen, "keyopen", PlayKeyOpen)                                       \
    X(switchon, "switchon", Play_switchon)                                   \
    X(keyin1, "keyin1", Play_keyin1)                                         \
    X(futaopen, "futaopen", Play_futaopen)                                   \
    X(decision2, "decision2", Play_decision2)                                \
    X(Oku01, "Oku01", Play_Oku01)                                            \
    X(cup_put1, "cup_put1", Play_cup_put1)                                   \
    X(dog1, "dog1", Play_dog1)                                               \
    X(electricity_switch1, "electricity_switch1", Play_electricity_switch1)  \
    X(dog_whine2, "dog_whine2", Play_dog_whine2)                             \
    X(Camera_Phone01_1, "Camera_Phone01_1", Play_Camera_Phone01_1)           \
    X(donotopen2, "donotopen2", Play_donotopen2)                             \
    X(firewood_put1, "firewood_put1", Play_firewood_put1)                    \
    X(oku, "oku", Play_oku)                                                  \
    X(kachako, "kachako", Play_kachako)                                      \
    X(sei_ge_magnet02, "sei_ge_magnet02", Play_sei_ge_magnet02)              \
    X(kuwachaopen, "kuwachaopen", Play_kuwachaopen)                          \
    X(zihanki_insert, "zihanki_insert", Play_zihanki_insert)                 \
    X(sei_ge_atashu_op01, "sei_ge_atashu_op01", Play_sei_ge_atashu_op01)     \
    X(meka_ge_mezamashi_swi01, "meka_ge_mezamashi_swi01", Play_meka_ge_mezamashi_swi01) \
    X(fire1, "fire1", Play_fire1)                                            \
    X(match1, "match1", Play_match1)                                         \
    X(scissors4, "scissors4", Play_scissors4)                                \
    X(sei_ge_kiita_taoreotosu01, "sei_ge_kiita_taoreotosu01", Play_sei_ge_kiita_taoreotosu01) \
    X(Kachi, "Kachi", Play_Kachi)                                            \
    X(hasami_kami, "hasami_kami", Play_hasami_kami)                          \
    X(sei_ge_bpen_kaku01, "sei_ge_bpen_kaku01", Play_sei_ge_bpen_kaku01)     \
    X(spin, "spin", Play_spin)                                               \
    X(sosogu00, "sosogu00", Play_sosogu00)                                   \
    X(sosogu01, "sosogu01", Play_sosogu01)                                   \
    X(koneko, "koneko", Play_koneko)                                         \
    X(Pencil_Sharpener02, "Pencil_Sharpener02", Play_Pencil_Sharpener02)

namespace pelora {

struct ClipEntry {
    const char* field;   // the sound manager's field
    const char* clip;    // the name in the sound table, as the game writes it
    const char* playOp;  // the operation that plays it
};

// Every effect, in the order the sound manager fills them.
const std::vector<ClipEntry>& clipTable();

// The music pieces, set on the music channel: the game scene's and the credits'.
inline constexpr const char* kGameMusic = "Somewhere";
inline constexpr const char* kCreditMusic = "dobasong";

// Every clip name the game asks the sound table for: the effects in table order, then the two
// music pieces.
std::vector<std::string> soundClipNames();

}  // namespace pelora
