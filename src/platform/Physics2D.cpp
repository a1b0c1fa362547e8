/*
 * Gives colliders their world shapes, answers point and ray queries, and tells handlers when a
 * trigger contact begins. Each query asks worldShape() for a fresh Shape2D, a circle or a
 * transformed box, and passes it to the geometry helpers, so a moved object needs no update call.
 * Point and ray queries walk the colliders in reverse draw order, which puts the topmost first.
 * fixedStep compares the pairs overlapping now with contacts_ from the step before and reports
 * only the new ones.
 */
#include "platform/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Engine.h"
#include "platform/UI.h"

namespace dalawa::rt {

using detail::Shape2D;

// ---- colliders ----

namespace {
// Incremented before use, so the first id is 1. Contacts are keyed by these ids and not by
// addresses, which a later collider could reuse.
std::uint64_t g_nextColliderId = 0;
// Serves both as the limit for a box's area and as the limit for the squared length of an edge.
constexpr float kZeroArea = 1e-12f;
}  // namespace

Collider2D::Collider2D() : id_(++g_nextColliderId) {}

DALAWA_REGISTER(Collider2D)
void Collider2D::reflect(TypeBuilder<Collider2D>& t) {
    t.field("offset", &Collider2D::offset);
    t.field("isTrigger", &Collider2D::isTrigger);
}

DALAWA_REGISTER(BoxCollider2D)
void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) { t.field("size", &BoxCollider2D::size); }

DALAWA_REGISTER(CircleCollider2D)
void CircleCollider2D::reflect(TypeBuilder<CircleCollider2D>& t) { t.field("radius", &CircleCollider2D::radius); }

Shape2D BoxCollider2D::worldShape() const {
    const Affine2 m = transform().worldMatrix();
    Shape2D s;
    // The absolute value keeps boxMin at or below boxMax for a negative size, which the range
    // tests in contains and enter depend on.
    const Vec2 half{std::fabs(size.x) / 2, std::fabs(size.y) / 2};
    s.boxMin = offset - half;
    s.boxMax = offset + half;
    // The product is a quarter of the world area: size (2, 1) under a uniform scale of 2 gives 4 *
    // 1 * 0.5 = 2 for an area of 8.
    s.empty = std::fabs(m.determinant()) * half.x * half.y < kZeroArea;
    s.toLocal = m.inverse();
    // The corners go round the outline, so each one and the next form an edge. boxesOverlap and
    // circleBoxOverlap walk them that way.
    s.corners[0] = m.apply(s.boxMin);
    s.corners[1] = m.apply({s.boxMax.x, s.boxMin.y});
    s.corners[2] = m.apply(s.boxMax);
    s.corners[3] = m.apply({s.boxMin.x, s.boxMax.y});
    return s;
}

Shape2D CircleCollider2D::worldShape() const {
    const Affine2 m = transform().worldMatrix();
    const Vec2 sc = m.scale();
    Shape2D s;
    s.circle = true;
    s.centre = m.apply(offset);
    // A circle stays a circle under uneven scale by taking the larger factor: radius 0.5 under
    // scale (2, 3) becomes 1.5.
    s.radius = std::fabs(radius) * std::max(sc.x, sc.y);
    s.empty = s.radius <= 0;
    return s;
}

// ---- geometry ----

