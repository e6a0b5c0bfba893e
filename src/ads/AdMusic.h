#pragma once

namespace pelora {

// The background music stops while a full-screen ad of the second network plays and goes on
// where it was when the ad closes (the sound manager's music channel).
void pauseMusicForAd();
void resumeMusicAfterAd();

}  // namespace pelora
