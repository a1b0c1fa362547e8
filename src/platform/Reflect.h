// The registry of serialized fields and bindable operations.
//
// Each component, content record and plain record type registers its fields and operations once,
// next to its declaration:
//
//   class SelectionCard : public rt::Component {
//       DALAWA_TYPE(SelectionCard, rt::Component)
//   public:
//       const ScriptableFlow* flowData = nullptr;
//   };
//   // SelectionCard.cpp
//   DALAWA_REGISTER(SelectionCard)
//   void SelectionCard::reflect(rt::TypeBuilder<SelectionCard>& t) { t.field("flowData", &SelectionCard::flowData); }
//
// The scene loader, the validator and the JSON writer read values only through this registry.
// A name belongs to one C++ type: a second type registered under it stops the program at start-up.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace dalawa::rt {

using Json = nlohmann::ordered_json;

class Component;
class GameObject;
class Record;
struct Sprite;
struct AudioClip;
struct Font;

// One problem found in content: the file, the JSON path of the place ("$.objects[2].tag") and what is wrong.
struct ContentError {
    std::string file;
    std::string path;
    std::string message;
    // False for a check of a component's content (an empty content slot): reported by the validator
    // and logged, but the scene still loads, because the activity copes with it safely at run time.
    bool blocking = true;
    // Set on the entry that stands for the errors of its file beyond kMaxErrorsPerFile: how many.
    std::size_t more = 0;
    std::string str() const;
};

// A broken file can hold a million bad entries; past this many errors in a row from one file, the
// rest are counted in one entry, "and N more errors in this file".
inline constexpr std::size_t kMaxErrorsPerFile = 40;

// Appends e, or counts it in its file's "and N more" entry once the file has kMaxErrorsPerFile
// errors in a row at the end of errors (a counting entry handed on counts as all it stands for).
// The counting entry blocks when any error it stands for does.
void addError(std::vector<ContentError>& errors, ContentError e);

// True when any error from position `from` on stops loading.
bool anyBlocking(const std::vector<ContentError>& errors, std::size_t from = 0);

// What field readers need while reading content: where errors go and how references resolve.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    std::string file;
    std::vector<ContentError>* errors = nullptr;

    void error(const std::string& path, const std::string& message) const;

    virtual const Record* findRecord(const std::string&) const { return nullptr; }
    virtual const Sprite* findSprite(const std::string&) const { return nullptr; }
    virtual const AudioClip* findClip(const std::string&) const { return nullptr; }
    virtual const Font* findFont(const std::string&) const { return nullptr; }
    virtual GameObject* findObject(const std::string&) const { return nullptr; }
    // False for plain data (save files): references of any kind are then an error.
    virtual bool resolvesReferences() const { return false; }
};

// Maps objects and components of an original hierarchy to their copies while instantiating.
using CloneMap = std::unordered_map<const void*, void*>;

// How one C++ field type is read from content, written as JSON, copied and described.
struct FieldType {
    // For messages and the schema: "integer", "list of picture", ... A function, so that a record
    // type may hold a reference to its own type while it registers.
    std::string (*name)();
    void (*read)(void* value, const Json& j, const ReadContext& ctx, const std::string& path);
    Json (*write)(const void* value);
    void (*copy)(void* dst, const void* src, const CloneMap& map);
    Json (*schema)();
};

template <class T, class Enable = void>
struct Codec;  // one per field type, in platform/detail/ValueCodecs.h and its siblings

template <class T>
const FieldType& fieldTypeOf() {
    static const FieldType t{&Codec<T>::name, &Codec<T>::read, &Codec<T>::write, &Codec<T>::copy, &Codec<T>::schema};
    return t;
}

struct FieldInfo {
    std::string name;
    const FieldType* type;
    // self is the value's canonical base pointer (Component*, Record* or the plain struct) as void*.
    void* (*address)(void* self);
    std::function<void*(void*)> addressFn;  // used when a plain function pointer cannot capture
    void* at(void* self) const { return addressFn ? addressFn(self) : address(self); }
    const void* at(const void* self) const { return at(const_cast<void*>(self)); }
};

// The argument of an operation bound to a control.
enum class ArgKind { None, Int, Float, Bool, String, Object, Component };
using Argument = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>, Ref<Component>>;

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::string argTypeName;  // component type name for ArgKind::Component
    std::function<void(Component& self, const Argument& a)> invoke;
    std::function<Component*(GameObject&)> findArgComponent;  // ArgKind::Component only
};

