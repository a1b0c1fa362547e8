// How references are read from content, written, copied when an object is copied, and described:
// objects and components by path, records by id, pictures, clips and fonts by id. Also the
// arguments of bound operations. The runtime's machinery behind TypeBuilder; it sits in a header
// only because field() and op() are templates. Included at the end of platform/GameObject.h; rely
// on GameObject.h, never on this file.
#pragma once

#include <string>
#include <type_traits>
#include <variant>

#include "platform/GameObject.h"

namespace dalawa::rt {

// This codec has its own copy taking a CloneMap, since a reference to an object may have to follow
// that object into its copy. The record and asset pointers further down leave copying to
// TrivialCopy.
template <>
struct Codec<Ref<GameObject>> {
    static std::string name() { return "object path"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p);
    static Json write(const void* v);
    static void copy(void* d, const void* s, const CloneMap& m);
    static Json schema() { return {{"type", "string"}, {"description", "path of an object of the scene"}}; }
};

namespace detail {
GameObject* readObjectPath(const Json& j, const ReadContext& c, const std::string& p, const std::string& what);
std::string refPath(const GameObject* o);
// The record codec casts the result down without a check, so a result that is not null must be of
// the given type.
const Record* readRecordId(const Json& j, const ReadContext& c, const std::string& p, const TypeInfo& type);
}  // namespace detail

// Chosen only when T derives from Component, and that test needs T's full definition. The void
// pointers must be addresses of a Ref<T>, since the casts are unchecked.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    // kTypeName, not typeOf<T>(): a type may hold a field that refers to its own type.
    static std::string name() { return std::string("path of an object with a ") + T::kTypeName; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
        auto& out = *static_cast<Ref<T>*>(v);
        GameObject* o = detail::readObjectPath(j, c, p, name());
        // With no object found, the field keeps the value it had.
        if (!o) return;
        T* comp = o->template getComponent<T>();
        // If error returns, the null comp is still assigned below, so the field does not keep an
        // earlier reference.
        if (!comp) c.error(p, "object \"" + o->path() + "\" has no " + typeOf<T>().name);
        out = comp;
    }
    // Only the owning object's path is written; the component's type is not, since read takes it
    // from the field's own type. An unset reference becomes an empty string.
    static Json write(const void* v) {
        auto* t = static_cast<const Ref<T>*>(v)->get();
        return t ? Json(detail::refPath(&t->gameObject())) : Json("");
    }
    static void copy(void* d, const void* s, const CloneMap& m) {
        const Ref<T>& src = *static_cast<const Ref<T>*>(s);
        // The map is searched by the address of the Component base, which can differ from the T
        // address when a class has several bases, as Button does. The way back goes through
        // Component for the same reason. A reference to something copied along leads to its copy;
        // one to anything else still leads to the original.
        auto it = m.find(static_cast<const void*>(static_cast<const Component*>(src.get())));
        *static_cast<Ref<T>*>(d) = it != m.end() ? Ref<T>(static_cast<T*>(static_cast<Component*>(it->second))) : src;
    }
    static Json schema() { return {{"type", "string"}, {"description", name()}}; }
};

// The field is a plain pointer, not a Ref, so the record must outlive whatever holds it.
template <class T>
struct Codec<const T*, std::enable_if_t<std::is_base_of_v<Record, T>>> : TrivialCopy<const T*> {
    static std::string name() { return std::string(T::kTypeName) + " record id"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
        // Unlike the component codec, this assigns the result even when it is null, so an earlier
        // value is cleared.
        const Record* r = detail::readRecordId(j, c, p, typeOf<T>());
        *static_cast<const T**>(v) = static_cast<const T*>(r);
    }
    static Json write(const void* v) {
        const T* r = *static_cast<const T* const*>(v);
        return r ? Json(r->id) : Json("");
    }
    static Json schema() { return {{"type", "string"}, {"description", name()}}; }
};

