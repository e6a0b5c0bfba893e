#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"

namespace pelora {

class Engine;
class GameObject;
class TweenManager;

enum class Ease { OutQuad, Linear, InQuad, InOutQuad, OutCubic, InOutSine, OutBack, OutBounce };
enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode { Fast, FastBeyond360 };

float applyEase(Ease e, float t);

// A tween animates something over time on the engine clock. It is owned by the object it
// animates (killed without its callback when that object goes) and driven by the engine's
// tween update, once per frame. A tween of 0 s completes at the next update, never inside
// the call that made it.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease e) { ease_ = e; return *this; }
    // loops: -1 for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops; loopType_ = type; return *this; }
    Tween& SetDelay(double seconds) { delay_ = seconds; return *this; }
    // true: runs on unscaled time (goes on while the time scale is 0).
    Tween& SetUpdate(bool unscaledTime) { unscaled_ = unscaledTime; return *this; }
    Tween& OnComplete(std::function<void()> f) { onComplete_ = std::move(f); return *this; }

    // Jumps to the end and calls the completion callback (infinite loops: to the end of this loop).
    void Complete();
    // Stops without calling back.
    void Kill();
    bool IsActive() const { return active_; }
    bool IsComplete() const { return completed_; }
    double Duration() const { return duration_; }
    GameObject* target() const { return target_; }

protected:
    Tween(GameObject* target, double duration) : target_(target), duration_(duration) {}
    // Read the start values (when the tween first runs, after its delay).
    virtual void begin() {}
    // Show the state at the given fraction (already eased) of one loop.
    virtual void show(float fraction) = 0;
    // Called at the end of each loop of an Incremental tween.
    virtual void shift() {}
    virtual bool touches(const GameObject* o) const { return target_ == o; }
    virtual void forget(const GameObject* /*o*/) {}
    void setDuration(double d) { duration_ = d; }

private:
    friend class TweenManager;
    friend class Sequence;
    // Advances by dt; returns true when finished (completed or killed).
    bool advance(double dt);
    void showRaw(double elapsed);
    void finish();

    GameObject* target_;
    double duration_;
    double elapsed_ = 0;
    double delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    int loopsDone_ = 0;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool begun_ = false;
    bool active_ = true;
    bool completed_ = false;
    bool inSequence_ = false;
    std::function<void()> onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

// Tweens placed one after another (Append) or side by side (Join); itself a tween.
class Sequence : public Tween {
public:
    explicit Sequence(TweenManager& m) : Tween(nullptr, 0), manager_(m) { ease_ = Ease::Linear; }
    Sequence& Append(const TweenPtr& t);
    Sequence& Join(const TweenPtr& t);
    Sequence& Insert(double at, const TweenPtr& t);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> f);

protected:
    void begin() override {}
    void show(float fraction) override;
    bool touches(const GameObject* o) const override;
    void forget(const GameObject* o) override;

private:
    struct Item {
        double at;
        TweenPtr tween;  // null for a callback
        std::function<void()> callback;
        double fed = 0;
        bool done = false;
    };
    void place(double at, const TweenPtr& t);
    TweenManager& manager_;
    std::vector<Item> items_;
    double lastStart_ = 0;
};

// A tween of any value, through a getter and a setter.
template <class V> class PropertyTween : public Tween {
public:
    PropertyTween(GameObject* target, double duration, std::function<V()> get, std::function<void(V)> set, V to)
        : Tween(target, duration), get_(std::move(get)), set_(std::move(set)), to_(to) {}

protected:
    void begin() override { from_ = get_(); }
    void show(float f) override { set_(from_ + (to_ - from_) * f); }
    void shift() override {
        V d = to_ - from_;
        from_ = to_;
        to_ = to_ + d;
    }

private:
    std::function<V()> get_;
    std::function<void(V)> set_;
    V from_{}, to_;
};

class TweenManager {
public:
    void add(const TweenPtr& t);
    // One tween update: scaled and unscaled seconds since the last.
    void update(double dt, double unscaledDt);
    void killTarget(const GameObject* o);
    void killAll();
    size_t active() const;

private:
    std::vector<TweenPtr> tweens_;
};

// The tweens the game uses, each owned by the object it animates.
namespace tween {
TweenPtr LocalMoveX(GameObject& o, float to, double seconds);
TweenPtr LocalMoveY(GameObject& o, float to, double seconds);
TweenPtr LocalMove(GameObject& o, Vec3 to, double seconds);
TweenPtr MoveX(GameObject& o, float to, double seconds);
TweenPtr MoveY(GameObject& o, float to, double seconds);
TweenPtr Move(GameObject& o, Vec3 to, double seconds);
TweenPtr Scale(GameObject& o, Vec3 to, double seconds);
TweenPtr Scale(GameObject& o, float to, double seconds);
// Rotation about the screen axis to `degrees`; FastBeyond360 takes the whole way (e.g. 0 to -1080).
TweenPtr RotateZ(GameObject& o, float degrees, double seconds, RotateMode mode = RotateMode::Fast);
// The object's canvas group alpha (the group is added if missing).
TweenPtr Fade(GameObject& o, float to, double seconds);
// The alpha of the object's image colour.
TweenPtr FadeImage(GameObject& o, float to, double seconds);
TweenPtr SizeDelta(GameObject& o, Vec2 to, double seconds);
TweenPtr AnchorPos(GameObject& o, Vec2 to, double seconds);
TweenPtr AnchorPosX(GameObject& o, float to, double seconds);
TweenPtr AnchorPosY(GameObject& o, float to, double seconds);
TweenPtr Float(GameObject& o, std::function<float()> get, std::function<void(float)> set, float to, double seconds);
std::shared_ptr<Sequence> MakeSequence(Engine& e);
}  // namespace tween

}  // namespace pelora
