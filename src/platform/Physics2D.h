// 2D colliders, point and ray queries, trigger-enter events.
//
// [SECTION] Colliders  BoxCollider2D, CircleCollider2D; in the object's local units, so they move,
//                      rotate and scale with their transform (on a UI object: canvas units)
// [SECTION] Queries    point and ray queries; the order of several hits
// [SECTION] Triggers   TriggerHandler, called when a contact with a trigger begins
//
// Disabled colliders and colliders of inactive objects take part in nothing.
#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa::rt {

// [SECTION] Colliders

namespace detail {
// A collider's shape in world space: a circle, or a box given by its local frame and extents.
struct Shape2D {
    bool circle = false;
    bool empty = false;  // no area (a zero size or scale): takes part in nothing
    Vec2 centre;        // world centre of a circle
    float radius = 0;   // world radius of a circle
    Affine2 toLocal;    // box: world -> the object's local space
    Vec2 boxMin, boxMax;  // box: local extents
    Vec2 corners[4];    // box: world corners, in order around the box
};
}  // namespace detail

class Collider2D : public Component {
    DALAWA_TYPE(Collider2D, Component)
public:
    Vec2 offset{};  // centre in the object's local space
    bool isTrigger = false;

    // The shape in world space now.
    virtual detail::Shape2D worldShape() const = 0;
    // True if the world point lies in the collider (the border counts).
    bool overlapPoint(Vec2 world) const;
    // Unique for the run; identifies the collider in contact bookkeeping.
    std::uint64_t id() const { return id_; }

protected:
    Collider2D();

private:
    std::uint64_t id_;
};

class BoxCollider2D : public Collider2D {
    DALAWA_TYPE(BoxCollider2D, Collider2D)
public:
    Vec2 size{1, 1};
    detail::Shape2D worldShape() const override;
};

class CircleCollider2D : public Collider2D {
    DALAWA_TYPE(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;  // scaled by the larger of the object's world scales
    detail::Shape2D worldShape() const override;
};

// [SECTION] Queries

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vec2 point;          // where the ray enters the collider (the origin when it starts inside)
    float distance = 0;  // from the origin along the ray, world units
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
    explicit operator bool() const { return static_cast<bool>(collider); }
};

// [SECTION] Triggers

// A component that wants to know when a contact with a trigger begins.
class TriggerHandler {
public:
    virtual ~TriggerHandler() = default;
    virtual void onTriggerEnter2D(Collider2D& other) = 0;
};

// Several hits come in this order, which stays stable: nearest first along the ray (all at 0 for a
// point query), then topmost first, the reverse of drawing order: higher canvases, later siblings
// and children before what they cover, a later collider of one object before an earlier one.
class Physics2D {
public:
    explicit Physics2D(Engine& engine);

    // The first collider containing the point, or nullptr.
    Collider2D* overlapPoint(Vec2 world) const;
    // Every collider containing the point.
    std::vector<Collider2D*> overlapPointAll(Vec2 world) const;
    // The first collider along the ray within distance; a zero direction is a point query.
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity()) const;
    // Every collider along the ray within distance.
    std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction,
                                         float distance = std::numeric_limits<float>::infinity()) const;

    // True if two colliders' shapes overlap now (touching counts).
    static bool overlaps(const Collider2D& a, const Collider2D& b);

    // Sends trigger-enter events for pairs that began to overlap; once per fixed step. A pair is two
    // colliders of different objects, at least one a trigger; each enabled TriggerHandler of both
    // objects hears about the other collider.
    void fixedStep();

private:
    std::vector<Collider2D*> collidersInOrder() const;
    Engine& engine_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> contacts_;
};

}  // namespace dalawa::rt
