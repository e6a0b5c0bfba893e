#pragma once
// The primary network's ad unit identifiers of both platforms, and the one that applies to the
// platform the game runs on.
#include <string>

#include "platform/Behaviour.h"

namespace pelora {

class AdUnitIdManager : public Behaviour {
    PELORA_BEHAVIOUR(AdUnitIdManager)
public:
    AdUnitIdManager();

    std::string rewardedAdId_iOS, bannerAdId_iOS, appOpenAdId_iOS, interstitialAdId_iOS;
    std::string rewardedAdId_Android, bannerAdId_Android, appOpenAdId_Android, interstitialAdId_Android;

    // The first manager to wake; it survives scene loads. Null while none has woken.
    static AdUnitIdManager* Instance();

    // The _iOS value on iPhone, the _Android value everywhere else.
    std::string RewardedAdId() const;
    std::string BannerAdId() const;
    std::string AppOpenAdId() const;
    std::string InterstitialAdId() const;

    void Awake() override;
    void OnDestroy() override;

private:
    const std::string& pick(const std::string& iOS, const std::string& android) const;
    static AdUnitIdManager* instance_;
};

// The identifiers the game asks for: the manager's, or the build's defaults when the scene has
// no manager (said once in the log).
std::string RewardedAdId();
std::string BannerAdId();
std::string AppOpenAdId();
std::string InterstitialAdId();

}  // namespace pelora