namespace {

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

bool contains(const Shape2D& s, Vec2 p) {
    if (s.empty) return false;
    if (s.circle) {
        const Vec2 d = p - s.centre;
        return dot(d, d) <= s.radius * s.radius;
    }
    const Vec2 l = s.toLocal.apply(p);
    return l.x >= s.boxMin.x && l.x <= s.boxMax.x && l.y >= s.boxMin.y && l.y <= s.boxMax.y;
}

// Distance along a unit direction to where the ray enters the shape (0 from inside), if within max.
std::optional<float> enter(const Shape2D& s, Vec2 origin, Vec2 dir, float max) {
    if (s.empty) return std::nullopt;
    if (s.circle) {
        const Vec2 f = origin - s.centre;
        // Solves t*t + 2*b*t + c = 0, which holds only for a unit dir. From 5 units before the
        // centre of a circle of radius 2, straight at it: c = 21, b = -5, disc = 4, so t = 5 - 2 =
        // 3. A positive b means the ray points away.
        const float c = dot(f, f) - s.radius * s.radius;
        if (c <= 0) return 0.0f;
        const float b = dot(f, dir);
        const float disc = b * b - c;
        if (b > 0 || disc < 0) return std::nullopt;
        const float t = -b - std::sqrt(disc);
        return t <= max ? std::optional<float>(t) : std::nullopt;
    }
    // Slabs in the box's own space: an affine map keeps the ray parameter, so t stays a world distance.
    const Vec2 o = s.toLocal.apply(origin), d = s.toLocal.applyVector(dir);
    // lo starts at 0, so an origin inside the box gives 0, and hi starts at max, so an entry
    // beyond the range is refused. For a box from -1 to 1 and a ray from (-3, 0) along x, the x
    // slab gives 2 to 4 and the result is 2.
    float lo = 0, hi = max;
    const float os[2] = {o.x, o.y}, ds[2] = {d.x, d.y};
    const float mins[2] = {s.boxMin.x, s.boxMin.y}, maxs[2] = {s.boxMax.x, s.boxMax.y};
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to this slab would divide by almost zero. It misses if it starts outside
        // the slab; otherwise the slab sets no limit.
        if (std::fabs(ds[i]) < 1e-12f) {
            if (os[i] < mins[i] || os[i] > maxs[i]) return std::nullopt;
            continue;
        }
        float t1 = (mins[i] - os[i]) / ds[i], t2 = (maxs[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return std::nullopt;
    }
    return lo;
}

void project(const Vec2 (&pts)[4], Vec2 axis, float& lo, float& hi) {
    lo = hi = dot(pts[0], axis);
    for (int i = 1; i < 4; ++i) {
        const float v = dot(pts[i], axis);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

// Separating axes: the edge normals of both boxes (which may be rotated and sheared).
bool boxesOverlap(const Shape2D& a, const Shape2D& b) {
    for (const Shape2D* s : {&a, &b})
        for (int i = 0; i < 4; ++i) {
            const Vec2 e = s->corners[(i + 1) % 4] - s->corners[i];
            // The axis is not normalised: both boxes are projected on the same one, so the
            // comparison still holds. Intervals that merely touch count as overlap.
            const Vec2 axis{-e.y, e.x};
            if (dot(axis, axis) < kZeroArea) continue;
            float alo, ahi, blo, bhi;
            project(a.corners, axis, alo, ahi);
            project(b.corners, axis, blo, bhi);
            if (ahi < blo || bhi < alo) return false;
        }
    return true;
}

Vec2 closestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = dot(ab, ab);
    // Clamping keeps the point on the segment: for p (5, 1) and a segment from (0, 0) to (4, 0),
    // 20 / 16 = 1.25 becomes 1, the end (4, 0). A segment of no length gives a.
    const float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

bool circleBoxOverlap(const Shape2D& c, const Shape2D& box) {
    // Needed for a circle well inside a large box, where no edge lies within the radius.
    if (contains(box, c.centre)) return true;
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = c.centre - closestOnSegment(c.centre, box.corners[i], box.corners[(i + 1) % 4]);
        if (dot(d, d) <= c.radius * c.radius) return true;
    }
    return false;
}

bool shapesOverlap(const Shape2D& a, const Shape2D& b) {
    if (a.empty || b.empty) return false;
    if (a.circle && b.circle) {
        const Vec2 d = a.centre - b.centre;
        const float r = a.radius + b.radius;
        return dot(d, d) <= r * r;
    }
    if (a.circle) return circleBoxOverlap(a, b);
    if (b.circle) return circleBoxOverlap(b, a);
    return boxesOverlap(a, b);
}

}  // namespace

bool Collider2D::overlapPoint(Vec2 world) const { return contains(worldShape(), world); }

// ---- queries ----

Physics2D::Physics2D(Engine& e) : engine_(e) {}

bool Physics2D::overlaps(const Collider2D& a, const Collider2D& b) { return shapesOverlap(a.worldShape(), b.worldShape()); }

std::vector<Collider2D*> Physics2D::collidersInOrder() const {
    detail::prepareCanvases(engine_);
    std::vector<Collider2D*> out;
    detail::forEachInDrawOrder(engine_, [&](GameObject& g, const detail::GroupState&) {
        for (const auto& c : g.components())
            if (auto* col = typeCast<Collider2D>(c.get()); col && col->enabled() && !col->isDestroyed())
                out.push_back(col);
        return true;
    });
    return out;
}

Collider2D* Physics2D::overlapPoint(Vec2 world) const {
    const auto all = collidersInOrder();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->overlapPoint(world)) return *it;
    return nullptr;
}

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 world) const {
    const auto all = collidersInOrder();
    std::vector<Collider2D*> out;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->overlapPoint(world)) out.push_back(*it);
    return out;
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance) const {
    auto hits = raycastAll(origin, direction, distance);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 origin, Vec2 direction, float distance) const {
    std::vector<RaycastHit2D> out;
    const float len = direction.length();
    // Written as a negation so that a NaN length also lands here. Without a usable direction the
    // ray becomes a point query at the origin.
    if (!(len > 1e-9f)) {
        for (Collider2D* c : overlapPointAll(origin)) out.push_back({c, origin, 0});
        return out;
    }
    const Vec2 dir = direction / len;
    const float max = distance >= 0 ? distance : 0.0f;
    const auto all = collidersInOrder();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (auto t = enter((*it)->worldShape(), origin, dir, max)) out.push_back({*it, origin + dir * *t, *t});
    // The sort is stable, so hits at equal distance, such as several shapes around the origin,
    // keep the topmost first. raycast takes the first of them.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return out;
}

