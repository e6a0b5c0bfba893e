/*
 * Opens the store page for the running platform, taking the address from the saved store first and
 * the deployment settings second.
 */
#include "device/ReviewBtnObject.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

void ReviewBtnObject::describe(ClassBuilder<ReviewBtnObject>& c) { c.op("goReviewBtn", &ReviewBtnObject::goReviewBtn); }
PELORA_REGISTER(ReviewBtnObject);

bool openReviewPage(Engine& engine) {
    const char* key = nullptr;
    const char* setting = nullptr;
    switch (engine.os().platform()) {
        case Platform::Android: key = "Android_Review", setting = "reviewUrlAndroid"; break;
        case Platform::IPhonePlayer: key = "iOS_Review", setting = "reviewUrlIos"; break;
        // Leaves before the lookups, which would otherwise get null names.
        case Platform::Editor: return false;
    }
    // A missing key and a saved empty address both fall through to the deployment's address.
    std::string url = engine.store().GetString(key);
    if (url.empty()) url = engine.settings().deployment.get(setting);
    if (url.empty()) {
        LogError(std::string("review page: neither the store (") + key + ") nor the deployment (" + setting + ") has an address");
        return false;
    }
    return engine.os().OpenURL(url);
}

}  // namespace pelora
