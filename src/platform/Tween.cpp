/*
 * Turns elapsed seconds into property values. The manager passes each update's time to its active
 * tweens; advance works through delay and loops, showRaw makes the loop fraction, flips it for a
 * yoyo and eases it, and show writes the result. A sequence is itself a tween whose show passes
 * time on to its children, so the manager skips those. Start values are read when a tween first
 * runs, not when it is made. The factories at the end bind an object's property to a tween and
 * register it at once, which leaves the caller free to chain settings until the next update.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace pelora {

// Each curve runs from 0 at t = 0 to 1 at t = 1, up to float rounding, so a forward loop ends on
// its target value.
float applyEase(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
        case Ease::InOutSine: return -(std::cos(3.14159265f * t) - 1) / 2;
        // Overshoots before settling: t = 0.5 gives about 1.09, so a setter must cope with values
        // past the target.
        case Ease::OutBack: { const float c1 = 1.70158f, c3 = c1 + 1; float u = t - 1; return 1 + c3 * u * u * u + c1 * u * u; }
        case Ease::OutBounce: {
            // n1 is d1 squared, so the first parabola reaches exactly 1 at t = 1 / d1; the later
            // ones dip to 0.75, 0.9375 and 0.984375 between touches.
            const float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
            if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    return t;
}

// A duration of 0 shows the end state, which also avoids dividing by zero.
void Tween::showRaw(double elapsed) {
    double d = duration_;
    float f = d <= 0 ? 1.0f : float(std::clamp(elapsed / d, 0.0, 1.0));
    bool backwards = loopType_ == LoopType::Yoyo && (loopsDone_ % 2 == 1);
    // Flipped before easing, so the way back retraces the same curve: a quarter into an odd loop
    // shows the eased value of 0.75.
    if (backwards) f = 1 - f;
    show(applyEase(ease_, f));
}

void Tween::finish() {
    active_ = false;
    completed_ = true;
    if (onComplete_) {
        // Moved out before the call, so the callback may kill this tween or set a new callback
        // without destroying the function that is running. As active_ is already false, a Complete
        // from inside returns at once.
        auto cb = std::move(onComplete_);
        onComplete_ = nullptr;
        cb();
    }
}

bool Tween::advance(double dt) {
    if (!active_) return true;
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return false;
        // Time left over from the delay goes to the animation: 0.3 s of delay and a 0.5 s step
        // leave 0.2 s.
        dt = -delay_;
        delay_ = 0;
    }
    if (!begun_) {
        begin();
        begun_ = true;
    }
    elapsed_ += dt;
    // One large step can finish several loops: 2.5 s into a 1 s tween with three loops shows two
    // loop ends, then the middle of the third. The end is shown before loopsDone_ rises, because
    // that count sets the yoyo direction.
    for (;;) {
        if (duration_ > 0 && elapsed_ < duration_) {
            showRaw(elapsed_);
            return false;
        }
        showRaw(duration_);
        ++loopsDone_;
        // A negative count loops for ever, and 0 counts as one loop.
        if (loops_ >= 0 && loopsDone_ >= std::max(loops_, 1)) {
            finish();
            return true;
        }
        if (loopType_ == LoopType::Incremental) shift();
        if (duration_ <= 0) {  // an endless 0 s loop: one loop per update
            elapsed_ = 0;
            return false;
        }
        elapsed_ -= duration_;
    }
}

// Skips any remaining delay. The loop count is moved to the last loop first, so a yoyo of two
// loops lands back on its start value and an incremental one on its final shifted target.
void Tween::Complete() {
    if (!active_) return;
    if (!begun_) {
        begin();
        begun_ = true;
    }
    if (loops_ > 1) {
        // Land where the last loop ends.
        for (; loopsDone_ < loops_ - 1; ++loopsDone_)
            if (loopType_ == LoopType::Incremental) shift();
    }
    showRaw(duration_);
    finish();
}

void Tween::Kill() {
    active_ = false;
    onComplete_ = nullptr;
}

// ---- Sequence ----

void Sequence::place(double at, const TweenPtr& t) {
    t->inSequence_ = true;  // the sequence drives it now
    items_.push_back({at, t, nullptr});
    // Delay, duration and loops are read here, so set them on the child before adding it. A 2 s
    // child with two loops and a 0.5 s delay, placed at 1, ends at 5.5; an endless child counts as
    // one loop.
    setDuration(std::max(Duration(), at + std::max(t->delay_, 0.0) + t->Duration() * std::max(t->loops_, 1)));
}

// The start is noted before place extends the duration; Join reuses it. Insert, AppendInterval and
// AppendCallback leave it alone, so a Join after an interval still starts beside the last appended
// tween.
Sequence& Sequence::Append(const TweenPtr& t) {
    lastStart_ = Duration();
    place(lastStart_, t);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& t) {
    place(lastStart_, t);
    return *this;
}

Sequence& Sequence::Insert(double at, const TweenPtr& t) {
    place(at, t);
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    setDuration(Duration() + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
    items_.push_back({Duration(), nullptr, std::move(f)});
    return *this;
}

// Items are visited in the order they were added, not by start time, so when one step reaches
// several, an inserted earlier item can run after a later one. Children run on the sequence's
// clock; their own unscaled setting has no effect here.
void Sequence::show(float fraction) {
    double t = fraction * Duration();
    for (auto& it : items_) {
        if (it.done || t < it.at - 1e-9) continue;
        if (!it.tween) {
            it.done = true;
            if (it.callback) it.callback();
            continue;
        }
        Tween& tw = *it.tween;
        if (!tw.active_) { it.done = true; continue; }
        // Feed the child the time it has not had yet, so its delay, loops and callback work
        // as they do on their own.
        double local = t - it.at;
        // With 0.3 s already fed and 0.4 s of local time, the child gets 0.1 s. Time that moves
        // backwards gives a step of 0, so children do not rewind.
        double step = std::max(0.0, local - it.fed);
        it.fed += step;
        if (tw.advance(step)) it.done = true;
    }
}

bool Sequence::touches(const GameObject* o) const {
    for (auto& it : items_)
        if (it.tween && it.tween->touches(o)) return true;
    return false;
}

// The other children go on and the duration stays as it was, so later items keep their start
// times. A nested sequence that touches the object is killed whole.
void Sequence::forget(const GameObject* o) {
    for (auto& it : items_)
        if (it.tween && it.tween->touches(o)) it.tween->Kill();
}

// ---- manager ----

void TweenManager::add(const TweenPtr& t) { tweens_.push_back(t); }

void TweenManager::update(double dt, double unscaledDt) {
    // Tweens made by a callback of this update wait for the next one.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, not a reference: a callback that makes a tween can reallocate the
        // list while this one is still running.
        TweenPtr t = tweens_[i];
        if (!t->active_ || t->inSequence_) continue;
        t->advance(t->unscaled_ ? unscaledDt : dt);
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->active_ || t->inSequence_; });
}

// Sequences have a null target and are reached through forget, so o must not be null or it would
// match every one of them.
void TweenManager::killTarget(const GameObject* o) {
    for (auto& t : tweens_) {
        if (!t->active_) continue;
        if (t->target_ == o) t->Kill();
        else t->forget(o);
    }
}

void TweenManager::killAll() {
    for (auto& t : tweens_) t->Kill();
    tweens_.clear();
}

size_t TweenManager::active() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [](const TweenPtr& t) { return t->active_ && !t->inSequence_; }));
}

// ---- the tweens ----

namespace tween {
namespace {

template <class V>
TweenPtr make(GameObject& o, double seconds, std::function<V()> get, std::function<void(V)> set, V to) {
    auto t = std::make_shared<PropertyTween<V>>(&o, seconds, std::move(get), std::move(set), to);
    o.engine()->tweens().add(t);
    return t;
}

}  // namespace

TweenPtr LocalMoveX(GameObject& o, float to, double s) {
    auto* r = &o.rect();
    // The setter reads the position afresh and changes one axis, so X and Y tweens can run on the
    // same object together.
    return make<float>(o, s, [r] { return r->localPosition().x; },
                       [r](float v) { Vec3 p = r->localPosition(); p.x = v; r->setLocalPosition(p); }, to);
}
TweenPtr LocalMoveY(GameObject& o, float to, double s) {
    auto* r = &o.rect();
    return make<float>(o, s, [r] { return r->localPosition().y; },
                       [r](float v) { Vec3 p = r->localPosition(); p.y = v; r->setLocalPosition(p); }, to);
}
TweenPtr LocalMove(GameObject& o, Vec3 to, double s) {
    auto* r = &o.rect();
    return make<Vec3>(o, s, [r] { return r->localPosition(); }, [r](Vec3 v) { r->setLocalPosition(v); }, to);
}
TweenPtr MoveX(GameObject& o, float to, double s) {
    auto* r = &o.rect();
    return make<float>(o, s, [r] { return r->position().x; },
                       [r](float v) { Vec3 p = r->position(); p.x = v; r->setPosition(p); }, to);
}
TweenPtr MoveY(GameObject& o, float to, double s) {
    auto* r = &o.rect();
    return make<float>(o, s, [r] { return r->position().y; },
                       [r](float v) { Vec3 p = r->position(); p.y = v; r->setPosition(p); }, to);
}
TweenPtr Move(GameObject& o, Vec3 to, double s) {
    auto* r = &o.rect();
    return make<Vec3>(o, s, [r] { return r->position(); }, [r](Vec3 v) { r->setPosition(v); }, to);
}
TweenPtr Scale(GameObject& o, Vec3 to, double s) {
    auto* r = &o.rect();
    return make<Vec3>(o, s, [r] { return r->localScale; }, [r](Vec3 v) { r->localScale = v; }, to);
}
TweenPtr Scale(GameObject& o, float to, double s) { return Scale(o, Vec3{to, to, to}, s); }

TweenPtr RotateZ(GameObject& o, float degrees, double s, RotateMode mode) {
    auto* r = &o.rect();
    if (mode == RotateMode::FastBeyond360)
        return make<float>(o, s, [r] { return r->rotationZ; }, [r](float v) { r->rotationZ = v; }, degrees);
    // The short way round: the end angle is moved next to the start when the tween begins.
    struct Fast : Tween {
        Fast(GameObject& o, double s, float to) : Tween(&o, s), to_(to) {}
        void begin() override {
            from_ = target()->rect().rotationZ;
            // The remainder lies within -180 to 180. From 350 to 10 the difference of -340 becomes
            // 20, so the tween ends at 370, not 10.
            to_ = from_ + std::remainder(to_ - from_, 360.0f);
        }
        void show(float f) override { target()->rect().rotationZ = from_ + (to_ - from_) * f; }
        float from_ = 0, to_;
    };
    auto t = std::make_shared<Fast>(o, s, degrees);
    o.engine()->tweens().add(t);
    return t;
}

TweenPtr Fade(GameObject& o, float to, double s) {
    // A missing group is added now, even if the tween is delayed or killed before it runs.
    CanvasGroup* g = o.canvasGroup() ? o.canvasGroup() : &o.addCanvasGroup();
    return make<float>(o, s, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, to);
}
TweenPtr FadeImage(GameObject& o, float to, double s) {
    Image* img = o.image() ? o.image() : &o.addImage();
    return make<float>(o, s, [img] { return img->color.a; }, [img](float v) { img->color.a = v; }, to);
}
TweenPtr SizeDelta(GameObject& o, Vec2 to, double s) {
    auto* r = &o.rect();
    return make<Vec2>(o, s, [r] { return r->sizeDelta; }, [r](Vec2 v) { r->sizeDelta = v; }, to);
}
TweenPtr AnchorPos(GameObject& o, Vec2 to, double s) {
    auto* r = &o.rect();
    return make<Vec2>(o, s, [r] { return r->anchoredPosition; }, [r](Vec2 v) { r->anchoredPosition = v; }, to);
}
TweenPtr AnchorPosX(GameObject& o, float to, double s) {
    auto* r = &o.rect();
    return make<float>(o, s, [r] { return r->anchoredPosition.x; }, [r](float v) { r->anchoredPosition.x = v; }, to);
}
TweenPtr AnchorPosY(GameObject& o, float to, double s) {
    auto* r = &o.rect();
    return make<float>(o, s, [r] { return r->anchoredPosition.y; }, [r](float v) { r->anchoredPosition.y = v; }, to);
}
TweenPtr Float(GameObject& o, std::function<float()> get, std::function<void(float)> set, float to, double s) {
    return make<float>(o, s, std::move(get), std::move(set), to);
}
// Fill the sequence before the next update: while its duration is 0, that update completes it.
std::shared_ptr<Sequence> MakeSequence(Engine& e) {
    auto s = std::make_shared<Sequence>(e.tweens());
    e.tweens().add(s);
    return s;
}

}  // namespace tween
}  // namespace pelora