enum class TypeKind { Component, Record, Plain };

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Plain;
    const std::type_info* cppType = nullptr;  // names both sides when two types claim one name
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;  // base fields first, in declaration order
    std::vector<OperationInfo> operations;
    std::function<std::unique_ptr<Component>()> makeComponent;
    std::function<std::unique_ptr<Record>()> makeRecord;
    std::function<bool(const Component*)> isComponentOf;
    std::function<bool(const Record*)> isRecordOf;
    // Plain records written by a newer version may hold members this one does not know: when set,
    // they are read into this Json object and written back after the known fields, not refused.
    std::function<Json*(void*)> unknownMembers;

    const FieldInfo* field(const std::string& n) const;
    std::vector<const OperationInfo*> operationsNamed(const std::string& n) const;
    bool derivesFrom(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
};

// The types by name. A type registered with DALAWA_REGISTER is only named at start-up; its TypeInfo is
// built the first time it is asked for, so a start runs (and keeps resident) the registration code
// of the types it uses, not of all of them. Safe to use from any thread.
class Registry {
public:
    static Registry& get();
    const TypeInfo* find(const std::string& name) const;
    std::vector<const TypeInfo*> all() const;  // sorted by name; builds every named type
    // Aborts, naming both C++ types, when another type is already registered under t's name.
    void add(TypeInfo* t);
    // Names a type whose TypeInfo build() makes (and adds) when first asked for. Aborts like add().
    void declare(const char* name, const std::type_info& cppType, const TypeInfo& (*build)());

private:
    struct Declared {
        const std::type_info* cppType;
        const TypeInfo& (*build)();
    };
    // Held while looking up and adding, never while a type is built (which adds its bases).
    mutable std::mutex mutex_;
    std::unordered_map<std::string, TypeInfo*> types_;
    std::unordered_map<std::string, Declared> declared_;
};

template <class C>
class TypeBuilder;

namespace detail {
template <class C>
void* canonical(C* p) {
    if constexpr (std::is_base_of_v<Component, C>) return static_cast<void*>(static_cast<Component*>(p));
    else if constexpr (std::is_base_of_v<Record, C>) return static_cast<void*>(static_cast<Record*>(p));
    else return static_cast<void*>(p);
}
template <class C>
C* fromCanonical(void* self) {
    if constexpr (std::is_base_of_v<Component, C>) return static_cast<C*>(static_cast<Component*>(self));
    else if constexpr (std::is_base_of_v<Record, C>) return static_cast<C*>(static_cast<Record*>(self));
    else return static_cast<C*>(self);
}
void fillFactories(TypeInfo& t, TypeKind kind);
// A TypeInfo for the whole run, with its base's fields and operations. Out of line: every type's
// typeOf would otherwise carry its own copy of the copying code.
TypeInfo* newTypeInfo(const char* name, const std::type_info& cppType, const TypeInfo* base);
}  // namespace detail

// The TypeInfo of a registered type, built on first use.
template <class C>
const TypeInfo& typeOf();

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& t) : t_(t) {}

    template <class M, class B>
    TypeBuilder& field(const char* name, M B::*member) {
        static_assert(std::is_base_of_v<B, C>, "the member must belong to the type or a base");
        FieldInfo f;
        f.name = name;
        f.type = &fieldTypeOf<M>();
        f.address = nullptr;
        f.addressFn = [member](void* self) -> void* {
            return static_cast<void*>(&(static_cast<B*>(detail::fromCanonical<C>(self))->*member));
        };
        t_.fields.push_back(std::move(f));
        return *this;
    }

    // Members this version does not know are kept in member (a Json object) and written back.
    TypeBuilder& keepUnknown(Json C::*member) {
        t_.unknownMembers = [member](void* self) -> Json* { return &(detail::fromCanonical<C>(self)->*member); };
        return *this;
    }

    template <class R>
    TypeBuilder& op(const char* name, R (C::*fn)()) {
        OperationInfo o;
        o.name = name;
        o.invoke = [fn](Component& self, const Argument&) { (static_cast<C&>(self).*fn)(); };
        t_.operations.push_back(std::move(o));
        return *this;
    }

    template <class R, class A>
    TypeBuilder& op(const char* name, R (C::*fn)(A));

    TypeInfo& info() { return t_; }

private:
    TypeInfo& t_;
};

