/*
 * Turns a JSON scene design into a live Scene, or throws SceneDesignError with the design's label
 * and, where known, the object at fault. buildScene reads the file and hands its text to
 * buildSceneFromText, which parses it and runs a Builder once. The builder checks the nesting,
 * then creates the objects in design order while queuing whatever refers to an object by name. It
 * works through those queues when the whole tree exists, so a design may refer to objects that
 * come later in it. A failure in a build step abandons the whole scene.
 */
#include "platform/SceneDesign.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {
namespace {

// The keys each part of a design may have. checkKeys rejects others, so a misspelt key is an error
// and not a silently used default. A new key has to go both here and into the function that reads
// it. "comment" is accepted but never read, which leaves room for notes.
const std::set<std::string> kObjectKeys = {"name", "active", "rect", "group", "image", "text", "button", "slider",
                                           "audio", "persistent", "sortOrder", "behaviours", "children", "comment"};
const std::set<std::string> kRectKeys = {"anchor", "anchorMin", "anchorMax", "pivot", "pos", "size", "z", "scale", "rotation"};
const std::set<std::string> kGroupKeys = {"alpha", "interactable", "blocksRaycasts"};
const std::set<std::string> kImageKeys = {"sprite", "color", "preserveAspect", "raycastTarget", "nativeSize", "material", "radius"};
const std::set<std::string> kTextKeys = {"text", "color", "size", "align", "wrap", "bold", "lineSpacing", "letterSpacing", "raycastTarget"};
const std::set<std::string> kButtonKeys = {"interactable", "tint", "escape", "flash", "mark", "glyph", "arrow", "onClick"};
const std::set<std::string> kSliderKeys = {"value", "min", "max", "interactable", "fill", "handle", "onValueChanged"};
const std::set<std::string> kAudioKeys = {"clip", "loop", "volume"};
const std::set<std::string> kBehaviourKeys = {"type", "enabled", "fields"};
const std::set<std::string> kWiringKeys = {"target", "op", "arg"};
const std::set<std::string> kSceneKeys = {"scene", "objects", "requires", "comment"};

// Each name gives anchorMin and anchorMax, with y growing upwards: "top" is {0.5, 1} twice,
// "bottom" {0.5, 0} twice. Equal corners make a point anchor. "top-stretch" runs from {0, 1} to
// {1, 1}, so only its x values differ.
const std::map<std::string, std::pair<Vec2, Vec2>> kAnchors = {
    {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"stretch", {{0, 0}, {1, 1}}},
    {"top-left", {{0, 1}, {0, 1}}},           {"top", {{0.5f, 1}, {0.5f, 1}}},
    {"top-right", {{1, 1}, {1, 1}}},          {"left", {{0, 0.5f}, {0, 0.5f}}},
    {"right", {{1, 0.5f}, {1, 0.5f}}},        {"bottom-left", {{0, 0}, {0, 0}}},
    {"bottom", {{0.5f, 0}, {0.5f, 0}}},       {"bottom-right", {{1, 0}, {1, 0}}},
    {"top-stretch", {{0, 1}, {1, 1}}},        {"bottom-stretch", {{0, 0}, {1, 0}}},
};

// "center" and "middle-center" are two spellings of one alignment.
const std::map<std::string, TextAnchor> kAligns = {
    {"upper-left", TextAnchor::UpperLeft},     {"upper-center", TextAnchor::UpperCenter},
    {"upper-right", TextAnchor::UpperRight},   {"middle-left", TextAnchor::MiddleLeft},
    {"middle-center", TextAnchor::MiddleCenter}, {"center", TextAnchor::MiddleCenter},
    {"middle-right", TextAnchor::MiddleRight}, {"lower-left", TextAnchor::LowerLeft},
    {"lower-center", TextAnchor::LowerCenter}, {"lower-right", TextAnchor::LowerRight},
};

// A design is a tree a person writes. One far deeper than any scene needs is a mistake or an
// attack, and building it (and every walk over the scene after that) would run out of stack.
constexpr int kMaxChildDepth = 64;  // levels of "children" below a scene's root objects
constexpr int kMaxValueDepth = 32;  // arrays and objects inside one object's own parts

// One onClick or onValueChanged entry, kept until all objects exist; slider tells which of the two
// it came from. source is a plain pointer to an object the scene owns. Objects are held by
// unique_ptr, so it stays good while the lists around them grow.
struct Wiring {
    GameObject* source;
    Json spec;
    bool slider;
};

// Builds one scene from one design and is then used up, as build moves the scene out. It is also
// the FieldContext handed to field setters, which lets them turn a value into an object or a
// picture.
class Builder : public FieldContext {
public:
    Builder(Engine& engine, std::string label, std::string baseDir, const std::string& sceneName)
        : label_(std::move(label)), baseDir_(std::move(baseDir)),
          scene_(std::make_unique<Scene>(engine, sceneName)) {}

