#include "scenes/SmallScenes.h"

#include "audio/PL00_SoundManager.h"
#include "content/StartAssetBundleManager.h"
#include "platform/Engine.h"

namespace pelora {

void SmallSceneObject::describe(ClassBuilder<SmallSceneObject>& c) {
    c.field("nextObject", &SmallSceneObject::nextObject)
        .field("nextAfter", &SmallSceneObject::nextAfter)
        .op("showNext", &SmallSceneObject::showNext)
        .op("stayHere", &SmallSceneObject::stayHere);
}
PELORA_REGISTER(SmallSceneObject);

void SmallSceneObject::Start() {
    // These scenes can come before the content is downloaded (the title leads to one); only
    // when it is there does the back button get its decision sound.
    auto* sounds = engine().FindObjectOfType<PL00_SoundManager>();
    if (sounds && engine().FindObjectOfType<StartAssetBundleManager>()) sounds->setTitleAudio();
    if (nextObject) Invoke("showNext", nextAfter);
}

void SmallSceneObject::showNext() {
    if (nextObject) nextObject->SetActive(true);
}

void SmallSceneObject::stayHere() { CancelInvoke("showNext"); }

}  // namespace pelora
