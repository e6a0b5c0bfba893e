/*
 * Pauses and resumes the sound manager's music channel; with no sound manager both calls do
 * nothing.
 */
#include "ads/AdMusic.h"

#include "audio/PL00_SoundManager.h"

namespace pelora {

void pauseMusicForAd() {
    if (PL00_SoundManager* s = PL00_SoundManager::Instance()) s->music().Pause();
}

void resumeMusicAfterAd() {
    if (PL00_SoundManager* s = PL00_SoundManager::Instance()) s->music().UnPause();
}

}  // namespace pelora