    std::unique_ptr<Scene> build(const Json& root) {
        if (!root.is_object()) fail("", "the design must be a JSON object with \"objects\"");
        checkKeys(root, kSceneKeys, "", "scene design");
        if (!root.contains("objects") || !root["objects"].is_array()) fail("", "\"objects\" must be an array");
        // Has to come before createObject, which recurses once per level of children and sets no
        // limit itself.
        checkNesting(root);
        // The order matters here. Fields, wirings and sliders look up objects by name and insist
        // that the name is unique, and a duplicate can only be seen once every object is in the
        // index.
        for (const Json& o : root["objects"]) createObject(o, nullptr);
        for (auto& [obj, spec] : behaviourSpecs_) bindFields(*obj, spec);
        for (auto& w : wirings_) wire(w);
        for (auto& [obj, spec] : sliderSpecs_) bindSlider(*obj, spec);
        checkRequired(root);
        // scene_ is a member, so returning it needs the explicit move. Until this line a throw
        // destroys the half-built scene along with the builder.
        return std::move(scene_);
    }

    // FieldContext
    GameObject* object(const std::string& name, std::string& error) override {
        // Considers all objects of the name, inactive ones included, and treats more than one as
        // an error, unlike Scene::find, which takes the first active one. On failure the comma
        // expression sets error and then yields nullptr for the caller to report.
        auto& all = scene_->all(name);
        if (all.empty()) return error = "there is no object named '" + name + "'", nullptr;
        if (all.size() > 1)
            return error = "the name '" + name + "' is used by " + std::to_string(all.size()) +
                           " objects; a reference needs it to be unique",
                   nullptr;
        return all.front();
    }
    std::shared_ptr<const Sprite> sprite(const std::string& ref, std::string& error) override {
        // The cache key is the path as written in the design, so images with the same "sprite"
        // share one Sprite. Only a successful load is stored.
        if (auto it = sprites_.find(ref); it != sprites_.end()) return it->second;
        // Paths are joined to baseDir_, so an absolute one is refused, and so is ".." anywhere in
        // the text, even in a file name such as "a..png".
        if (ref.empty() || ref[0] == '/' || ref.find("..") != std::string::npos)
            return error = "picture '" + ref + "' must be a path inside the design's folder", nullptr;
        auto s = Sprite::fromFile(baseDir_ + "/" + ref, error);
        if (s) sprites_[ref] = s;
        return s;
    }

private:
    // Throws in every case, which lets callers use a value right after checking it. With an empty
    // object name the message is "label: problem", otherwise "label: object 'X': problem".
    [[noreturn]] void fail(const std::string& object, const std::string& problem) const {
        std::string msg = label_ + ": ";
        if (!object.empty()) msg += "object '" + object + "': ";
        throw SceneDesignError(msg + problem);
    }

