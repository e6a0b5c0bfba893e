#include "device/ReviewManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

void ReviewManager::describe(ClassBuilder<ReviewManager>& c) {
    c.field("_iosID", &ReviewManager::_iosID)
        .field("_androidID", &ReviewManager::_androidID)
        .field("_canReviewInApp", &ReviewManager::_canReviewInApp)
        .op("RequestReview", &ReviewManager::RequestReview);
}
PELORA_REGISTER(ReviewManager);

std::string ReviewManager::reviewUrl() const {
    // An iPhone has no Android store to open: it gets the iOS review page of the deployment.
    if (engine().os().platform() == Platform::IPhonePlayer) {
        if (const std::string& ios = engine().settings().deployment.get("reviewUrlIos"); !ios.empty()) return ios;
    }
    // The store application takes the web address of the details page as well as its own
    // scheme, and the platform layer opens web addresses only.
    if (!_androidID.empty()) return "https://play.google.com/store/apps/details?id=" + _androidID;
    return engine().settings().deployment.get("reviewUrlAndroid");
}

void ReviewManager::RequestReview() {
    std::string url = reviewUrl();
    if (url.empty()) {
        LogError("ReviewManager: no package (_androidID) and no reviewUrlAndroid setting; no store page to open");
        return;
    }
    engine().os().OpenURL(url);
}

}  // namespace pelora