// ---- triggers ----

namespace {
void tellTriggerHandlers(GameObject& g, Collider2D& other) {
    // Gathered as Refs before any call, because a handler may change the object's components or
    // destroy one of them; each is checked again just before its turn.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : g.components())
        if (dynamic_cast<TriggerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& r : handlers)
        if (Component* c = r.get(); c && c->isActiveAndEnabled() && !c->isDestroyed())
            dynamic_cast<TriggerHandler*>(c)->onTriggerEnter2D(other);
}
}  // namespace

void Physics2D::fixedStep() {
    // Only a trigger begins contacts; most scenes have none, and then the ordered walk over the
    // canvases is not needed to know that nothing begins.
    const auto& colliders = engine_.liveOfTypes({&typeOf<Collider2D>()});
    const bool anyTrigger = std::any_of(colliders.begin(), colliders.end(), [](const Component* c) {
        return c->enabled() && static_cast<const Collider2D*>(c)->isTrigger;
    });
    if (!anyTrigger) {
        // Forgetting the contacts means that a pair still overlapping when a trigger is enabled
        // again counts as new.
        contacts_.clear();
        return;
    }
    const auto all = collidersInOrder();
    std::vector<Shape2D> shapes;
    shapes.reserve(all.size());
    for (Collider2D* c : all) shapes.push_back(c->worldShape());

    std::set<std::pair<std::uint64_t, std::uint64_t>> now;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> began;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            Collider2D& a = *all[i];
            Collider2D& b = *all[j];
            if (!a.isTrigger && !b.isTrigger) continue;
            if (&a.gameObject() == &b.gameObject()) continue;
            if (!shapesOverlap(shapes[i], shapes[j])) continue;
            // Smaller id first, so the pair keeps its key when the draw order changes: ids 7 and 3
            // give (3, 7) either way.
            const std::pair<std::uint64_t, std::uint64_t> key{std::min(a.id(), b.id()), std::max(a.id(), b.id())};
            now.insert(key);
            if (!contacts_.count(key)) began.emplace_back(&a, &b);
        }
    // Pairs that have parted drop out here, so they are reported again if they meet later.
    contacts_ = std::move(now);

    // Handlers run after the step is measured, so that what they move counts at the next step.
    for (auto& [a, b] : began) {
        // Both Refs are tested again before the second call, since the first handler may have
        // destroyed either collider.
        if (a && b) tellTriggerHandlers(a->gameObject(), *b);
        if (a && b) tellTriggerHandlers(b->gameObject(), *a);
    }
}

}  // namespace dalawa::rt