    // Walks the whole design without recursion before anything is built: objects nest through
    // "children", values through arrays and objects.
    void checkNesting(const Json& root) {
        // One value still to visit, with the depths counted on the way down to it. owner is a view
        // into the parsed JSON, used for error messages, so root has to outlive the walk.
        struct Item {
            const Json* value;
            int objects;  // object levels down to here
            int values;   // container levels inside the nearest object
            std::string_view owner;
            bool object;  // an element of "objects" or "children"
        };
        // This stack lives on the heap, so a very deep design can't exhaust the call stack here.
        // Items come off last in, first out, which only affects which of several problems is
        // reported.
        std::vector<Item> todo{{&root, 0, 0, {}, false}};
        while (!todo.empty()) {
            Item it = todo.back();
            todo.pop_back();
            const Json& j = *it.value;
            if (!j.is_structured()) continue;
            if (it.object) {
                // Checked before owner takes this object's own name, so the message names the
                // nearest named object above it.
                if (it.objects > kMaxChildDepth)
                    fail(std::string(it.owner), "children nested more than " + std::to_string(kMaxChildDepth) + " levels deep");
                if (j.is_object() && j.contains("name") && j["name"].is_string())
                    it.owner = j["name"].get_ref<const std::string&>();
                // Each object starts its own count: its "rect" is container level 1 and the "pos"
                // array inside that is level 2. Level 33 is the first to fail.
                it.values = 0;
            } else if (++it.values > kMaxValueDepth) {
                fail(std::string(it.owner), "a value nested more than " + std::to_string(kMaxValueDepth) + " levels deep");
            }
            if (j.is_array()) {
                for (const Json& v : j) todo.push_back({&v, it.objects, it.values, it.owner, false});
                continue;
            }
            for (auto& [key, v] : j.items()) {
                // Only the root's "objects" and an object's "children" step down an object level;
                // a "children" array inside "fields" counts as an ordinary value. A "children"
                // that is not an array passes here as a value, and createObject rejects it.
                const bool objects = v.is_array() && (it.object ? key == "children" : &j == &root && key == "objects");
                if (!objects) {
                    todo.push_back({&v, it.objects, it.values, it.owner, false});
                    continue;
                }
                for (const Json& o : v) todo.push_back({&o, it.objects + 1, 0, it.owner, true});
            }
        }
    }

    // Also makes sure that j is an object, so readers that call this first can go on to look up
    // keys in it.
    void checkKeys(const Json& j, const std::set<std::string>& allowed, const std::string& object, const std::string& what) {
        if (!j.is_object()) fail(object, what + " must be a JSON object");
        for (auto& [k, v] : j.items())
            if (!allowed.count(k)) fail(object, "unknown field '" + k + "' in " + what);
    }

