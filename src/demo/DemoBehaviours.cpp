/*
 * Counts taps, keeps the count in the store and shows it through a label, a picture and a short
 * pop; a second behaviour spins its object without end. Start reads the count back, and next()
 * raises, saves and shows it before calling bounce().
 */
#include "demo/DemoBehaviours.h"

#include "platform/Log.h"

namespace pelora {

void DemoController::describe(ClassBuilder<DemoController>& c) {
    c.field("label", &DemoController::label)
        .field("picture", &DemoController::picture)
        .field("pictures", &DemoController::pictures)
        .field("storeKey", &DemoController::storeKey)
        .op("next", &DemoController::next)
        .op("bounce", &DemoController::bounce);
}
PELORA_REGISTER(DemoController);

void DemoController::Start() {
    taps_ = engine().store().GetInt(storeKey, 0);
    if (label && taps_ > 0) label->text = "Tapped " + std::to_string(taps_) + " times";
}

void DemoController::next() {
    ++taps_;
    engine().store().SetInt(storeKey, taps_);
    engine().store().Save();
    if (label) label->text = "Tapped " + std::to_string(taps_) + (taps_ == 1 ? " time" : " times");
    // With three pictures tap 1 shows index 1 and tap 3 wraps to index 0. The empty check also
    // keeps the modulo from dividing by zero.
    if (picture && picture->image() && !pictures.empty())
        picture->image()->sprite = pictures[size_t(taps_) % pictures.size()];
    Log("demo: tapped " + std::to_string(taps_));
    bounce();
}

void DemoController::bounce() {
    if (!picture) return;
    // Pop the picture up to 1.2 and back, as the game's notices do.
    auto seq = tween::MakeSequence(engine());
    seq->Append(tween::Scale(*picture, 1.2f, 0.15)).Append(tween::Scale(*picture, 1.0f, 0.2));
}

void DemoSpinner::describe(ClassBuilder<DemoSpinner>& c) { c.field("secondsPerTurn", &DemoSpinner::secondsPerTurn); }
PELORA_REGISTER(DemoSpinner);

void DemoSpinner::Start() {
    // Linear easing and incremental loops join the turns without a change of speed or a jump back.
    tween::RotateZ(gameObject(), gameObject().rect().rotationZ - 360, secondsPerTurn, RotateMode::FastBeyond360)
        ->SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
}

}  // namespace pelora
