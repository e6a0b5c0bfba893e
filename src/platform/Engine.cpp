/*
 * Runs the game's scene graph: it builds scenes, drives the life cycle of their behaviours, turns
 * queued input into clicks and drags, and produces the draw list the backend presents. step() is
 * the frame, and its order matters: posted work, Start, input, Update, delayed calls, routines and
 * tweens run first, then deferred destroys, and the scene switch last. Game code may therefore
 * call LoadScene or Destroy mid-frame, because both only record a request. live_ and pendingStart_
 * hold raw behaviour pointers that destroyTree() sets to null before the objects are freed.
 * Objects live either in scene_, which a switch replaces, or in persistent_, which lasts as long
 * as the engine.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "platform/Log.h"
#include "platform/SceneDesign.h"

namespace pelora {

namespace {
// How long a flashing button lights up after a tap it took.
constexpr double kFlashSeconds = 0.25;

// Accepts a relative name whose parts, split at '/', are non-empty and neither "." nor "..".
// "menu/intro" passes; "/intro", "menu//intro", "menu/" and "menu/../intro" do not. Scene and
// resource names go through it before they are joined to a directory.
bool safeRelativeName(const std::string& n) {
    if (n.empty() || n[0] == '/' || n.find('\\') != std::string::npos || n.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    for (;;) {
        size_t slash = n.find('/', start);
        std::string part = n.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}
// A function-local static, so the list exists by the time the first engine registers itself,
// whatever the order of static initialisation.
std::vector<Engine*>& engines() {
    static std::vector<Engine*> list;
    return list;
}

}  // namespace

// The engine constructed last among those still alive, or null when there is none.
Engine* Engine::current() { return engines().empty() ? nullptr : engines().back(); }

Engine::Engine(Settings settings, Backend& backend, Store& store, OperatingSystem& os)
    : settings_(std::move(settings)), backend_(backend), store_(store), os_(os), routines_(*this) {
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    os_.collectMemory = [this] { ReleaseCachedAssets(); };
    engines().push_back(this);
}

Engine::~Engine() {
    // Leaves the list first, so current() no longer returns this engine while the teardown
    // callbacks run.
    std::erase(engines(), this);
    // Tear down like a scene change, so OnDisable / OnDestroy run and nothing dangles.
    auto teardown = [this](Scene* s) {
        if (!s) return;
        for (auto& r : s->roots()) {
            if (r->activeInHierarchy()) disableTree(*r);
            destroyTree(*r);
        }
    };
    teardown(scene_.get());
    teardown(persistent_.get());
    // The queue and the delayed calls hold raw pointers into both scenes, so they are emptied
    // before the scenes are freed.
    destroyQueue_.clear();
    tweens_.killAll();
    invokes_.clear();
    scene_.reset();
    persistent_.reset();
}

// ---- scenes ----

std::string Engine::scenePath(const std::string& name) const {
    // An empty path is how callers learn that the name was refused.
    if (!safeRelativeName(name)) return "";
    return settings_.sceneDir + "/" + name + ".json";
}

// Returns -1 for a scene outside the build list; such a scene can still be loaded by name.
int Engine::buildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < settings_.buildList.size(); ++i)
        if (settings_.buildList[i] == name) return int(i);
    return -1;
}

const std::string& Engine::sceneName(int buildIndex) const {
    // The function returns a reference, so "not found" needs an empty string that outlives the
    // call.
    static const std::string none;
    if (buildIndex < 0 || size_t(buildIndex) >= settings_.buildList.size()) return none;
    return settings_.buildList[size_t(buildIndex)];
}

// Only records the name; switchScene() does the work at the end of the step, so the calling
// behaviour stays alive until its frame is over. Of several calls in one frame the last one wins.
void Engine::LoadScene(const std::string& name) {
    if (scenePath(name).empty()) {
        LogError("LoadScene: '" + name + "' is not a scene name");
        return;
    }
    pendingScene_ = name;
}

void Engine::LoadScene(int buildIndex) {
    const std::string& n = sceneName(buildIndex);
    if (n.empty()) {
        LogError("LoadScene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    pendingScene_ = n;
}

// The returned operation is never null: a refused name gives one that is already done, so a
// routine waiting for it does not hang. A valid request takes two passes of switchScene(), the
// first only raising progress to 0.5.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (scenePath(name).empty()) {
        LogError("LoadSceneAsync: '" + name + "' is not a scene name");
        op->isDone = true;
        return op;
    }
    pendingAsync_ = op;
    pendingAsyncName_ = name;
    return op;
}

// Loads at once instead of at the end of a step, and lets a SceneDesignError reach the caller. The
// scene is named after the file: "scenes/intro.json" gives "intro". Without a slash, npos + 1
// wraps to 0 and the whole path is taken.
Scene& Engine::loadSceneFile(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    buildScene(path, name);
    return *scene_;
}

void Engine::buildScene(const std::string& path, const std::string& name) {
    // Built completely before the old scene is touched, so a design error leaves the running scene
    // as it was.
    std::unique_ptr<Scene> next = pelora::buildScene(*this, path, name);  // throws on a design error
    next->buildIndex = buildIndexOf(name);
    if (scene_) {
        for (auto& r : scene_->roots()) {
            if (r->activeInHierarchy()) disableTree(*r);
            destroyTree(*r);
        }
        // destroyTree() has set the old scene's entries to null; here they are removed.
        std::erase(live_, nullptr);
        // Destroy calls made while the scene went down name objects that go with it anyway.
        Scene* old = scene_.get();
        // Must happen before scene_.reset(), since the test reads each queued object. Queued
        // persistent objects stay for runDestroys().
        std::erase_if(destroyQueue_, [old](GameObject* o) { return o->scene() == old; });
        scene_.reset();
    }
    // Both may point into the scene just freed.
    pressed_ = dragging_ = nullptr;
    scene_ = std::move(next);
    // Survivors named by the design move over before anything wakes up.
    std::vector<GameObject*> keep;
    // Collected first because DontDestroyOnLoad() takes roots out of the very list this loop
    // walks.
    for (auto& r : scene_->roots())
        if (r->dontDestroyOnLoad) keep.push_back(r.get());
    for (GameObject* o : keep) DontDestroyOnLoad(*o);
    // Awake and OnEnable object by object, in design order.
    std::vector<GameObject*> order;
    // Parents come before their children. The order is fixed before the first Awake, so objects
    // that an Awake creates are not in it; attach() wakes their behaviours instead.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        order.push_back(&o);
        for (auto& c : o.children()) walk(*c);
    };
    for (auto& r : scene_->roots()) walk(*r);
    for (GameObject* o : keep) walk(*o);
    // All behaviours are registered before the first one wakes, so an Awake that reaches for
    // another object finds its behaviours already in live_.
    for (GameObject* o : order)
        for (auto& b : o->behaviours()) live_.push_back(b.get());
    // Activity is checked at the moment of waking, so an object that an earlier Awake switched off
    // is skipped; enableTree() wakes it when it is switched on again.
    for (GameObject* o : order)
        if (o->activeInHierarchy())
            for (auto& b : o->behaviours()) wake(*b);
    Log("scene " + scene_->name() + " loaded (" + std::to_string(scene_->objectCount()) + " objects)");
}

void Engine::switchScene() {
    std::string name;
    std::shared_ptr<AsyncOperation> async;
    if (pendingAsync_) {
        // An asynchronous load shows progress for one frame before it switches.
        if (pendingAsync_->progress < 0.5f) {
            pendingAsync_->progress = 0.5f;
            return;
        }
        async = std::move(pendingAsync_);
        name = pendingAsyncName_;
    } else if (!pendingScene_.empty()) {
        name = std::move(pendingScene_);
    } else {
        return;
    }
    // Cleared before the build, so a LoadScene() call made from an Awake of the new scene survives
    // and is carried out in the next frame. It also drops a plain request that an asynchronous one
    // overrode.
    pendingScene_.clear();
    try {
        buildScene(scenePath(name), name);
    } catch (const SceneDesignError& e) {
        // A design error ends the program's run through quit_, with the message kept in fatal_.
        // The asynchronous operation is still marked done below.
        fatal_ = e.what();
        LogError(fatal_);
        quit_ = true;
    }
    if (async) {
        async->progress = 1;
        async->isDone = true;
    }
}

// ---- objects ----

GameObject* Engine::Find(const std::string& name) const {
    // The current scene is searched first, so its object hides a persistent one of the same name.
    if (scene_)
        if (GameObject* o = scene_->find(name)) return o;
    return persistent_->find(name);
}

// Moves the whole tree that contains the object, since scenes own objects by their roots. It does
// nothing if that tree is already persistent.
void Engine::DontDestroyOnLoad(GameObject& o) {
    GameObject* root = &o;
    while (root->parent()) root = root->parent();
    if (root->scene() == persistent_.get()) return;
    Scene* from = root->scene();
    if (!from) return;
    auto owned = from->releaseRoot(root);
    if (!owned) return;
    // The name index of the old scene is cleared before the tree changes scene, and the new one is
    // filled afterwards, so Find() does not reach the tree through a scene that no longer owns it.
    from->indexTree(root, false);
    root->setSceneRecursive(persistent_.get());
    persistent_->indexTree(root, true);
    persistent_->adoptRoot(std::move(owned));
}

// Marks the whole subtree at once, which takes it out of drawing, raycasts and updates, while the
// memory stays valid until runDestroys(). Only the top object is queued. Null and an object
// already marked are ignored, so a second call, or one on a child of a destroyed parent, queues
// nothing twice.
void Engine::Destroy(GameObject* o) {
    if (!o || o->destroyed) return;
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        g.destroyed = true;
        for (auto& c : g.children()) mark(*c);
    };
    mark(*o);
    destroyQueue_.push_back(o);
}

// The new object joins its parent's scene; without a parent it joins the current scene, and before
// a scene is loaded the persistent one.
GameObject& Engine::Instantiate(const std::string& name, GameObject* parent) {
    Scene* s = parent ? parent->scene() : scene_.get();
    if (!s) s = persistent_.get();
    return s->createObject(name, parent);
}

void Engine::runDestroys() {
    // OnDisable and OnDestroy may call Destroy() again. Those objects land in the emptied queue,
    // and the loop repeats until nothing is left.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : queue) {
            if (o->activeInHierarchy()) disableTree(*o);
            destroyTree(*o);
            // Cleared while the object is still allocated, as the check reads its destroyed flag.
            if (pressed_ && pressed_->destroyed) pressed_ = nullptr;
            if (dragging_ && dragging_->destroyed) dragging_ = nullptr;
            Scene* s = o->scene();
            if (s) s->indexTree(o, false);
            if (GameObject* p = o->parent()) {
                // Erasing the owning pointer frees the object, so this comes after callbacks,
                // routines, tweens and the index have let go of it.
                auto& sib = const_cast<std::vector<std::unique_ptr<GameObject>>&>(p->children());
                std::erase_if(sib, [&](auto& c) { return c.get() == o; });
            } else if (s) {
                s->releaseRoot(o);  // the returned owner deletes it here
            }
        }
    }
    std::erase(live_, nullptr);
}

// Ends the life cycle without freeing memory; the caller does that. Children go first, so a
// parent's OnDestroy runs after theirs. Call disableTree() before it, so that OnDisable precedes
// OnDestroy.
void Engine::destroyTree(GameObject& o) {
    for (auto& c : o.children()) destroyTree(*c);
    for (auto& b : o.behaviours()) {
        // A behaviour whose object was never active has had no Awake and gets no OnDestroy either.
        if (b->awoken_) b->OnDestroy();
        routines_.stopAll(b.get());
        cancelInvoke(*b, nullptr);
        // Set to null rather than erased: forEachBehaviour() and runStarts() may be walking these
        // lists by index, and erasing would shift entries under them.
        std::replace(live_.begin(), live_.end(), b.get(), static_cast<Behaviour*>(nullptr));
        std::replace(pendingStart_.begin(), pendingStart_.end(), b.get(), static_cast<Behaviour*>(nullptr));
    }
    tweens_.killTarget(&o);
    o.destroyed = true;
}

// Takes in a behaviour added to an object of a running scene. On an inactive object it is only
// registered, and wakes with the object.
void Engine::attach(Behaviour& b) {
    GameObject& o = b.gameObject();
    Scene* s = o.scene();
    // Behaviours of a scene being built join when the scene does.
    if (!s || (s != scene_.get() && s != persistent_.get())) return;
    live_.push_back(&b);
    if (o.activeInHierarchy()) wake(b);
}

// Awake once, OnEnable when enabled, Start before its first update.
void Engine::wake(Behaviour& b) {
    // The flags are set before the callbacks, so an Awake or OnEnable that leads back here does
    // not run twice.
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
    }
    if (b.enabled_ && !b.enabledCalled_) {
        b.enabledCalled_ = true;
        b.OnEnable();
    }
    // The search keeps a behaviour that is switched off and on before its Start from being queued
    // twice.
    if (!b.started_ && std::find(pendingStart_.begin(), pendingStart_.end(), &b) == pendingStart_.end())
        pendingStart_.push_back(&b);
}

// Stops at an object that is itself switched off, so the branch below it stays asleep until that
// object is activated.
void Engine::enableTree(GameObject& o) {
    if (!o.activeSelf()) return;
    for (auto& b : o.behaviours()) wake(*b);
    // By index, and with the size read anew, because a callback may add children.
    for (size_t i = 0; i < o.children().size(); ++i) enableTree(*o.children()[i]);
}

void Engine::disableTree(GameObject& o) {
    for (auto& b : o.behaviours()) {
        // OnDisable pairs with an earlier OnEnable; a behaviour that was not enabled gets none.
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
        routines_.stopAll(b.get());  // routines stop with their object
    }
    // An inactive branch below was disabled when it was switched off.
    for (size_t i = 0; i < o.children().size(); ++i)
        if (o.children()[i]->activeSelf()) disableTree(*o.children()[i]);
}

void Engine::activationChanged(GameObject& o, bool nowActive) {
    Scene* s = o.scene();
    if (!s || (s != scene_.get() && s != persistent_.get())) return;  // still being built
    if (nowActive) enableTree(o);
    else disableTree(o);
}

// Index and size are read anew each turn, since a callback may add behaviours; those added during
// the walk are visited in the same pass if they are awake and enabled.
void Engine::forEachBehaviour(const std::function<void(Behaviour&)>& f) {
    for (size_t i = 0; i < live_.size(); ++i)
        if (Behaviour* b = live_[i]; b && !b->gameObject().destroyed && b->isActiveAndEnabled() && b->awoken_) f(*b);
}

// ---- delayed calls ----

void Engine::invoke(Behaviour& b, const std::string& op, double seconds) {
    // The operation is checked when the call is made, so a wrong name is logged here rather than
    // when the delay is over.
    const Operation* o = b.classInfo().findOp(op);
    if (!o || o->kind != ArgKind::None) {
        LogError("Invoke: " + b.classInfo().name + " on '" + b.gameObject().name() + "' has no operation '" + op +
                 "' without argument");
        return;
    }
    // Due in scaled game time: at time 10, a delay of 2 gives 12, and a timeScale of 0 holds it
    // back. Negative delays count as 0.
    invokes_.push_back({&b, op, time_.time + std::max(0.0, seconds), invokeSeq_++, time_.frameCount, inInvokePass_});
}

// A null op cancels all calls of the behaviour. During a pass, calls already moved to
// runningInvokes_ are disarmed by a null target, because runInvokes() is walking that list.
void Engine::cancelInvoke(Behaviour& b, const std::string* op) {
    std::erase_if(invokes_, [&](const Invocation& i) { return i.target == &b && (!op || i.op == *op); });
    if (inInvokePass_)
        for (auto& i : runningInvokes_)
            if (i.target == &b && (!op || i.op == *op)) i.target = nullptr;
}

bool Engine::isInvoking(const Behaviour& b, const std::string& op) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const Invocation& i) { return i.target == &b && i.op == op; });
}

void Engine::runInvokes() {
    // Calls due now run in the order they were made; calls they make wait for a later frame.
    runningInvokes_.clear();
    std::vector<Invocation> later;
    for (auto& i : invokes_) {
        // The small tolerance absorbs rounding in the summed frame times, so a call due exactly
        // now does not slip by a frame.
        if (i.due <= time_.time + 1e-9) runningInvokes_.push_back(std::move(i));
        else later.push_back(std::move(i));
    }
    invokes_ = std::move(later);
    inInvokePass_ = true;
    for (size_t k = 0; k < runningInvokes_.size(); ++k) {
        Invocation& i = runningInvokes_[k];
        if (!i.target) continue;
        Behaviour* b = i.target;
        // Disarmed before it runs. The behaviour's memory stays valid during the call because
        // Destroy() only queues.
        i.target = nullptr;
        b->call(i.op);
    }
    inInvokePass_ = false;
    runningInvokes_.clear();
}

// Takes the lock, so work can be handed over from another thread; runPosted() runs it at the start
// of a step.
void Engine::post(std::function<void()> f) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(f));
}

void Engine::runPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postMutex_);
        // Swapped out under the lock and run without it: a posted function may itself post without
        // a deadlock, and what it posts waits for the next step.
        batch.swap(posted_);
    }
    for (auto& f : batch) f();
}

// ---- resources ----

std::shared_ptr<const Sprite> Engine::loadResourceSprite(const std::string& path) {
    if (!safeRelativeName(path)) {
        LogError("resource '" + path + "' is not a resource name");
        return nullptr;
    }
    std::string error;
    auto s = Sprite::fromFile(settings_.resourceDir + "/" + path + ".png", error);
    if (!s) LogError("resource " + path + ": " + error);
    return s;
}

// The draw list tells the backend what is on show now. Building it runs OnGUI, here as well as
// when presenting.
void Engine::UnloadUnusedAssets() { backend_.releaseUnused(drawList()); }

void Engine::ReleaseCachedAssets() { backend_.releaseCache(drawList()); }

// ---- the frame ----

void Engine::runStarts() {
    // A Start may wake further behaviours; they are appended to the list and start in this same
    // pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b || b->started_ || b->gameObject().destroyed) continue;
        // Stays queued, as the erase below removes only null and started entries.
        if (!b->isActiveAndEnabled()) continue;  // starts when it is first enabled
        b->started_ = true;
        b->Start();
    }
    std::erase_if(pendingStart_, [](Behaviour* b) { return !b || b->started_; });
}

void Engine::runUpdates() {
    // A behaviour woken during this pass has not started yet, so its first Update comes in the
    // next frame, after its Start.
    forEachBehaviour([](Behaviour& b) {
        if (b.started_) b.Update();
    });
}

void Engine::setPaused(bool paused) {
    // A repeated pause or resume is swallowed, so behaviours hear changes only.
    if (paused_ == paused) return;
    paused_ = paused;
    forEachBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Engine::runInput() {
    // Taken out of the member first: input queued by a handler waits for the next frame instead of
    // growing the list being walked.
    auto events = std::move(input_);
    input_.clear();
    for (auto& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown: pointerDown(e.canvas); break;
            case InputEvent::Kind::PointerMove: pointerMove(e.canvas); break;
            case InputEvent::Kind::PointerUp: pointerUp(e.canvas); break;
            case InputEvent::Kind::Escape: pressEscape(); break;
            case InputEvent::Kind::ArrowLeft: pressArrow("left"); break;
            case InputEvent::Kind::ArrowRight: pressArrow("right"); break;
            case InputEvent::Kind::Quit: quit_ = true; break;
            case InputEvent::Kind::Pause: setPaused(true); break;
            case InputEvent::Kind::Resume: setPaused(false); break;
            // Forgets that a frame was presented, so presentIfChanged() presents again even if the
            // picture is the same.
            case InputEvent::Kind::Redraw: presentedOnce_ = false; break;
            case InputEvent::Kind::LowMemory:
                os_.raiseLowMemory();
                ReleaseCachedAssets();  // also when no scene listens for the warning
                break;
        }
    }
}

// One frame. Without a real-time backend, or without a positive dt, the step is fixed: at a target
// of 50 frames it is 0.02 s. A timeScale of 0.5 then gives a deltaTime of 0.01, while the unscaled
// clocks advance by the full 0.02.
void Engine::step(double dt) {
    if (!backend_.realTime() || dt <= 0) dt = 1.0 / std::max(1, time_.targetFrameRate);
    dt = std::min(dt, 1.0 / 3.0);  // a stall must not make the game jump ahead
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup += dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;

    {
        // One commit for the frame: the saves of one action land together or not at all.
        Store::Batch batch(store_);
        runPosted();
        runStarts();  // a behaviour starts before it hears any input
        runInput();
        runUpdates();
        runInvokes();
        routines_.update();
        tweens_.update(time_.deltaTime, dt);
        routines_.endOfFrame();
        // Destroys come after all game callbacks of the frame, and before the switch, so that the
        // old scene's queued objects are gone by then.
        runDestroys();
        switchScene();
    }
    watchStore();  // after the frame's commit, so a refused one is told in the same frame
}

// Once per spell: a store that cannot save says so to the player when the spell begins, not at
// every move; a save that gets through ends it.
void Engine::watchStore() {
    if (!store_.savesFailing()) {
        toldCannotSave_ = false;
        return;
    }
    if (toldCannotSave_) return;
    toldCannotSave_ = true;
    showNotice(cannotSaveNotice(os_.systemLanguage()));
}

void Engine::showNotice(const std::string& text) {
    // Timed by the unscaled clock, so a notice also runs its course while timeScale is 0.
    notice_.show(text, time_.unscaledTime);
    LogWarning("notice to the player: " + text);
}

// ---- drawing ----

std::vector<GameObject*> Engine::drawOrderRoots() const {
    std::vector<GameObject*> roots;
    if (scene_)
        for (auto& r : scene_->roots()) roots.push_back(r.get());
    for (auto& r : persistent_->roots()) roots.push_back(r.get());
    // Stable, so roots of equal sortOrder keep their place, with persistent ones after, and thus
    // above, those of the scene.
    std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

// Appends the object's own commands before its children's, so children lie on top. Group alpha
// multiplies down the tree: 0.5 inside 0.5 draws at 0.25, and at 0 the whole branch is skipped.
void Engine::drawTree(GameObject& o, DrawList& out, float alpha) {
    if (!o.activeSelf() || o.destroyed) return;
    if (o.canvasGroup()) alpha *= o.canvasGroup()->alpha;
    if (alpha <= 0) return;
    Affine xf;  // computed lazily: most objects of a scene draw nothing
    bool haveXf = false;
    auto matrix = [&]() -> const Affine& {
        if (!haveXf) xf = o.rect().worldMatrix(), haveXf = true;
        return xf;
    };
    // A command over the object's whole rectangle, in its place on the screen.
    auto command = [&](DrawCmd::Kind kind, Color c) {
        DrawCmd d;
        d.kind = kind;
        d.xf = matrix();
        d.local = o.rect().rect();
        d.color = c;
        return d;
    };
    if (Image* img = o.image()) {
        Color c = img->color;
        if (Button* b = o.button(); b && b->tint) {
            // A button that takes no taps is darkened and half transparent; a held one is only
            // darkened.
            if (!b->interactable || !o.groupInteractable()) c = c * Color{0.78f, 0.78f, 0.78f, 0.5f};
            else if (pressed_ == &o) c = c * Color{0.78f, 0.78f, 0.78f, 1};
        }
        c.a *= alpha;
        if (c.a > 0) {
            DrawCmd d = command(img->sprite ? DrawCmd::Kind::Picture : DrawCmd::Kind::Rect, c);
            d.sprite = img->sprite;
            d.preserveAspect = img->preserveAspect;
            d.blur = img->material.getInt("_Blur");
            d.cornerRadius = img->cornerRadius;
            out.push_back(std::move(d));
        }
    }
    if (Button* b = o.button(); b && b->flash) {
        // Held: a warm shade over the drawn face; just tapped: a light that fades out.
        Color c{0.23f, 0.13f, 0.05f, 0.35f};
        if (pressed_ != &o || !b->interactable || !o.groupInteractable()) {
            double left = flashed_ == &o ? flashEnd_ - time_.unscaledTime : 0;
            // The light fades linearly: with 0.1 of the 0.25 s left its alpha is 0.65 × 0.4 =
            // 0.26. An object that was not the last one tapped has nothing left and draws nothing.
            c = Color{1, 0.97f, 0.86f, float(0.65 * std::clamp(left / kFlashSeconds, 0.0, 1.0))};
        }
        c.a *= alpha;
        if (c.a > 0) {
            DrawCmd d = command(DrawCmd::Kind::Rect, c);
            d.cornerRadius = o.image() ? o.image()->cornerRadius : 0;
            out.push_back(std::move(d));
        }
    }
    if (Text* t = o.text(); t && !t->text.empty()) {
        Color c = t->color;
        c.a *= alpha;
        if (c.a > 0) {
            DrawCmd d = command(DrawCmd::Kind::Text, c);
            d.text = t->text;
            d.fontSize = t->fontSize;
            d.alignment = t->alignment;
            d.wrap = t->wrap;
            d.bold = t->bold;
            d.lineSpacing = t->lineSpacing;
            d.letterSpacing = t->letterSpacing;
            out.push_back(std::move(d));
        }
    }
    for (size_t i = 0; i < o.children().size(); ++i) drawTree(*o.children()[i], out, alpha);
}

DrawList Engine::drawList() {
    DrawList out;
    for (GameObject* r : drawOrderRoots()) drawTree(*r, out, 1);
    // OnGUI output follows the object trees, and the notice comes last, so it covers both.
    Gui gui(out);
    forEachBehaviour([&](Behaviour& b) {
        if (b.started_) b.OnGUI(gui);
    });
    notice_.draw(out, time_.unscaledTime);
    return out;
}

bool Engine::presentIfChanged() {
    DrawList list = drawList();
    // Compares the whole list with the last one presented; an unchanged frame costs no present.
    if (presentedOnce_ && list == lastPresented_) return false;
    backend_.present(list);
    lastPresented_ = std::move(list);
    presentedOnce_ = true;
    return true;
}

bool Engine::screenshot(const std::string& path, std::string& error) {
    return backend_.screenshot(drawList(), path, error);
}

// ---- input ----

bool Engine::raycastTree(GameObject& o, Vec2 p, GameObject*& hit) const {
    if (!o.activeSelf() || o.destroyed) return false;
    if (CanvasGroup* g = o.canvasGroup(); g && (!g->blocksRaycasts || g->alpha <= 0)) return false;
    for (size_t i = o.children().size(); i-- > 0;)
        if (raycastTree(*o.children()[i], p, hit)) return true;
    bool target = (o.image() && o.image()->raycastTarget) || (o.text() && o.text()->raycastTarget);
    if (!target) return false;
    Affine inv;
    // A matrix without an inverse, such as one scaled to zero, has no area to hit.
    if (!o.rect().worldMatrix().inverse(inv)) return false;
    Vec2 l = inv.apply(p);
    Rect r = o.rect().rect();
    if (l.x < r.x || l.x > r.x + r.w || l.y < r.y || l.y > r.y + r.h) return false;
    hit = &o;
    return true;
}

GameObject* Engine::raycast(Vec2 p) const {
    auto roots = drawOrderRoots();
    GameObject* hit = nullptr;
    for (size_t i = roots.size(); i-- > 0;)
        if (raycastTree(*roots[i], p, hit)) return hit;
    return nullptr;
}

// An empty result means a tap on the centre would reach this very object; otherwise it is the
// reason, worded to follow the object's name. centre is set only if the object is visible.
std::string Engine::tapRefusal(const GameObject& o, Vec2& centre) const {
    if (!o.visible()) return "is hidden";
    centre = o.rect().worldMatrix().apply(o.rect().rect().center());
    GameObject* target = clickTarget(centre);
    if (target == &o) return "";
    GameObject* hit = raycast(centre);
    if (!hit) return "cannot be tapped (it does not catch taps there)";
    return "is covered by '" + (target ? target->name() : hit->name()) + "'";
}

// Queues press and release together, so the tap takes effect in the next runInput() and takes the
// same path as a real one.
bool Engine::tapCentre(const GameObject& o) {
    Vec2 centre;
    if (!tapRefusal(o, centre).empty()) return false;
    queueInput({InputEvent::Kind::PointerDown, centre});
    queueInput({InputEvent::Kind::PointerUp, centre});
    return true;
}

// Climbs from the object hit to the nearest button or slider, so a label inside a button taps that
// button.
GameObject* Engine::clickTarget(Vec2 p) const {
    for (GameObject* o = raycast(p); o; o = o->parent())
        if (o->button() || o->slider()) return o;
    return nullptr;
}

namespace {
void dragSlider(GameObject& o, Vec2 p) {
    Affine inv;
    if (!o.rect().worldMatrix().inverse(inv)) return;
    Vec2 l = inv.apply(p);
    Rect r = o.rect().rect();
    if (r.w <= 0) return;
    // The position within the width becomes a share: on a rectangle from -100 with width 200, a
    // local x of 50 gives 0.75, and a range of 0 to 10 gives 7.5. Beyond the ends it sticks to the
    // minimum or maximum.
    float n = std::clamp((l.x - r.x) / r.w, 0.0f, 1.0f);
    Slider& s = *o.slider();
    s.setValue(s.minValue + n * (s.maxValue - s.minValue));
}
}  // namespace

namespace {
std::string tracePoint(const char* what, Vec2 p, const Time& t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "input: %s at (%.0f, %.0f), frame %lld, %.3f s: ", what, p.x, p.y,
                  static_cast<long long>(t.frameCount), t.unscaledTime);
    return buf;
}
}  // namespace

void Engine::pointerDown(Vec2 p) {
    // Remembered even if the button takes no taps now; pointerUp() decides that at the release.
    pressed_ = clickTarget(p);
    dragging_ = nullptr;
    if (traceInput_) {
        GameObject* hit = raycast(p);
        Log(tracePoint("press", p, time_) + (pressed_ ? pressed_->name() : hit ? "no button (" + hit->name() + ")" : "nothing"));
    }
    // A slider jumps to the point pressed, and follows the pointer until the release.
    if (pressed_ && pressed_->slider() && pressed_->slider()->interactable && pressed_->groupInteractable()) {
        dragging_ = pressed_;
        dragSlider(*dragging_, p);
    }
}

void Engine::pointerMove(Vec2 p) {
    if (dragging_ && !dragging_->destroyed) dragSlider(*dragging_, p);
}

// A tap counts only if press and release resolve to the same object.
void Engine::pointerUp(Vec2 p) {
    GameObject* target = clickTarget(p);
    GameObject* pressed = pressed_;
    // Cleared before the listeners run, so they find no press under way.
    pressed_ = dragging_ = nullptr;
    auto trace = [&](const std::string& what) {
        if (traceInput_) Log(tracePoint("release", p, time_) + what);
    };
    if (!pressed || target != pressed || pressed->destroyed) {
        trace(!pressed ? "no press" : "released off " + pressed->name());
        return;
    }
    Button* b = pressed->button();
    // A button that is not interactable takes the tap and does nothing with it.
    if (!b || !b->interactable || !pressed->groupInteractable()) {
        trace(pressed->name() + " does not take taps now");
        return;
    }
    trace("tap on " + pressed->name());
    if (b->flash) flashed_ = pressed, flashEnd_ = time_.unscaledTime + kFlashSeconds;
    // A copy, because a listener may change onClick while the list is being walked.
    auto listeners = b->onClick;
    for (auto& f : listeners) f();
}

// The topmost shown button marked as the back button, if a tap could reach it.
void Engine::pressEscape() {
    pressTopmost([](const Button& b) { return b.escape; });
}

void Engine::pressArrow(const std::string& arrow) {
    pressTopmost([&arrow](const Button& b) { return b.arrow == arrow; });
}

// Presses and releases in one go, so the listeners have run on return. The list is in draw order
// and is searched from the end; a marked button that is hidden or covered is passed over for the
// next one below.
void Engine::pressTopmost(const std::function<bool(const Button&)>& marked) {
    std::vector<GameObject*> order;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeSelf()) return;
        order.push_back(&o);
        for (auto& c : o.children()) walk(*c);
    };
    for (GameObject* r : drawOrderRoots()) walk(*r);
    for (size_t i = order.size(); i-- > 0;) {
        GameObject* o = order[i];
        Vec2 c;
        if (!o->button() || !marked(*o->button()) || !tapRefusal(*o, c).empty()) continue;
        pointerDown(c);
        pointerUp(c);
        return;
    }
}

}  // namespace pelora
