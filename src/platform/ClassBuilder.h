/*
 * Turns a behaviour class into a table of named operations and fields that can be driven from JSON
 * at run time. The first call of classInfoOf<T> makes the table and hands it to T::describe
 * through a ClassBuilder, whose op and field wrap member pointers in closures stored by name. The
 * closures take a plain Behaviour& and cast it down to T, and FieldCodec, picked at compile time
 * by the member's type, converts the value. Those casts are not checked at run time, so a table
 * may be used only on objects that really are a T. registerBehaviour puts the finished table into
 * the registry by address.
 */
#pragma once
// Writing a behaviour class's table: the field codecs (how a design value becomes a member and
// back), ClassBuilder, and the macros a behaviour class and its source file carry. Every
// behaviour header gets this with platform/Behaviour.h.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Behaviour.h"

namespace pelora {

// ---- field codecs: how a design value becomes a member and back ----

template <class F, class = void> struct FieldCodec;

// The integer test looks at how the JSON number was written, so 3 is taken and 3.0 is refused, as
// the parser keeps the latter as a floating-point value. On refusal the member keeps its old
// value.
template <> struct FieldCodec<int> {
    static constexpr const char* type = "int";
    static bool set(int& m, const Json& j, FieldContext&, std::string& e) {
        // The comma expression stores the error text and then yields false, which is what gets
        // returned. The other codecs use the same form, and some end in true after clearing a
        // pointer.
        if (!j.is_number_integer()) return e = "expects an integer", false;
        m = j.get<int>();
        return true;
    }
    static Json get(const int& m) { return m; }
};
// Whole numbers are welcome too: is_number holds for 2 as well as 2.5, so a design need not write
// 2.0.
template <> struct FieldCodec<float> {
    static constexpr const char* type = "float";
    static bool set(float& m, const Json& j, FieldContext&, std::string& e) {
        if (!j.is_number()) return e = "expects a number", false;
        m = j.get<float>();
        return true;
    }
    static Json get(const float& m) { return m; }
};
// Reports the same type name as the float codec, so a reader of the table cannot tell the two
// apart; only the stored precision differs.
template <> struct FieldCodec<double> {
    static constexpr const char* type = "float";
    static bool set(double& m, const Json& j, FieldContext&, std::string& e) {
        if (!j.is_number()) return e = "expects a number", false;
        m = j.get<double>();
        return true;
    }
    static Json get(const double& m) { return m; }
};
// Only the JSON literals fit. The numbers 0 and 1 and the text "true" are refused.
template <> struct FieldCodec<bool> {
    static constexpr const char* type = "bool";
    static bool set(bool& m, const Json& j, FieldContext&, std::string& e) {
        if (!j.is_boolean()) return e = "expects true or false", false;
        m = j.get<bool>();
        return true;
    }
    static Json get(const bool& m) { return m; }
};
template <> struct FieldCodec<std::string> {
    static constexpr const char* type = "string";
    static bool set(std::string& m, const Json& j, FieldContext&, std::string& e) {
        if (!j.is_string()) return e = "expects a string", false;
        m = j.get<std::string>();
        return true;
    }
    static Json get(const std::string& m) { return m; }
};
template <> struct FieldCodec<Vec2> {
    static constexpr const char* type = "vec2";
    static bool set(Vec2& m, const Json& j, FieldContext&, std::string& e) {
        // The order of the tests matters: the array and size checks come first so that j[0] and
        // j[1] are read only where they exist. Nothing is written to the member until both
        // elements are known to be numbers.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return e = "expects [x, y]", false;
        m = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    static Json get(const Vec2& m) { return Json::array({m.x, m.y}); }
};
template <> struct FieldCodec<Vec3> {
    static constexpr const char* type = "vec3";
    static bool set(Vec3& m, const Json& j, FieldContext&, std::string& e) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            return e = "expects [x, y, z]", false;
        m = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return true;
    }
    static Json get(const Vec3& m) { return Json::array({m.x, m.y, m.z}); }
};
template <> struct FieldCodec<Color> {
    static constexpr const char* type = "color";
    static bool set(Color& m, const Json& j, FieldContext&, std::string& e) {
        // parseColor gets the member itself as its output, so there is no temporary between a text
        // it rejects and the field, unlike in the number codecs.
        if (!j.is_string() || !parseColor(j.get<std::string>(), m)) return e = "expects a colour \"#rrggbb[aa]\"", false;
        return true;
    }
    // Declared without a body: a member of a full specialisation is an ordinary function, so it
    // needs a single definition in a source file unless it is marked inline.
    static Json get(const Color& m);
};
// Binds by name through the context, and null in the design clears the pointer. The field holds a
// bare pointer and so does not keep the object alive.
template <> struct FieldCodec<GameObject*> {
    static constexpr const char* type = "object";
    static bool set(GameObject*& m, const Json& j, FieldContext& ctx, std::string& e) {
        if (j.is_null()) return m = nullptr, true;
        if (!j.is_string()) return e = "expects an object name", false;
        // The lookup result goes straight into the member, so a name that is not found leaves the
        // field null rather than at its former value. The error text comes from the context.
        m = ctx.object(j.get<std::string>(), e);
        return m != nullptr;
    }
    static Json get(GameObject* const& m) { return m ? Json(m->name()) : Json(); }
};
// Follows the object codec: null clears, a string is resolved by the context, and a failed lookup
// leaves the field empty. The member shares ownership, so the picture lives at least as long as
// the field holds it.
template <> struct FieldCodec<std::shared_ptr<const Sprite>> {
    static constexpr const char* type = "sprite";
    static bool set(std::shared_ptr<const Sprite>& m, const Json& j, FieldContext& ctx, std::string& e) {
        if (j.is_null()) return m = nullptr, true;
        if (!j.is_string()) return e = "expects a picture file", false;
        m = ctx.sprite(j.get<std::string>(), e);
        return m != nullptr;
    }
    static Json get(const std::shared_ptr<const Sprite>& m) { return m ? Json(m->name) : Json(); }
};

// A part of an object: its picture, label, button, ... The object must have it.
template <class C> C* partOf(GameObject& o);
// These return null when the object lacks the part, and the pointer codec below turns that into an
// error. A new kind of part needs both a specialisation here and a PELORA_PART line.
template <> inline Image* partOf<Image>(GameObject& o) { return o.image(); }
template <> inline Text* partOf<Text>(GameObject& o) { return o.text(); }
template <> inline Button* partOf<Button>(GameObject& o) { return o.button(); }
template <> inline Slider* partOf<Slider>(GameObject& o) { return o.slider(); }
template <> inline CanvasGroup* partOf<CanvasGroup>(GameObject& o) { return o.canvasGroup(); }
template <> inline AudioSource* partOf<AudioSource>(GameObject& o) { return o.audio(); }
// The rect is reached by reference, so this pointer is never null and binding a RectTransform
// cannot fail once the object is found.
template <> inline RectTransform* partOf<RectTransform>(GameObject& o) { return &o.rect(); }

// The default answer keeps unrelated pointer types out of the codec below: with isPart false and
// no Behaviour base, enable_if removes it, and such a field fails to compile instead of binding
// wrongly.
template <class C> struct PartTraits { static constexpr bool isPart = false; };
#define PELORA_PART(C, N) template <> struct PartTraits<C> { static constexpr bool isPart = true; static constexpr const char* name = N; };
PELORA_PART(Image, "image")
PELORA_PART(Text, "text")
PELORA_PART(Button, "button")
PELORA_PART(Slider, "slider")
PELORA_PART(CanvasGroup, "group")
PELORA_PART(AudioSource, "audio")
PELORA_PART(RectTransform, "rect")
#undef PELORA_PART

// Pointer to an object's part or to a behaviour on it: bound by the object's name.
template <class C>
struct FieldCodec<C*, std::enable_if_t<PartTraits<C>::isPart || std::is_base_of_v<Behaviour, C>>> {
    static constexpr const char* type = "object";
    static bool set(C*& m, const Json& j, FieldContext& ctx, std::string& e) {
        if (j.is_null()) return m = nullptr, true;
        if (!j.is_string()) return e = "expects an object name", false;
        // The design names the object, not the part. For an Image* field, "Logo" finds the object
        // Logo and then takes its image. When the lookup fails, the context has already set the
        // error text, so it is passed on unchanged.
        GameObject* o = ctx.object(j.get<std::string>(), e);
        if (!o) return false;
        // The branch has to be if constexpr: the one not chosen is never instantiated, so a
        // behaviour class needs no partOf and a part class needs no GetComponent support.
        if constexpr (std::is_base_of_v<Behaviour, C>) {
            m = o->GetComponent<C>();
            if (!m) return e = "object '" + o->name() + "' has no behaviour of the field's type", false;
        } else {
            m = partOf<C>(*o);
            if (!m) return e = std::string("object '") + o->name() + "' has no " + PartTraits<C>::name, false;
        }
        return true;
    }
    // A behaviour reads back as its object's name, the form that set accepts. A part reads back
    // only as its kind, such as "(image)", because nothing is asked of the part itself.
    static Json get(C* const& m) {
        if (!m) return Json();
        if constexpr (std::is_base_of_v<Behaviour, C>) return m->gameObject().name();
        else return Json("(" + std::string(PartTraits<C>::name) + ")");
    }
};

// Works for any element type that has a codec, nested arrays included. The type name is plain
// "array" and does not tell what the elements are.
template <class E> struct FieldCodec<std::vector<E>> {
    static constexpr const char* type = "array";
    static bool set(std::vector<E>& m, const Json& j, FieldContext& ctx, std::string& e) {
        if (!j.is_array()) return e = "expects an array", false;
        // Elements are collected aside and moved in at the end, so one bad element leaves the
        // member as it was. An empty array gives an empty vector.
        std::vector<E> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            E v{};
            // Each level puts its index in front: a text at [1][0] in an array of integer arrays
            // gives "element 1: element 0: expects an integer".
            if (!FieldCodec<E>::set(v, j[i], ctx, e)) return e = "element " + std::to_string(i) + ": " + e, false;
            out[i] = std::move(v);
        }
        m = std::move(out);
        return true;
    }
    static Json get(const std::vector<E>& m) {
        Json a = Json::array();
        for (auto& v : m) a.push_back(FieldCodec<E>::get(v));
        return a;
    }
};

