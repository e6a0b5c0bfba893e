/*
 * Holds the table of the game's own deployment settings and hands out a view of it. Each row gives
 * the setting's name, an upper-case PELORA_ name and a description; the values themselves are not
 * here. Code asks for a value by the first name, as openReviewPage does with "reviewUrlAndroid",
 * so a renamed row must be renamed at its users too.
 */
#include "device/DeploymentKeys.h"

namespace pelora {

std::span<const DeploymentKey> gameDeploymentKeys() {
    // Static because the returned span only points at the rows: a local array would be gone once
    // the function returns.
    static const DeploymentKey keys[] = {
        {"reviewUrlAndroid", "PELORA_REVIEW_URL_ANDROID", "the game's page in the Android store, for reviews"},
        {"reviewUrlIos", "PELORA_REVIEW_URL_IOS", "the game's page in the iOS store, for reviews"},
        {"otherGamesUrl", "PELORA_OTHER_GAMES_URL", "the maker's page of other games"},
        {"lineUrl", "PELORA_LINE_URL", "the maker's account page on the LINE messaging service"},
        {"privacyPolicyUrl", "PELORA_PRIVACY_POLICY_URL", "the privacy policy"},
        {"shareText", "PELORA_SHARE_TEXT", "the text shared from the title and the menu"},
        {"shareTitle", "PELORA_SHARE_TITLE", "the game's title in the message shared after an ending"},
        {"projectName", "PELORA_PROJECT_NAME", "the project's folder on the content server"},
        {"admobRewardedAndroid", "PELORA_ADMOB_REWARDED_ID", "rewarded-video unit of the primary network"},
        {"admobBannerAndroid", "PELORA_ADMOB_BANNER_ID", "banner unit of the primary network"},
        {"admobAppOpenAndroid", "PELORA_ADMOB_APP_OPEN_ID", "app-open unit of the primary network"},
        {"admobInterstitialAndroid", "PELORA_ADMOB_INTERSTITIAL_ID", "interstitial unit of the primary network"},
        {"admobRewardedIos", "PELORA_ADMOB_REWARDED_ID_IOS", "rewarded-video unit on iOS"},
        {"admobBannerIos", "PELORA_ADMOB_BANNER_ID_IOS", "banner unit on iOS"},
        {"admobAppOpenIos", "PELORA_ADMOB_APP_OPEN_ID_IOS", "app-open unit on iOS"},
        {"admobInterstitialIos", "PELORA_ADMOB_INTERSTITIAL_ID_IOS", "interstitial unit on iOS"},
    };
    // The span takes its length from the array, so a new row needs no count changed.
    return keys;
}

}  // namespace pelora
