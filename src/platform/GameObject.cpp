/*
 * Builds the object tree: components and their wake-up, parents and siblings, the geometry of
 * plain and rectangular transforms, and the codecs that store references as paths or ids. A
 * GameObject owns its components, while parent and child links are plain pointers that have to be
 * changed on both sides together. setActive, setParent and wakeIfActive all lead to
 * propagateActivation, which walks down the tree and calls awake, onEnable and onDisable. The
 * flags awoken_ and live_ are set before the callback they stand for, so a callback that changes
 * the tree or its own component does not trigger the same call again.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace dalawa::rt {

// ---- Component ----

void Component::reflect(TypeBuilder<Component>& t) { t.field("enabled", &Component::enabled_); }
const TypeInfo& Component::typeInfo() const { return typeOf<Component>(); }

// This and engine() need a component that is already attached, since owner_ is not checked.
// isActiveAndEnabled and setEnabled also work without an owner.
Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

RoutineHandle Component::startRoutine(Routine r) { return engine().routines().start(std::move(r), *this); }

RoutineHandle Component::startSingleRoutine(RoutineHandle& slot, Routine r) {
    return engine().routines().startSingle(slot, std::move(r), *this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

// The flag is stored even when no callback may run now, as in an inactive object;
// propagateActivation reads it when the object becomes active. An enabled component that was never
// woken gets awake first, then onEnable.
void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (owner_) owner_->engine().liveChanged();
    if (!owner_ || !owner_->inWorld_ || !owner_->activeInHierarchy() || destroyRequested_) return;
    if (on) {
        if (!awoken_) {
            awoken_ = true;
            awake();
        }
        // Both flags are tested again because awake may have changed them. If it disabled the
        // component, onEnable must not follow; if it switched it off and on again, the inner call
        // has already run onEnable.
        if (enabled_ && !live_) {
            live_ = true;
            onEnable();
        }
    } else if (live_) {
        // Only a component that had its onEnable gets an onDisable, so the two calls stay paired.
        live_ = false;
        onDisable();
    }
}

// ---- Transform ----

DALAWA_REGISTER(Transform)
void Transform::reflect(TypeBuilder<Transform>& t) {
    t.field("position", &Transform::localPosition_);
    t.field("rotation", &Transform::localEuler_);
    t.field("scale", &Transform::localScale_);
}

DALAWA_REGISTER(RectTransform)
void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
}

// The place among the parent's children or, without a parent, in the engine's root list for this
// object. An object missing from its list reports 0.
int Transform::siblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
        auto it = std::find(list->begin(), list->end(), this);
        return it == list->end() ? 0 : static_cast<int>(it - list->begin());
    }
    const auto& roots = gameObject().engine().rootListOf(gameObject());
    auto it = std::find(roots.begin(), roots.end(), &gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

// The object is taken out before the index is clamped, so the index counts places among the
// others. In A, B, C, moving A to 1 gives B, A, C, and any index from 2 up puts it last. A
// negative index means first.
void Transform::setSiblingIndex(int index) {
    gameObject().engine().liveChanged();
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else {
        auto& roots = gameObject().engine().rootListOf(gameObject());
        roots.erase(std::remove(roots.begin(), roots.end(), &gameObject()), roots.end());
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, &gameObject());
    }
}

// The index is far beyond any real list and is clamped to the end.
void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

Transform* Transform::find(const std::string& path) const {
    const Transform* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Transform* next = nullptr;
        // The first living child with the name is taken and the search never backs up: with two
        // children "A" of which only the second holds "B", "A/B" finds nothing.
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part && !c->gameObject().isDestroyed()) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// A transform counts as its own child here. setParent relies on this to refuse making an object
// its own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Turns about the x and y axes are shown flat, as a change of scale. A y angle of 60 degrees
// halves the width (cos 60 = 0.5), 90 shrinks it to almost nothing and 180 mirrors it.
Affine2 Transform::localMatrix() const {
    const Vec3 p = localPosition();
    const float fx = std::cos(localEuler_.y * kPi / 180.0f);
    const float fy = std::cos(localEuler_.x * kPi / 180.0f);
    return Affine2::trs({p.x, p.y}, localEuler_.z, {localScale_.x * fx, localScale_.y * fy});
}

Affine2 Transform::worldMatrix() const {
    Affine2 m = localMatrix();
    // Each ancestor's matrix goes on the left, so a point passes through the object's own matrix
    // first and the root's last. Nothing is cached; the cost grows with the depth.
    for (const Transform* t = parent_; t; t = t->parent_) m = t->localMatrix() * m;
    return m;
}

// The matrices are two-dimensional, so z is summed up the chain on its own, and no scale or turn
// affects it.
Vec3 Transform::position() const {
    float z = 0;
    for (const Transform* t = this; t; t = t->parent_) z += t->localPosition().z;
    const Vec2 p = parent_ ? parent_->worldMatrix().apply(localPosition().xy()) : localPosition().xy();
    return {p.x, p.y, z};
}

// The reverse of position(): x and y go back through the parent's inverse matrix, and z loses the
// parent's sum. With the parent at z 5, a world z of 7 is stored as 2.
void Transform::setPosition(Vec3 world) {
    Vec2 local = world.xy();
    float z = world.z;
    if (parent_) {
        local = parent_->worldMatrix().inverse().apply(world.xy());
        z = world.z - parent_->position().z;
    }
    setLocalPosition({local.x, local.y, z});
}

// A plain sum of the z angles, neither wrapped at 360 (350 and 20 give 370) nor adjusted for
// mirrored parents.
float Transform::worldAngle() const {
    float a = 0;
    for (const Transform* t = this; t; t = t->parent_) a += t->localEuler_.z;
    return a;
}

Vec2 Transform::lossyScale() const { return worldMatrix().scale(); }

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->isChildOf(*this)) {
        log::error("Cannot parent \"" + gameObject().name() + "\" under its own descendant");
        return;
    }
    GameObject& go = gameObject();
    Engine& eng = go.engine();
    // Activity and the world position, angle and scale are all computed through the parent, so
    // they have to be taken before the links change.
    const bool wasActive = go.activeInHierarchy();
    eng.liveChanged();
    const Vec3 worldPos = position();
    const float worldAng = worldAngle();
    const Vec2 worldScale = lossyScale();

    // An object stands either in its parent's children or in a root list, never in both, so it
    // leaves the one before it enters the other.
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    } else {
        eng.removeRoot(go);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        eng.addRoot(go);
    }

    // When false, the local values stay as they are and the object moves along with its new
    // parent.
    if (worldPositionStays) {
        const float parentAng = parent_ ? parent_->worldAngle() : 0.0f;
        const Vec2 parentScale = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        localEuler_.z = worldAng - parentAng;
        // localMatrix multiplies the scale by the cosine of the tilt, so it is divided out here. A
        // world scale of 2 under a parent scale of 4 gives 0.5; with a y angle of 60 degrees it
        // gives 1, which localMatrix halves again. The floor of 1e-6 prevents a division by zero
        // at 90 degrees, and under a parent with a zero scale the local scale is kept.
        if (parentScale.x != 0 && parentScale.y != 0)
            localScale_ = {worldScale.x / parentScale.x / std::max(1e-6f, std::fabs(std::cos(localEuler_.y * kPi / 180))),
                           worldScale.y / parentScale.y / std::max(1e-6f, std::fabs(std::cos(localEuler_.x * kPi / 180))),
                           localScale_.z};
        setPosition(worldPos);
    }
    // Callbacks run only now, when links and geometry are final, so they see the object in its new
    // place. They run only if the move changed whether the object is active.
    const bool nowActive = go.activeInHierarchy();
    if (go.inWorld_ && wasActive != nowActive) go.propagateActivation(nowActive);
    if (!nowActive) eng.routines().stopInactiveOwners();
}

// ---- RectTransform ----

namespace {
// Without a parent, or under one that is not a RectTransform, the anchors work on a default Rect.
Rect parentRect(const Transform* parent) {
    if (parent && parent->isRect()) return static_cast<const RectTransform*>(parent)->rect();
    return {};
}
}  // namespace

// The anchors span a share of the parent and sizeDelta is added to it. In a parent 400 wide,
// anchors at 0.25 and 0.75 with a sizeDelta of -20 give 0.5 * 400 - 20 = 180. When both anchors
// are equal, sizeDelta is the size itself. The parent's size is computed the same way, up through
// its rectangular ancestors.
Vec2 RectTransform::size() const {
    const Rect pr = parentRect(parent());
    return {(anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x, (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y};
}

// Solves size() for sizeDelta: in the example there, a width of 100 needs 100 - 200 = -100.
// Anchors and anchoredPosition are untouched, so the pivot stays where it is and the edges move.
void RectTransform::setSize(Vec2 s) {
    const Rect pr = parentRect(parent());
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * pr.width, s.y - (anchorMax.y - anchorMin.y) * pr.height};
}

// In the object's own coordinates, with the pivot at the origin: 180 wide with a pivot of 0.5 runs
// from -90 to 90.
Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Derived on each call, so it follows changes to the parent's size. In a parent running from -200
// to 200, anchors at 0.25 and 0.75 lie at -100 and 100; a pivot of 0.5 picks 0 between them, and
// an anchoredPosition of 10 gives 10.
Vec3 RectTransform::localPosition() const {
    const Rect pr = parentRect(parent());
    const Vec2 amin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    const Vec2 amax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    const Vec2 ref{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    return {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, localZ_};
}

// Shifts anchoredPosition by the distance still to go, so anchors, pivot and size keep their
// values.
void RectTransform::setLocalPosition(Vec3 p) {
    const Vec3 cur = localPosition();
    anchoredPosition = {anchoredPosition.x + (p.x - cur.x), anchoredPosition.y + (p.y - cur.y)};
    localZ_ = p.z;
}

// The points run round the outline from the corner with the least local x and y, so neighbours in
// the array share an edge however the object is turned.
void RectTransform::worldCorners(Vec2 out[4]) const {
    const Rect r = rect();
    const Affine2 m = worldMatrix();
    out[0] = m.apply({r.x, r.y});
    out[1] = m.apply({r.x, r.y + r.height});
    out[2] = m.apply({r.x + r.width, r.y + r.height});
    out[3] = m.apply({r.x + r.width, r.y});
}

// ---- GameObject ----

GameObject::GameObject(Engine& e, std::string name, bool rect) : engine_(&e), name_(std::move(name)) {
    // The transform is the first component and is put in directly, not through addComponent, so no
    // callback runs while the object is being built. transform_ points to it without owning it.
    std::unique_ptr<Component> t = rect ? std::unique_ptr<Component>(new RectTransform())
                                         : std::unique_ptr<Component>(new Transform());
    t->owner_ = this;
    transform_ = static_cast<Transform*>(t.get());
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
}

// Only the flag of the topmost ancestor counts; one set on an object further down has no effect
// while it has a parent.
bool GameObject::isPersistent() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().persistent_;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

// Gives the first match in the order of adding. A component waiting for its destruction is passed
// over as if it were gone.
Component* GameObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->destroyRequested_ && type.isComponentOf && type.isComponentOf(c.get())) return c.get();
    return nullptr;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->owner_ = this;
    components_.push_back(std::move(c));
    engine_->liveChanged();
    if (inWorld_ && activeInHierarchy() && !destroyRequested_) {
        ref.awoken_ = true;
        ref.awake();
        // awake may have disabled the component, deactivated the object or asked for destruction,
        // so everything is tested again before onEnable. ref stays valid if awake adds more
        // components, because the vector moves only the owning pointers.
        if (ref.enabled_ && !ref.live_ && activeInHierarchy() && !ref.destroyRequested_) {
            ref.live_ = true;
            ref.onEnable();
        }
    }
    return ref;
}

void GameObject::setActive(bool on) {
    if (on == active_) return;
    // Activity is compared before and after because the object's own flag may make no difference:
    // under an inactive parent was and now are both false and no callback runs.
    const bool was = activeInHierarchy();
    active_ = on;
    engine_->liveChanged();
    const bool now = activeInHierarchy();
    if (inWorld_ && was != now) propagateActivation(now);
    if (!now) engine_->routines().stopInactiveOwners();
}

// Brings the object and then its active descendants to the new state, its own components before
// those of its children. Calling it with true on a subtree that is already awake runs no callback
// again, since awoken_ and live_ are tested for each component.
void GameObject::propagateActivation(bool nowActive) {
    if (destroyRequested_) return;
    engine_->liveChanged();
    // Components may add components or children while they wake; iterate over a snapshot.
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->destroyRequested_) continue;
        if (nowActive) {
            if (!activeInHierarchy()) return;  // an awake deactivated the object again
            if (!c->awoken_) {
                c->awoken_ = true;
                c->awake();
            }
            if (c->enabled_ && !c->live_ && activeInHierarchy()) {
                c->live_ = true;
                c->onEnable();
            }
        } else if (c->live_) {
            c->live_ = false;
            c->onDisable();
        }
    }
    // Copied because callbacks may change the list. A child that is switched off itself is skipped
    // with all below it, as its activity is the same before and after.
    std::vector<Transform*> kids = transform_->children();
    for (Transform* k : kids)
        if (k->gameObject().active_) k->gameObject().propagateActivation(nowActive);
}

void GameObject::wakeIfActive() {
    if (activeInHierarchy()) propagateActivation(true);
}

// ---- Record ----

const TypeInfo& Record::typeInfo() const { return typeOf<Record>(); }

// ---- reference codecs ----

namespace detail {

// Null and an empty string mean "no object" and are accepted even where references are not
// allowed. Every other failure is reported through the context and also gives nullptr, so the
// caller cannot tell the cases apart by the result.
GameObject* readObjectPath(const Json& j, const ReadContext& c, const std::string& p, const std::string& what) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
    if (!j.is_string()) {
        expected(c, p, what, j);
        return nullptr;
    }
    if (!c.resolvesReferences()) {
        c.error(p, "references to objects are not allowed here");
        return nullptr;
    }
    GameObject* o = c.findObject(j.get<std::string>());
    if (!o) c.error(p, "no object at path \"" + utf8::shorten(j.get<std::string>()) + "\"");
    return o;
}

// No object becomes an empty string, which readObjectPath reads back as nullptr.
std::string refPath(const GameObject* o) { return o ? o->path() : std::string(); }

const Record* readRecordId(const Json& j, const ReadContext& c, const std::string& p, const TypeInfo& type) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
    if (!j.is_string()) {
        expected(c, p, type.name + " record id", j);
        return nullptr;
    }
    const std::string id = j.get<std::string>();
    if (!c.resolvesReferences()) {
        c.error(p, "references to records are not allowed here");
        return nullptr;
    }
    const Record* r = c.findRecord(id);
    if (!r) {
        c.error(p, "no record \"" + utf8::shorten(id) + "\"");
        return nullptr;
    }
    // The id may name a record of another kind, which must not end up in a reference to this type.
    // A type without isRecordOf accepts no record.
    if (!type.isRecordOf || !type.isRecordOf(r)) {
        c.error(p, "record \"" + id + "\" is a " + r->typeInfo().name + ", expected a " + type.name);
        return nullptr;
    }
    return r;
}

}  // namespace detail

void Codec<Ref<GameObject>>::read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
    *static_cast<Ref<GameObject>*>(v) = detail::readObjectPath(j, c, p, name());
}

Json Codec<Ref<GameObject>>::write(const void* v) {
    return detail::refPath(static_cast<const Ref<GameObject>*>(v)->get());
}

// The map leads from originals to their clones. A reference to an object that is being cloned too
// is turned to the clone, while one to an object outside keeps its target. A copied button thus
// closes the copied panel, not the first one.
void Codec<Ref<GameObject>>::copy(void* d, const void* s, const CloneMap& m) {
    const auto& src = *static_cast<const Ref<GameObject>*>(s);
    auto it = m.find(static_cast<const void*>(src.get()));
    *static_cast<Ref<GameObject>*>(d) = it != m.end() ? Ref<GameObject>(static_cast<GameObject*>(it->second)) : src;
}

namespace {
template <class R, class Find>
void readResource(void* v, const Json& j, const ReadContext& c, const std::string& p, const char* what, Find find) {
    auto& out = *static_cast<const R**>(v);
    // Cleared first, so that a failed read leaves a null pointer and not the previous resource.
    out = nullptr;
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
    if (!j.is_string()) return detail::expected(c, p, std::string(what) + " id", j);
    if (!c.resolvesReferences()) return c.error(p, std::string("references to a ") + what + " are not allowed here");
    out = find(j.get<std::string>());
    if (!out) c.error(p, std::string("no ") + what + " \"" + utf8::shorten(j.get<std::string>()) + "\"");
}
}  // namespace

void Codec<const Sprite*>::read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
    readResource<Sprite>(v, j, c, p, "picture", [&](const std::string& id) { return c.findSprite(id); });
}
// Writes the id that read looks up again; no picture becomes an empty string, which read takes as
// null. The codecs for clips and fonts below do the same.
Json Codec<const Sprite*>::write(const void* v) {
    auto* s = *static_cast<const Sprite* const*>(v);
    return s ? Json(s->id) : Json("");
}
void Codec<const AudioClip*>::read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
    readResource<AudioClip>(v, j, c, p, "clip", [&](const std::string& id) { return c.findClip(id); });
}
Json Codec<const AudioClip*>::write(const void* v) {
    auto* s = *static_cast<const AudioClip* const*>(v);
    return s ? Json(s->id) : Json("");
}
void Codec<const Font*>::read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
    readResource<Font>(v, j, c, p, "font", [&](const std::string& id) { return c.findFont(id); });
}
Json Codec<const Font*>::write(const void* v) {
    auto* s = *static_cast<const Font* const*>(v);
    return s ? Json(s->id) : Json("");
}

}  // namespace dalawa::rt
