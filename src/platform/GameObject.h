// Objects, components, transforms and content records.
//
// [SECTION] Component    lifecycle hooks: awake, onEnable, start, update, fixedUpdate, onDisable, onDestroy;
//                        routines tied to the component
// [SECTION] Transform    hierarchy, sibling order, local and world positions, angles and scales
// [SECTION] GameObject   name, tag, active flag, components
// [SECTION] Record       read-only content records
//
// A field may refer to an object (Ref<GameObject>), a component (Ref<T>), a record (const T*), a
// picture, a clip or a font; platform/detail/ReferenceCodecs.h reads and writes them, and binds
// operations with an argument.
//
// Objects are created and destroyed through the Engine. Destroying is deferred to the end of the
// frame; a Ref to a destroyed object or component reads as empty afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "platform/Routine.h"

namespace dalawa::rt {

class Engine;
class GameObject;
class Transform;

// [SECTION] Component

class Component : public Lifetime {
public:
    static constexpr const char* kTypeName = "Component";
    using ReflectBase = void;
    static void reflect(TypeBuilder<Component>& t);
    virtual const TypeInfo& typeInfo() const;

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    // Enabling or disabling calls onEnable/onDisable when the object is active.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyRequested_; }

    // The type name shown in dumps and messages.
    const std::string& typeName() const { return typeInfo().name; }

    // Checks of content that the field types cannot express (an empty content slot, a list
    // shorter than the answer buttons). The validator calls it after the fields are read; each
    // problem is a sentence naming the field or record.
    virtual void validateContent(std::vector<std::string>& /*problems*/) const {}

protected:
    // When the object first becomes active (at once when created active).
    virtual void awake() {}
    virtual void onEnable() {}
    // Before the first update of the component, once it is active and enabled.
    virtual void start() {}
    // Every frame. A component that keeps the empty one is not visited again (the engine lists
    // only the components that update), so a frame costs nothing for pictures and labels.
    virtual void update() { updates_ = false; }
    // Once per fixed time step, before update; the empty one is dropped in the same way.
    virtual void fixedUpdate() { fixedUpdates_ = false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Starts a routine tied to this component: it ends when the component is destroyed or its object
    // is destroyed or deactivated, so a member routine never outlives its component. Not started
    // (logged) on an inactive object or a destroyed component.
    RoutineHandle startRoutine(Routine r);
    // The same, only when the routine under slot is not running; otherwise r is dropped unrun.
    RoutineHandle startSingleRoutine(RoutineHandle& slot, Routine r);

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable called and not yet paired with onDisable
    bool destroyRequested_ = false;
    bool updates_ = true;       // false once the base update() ran: nothing to call each frame
    bool fixedUpdates_ = true;  // the same for fixedUpdate()
};

// [SECTION] Transform

class Transform : public Component {
    DALAWA_TYPE(Transform, Component)
public:
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world position, angle and scale are kept, otherwise
    // the local values. A null parent makes the object a root of its scene.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // Position among the siblings (or among the scene's roots); later siblings draw over earlier ones.
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    // Finds a descendant by a path of names ("Panel/Answer1").
    Transform* find(const std::string& path) const;
    bool isChildOf(const Transform& ancestor) const;

    virtual Vec3 localPosition() const { return localPosition_; }
    virtual void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    // World space (canvas units x 0.01 under a canvas; y up).
    Vec3 position() const;
    void setPosition(Vec3 world);
    float worldAngle() const;  // rotation about the depth axis, degrees
    Vec2 lossyScale() const;

    // Local matrix: translate, rotate about depth, scale; rotation about x or y shows as a flattening.
    Affine2 localMatrix() const;
    Affine2 worldMatrix() const;
    Vec2 transformPoint(Vec2 local) const { return worldMatrix().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return worldMatrix().inverse().apply(world); }

    virtual bool isRect() const { return false; }

protected:
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};

private:
    friend class GameObject;
    friend class Engine;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// A rectangle laid out against its parent's rectangle by anchors (UI objects).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Transform {
    DALAWA_TYPE(RectTransform, Transform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The rectangle in this object's own local space (the pivot at the origin).
    Rect rect() const;
    Vec2 size() const;
    void setSize(Vec2 s);  // adjusts sizeDelta so that the rectangle has this size

    Vec3 localPosition() const override;
    void setLocalPosition(Vec3 p) override;
    bool isRect() const override { return true; }

    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void worldCorners(Vec2 out[4]) const;

private:
    float localZ_ = 0;
};

// [SECTION] GameObject

class GameObject : public Lifetime {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Shows or hides the object; components get onEnable/onDisable, a first show wakes them.
    void setActive(bool on);

    Transform& transform() const { return *transform_; }
    RectTransform* rectTransform() const {
        return transform_->isRect() ? static_cast<RectTransform*>(transform_) : nullptr;
    }
    Engine& engine() const { return *engine_; }
    bool isPersistent() const;
    bool isDestroyed() const { return destroyRequested_; }
    // The path from the scene root, "Canvas/Panel/Answer1".
    std::string path() const;

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    Component* getComponent(const TypeInfo& type) const;

    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        addComponent(std::move(c));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    GameObject(Engine& e, std::string name, bool rect);

    void wakeIfActive();
    void propagateActivation(bool nowActive);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool persistent_ = false;
    bool destroyRequested_ = false;
    bool inWorld_ = true;  // false while staged: built but not yet entered
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* c = getComponent<T>()) return c;
    for (Transform* ch : transform_->children())
        if (auto* c = ch->gameObject().getComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* c : getComponents<T>()) out.push_back(c);
    for (Transform* ch : transform_->children())
        for (auto* c : ch->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

// [SECTION] Record

// A read-only content record, loaded from the pack's records/ folder and owned by the pack.
class Record {
public:
    static constexpr const char* kTypeName = "Record";
    using ReflectBase = void;
    static void reflect(TypeBuilder<Record>&) {}
    virtual const TypeInfo& typeInfo() const;
    virtual ~Record() = default;
    std::string id;  // "flows/FAP1": the path below records/ without ".json"

    // Problems of the record's content that the app copes with at run time (a missing language),
    // reported by the validator and logged when the pack loads.
    virtual void validateContent(std::vector<std::string>& /*problems*/) const {}

    // The record's own object name, the last part of its id: "things/apple" gives "apple".
    std::string name() const {
        const std::size_t slash = id.rfind('/');
        return slash == std::string::npos ? id : id.substr(slash + 1);
    }
};

}  // namespace dalawa::rt

#include "platform/detail/ReferenceCodecs.h"
