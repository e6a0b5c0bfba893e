/*
 * Computes where scene objects sit on the canvas and keeps the object tree, with the sliders,
 * sounds and behaviours attached to it. Rectangles are worked out on demand by walking up the
 * parents, so a change to a parent shows in its children at the next query. Each object is owned
 * by its parent's child list or by its scene's roots, and moving it hands that ownership over. The
 * engine is reached through the scene, so objects outside a scene have none.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace pelora {

// ---- RectTransform ----

Rect RectTransform::parentRect() const {
    if (GameObject* p = owner_.parent()) return p->rect().rect();
    // The canvas itself: pivot in its centre, as a screen-space canvas has.
    return {-kCanvasWidth / 2, -kCanvasHeight / 2, kCanvasWidth, kCanvasHeight};
}

// The width is the anchors' share of the parent plus sizeDelta. With a parent 400 wide, anchors at
// 0.25 and 0.75 and a sizeDelta of 20, it is 400 * 0.5 + 20 = 220, and a pivot of 0.5 puts the
// left edge at -110.
Rect RectTransform::rect() const {
    Rect pr = parentRect();
    float w = pr.w * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = pr.h * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

// Solves the sum in rect() for sizeDelta, against the parent's present size. With stretched
// anchors the result changes again when the parent is resized.
void RectTransform::setSize(Vec2 size) {
    Rect pr = parentRect();
    sizeDelta = {size.x - pr.w * (anchorMax.x - anchorMin.x), size.y - pr.h * (anchorMax.y - anchorMin.y)};
}

// Where the anchors differ, the pivot picks the point between them. In a parent 400 wide with a
// centred pivot (pr.x = -200), anchors 0 and 1 and a pivot of 0.25 give -200 + 400 * 0.25 = -100.
Vec2 RectTransform::anchorReference() const {
    Rect pr = parentRect();
    float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {pr.x + pr.w * ax, pr.y + pr.h * ay};
}

Vec3 RectTransform::localPosition() const {
    Vec2 ref = anchorReference();
    return {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, localZ};
}

void RectTransform::setLocalPosition(Vec3 p) {
    Vec2 ref = anchorReference();
    anchoredPosition = {p.x - ref.x, p.y - ref.y};
    localZ = p.z;
}

Affine RectTransform::localMatrix() const {
    Vec3 p = localPosition();
    // The rightmost factor applies first: scale, then rotation about the pivot, then the move.
    return Affine::translate(p.x, p.y) * Affine::rotate(rotationZ) * Affine::scale(localScale.x, localScale.y);
}

Affine RectTransform::worldMatrix() const {
    Affine m = localMatrix();
    for (GameObject* p = owner_.parent(); p; p = p->parent()) m = p->rect().localMatrix() * m;
    // Canvas space has its origin in the centre, so half the canvas is added last to count from
    // the lower-left corner.
    return Affine::translate(kCanvasWidth / 2, kCanvasHeight / 2) * m;
}

Vec3 RectTransform::position() const {
    Affine m = worldMatrix();
    float z = localZ;
    // Depth is a plain sum up the tree; scale and rotation do not touch it.
    for (GameObject* p = owner_.parent(); p; p = p->parent()) z += p->rect().localZ;
    return {m.tx, m.ty, z};
}

void RectTransform::setPosition(Vec3 p) {
    Affine parent = Affine::translate(kCanvasWidth / 2, kCanvasHeight / 2);
    float pz = 0;
    if (GameObject* par = owner_.parent()) {
        parent = par->rect().worldMatrix();
        pz = par->rect().position().z;
    }
    Affine inv;
    // A parent without an inverse, such as one scaled to 0, cannot give a local point, so the
    // object stays where it is.
    if (!parent.inverse(inv)) return;
    Vec2 local = inv.apply({p.x, p.y});
    setLocalPosition({local.x, local.y, p.z - pz});
}

// ---- Slider ----

float Slider::normalizedValue() const {
    // An empty or reversed range gives 0, which also avoids dividing by zero.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
}

void Slider::sync() {
    float n = normalizedValue();
    if (fillRect) {
        fillRect->rect().anchorMin.x = 0;
        fillRect->rect().anchorMax.x = n;
    }
    if (handleRect) handleRect->rect().anchorMin.x = handleRect->rect().anchorMax.x = n;
}

void Slider::setValueWithoutNotify(float v) {
    // std::clamp needs its low bound first, so the limits are ordered here in case minValue
    // exceeds maxValue.
    value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    sync();
}

void Slider::setValue(float v) {
    float old = value_;
    setValueWithoutNotify(v);
    // Compared after clamping: setting 5 on a slider already at its maximum of 1 calls nobody. The
    // loop runs over a copy, so a listener may change onValueChanged meanwhile.
    if (value_ != old)
        for (auto listeners = onValueChanged; auto& f : listeners) f(value_);
}

// ---- AudioSource ----

AudioSource::~AudioSource() {
    if (channel_ >= 0)
        if (Engine* e = owner_.engine()) e->audio().close(channel_);
}

int AudioSource::channel() {
    // The channel is opened on first use and then kept until the destructor closes it; -1 means
    // there is none yet.
    if (channel_ < 0)
        if (Engine* e = owner_.engine()) channel_ = e->audio().open(owner_.name());
    return channel_;
}

void AudioSource::Play() {
    int c = channel();
    if (c < 0) return;
    if (!clip) {
        owner_.engine()->audio().stop(c);
        return;
    }
    owner_.engine()->audio().play(c, clip, loop, mute_ ? 0 : volume_);
}
void AudioSource::Stop() {
    if (int c = channel(); c >= 0) owner_.engine()->audio().stop(c);
}
void AudioSource::Pause() {
    if (int c = channel(); c >= 0) owner_.engine()->audio().pause(c);
}
void AudioSource::UnPause() {
    if (int c = channel(); c >= 0) owner_.engine()->audio().resume(c);
}
bool AudioSource::isPlaying() const {
    return channel_ >= 0 && owner_.engine() && owner_.engine()->audio().isPlaying(channel_);
}
void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    // Muting sends 0 but leaves volume_ alone, so unmuting brings the old level back. Without a
    // channel the value just waits for Play.
    if (channel_ >= 0) owner_.engine()->audio().setVolume(channel_, mute_ ? 0 : volume_);
}
void AudioSource::setMute(bool m) {
    mute_ = m;
    setVolume(volume_);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)), rect_(*this) {}

GameObject::~GameObject() {
    // Children go first, so behaviours never see a half-destroyed parent.
    children_.clear();
    // Cleared here, while the name, rectangle and components still exist for the behaviours'
    // destructors.
    behaviours_.clear();
}

Engine* GameObject::engine() const { return scene_ ? &scene_->engine() : nullptr; }

void GameObject::setName(std::string name) {
    // The scene's index is told on both sides of the change: removal while the old name still
    // stands, then adding under the new one.
    if (scene_) scene_->indexRemove(this);
    name_ = std::move(name);
    if (scene_) scene_->indexAdd(this);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = active;
    // Under an inactive parent the effective state does not change, so only the flag is stored. It
    // is set before the engine is told, so activeInHierarchy() already gives the new answer.
    if (parentActive && engine()) engine()->activationChanged(*this, active);
}

// Takes one name per level: "a/b" finds child a, then b within it. Among siblings of the same name
// the first wins, and a missing step gives null.
GameObject* GameObject::findChild(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part) { next = c.get(); break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->setSceneRecursive(s);
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Taken before the move, while the old parent chain still defines it.
    Affine world = rect_.worldMatrix();
    Vec3 worldPos = rect_.position();
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
        self = std::move(*it);
        sib.erase(it);
    } else if (scene_) {
        self = scene_->releaseRoot(this);
    }
    // With neither a parent nor a scene there is no list to take ownership from, so nothing
    // changes.
    if (!self) return;
    Scene* target = newParent ? newParent->scene_ : scene_;
    if (target != scene_) {
        // The tree leaves the old scene's index before its scene pointers change, and joins the
        // new one after.
        if (scene_) scene_->indexTree(this, false);
        setSceneRecursive(target);
        if (target) target->indexTree(this, true);
    }
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(std::move(self));
    else if (target) target->adoptRoot(std::move(self));
    if (worldPositionStays) {
        // Only the position is restored; rotation, scale and sizeDelta stay as local values under
        // the new parent.
        rect_.setPosition(worldPos);
        (void)world;
    }
}

int GameObject::siblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots() : nullptr;
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return int(i);
    return 0;
}

void GameObject::setAsLastSibling() {
    auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& c) { return c.get() == this; });
    if (it == list->end()) return;
    // Ownership is moved out first, so erase drops an empty pointer and not the object.
    auto self = std::move(*it);
    list->erase(it);
    list->push_back(std::move(self));
}

bool Material::HasProperty(const std::string& name) const { return ints_.count(name) > 0; }
void Material::setInt(const std::string& name, int value) { ints_[name] = value; }
int Material::getInt(const std::string& name) const {
    // Looks up without inserting, so reading a property never makes HasProperty true.
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

Image& GameObject::addImage() { if (!image_) image_ = std::make_unique<Image>(); return *image_; }
Text& GameObject::addText() { if (!text_) text_ = std::make_unique<Text>(); return *text_; }
Button& GameObject::addButton() { if (!button_) button_ = std::make_unique<Button>(); return *button_; }
Slider& GameObject::addSlider() {
    if (!slider_) {
        slider_ = std::make_unique<Slider>();
        slider_->owner_ = this;
    }
    return *slider_;
}
CanvasGroup& GameObject::addCanvasGroup() { if (!group_) group_ = std::make_unique<CanvasGroup>(); return *group_; }
AudioSource& GameObject::addAudio() { if (!audio_) audio_ = std::make_unique<AudioSource>(*this); return *audio_; }

Behaviour& GameObject::addBehaviour(std::unique_ptr<Behaviour> b) {
    // The owner is set before attach, so the engine can already reach the object through the
    // behaviour.
    b->object_ = this;
    Behaviour& ref = *b;
    behaviours_.push_back(std::move(b));
    if (Engine* e = engine()) e->attach(ref);
    return ref;
}

// The object's own group counts too: 0.5 here under a parent's 0.5 gives 0.25.
float GameObject::groupAlpha() const {
    float a = 1;
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->group_) a *= o->group_->alpha;
    return a;
}

bool GameObject::groupInteractable() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->group_ && !o->group_->interactable) return false;
    return true;
}

bool GameObject::groupBlocksRaycasts() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->group_ && !o->group_->blocksRaycasts) return false;
    return true;
}

bool GameObject::visible() const { return activeInHierarchy() && groupAlpha() > 0.0f; }

}  // namespace pelora