template <class C>
const TypeInfo& typeOf() {
    static TypeInfo* info = [] {
        using Base = typename C::ReflectBase;
        const TypeInfo* base = nullptr;
        if constexpr (!std::is_same_v<Base, void>) base = &typeOf<Base>();
        TypeInfo* t = detail::newTypeInfo(C::kTypeName, typeid(C), base);
        if constexpr (std::is_base_of_v<Component, C>) {
            t->kind = TypeKind::Component;
            if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
                t->makeComponent = [] { return std::unique_ptr<Component>(new C()); };
            t->isComponentOf = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
        } else if constexpr (std::is_base_of_v<Record, C>) {
            t->kind = TypeKind::Record;
            if constexpr (!std::is_abstract_v<C>) t->makeRecord = [] { return std::unique_ptr<Record>(new C()); };
            t->isRecordOf = [](const Record* r) { return dynamic_cast<const C*>(r) != nullptr; };
        } else {
            t->kind = TypeKind::Plain;
        }
        TypeBuilder<C> b(*t);
        C::reflect(b);
        Registry::get().add(t);
        return t;
    }();
    return *info;
}

// p as a T when its registered type is T or derives from it, else nullptr. A walk along the
// registered bases: the loops that look at every component of every object each frame use it
// instead of dynamic_cast, which costs a string comparison per step of the class hierarchy.
template <class T, class From>
auto* typeCast(From* p) {
    using To = std::conditional_t<std::is_const_v<From>, const T, T>;
    return p && p->typeInfo().derivesFrom(typeOf<T>()) ? static_cast<To*>(p) : nullptr;
}

// Names the type at start-up so that content can find it by name; its fields are registered when
// it is first found.
template <class C>
struct Registrar {
    Registrar() { Registry::get().declare(C::kTypeName, typeid(C), &typeOf<C>); }
};

// ---- field types ----
//
// A registered field may hold a bool, int, float, std::string, Vec2, Vec3, Vec4, Color, a registered
// enumeration, a plain registered struct, a std::vector of any of these, a reference (GameObject.h)
// or an event (Event.h). How each is read from content, written, copied and described is the
// runtime's own: platform/detail/ValueCodecs.h and its siblings, included for the templates.

// Enumerations: register their names once with enumNames<E>() = {...}.
template <class E>
std::vector<std::pair<std::string, int>>& enumNames() {
    static std::vector<std::pair<std::string, int>> names;
    return names;
}

// Plain registered structs (records written to files, nested record parts): a JSON object of fields.
template <class T>
concept PlainRecord = requires { T::kTypeName; typename T::ReflectBase; } && !std::is_base_of_v<Component, T> &&
                      !std::is_base_of_v<Record, T>;

void readPlainFields(const TypeInfo& t, void* self, const Json& j, const ReadContext& c, const std::string& p);
Json writePlainFields(const TypeInfo& t, const void* self);
Json plainSchema(const TypeInfo& t);

// Serializes a plain registered record: compact, members in declaration order, never null.
template <PlainRecord T>
Json toJson(const T& value) {
    return writePlainFields(typeOf<T>(), &value);
}

// The compact text of a value, as every file the app writes is written. A number that is not an
// integer is written as the shortest text that reads back as the same value (a float field's value
// written by toJson reads back as the same float); invalid UTF-8 in a string becomes U+FFFD.
std::string writeJson(const Json& j);

// Reads a plain registered record; returns false and fills errors on any problem.
template <PlainRecord T>
bool fromJson(const Json& j, T& out, std::vector<ContentError>& errors, const std::string& file = "") {
    ReadContext ctx;
    ctx.file = file;
    ctx.errors = &errors;
    const std::size_t before = errors.size();
    T value{};
    readPlainFields(typeOf<T>(), &value, j, ctx, "$");
    if (errors.size() != before) return false;
    out = std::move(value);
    return true;
}

}  // namespace dalawa::rt

#include "platform/detail/ValueCodecs.h"

// In the class body: names the type and its reflected base (void for none) and declares reflect().
#define DALAWA_TYPE(Class, Base)                                                       \
public:                                                                                \
    static constexpr const char* kTypeName = #Class;                                  \
    using ReflectBase = Base;                                                          \
    static void reflect(::dalawa::rt::TypeBuilder<Class>& t);                          \
    const ::dalawa::rt::TypeInfo& typeInfo() const override { return ::dalawa::rt::typeOf<Class>(); } \
                                                                                       \
private:

// For plain structs, which have no virtual typeInfo().
#define DALAWA_PLAIN(Class)                                   \
    static constexpr const char* kTypeName = #Class;         \
    using ReflectBase = void;                                 \
    static void reflect(::dalawa::rt::TypeBuilder<Class>& t);

// In the source file: registers the type at start-up.
#define DALAWA_REGISTER(Class) static const ::dalawa::rt::Registrar<Class> dalawa_registrar_##Class;
