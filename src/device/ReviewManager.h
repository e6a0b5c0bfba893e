#pragma once
// Opens the game's page in the Android store for a review (the credits ask for it on iOS
// devices, where the in-app review is not offered).
#include <string>

#include "device/SingletonComponent.h"

namespace pelora {

class ReviewManager : public SingletonComponent<ReviewManager> {
    PELORA_BEHAVIOUR(ReviewManager)
public:
    float _iosID = 0;         // the app's number in the iOS store (kept for the scenes)
    std::string _androidID;   // the package whose store page opens
    bool _canReviewInApp = false;

    bool CanReviewInApp() const { return _canReviewInApp; }
    void Init() override {}
    void RequestReview();
    // The store page RequestReview opens: the package's details page (the deployment's Android
    // page when the scene names no package).
    std::string reviewUrl() const;
};

}  // namespace pelora