    // This and the four readers below share one rule: a missing key gives def, a present key of
    // the wrong kind throws. Null counts as present, so "alpha": null is an error and not the
    // default. The contains test has to come first, because [] on a const Json must not be given a
    // missing key.
    float number(const Json& j, const std::string& key, float def, const std::string& obj) {
        if (!j.contains(key)) return def;
        if (!j[key].is_number()) fail(obj, "'" + key + "' must be a number");
        return j[key].get<float>();
    }
    bool boolean(const Json& j, const std::string& key, bool def, const std::string& obj) {
        if (!j.contains(key)) return def;
        if (!j[key].is_boolean()) fail(obj, "'" + key + "' must be true or false");
        return j[key].get<bool>();
    }
    std::string string(const Json& j, const std::string& key, const std::string& def, const std::string& obj) {
        if (!j.contains(key)) return def;
        if (!j[key].is_string()) fail(obj, "'" + key + "' must be a string");
        return j[key].get<std::string>();
    }
    Vec2 vec2(const Json& j, const std::string& key, Vec2 def, const std::string& obj) {
        if (!j.contains(key)) return def;
        const Json& v = j[key];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(obj, "'" + key + "' must be [x, y]");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    Color color(const Json& j, const std::string& key, Color def, const std::string& obj) {
        if (!j.contains(key)) return def;
        Color c;
        if (!j[key].is_string() || !parseColor(j[key].get<std::string>(), c))
            fail(obj, "'" + key + "' must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return c;
    }

    // Makes one object with its parts, then its children, so a parent precedes its children and
    // siblings keep their design order. Scene indexes objects in this same order, which decides
    // the one Scene::find tries first among equal names.
    void createObject(const Json& spec, GameObject* parent) {
        if (!spec.is_object()) fail(parent ? parent->name() : "", "a child must be a JSON object");
        // The name is checked before the keys so that later messages can name this object. Until
        // then only the parent can be named.
        if (!spec.contains("name") || !spec["name"].is_string() || spec["name"].get<std::string>().empty())
            fail(parent ? parent->name() : "", "an object without a name (every object needs \"name\")");
        std::string name = spec["name"].get<std::string>();
        checkKeys(spec, kObjectKeys, name, "the object");
        GameObject& o = scene_->createObject(name, parent);
        o.SetActive(boolean(spec, "active", true, name));
        o.dontDestroyOnLoad = boolean(spec, "persistent", false, name);
        if (o.dontDestroyOnLoad && parent) fail(name, "only a root object can be persistent");
        o.sortOrder = int(number(spec, "sortOrder", 0, name));
        if (spec.contains("rect")) readRect(o, spec["rect"]);
        if (spec.contains("group")) readGroup(o, spec["group"]);
        if (spec.contains("image")) readImage(o, spec["image"]);
        if (spec.contains("text")) readText(o, spec["text"]);
        if (spec.contains("button")) readButton(o, spec["button"]);
        if (spec.contains("slider")) readSliderSpec(o, spec["slider"]);
        if (spec.contains("audio")) readAudio(o, spec["audio"]);
        if (spec.contains("behaviours")) {
            const Json& bs = spec["behaviours"];
            if (!bs.is_array()) fail(name, "\"behaviours\" must be an array");
            for (const Json& b : bs) addBehaviour(o, b);
        }
        if (spec.contains("children")) {
            if (!spec["children"].is_array()) fail(name, "\"children\" must be an array");
            for (const Json& c : spec["children"]) createObject(c, &o);
        }
    }

    // Applies a named "anchor" first, then "anchorMin" and "anchorMax", each overriding its own
    // corner of the preset. "stretch" with "anchorMax": [1, 0] ends with the corners {0, 0} and
    // {1, 0}.
    void readRect(GameObject& o, const Json& r) {
        const std::string& n = o.name();
        checkKeys(r, kRectKeys, n, "rect");
        RectTransform& t = o.rect();
        bool stretched = false;
        if (r.contains("anchor")) {
            std::string a = string(r, "anchor", "", n);
            auto it = kAnchors.find(a);
            if (it == kAnchors.end()) fail(n, "unknown anchor '" + a + "'");
            t.anchorMin = it->second.first;
            t.anchorMax = it->second.second;
            stretched = t.anchorMin.x != t.anchorMax.x || t.anchorMin.y != t.anchorMax.y;
        }
        t.anchorMin = vec2(r, "anchorMin", t.anchorMin, n);
        t.anchorMax = vec2(r, "anchorMax", t.anchorMax, n);
        // An explicit corner can turn a stretched preset into a point or the reverse, so the test
        // is repeated on the final corners. "stretch" with "anchorMax": [0, 0] ends as a point and
        // gets the point's default size below.
        if (r.contains("anchorMin") || r.contains("anchorMax"))
            stretched = t.anchorMin.x != t.anchorMax.x || t.anchorMin.y != t.anchorMax.y;
        t.pivot = vec2(r, "pivot", t.pivot, n);
        t.anchoredPosition = vec2(r, "pos", {0, 0}, n);
        // stretched only picks the default size. A difference on either axis is enough, so
        // "top-stretch" without "size" gets {0, 0}.
        t.sizeDelta = vec2(r, "size", stretched ? Vec2{0, 0} : Vec2{100, 100}, n);
        t.localZ = number(r, "z", 0, n);
        t.rotationZ = number(r, "rotation", 0, n);
        if (r.contains("scale")) {
            const Json& s = r["scale"];
            // A single number scales x and y alike: 2 gives {2, 2, 1}, while [2, 3] gives {2, 3,
            // 1}.
            if (s.is_number()) t.localScale = {s.get<float>(), s.get<float>(), 1};
            else {
                Vec2 v = vec2(r, "scale", {1, 1}, n);
                t.localScale = {v.x, v.y, 1};
            }
        }
    }

    void readGroup(GameObject& o, const Json& g) {
        checkKeys(g, kGroupKeys, o.name(), "group");
        // An empty "group": {} still adds a CanvasGroup, with alpha 1 and both switches on.
        CanvasGroup& c = o.addCanvasGroup();
        c.alpha = number(g, "alpha", 1, o.name());
        c.interactable = boolean(g, "interactable", true, o.name());
        c.blocksRaycasts = boolean(g, "blocksRaycasts", true, o.name());
    }

    void readImage(GameObject& o, const Json& j) {
        const std::string& n = o.name();
        checkKeys(j, kImageKeys, n, "image");
        Image& img = o.addImage();
        img.color = color(j, "color", Color::white(), n);
        img.preserveAspect = boolean(j, "preserveAspect", false, n);
        img.raycastTarget = boolean(j, "raycastTarget", true, n);
        if (j.contains("radius")) {
            if (!j["radius"].is_number() || j["radius"].get<double>() < 0) fail(n, "\"radius\" must be a number of canvas units, 0 or more");
            img.cornerRadius = j["radius"].get<float>();
        }
        if (j.contains("material")) {
            const Json& m = j["material"];
            if (!m.is_object()) fail(n, "\"material\" must be an object of integer properties, e.g. {\"_Blur\": 200}");
            for (auto& [prop, v] : m.items()) {
                // Tested as long long before narrowing to int: 3000000000 is a valid JSON integer
                // but above INT32_MAX, so it is refused and not wrapped. 1.5 fails the integer
                // test.
                if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX)
                    fail(n, "material property '" + prop + "' must be a 32-bit integer");
                img.material.setInt(prop, v.get<int>());
            }
        }
        if (j.contains("sprite")) {
            std::string error;
            img.sprite = sprite(string(j, "sprite", "", n), error);
            if (!img.sprite) fail(n, error);
            // createObject reads "rect" before "image", so the picture's own size is applied after
            // any "size" given there. "nativeSize" without "sprite" has no effect.
            if (boolean(j, "nativeSize", false, n)) o.rect().setSize({float(img.sprite->width), float(img.sprite->height)});
        }
    }

    void readText(GameObject& o, const Json& j) {
        const std::string& n = o.name();
        checkKeys(j, kTextKeys, n, "text");
        Text& t = o.addText();
        t.text = string(j, "text", "", n);
        t.color = color(j, "color", Color::black(), n);
        t.fontSize = number(j, "size", 28, n);
        t.wrap = boolean(j, "wrap", true, n);
        t.bold = boolean(j, "bold", false, n);
        t.lineSpacing = number(j, "lineSpacing", 1, n);
        t.letterSpacing = number(j, "letterSpacing", 0, n);
        // Defaults to false, where an image's raycastTarget defaults to true.
        t.raycastTarget = boolean(j, "raycastTarget", false, n);
        // Without "align" the Text keeps the alignment it was created with.
        if (j.contains("align")) {
            auto it = kAligns.find(string(j, "align", "", n));
            if (it == kAligns.end()) fail(n, "unknown text alignment '" + j["align"].dump() + "'");
            t.alignment = it->second;
        }
    }

    void readButton(GameObject& o, const Json& j) {
        checkKeys(j, kButtonKeys, o.name(), "button");
        Button& b = o.addButton();
        b.interactable = boolean(j, "interactable", true, o.name());
        b.tint = boolean(j, "tint", true, o.name());
        b.escape = boolean(j, "escape", false, o.name());
        b.flash = boolean(j, "flash", false, o.name());
        if (j.contains("mark")) b.mark = color(j, "mark", Color::white(), o.name());
        b.glyph = string(j, "glyph", "", o.name());
        b.arrow = string(j, "arrow", "", o.name());
        if (!b.arrow.empty() && b.arrow != "left" && b.arrow != "right")
            fail(o.name(), "button.arrow must be \"left\" or \"right\", not \"" + b.arrow + "\"");
        // Takes one wiring or an array of them. They are queued unchecked, because the target may
        // not have been created yet; wire checks and attaches them in this order.
        if (j.contains("onClick")) {
            const Json& c = j["onClick"];
            if (c.is_array())
                for (const Json& w : c) wirings_.push_back({&o, w, false});
            else wirings_.push_back({&o, c, false});
        }
    }

    // Sets what needs no other object. The spec is copied for bindSlider, which looks up "fill"
    // and "handle" once every object exists.
    void readSliderSpec(GameObject& o, const Json& j) {
        checkKeys(j, kSliderKeys, o.name(), "slider");
        Slider& s = o.addSlider();
        s.minValue = number(j, "min", 0, o.name());
        s.maxValue = number(j, "max", 1, o.name());
        s.interactable = boolean(j, "interactable", true, o.name());
        sliderSpecs_.push_back({&o, j});
        if (j.contains("onValueChanged")) {
            const Json& c = j["onValueChanged"];
            if (c.is_array())
                for (const Json& w : c) wirings_.push_back({&o, w, true});
            else wirings_.push_back({&o, c, true});
        }
    }

    void bindSlider(GameObject& o, const Json& j) {
        Slider& s = *o.slider();
        std::string error;
        // Both keys are optional, but a given one must name exactly one object in the scene.
        for (const char* key : {"fill", "handle"}) {
            if (!j.contains(key)) continue;
            GameObject* ref = object(string(j, key, "", o.name()), error);
            if (!ref) fail(o.name(), std::string("slider ") + key + ": " + error);
            (std::string(key) == "fill" ? s.fillRect : s.handleRect) = ref;
        }
        // readSliderSpec has already set the range. Without "value" the slider starts at its
        // minimum, so "min": 5 and "max": 10 start it at 5.
        s.setValueWithoutNotify(number(j, "value", s.minValue, o.name()));
    }

    void readAudio(GameObject& o, const Json& j) {
        checkKeys(j, kAudioKeys, o.name(), "audio");
        AudioSource& a = o.addAudio();
        a.loop = boolean(j, "loop", false, o.name());
        a.setVolume(number(j, "volume", 1, o.name()));
        if (j.contains("clip")) {
            std::string ref = string(j, "clip", "", o.name()), error;
            // The same path rule as in sprite(), but with no cache here: each audio part calls
            // fromFile for its own clip.
            if (ref.empty() || ref[0] == '/' || ref.find("..") != std::string::npos)
                fail(o.name(), "clip '" + ref + "' must be a path inside the design's folder");
            a.clip = AudioClip::fromFile(baseDir_ + "/" + ref, error);
            if (!a.clip) fail(o.name(), error);
        }
    }

    void addBehaviour(GameObject& o, const Json& spec) {
        checkKeys(spec, kBehaviourKeys, o.name(), "a behaviour");
        std::string type = string(spec, "type", "", o.name());
        const ClassInfo* info = BehaviourRegistry::instance().find(type);
        if (!info) fail(o.name(), "unknown behaviour '" + type + "'");
        Behaviour& b = o.addBehaviour(info->create());
        b.setEnabled(boolean(spec, "enabled", true, o.name()));
        if (spec.contains("fields")) {
            if (!spec["fields"].is_object()) fail(o.name(), "\"fields\" of " + type + " must be a JSON object");
            // Field names are checked at once, but values wait for bindFields, since a value may
            // name an object further on. This check also lets bindFields use the result of
            // findField without a null test.
            for (auto& [k, v] : spec["fields"].items())
                if (!info->findField(k)) fail(o.name(), "unknown field '" + k + "' of behaviour " + type);
            behaviourSpecs_.push_back({&o, spec});
        }
        // Only noted here, for behaviours without "fields" too. checkRequired tests these names
        // after the whole scene is built, so a later object can satisfy them.
        for (auto& n : info->required) required_.push_back({n, &o, type});
    }

    void bindFields(GameObject& o, const Json& spec) {
        std::string type = spec["type"].get<std::string>();
        Behaviour* b = nullptr;
        // The n-th behaviour spec of this type on the object binds the n-th behaviour of it.
        int nth = 0;
        for (auto& [obj, s] : behaviourSpecs_) {
            if (&s == &spec) break;
            if (obj == &o && s["type"] == spec["type"]) ++nth;
        }
        for (auto& bb : o.behaviours())
            if (bb->classInfo().name == type && nth-- == 0) { b = bb.get(); break; }
        const ClassInfo& info = b->classInfo();
        for (auto& [k, v] : spec["fields"].items()) {
            std::string error;
            // The builder passes itself as the FieldContext. A setter reports trouble through its
            // result and error, and fail adds the object, field and type.
            if (!info.findField(k)->set(*b, v, *this, error)) fail(o.name(), "field '" + k + "' of " + type + ": " + error);
        }
    }

    // Turns one queued entry into a listener on its button or slider. Target, operation and
    // argument kind are checked now, so a mistake shows when the scene is built and not at a
    // click.
    void wire(const Wiring& w) {
        const std::string& n = w.source->name();
        const char* what = w.slider ? "slider" : "button";
        if (!w.spec.is_object()) fail(n, std::string(what) + " wiring must be {\"target\", \"op\", \"arg\"}");
        checkKeys(w.spec, kWiringKeys, n, std::string(what) + " wiring");
        std::string targetName = string(w.spec, "target", "", n), op = string(w.spec, "op", "", n), error;
        if (targetName.empty() || op.empty()) fail(n, std::string(what) + " wiring needs \"target\" and \"op\"");
        GameObject* target = object(targetName, error);
        if (!target) fail(n, std::string(what) + " calls '" + op + "' on '" + targetName + "': " + error);
        Behaviour* b = nullptr;
        const Operation* operation = nullptr;
        // The first behaviour on the target that has the operation gets the calls. If two offer
        // the same name, a wiring can't reach the later one.
        for (auto& bb : target->behaviours())
            if ((operation = bb->classInfo().findOp(op))) { b = bb.get(); break; }
        if (!b) fail(n, std::string(what) + " calls unknown operation '" + op + "' on '" + targetName + "'");
        Arg arg;
        // A null pointer means the key is missing. "arg": null still counts as an argument and
        // fails for an operation that takes none.
        const Json* a = w.spec.contains("arg") ? &w.spec["arg"] : nullptr;
        // fail throws, so mismatch does not return. The cases below rely on that when they read *a
        // right after the test.
        auto mismatch = [&] {
            fail(n, std::string(what) + " passes " + (a ? a->dump() : "nothing") + " to '" + op + "', which takes " +
                        argKindName(operation->kind));
        };
        switch (operation->kind) {
            case ArgKind::None: if (a) mismatch(); break;
            case ArgKind::Int: if (!a || !a->is_number_integer()) mismatch(); arg = a->get<int>(); break;
            case ArgKind::Float:
                if (w.slider && !a) break;  // the slider passes its value
                // is_number takes whole numbers too, so "arg": 2 arrives as 2.0, whereas the Int
                // case refuses 2.5.
                if (!a || !a->is_number()) mismatch();
                arg = a->get<float>();
                break;
            case ArgKind::String: if (!a || !a->is_string()) mismatch(); arg = a->get<std::string>(); break;
            case ArgKind::Object: {
                if (!a || !a->is_string()) mismatch();
                GameObject* ref = object(a->get<std::string>(), error);
                if (!ref) fail(n, std::string(what) + " argument of '" + op + "': " + error);
                arg = ref;
                break;
            }
        }
        // The listeners outlive this builder, so they capture copies and no reference to it. The
        // behaviour may be gone by the time of a call, hence the alive test before b is used.
        Engine* engine = &scene_->engine();
        GameObject* source = w.source;
        std::string opName = op;
        if (w.slider) {
            // True only for a slider wired to a Float operation without "arg". When that slider
            // moves to 0.3 the operation gets 0.3; with "arg": 1 it gets 1 whatever the slider's
            // value.
            bool passValue = operation->kind == ArgKind::Float && !a;
            source->slider()->onValueChanged.push_back([engine, b, opName, arg, passValue](float v) {
                if (engine->alive(b)) b->call(opName, passValue ? Arg(v) : arg);
            });
        } else {
            source->button()->AddListener([engine, b, opName, arg] {
                if (engine->alive(b)) b->call(opName, arg);
            });
        }
    }

    // Checks the names that behaviours and the scene's own "requires" list count on. Each must
    // belong to exactly one object, and an inactive object counts, since Scene::all does not look
    // at state.
    void checkRequired(const Json& root) {
        if (root.contains("requires")) {
            if (!root["requires"].is_array()) fail("", "\"requires\" must be an array of names");
            for (const Json& r : root["requires"]) {
                if (!r.is_string()) fail("", "\"requires\" must be an array of names");
                // A null owner marks a need of the scene itself, so the message names no object as
                // the one in need.
                required_.push_back({r.get<std::string>(), nullptr, "the scene"});
            }
        }
        for (auto& [name, owner, who] : required_) {
            auto& all = scene_->all(name);
            std::string by = owner ? who + " on '" + owner->name() + "'" : who;
            if (all.empty()) fail(owner ? owner->name() : "", by + " needs an object named '" + name + "'; there is none");
            if (all.size() > 1)
                fail(name, "the name is used by " + std::to_string(all.size()) + " objects; " + by +
                               " finds it by name, so it must be unique");
        }
    }

    std::string label_, baseDir_;
    // Owned here until build returns it; the raw GameObject pointers in the lists below point into
    // it.
    std::unique_ptr<Scene> scene_;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
    std::vector<std::pair<GameObject*, Json>> behaviourSpecs_;
    std::vector<std::pair<GameObject*, Json>> sliderSpecs_;
    std::vector<Wiring> wirings_;
    struct Required {
        std::string name;
        GameObject* owner;
        std::string who;
    };
    std::vector<Required> required_;
};

}  // namespace

std::unique_ptr<Scene> buildSceneFromText(Engine& engine, const std::string& text, const std::string& label,
                                          const std::string& baseDir, const std::string& sceneName) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::out_of_range& e) {
        // A number too large for a double, such as 1e999, arrives as out_of_range, which carries
        // no byte position to turn into a line and column.
        throw SceneDesignError(label + ": bad JSON: a number out of range");
    } catch (const Json::parse_error& e) {
        // Say where, as an editor counts: line and column.
        size_t line = 1, col = 1;
        // e.byte can lie past the last character when the input ends too soon, so the loop is
        // bounded by the text as well.
        for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') ++line, col = 1;
            else ++col;
        }
        std::string what = e.what();
        // The library's message starts with its own error code and position. Cutting to "syntax
        // error" leaves the reason; without that phrase the text is used whole.
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        throw SceneDesignError(label + ": bad JSON at line " + std::to_string(line) + ", column " +
                               std::to_string(col) + ": " + what);
    }
    // sceneName is the fallback: a string "scene" in the design replaces it. root can still be any
    // JSON value at this point, as build is what insists on an object.
    std::string name = sceneName;
    if (root.is_object() && root.contains("scene") && root["scene"].is_string()) name = root["scene"].get<std::string>();
    Builder b(engine, label, baseDir, name);
    try {
        return b.build(root);
    } catch (const Json::exception& e) {
        // A value of the wrong kind somewhere the checks above did not look.
        throw SceneDesignError(label + ": " + e.what());
    }
}

std::unique_ptr<Scene> buildScene(Engine& engine, const std::string& path, const std::string& sceneName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneDesignError(path + ": cannot read the scene design");
    std::stringstream ss;
    ss << in.rdbuf();
    // Pictures sit beside the design itself (a design may be a link to another folder's file).
    std::error_code ec;
    // If the path is a link to /designs/menu.json, pictures and clips are looked for in /designs.
    // This overload reports failure through ec, and the path is then used as given.
    std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    std::string dir = (ec ? std::filesystem::path(path) : real).parent_path().string();
    // A bare file name has no parent folder. Left empty, dir would turn the picture "a.png" into
    // "/a.png", at the root of the file system.
    if (dir.empty()) dir = ".";
    auto scene = buildSceneFromText(engine, ss.str(), path, dir, sceneName);
    // Set after the build, as buildSceneFromText knows only a label and leaves designPath empty.
    scene->designPath = path;
    return scene;
}

}  // namespace pelora
