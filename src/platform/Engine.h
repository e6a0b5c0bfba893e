#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Behaviour.h"
#include "platform/Deployment.h"
#include "platform/Notice.h"
#include "platform/OperatingSystem.h"
#include "platform/Render.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Store.h"
#include "platform/Tween.h"

namespace pelora {

// The engine clock. Headless it advances exactly one frame (1 / target frame rate) per update.
struct Time {
    double time = 0;           // game time: scaled
    double deltaTime = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double realtimeSinceStartup = 0;
    double timeScale = 1;
    long long frameCount = 0;
    int targetFrameRate = 24;
    int vSyncCount = 0;
};

// A scene load that runs over frames (progress 0..1, done when the new scene is shown).
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
};

// Thrown by the scene loader: the message names the file, the object and the problem.
struct SceneDesignError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Engine : private RoutineScheduler::Clock {
public:
    struct Settings {
        std::string sceneDir;                // where scene designs live, by scene name
        std::vector<std::string> buildList;  // scene names by build index (0: the title)
        std::string resourceDir;             // packaged resources
        // Deployment: the content server's bundle root (ends with "/"); empty leaves it to the
        // scene design.
        std::string contentUrl;
        // The rest of the deployment settings (store pages, share text, ad units ...).
        Deployment deployment;
    };
    const Settings& settings() const { return settings_; }
    Engine(Settings settings, Backend& backend, Store& store, OperatingSystem& os);
    ~Engine() override;

    // The engine running now (the most recently made one that still lives). The game's static
    // Instance lookups go through it; everything else is handed its engine.
    static Engine* current();

    // ---- scenes ----
    // Builds a scene from a design file now, replacing the current one. Throws SceneDesignError.
    Scene& loadSceneFile(const std::string& path);
    // Builds the scene of that name now (the program's first scene). Throws SceneDesignError.
    void startScene(const std::string& name) { buildScene(scenePath(name), name); }
    // Switch at the end of this frame; an unknown name or index is logged as an error.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene* activeScene() const { return scene_.get(); }
    Scene& persistentScene() { return *persistent_; }
    // Where a scene name's design lives (an empty string for a name that cannot be a scene).
    std::string scenePath(const std::string& name) const;
    int buildIndexOf(const std::string& name) const;
    const std::string& sceneName(int buildIndex) const;

    // ---- objects ----
    // The first active object of that name, in the scene and then among the survivors.
    GameObject* Find(const std::string& name) const;
    template <class T> T* FindObjectOfType() const;
    // Moves a root object to the set that survives scene changes.
    void DontDestroyOnLoad(GameObject& o);
    // Gone at the end of the frame (OnDisable, OnDestroy, its tweens killed).
    void Destroy(GameObject* o);
    GameObject& Instantiate(const std::string& name, GameObject* parent = nullptr);

    // ---- time ----
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void setTimeScale(double s) { time_.timeScale = s < 0 ? 0 : s; }

