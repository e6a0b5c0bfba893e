/*
 * Registers for low-memory warnings while enabled and answers one by collecting memory, then
 * unloading unused assets.
 */
#include "device/MemoryWarningReciever.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

void MemoryWarningReciever::describe(ClassBuilder<MemoryWarningReciever>& c) {
    c.op("DidReceiveMemoryWarning", &MemoryWarningReciever::DidReceiveMemoryWarning);
}
PELORA_REGISTER(MemoryWarningReciever);

void MemoryWarningReciever::OnEnable() {
    // 0 means not registered, so a repeated enable adds no second listener.
    if (listener_) return;
    listener_ = engine().os().onLowMemory([this] { DidReceiveMemoryWarning("low-memory warning"); });
}

void MemoryWarningReciever::OnDisable() {
    if (!listener_) return;
    engine().os().removeLowMemory(listener_);
    listener_ = 0;
}

// The callback holds this object's pointer and must not outlive it; after an earlier OnDisable
// this does nothing.
void MemoryWarningReciever::OnDestroy() { OnDisable(); }

void MemoryWarningReciever::DidReceiveMemoryWarning(const std::string& message) {
    Log("メモリやばいってよ:" + message);
    Log("GCするよ");
    if (engine().os().collectMemory) engine().os().collectMemory();
    Log("使ってなさそうなアセットを開放するよ");
    engine().UnloadUnusedAssets();
}

}  // namespace pelora