// Null is a usable value here: an Image without a sprite draws a plain rectangle of its colour.
template <>
struct Codec<const Sprite*> : TrivialCopy<const Sprite*> {
    static std::string name() { return "picture id"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p);
    static Json write(const void* v);
    static Json schema() { return {{"type", "string"}, {"description", "picture id (path below pictures/)"}}; }
};

template <>
struct Codec<const AudioClip*> : TrivialCopy<const AudioClip*> {
    static std::string name() { return "clip id"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p);
    static Json write(const void* v);
    static Json schema() { return {{"type", "string"}, {"description", "clip id (path below clips/)"}}; }
};

// A null font is also meaningful, as Text then takes the pack's default font.
template <>
struct Codec<const Font*> : TrivialCopy<const Font*> {
    static std::string name() { return "font id"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p);
    static Json write(const void* v);
    static Json schema() { return {{"type", "string"}, {"description", "font id (path below fonts/)"}}; }
};

// ---- operations with an argument (needs GameObject) ----

namespace detail {
// Left undefined on purpose of the specializations below: an operation whose argument type has
// none does not compile. Each get tests the variant before reading it, so a mismatched argument
// gives a zero, empty or null value instead of an exception.
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int get(const Argument& a) { return std::holds_alternative<int>(a) ? std::get<int>(a) : 0; }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    // An int is accepted too, so 3 arrives as 3.0f. The reverse does not hold: a float given to an
    // int operation arrives as 0.
    static float get(const Argument& a) {
        if (std::holds_alternative<float>(a)) return std::get<float>(a);
        return std::holds_alternative<int>(a) ? static_cast<float>(std::get<int>(a)) : 0.0f;
    }
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    // Numbers are not converted: an int 1 gives false.
    static bool get(const Argument& a) { return std::holds_alternative<bool>(a) && std::get<bool>(a); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string get(const Argument& a) {
        return std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string();
    }
};
// Needed beside the T* form below, whose assertion would reject GameObject because it is not a
// Component.
template <>
struct ArgTraits<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static GameObject* get(const Argument& a) {
        return std::holds_alternative<Ref<GameObject>>(a) ? std::get<Ref<GameObject>>(a).get() : nullptr;
    }
};
template <class T>
struct ArgTraits<T*> {
    static_assert(std::is_base_of_v<Component, T>, "an operation's argument must be a value, an object or a component");
    static constexpr ArgKind kind = ArgKind::Component;
    static T* get(const Argument& a) {
        if (!std::holds_alternative<Ref<Component>>(a)) return nullptr;
        // The variant holds just a Component reference, so the cast checks the real type: a
        // component of another class gives null, which the operation must be ready to receive.
        return dynamic_cast<T*>(std::get<Ref<Component>>(a).get());
    }
};
}  // namespace detail

// Registers a member function of one argument under a name. const and reference are stripped to
// choose the traits, so a const std::string& parameter uses the std::string ones and binds to a
// temporary that lives for the call.
template <class C>
template <class R, class A>
TypeBuilder<C>& TypeBuilder<C>::op(const char* name, R (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    using Tr = detail::ArgTraits<Arg>;
    OperationInfo o;
    o.name = name;
    o.arg = Tr::kind;
    // The cast to C is unchecked, so invoke must be given a component of that class. A value
    // returned by the function is dropped.
    o.invoke = [fn](Component& self, const Argument& a) { (static_cast<C&>(self).*fn)(Tr::get(a)); };
    if constexpr (Tr::kind == ArgKind::Component) {
        using T = std::remove_pointer_t<Arg>;
        o.argTypeName = typeOf<T>().name;
        // Captures nothing, as T is fixed at compile time. It lets code that knows no T find the
        // argument's component on an object; other kinds of argument leave this and argTypeName as
        // they were.
        o.findArgComponent = [](GameObject& g) -> Component* { return g.getComponent<T>(); };
    }
    t_.operations.push_back(std::move(o));
    return *this;
}

}  // namespace dalawa::rt