    // ---- delayed calls, routines, tweens ----
    void invoke(Behaviour& b, const std::string& op, double seconds);
    void cancelInvoke(Behaviour& b, const std::string* op);
    bool isInvoking(const Behaviour& b, const std::string& op) const;
    size_t pendingInvokes() const { return invokes_.size(); }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }

    // Run on the main thread at the start of the next frame; safe from any thread.
    void post(std::function<void()> f);

    // ---- services ----
    Store& store() { return store_; }
    OperatingSystem& os() { return os_; }
    Backend& backend() { return backend_; }
    AudioBackend& audio() { return backend_.audio(); }
    // A packaged picture by path without extension ("Common/Button_Common00"); null if missing.
    std::shared_ptr<const Sprite> loadResourceSprite(const std::string& path);
    // Drops decoded pictures that nothing shows, but for the recently drawn ones that fit the
    // texture cache (a view the player goes back to is not decoded again).
    void UnloadUnusedAssets();
    // Drops every decoded picture nothing shows, the cache included: the runtime's memory
    // collection and the low-memory warning.
    void ReleaseCachedAssets();

    // ---- notices ----
    // A line for the player over whatever is shown, for a few seconds; it is logged too.
    void showNotice(const std::string& text);
    // The notice on screen now ("" when none).
    const std::string& notice() const { return notice_.text(time_.unscaledTime); }

    // ---- input ----
    void queueInput(const InputEvent& e) { input_.push_back(e); }
    // The element a tap at this canvas point would reach (null: nothing); its button or slider
    // owner is what receives the click.
    GameObject* raycast(Vec2 canvas) const;
    GameObject* clickTarget(Vec2 canvas) const;
    // Whether a tap at the centre of o reaches o, as a person's finger would: "" when it does
    // (centre is set), else why not ("is hidden", "is covered by 'X'", ...).
    std::string tapRefusal(const GameObject& o, Vec2& centre) const;
    // Queues a pointer down and up at the centre of o when a tap there reaches it.
    bool tapCentre(const GameObject& o);
    // Pauses / resumes the application (OnApplicationPause on every behaviour).
    void setPaused(bool paused);

    // ---- the frame ----
    // One update: input, the main-thread queue, Start, Update, delayed calls, routines, tweens,
    // the end of the frame, scene switches. dt is the real time since the last update.
    void step(double dt);
    // The draw list of the current state (canvas, then the OnGUI pass).
    DrawList drawList();
    // Presents when the picture differs from the last presented one; true when it did.
    bool presentIfChanged();
    bool screenshot(const std::string& path, std::string& error);

    bool quitRequested() const { return quit_; }
    // Logs every press and release with the frame, the clock and what took it (or why nothing
    // did): to tell taps the game let fall from taps that came late.
    void setInputTrace(bool on) { traceInput_ = on; }
    bool inputTrace() const { return traceInput_; }
    void Quit() { quit_ = true; }
    // A scene design error found while switching scenes: the program reports it and exits 1.
    const std::string& fatalError() const { return fatal_; }

    // Behaviours created by a design or AddComponent register here.
    void attach(Behaviour& b);
    bool alive(const Behaviour* b) const { return std::find(live_.begin(), live_.end(), b) != live_.end(); }
    void activationChanged(GameObject& o, bool nowActive);

private:
    double gameTime() const override { return time_.time; }
    double realTime() const override { return time_.unscaledTime; }
    long long frame() const override { return time_.frameCount; }

    struct Invocation {
        Behaviour* target;
        std::string op;
        double due;
        long long seq;
        long long madeInFrame;
        bool madeByInvoke;
    };
    void runInput();
    void runPosted();
    void runStarts();
    void runUpdates();
    void runInvokes();
    void runDestroys();
    void switchScene();
    void watchStore();
    void buildScene(const std::string& path, const std::string& name);
    void wake(Behaviour& b);
    void enableTree(GameObject& o);
    void disableTree(GameObject& o);
    void destroyTree(GameObject& o);
    void forEachBehaviour(const std::function<void(Behaviour&)>& f);
    void drawTree(GameObject& o, DrawList& out, float alpha);
    bool raycastTree(GameObject& o, Vec2 p, GameObject*& hit) const;
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    void pressEscape();
    void pressArrow(const std::string& arrow);
    // Presses the topmost shown button that a tap could reach and that `marked` picks.
    void pressTopmost(const std::function<bool(const Button&)>& marked);
    std::vector<GameObject*> drawOrderRoots() const;

    Settings settings_;
    Backend& backend_;
    Store& store_;
    OperatingSystem& os_;
    Time time_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Behaviour*> live_;  // every attached behaviour, in creation order
    std::vector<Behaviour*> pendingStart_;
    std::vector<Invocation> invokes_;
    long long invokeSeq_ = 0;
    bool inInvokePass_ = false;
    std::vector<GameObject*> destroyQueue_;
    std::vector<InputEvent> input_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<Invocation> runningInvokes_;
    std::string pendingScene_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    std::string pendingAsyncName_;
    GameObject* pressed_ = nullptr;
    GameObject* dragging_ = nullptr;
    // The flashing button after its tap (compared, never followed) and when its flash ends.
    const GameObject* flashed_ = nullptr;
    double flashEnd_ = 0;
    bool traceInput_ = false;
    DrawList lastPresented_;
    bool presentedOnce_ = false;
    bool paused_ = false;
    bool quit_ = false;
    std::string fatal_;
    Notice notice_;
    bool toldCannotSave_ = false;  // this spell of failing saves has been told to the player
};

template <class T> T* Engine::FindObjectOfType() const {
    for (Behaviour* b : live_)
        if (auto* t = dynamic_cast<T*>(b); t && b->gameObject().activeInHierarchy() && !b->gameObject().destroyed)
            return t;
    return nullptr;
}

}  // namespace pelora
