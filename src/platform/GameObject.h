#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Media.h"

namespace pelora {

class Behaviour;
class Engine;
class GameObject;
class Scene;

// Where a rectangle sits in its parent: anchors and pivot as fractions, the anchored position
// and size delta in canvas units, plus scale, z rotation (degrees, any value) and z position.
class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : owner_(owner) {}

    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    float localZ = 0;
    Vec3 localScale{1, 1, 1};
    float rotationZ = 0;

    // The rectangle in local space (the pivot at the origin).
    Rect rect() const;
    Vec2 size() const { Rect r = rect(); return {r.w, r.h}; }
    // Sets the size along both axes, keeping the anchors (like setting sizeDelta for fixed anchors).
    void setSize(Vec2 size);

    // Position of the pivot relative to the parent's pivot.
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    // Position of the pivot on the canvas (lower-left origin, y up, canvas units).
    Vec3 position() const;
    void setPosition(Vec3 p);

    Affine localMatrix() const;
    Affine worldMatrix() const;

private:
    Rect parentRect() const;
    Vec2 anchorReference() const;  // the anchor point in the parent's local space
    GameObject& owner_;
};

// An opacity group: alpha multiplies down the hierarchy, interactable and blocksRaycasts are
// and-ed down the hierarchy.
struct CanvasGroup {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The shader properties of an image, as the scene declares them. Only integers so far: the
// blurred pictures take "_Blur" (0 sharp; the window's renderer blurs by strength / 10 pixels of
// the picture). HasProperty says whether the design declared it, as a shader would.
class Material {
public:
    bool HasProperty(const std::string& name) const;
    void setInt(const std::string& name, int value);
    // 0 for a property the material does not have.
    int getInt(const std::string& name) const;
    const std::map<std::string, int>& ints() const { return ints_; }

private:
    std::map<std::string, int> ints_;
};

struct Image {
    std::shared_ptr<const Sprite> sprite;  // none: a plain rectangle of the colour
    Color color = Color::white();
    bool preserveAspect = false;
    bool raycastTarget = true;
    Material material;
    // Rounds the corners of a plain rectangle (no sprite), in canvas units; 0 keeps them square.
    float cornerRadius = 0;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct Text {
    std::string text;
    Color color = Color::black();
    float fontSize = 28;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rectangle's width
    bool bold = false;
    float lineSpacing = 1;
    float letterSpacing = 0;  // extra canvas units between characters
    bool raycastTarget = false;
};

struct Button {
    bool interactable = true;
    // Tint the image: pressed darker, not interactable greyed.
    bool tint = true;
    // Escape on the desktop presses this button when it is shown and tappable.
    bool escape = false;
    // A button whose face is drawn in the picture under it (a lock's buttons): a shade over it
    // while it is held and a short light flash after a tap it took, so every press is answered.
    bool flash = false;
    // The colour its drawn face shows (a lock's colour or note button), for what records its taps;
    // none when the face is a shape.
    std::optional<Color> mark;
    // The character its drawn shape is written as (a lock's shape button), for what records its
    // taps; empty when the face is a colour or nothing is recorded.
    std::string glyph;
    // "left" or "right": that arrow key, or the mouse wheel turned that way, presses this button
    // when it is shown and tappable (the desktop's stand-in for a phone's swipe).
    std::string arrow;
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void RemoveAllListeners() { onClick.clear(); }
};

struct Slider {
    float minValue = 0, maxValue = 1;
    bool interactable = true;
    GameObject* fillRect = nullptr;    // its anchorMax.x follows the value
    GameObject* handleRect = nullptr;  // its anchors' x follow the value
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range, moves fill and handle, and calls the listeners if it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;

private:
    friend class GameObject;
    void sync();
    float value_ = 0;
    GameObject* owner_ = nullptr;
};

// A sound channel on an object: a clip, play, stop, pause, resume and a volume from 0 to 1.
class AudioSource {
public:
    explicit AudioSource(GameObject& owner) : owner_(owner) {}
    ~AudioSource();
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    float volume() const { return volume_; }
    void setVolume(float v);
    bool mute() const { return mute_; }
    void setMute(bool m);

private:
    int channel();
    GameObject& owner_;
    int channel_ = -1;
    float volume_ = 1;
    bool mute_ = false;
};

class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    GameObject* findChild(const std::string& path) const;
    // The same under the name the game's behaviours call it by.
    GameObject* Find(const std::string& path) const { return findChild(path); }
    // Moves this object under newParent (null: to the scene's roots), as the last child.
    void setParent(GameObject* newParent, bool worldPositionStays = false);
    int siblingIndex() const;
    void setAsLastSibling();
    void SetAsLastSibling() { setAsLastSibling(); }  // the game's name for it

    RectTransform& rect() { return rect_; }
    const RectTransform& rect() const { return rect_; }

    Image* image() { return image_.get(); }
    Text* text() { return text_.get(); }
    Button* button() { return button_.get(); }
    Slider* slider() { return slider_.get(); }
    CanvasGroup* canvasGroup() { return group_.get(); }
    AudioSource* audio() { return audio_.get(); }
    Image& addImage();
    Text& addText();
    Button& addButton();
    Slider& addSlider();
    CanvasGroup& addCanvasGroup();
    AudioSource& addAudio();

    // Behaviours: the first of type T on this object, or in it and its children (depth first).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T, class... A> T& AddComponent(A&&... args);
    Behaviour& addBehaviour(std::unique_ptr<Behaviour> b);
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Combined down the hierarchy (a group on an inactive branch counts as usual).
    float groupAlpha() const;
    bool groupInteractable() const;
    bool groupBlocksRaycasts() const;
    // Active in the hierarchy and not faded out by a group.
    bool visible() const;

    Scene* scene() const { return scene_; }
    Engine* engine() const;
    int sortOrder = 0;       // among the roots: higher draws later (on top)
    bool destroyed = false;  // Destroy has been called; gone at the end of the frame
    bool dontDestroyOnLoad = false;  // a root the design marks as surviving scene changes

private:
    friend class Scene;
    friend class Engine;
    void setSceneRecursive(Scene* s);

    std::string name_;
    bool active_ = true;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    RectTransform rect_;
    std::unique_ptr<Image> image_;
    std::unique_ptr<Text> text_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<Slider> slider_;
    std::unique_ptr<CanvasGroup> group_;
    std::unique_ptr<AudioSource> audio_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

template <class T> T* GameObject::GetComponent() const {
    for (auto& b : behaviours_)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return;
        for (auto& b : o.behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        for (auto& c : o.children_) walk(*c);
    };
    walk(*this);
    return out;
}

}  // namespace pelora