// Builds a class table: ops and fields of T.
// A field of T whose storage a function finds: an element of an array held in a table, a
// member of a part class. It reads and writes like a member field.
template <class T, class V, class Slot> void addSlotField(ClassInfo& info, const std::string& name, Slot slot) {
    // Both closures keep their own copy of slot, so whatever it captures by reference or pointer
    // must outlive the table. It must return a reference to the storage, or set would have nothing
    // lasting to write to.
    Field f;
    f.type = FieldCodec<V>::type;
    f.set = [slot](Behaviour& b, const Json& j, FieldContext& ctx, std::string& e) {
        return FieldCodec<V>::set(slot(static_cast<T&>(b)), j, ctx, e);
    };
    // slot takes a mutable T&, so the constness is cast away to reuse it for reading. It must
    // therefore find the storage without changing the object.
    f.get = [slot](const Behaviour& b) { return FieldCodec<V>::get(slot(const_cast<T&>(static_cast<const T&>(b)))); };
    info.fields[name] = std::move(f);
}

// Holds only a reference to the table, so it must not outlive it. Using a name twice replaces the
// earlier entry without notice.
template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // Operations of T or of one of its bases: none, int, float, string or object argument.
    template <class B> ClassBuilder& op(const std::string& n, void (B::*m)()) {
        // B is deduced from the class that declares the method, which for an inherited one is the
        // base and not T. The check rejects methods of unrelated classes.
        static_assert(std::is_base_of_v<B, T>);
        info_.ops[n] = {ArgKind::None, [m](Behaviour& b, const Arg&) { (static_cast<T&>(b).*m)(); }};
        return *this;
    }
    template <class B> ClassBuilder& op(const std::string& n, void (B::*m)(int)) {
        static_assert(std::is_base_of_v<B, T>);
        // std::get throws std::bad_variant_access if the argument holds another type, and it does
        // not convert. The caller must pass what the stored ArgKind says: an int 3 given to a
        // Float operation throws.
        info_.ops[n] = {ArgKind::Int, [m](Behaviour& b, const Arg& a) { (static_cast<T&>(b).*m)(std::get<int>(a)); }};
        return *this;
    }
    template <class B> ClassBuilder& op(const std::string& n, void (B::*m)(float)) {
        static_assert(std::is_base_of_v<B, T>);
        info_.ops[n] = {ArgKind::Float, [m](Behaviour& b, const Arg& a) { (static_cast<T&>(b).*m)(std::get<float>(a)); }};
        return *this;
    }
    template <class B> ClassBuilder& op(const std::string& n, void (B::*m)(const std::string&)) {
        static_assert(std::is_base_of_v<B, T>);
        // The method receives a reference into the caller's Arg, so an operation that needs the
        // text later must copy it.
        info_.ops[n] = {ArgKind::String,
                        [m](Behaviour& b, const Arg& a) { (static_cast<T&>(b).*m)(std::get<std::string>(a)); }};
        return *this;
    }
    template <class B> ClassBuilder& op(const std::string& n, void (B::*m)(GameObject*)) {
        static_assert(std::is_base_of_v<B, T>);
        info_.ops[n] = {ArgKind::Object,
                        [m](Behaviour& b, const Arg& a) { (static_cast<T&>(b).*m)(std::get<GameObject*>(a)); }};
        return *this;
    }
    // A field of T or of one of its bases.
    template <class F, class B> ClassBuilder& field(const std::string& n, F B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the class or a base");
        Field f;
        f.type = FieldCodec<F>::type;
        f.set = [member](Behaviour& b, const Json& j, FieldContext& ctx, std::string& e) {
            // The cast goes down to T first and then up to B, because B may be a base of T that
            // has no relation to Behaviour, and a direct cast would not compile.
            return FieldCodec<F>::set(static_cast<B&>(static_cast<T&>(b)).*member, j, ctx, e);
        };
        f.get = [member](const Behaviour& b) {
            return FieldCodec<F>::get(static_cast<const B&>(static_cast<const T&>(b)).*member);
        };
        info_.fields[n] = std::move(f);
        return *this;
    }
    // Adds to the list, so repeated calls accumulate and duplicates stay.
    ClassBuilder& needs(std::initializer_list<std::string> names) {
        info_.required.insert(info_.required.end(), names);
        return *this;
    }
    ClassBuilder& needs(const std::vector<std::string>& names) {
        info_.required.insert(info_.required.end(), names.begin(), names.end());
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T> const ClassInfo& classInfoOf() {
    // A function-local static is built on first use, exactly once even with several threads, so
    // registration during static initialisation does not depend on the order of source files.
    // describe must not call classInfoOf for its own class, as that would re-enter the unfinished
    // initialisation.
    static const ClassInfo info = [] {
        ClassInfo i;
        i.name = T::kTypeName;
        // Requires T to have a default constructor; its fields are set afterwards through the
        // table.
        i.create = [] { return std::unique_ptr<Behaviour>(std::make_unique<T>()); };
        ClassBuilder<T> b(i);
        T::describe(b);
        return i;
    }();
    return info;
}

// The result exists only so that PELORA_REGISTER can initialise a static variable with the call.
// If the class's object file sits in a static library and nothing else refers to it, the linker
// may drop it, and the registration with it.
template <class T> bool registerBehaviour() {
    BehaviourRegistry::instance().add(&classInfoOf<T>());
    return true;
}

// Inside a behaviour class: PELORA_BEHAVIOUR(Name) and a static describe(ClassBuilder<Name>&).
#define PELORA_BEHAVIOUR(T)                                                              \
public:                                                                                  \
    static constexpr const char* kTypeName = #T;                                         \
    const ::pelora::ClassInfo& classInfo() const override { return ::pelora::classInfoOf<T>(); } \
    static void describe(::pelora::ClassBuilder<T>& c);

// In the class's source file, so that scene designs can name it.
#define PELORA_REGISTER(T) [[maybe_unused]] static const bool pelora_registered_##T = ::pelora::registerBehaviour<T>()

}  // namespace pelora
