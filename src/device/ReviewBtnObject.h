#pragma once
// The review buttons: the game's page in the store of the device it runs on. The title writes
// both addresses to the store at every start ("Android_Review", "iOS_Review"); before any title
// start (a fresh store) the deployment's addresses stand in. Elsewhere than on a phone nothing
// opens.
#include "platform/Behaviour.h"

namespace pelora {

// Opens the review page for the engine's platform; false when nothing was opened.
bool openReviewPage(Engine& engine);

class ReviewBtnObject : public Behaviour {
    PELORA_BEHAVIOUR(ReviewBtnObject)
public:
    void goReviewBtn() { openReviewPage(engine()); }
};

}  // namespace pelora
