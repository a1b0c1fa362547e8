/*
 * Owns one runtime instance: its objects, its subsystems and the frame that drives them. objects_
 * holds the memory, while the scene, persistent and staging root lists and the transforms' child
 * lists only point into it. A hierarchy change bumps liveVersion_, and the cached lists of live
 * components are rebuilt on their next use. step() advances the clock, then runs the subsystems
 * and component calls against those lists. destroy() only sets flags; processDestroys() frees what
 * they mark at the end of the step, so pointers gathered during a frame outlive the calls made
 * from it.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace dalawa::rt {
namespace {
// Engines nest: the constructor saves the engine that was current in previous_ and the destructor
// puts it back. They therefore have to be destroyed in the reverse order of their creation, or
// this is left pointing at the wrong engine.
Engine* g_current = nullptr;
}

// The distribution includes both ends, hence the - 1: range(0, 3) draws 0, 1 or 2. An empty range
// returns before drawing, so it does not advance the generator and later numbers of a seeded run
// stay the same.
int Rng::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(gen_);
}

float Rng::range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    // Rounding to float can bring a draw up to the upper end; the clamp keeps the result from
    // passing max.
    return std::min(max, d(gen_));
}

Engine::Engine(EngineConfig config) : rng_(config.seed), seed_(config.seed) {
    previous_ = g_current;
    // Made current before the subsystems are built, so that code in their constructors asking for
    // the current engine gets this one.
    g_current = this;
    clock_.fixedDelta_ = config.fixedDeltaTime;
    scheduler_ = std::make_unique<Scheduler>();
    tweens_ = std::make_unique<TweenManager>();
    audio_ = std::make_unique<AudioSystem>();
    physics_ = std::make_unique<Physics2D>(*this);
    events_ = std::make_unique<EventSystem>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    scheduler_->stopAll();
    // Every object gets onDisable and onDestroy, so that single instances unregister themselves.
    auto roots = sceneRoots_;
    roots.insert(roots.end(), persistentRoots_.begin(), persistentRoots_.end());
    roots.insert(roots.end(), stagingRoots_.begin(), stagingRoots_.end());
    // The loop runs over a copy because destroyNow erases each root from the engine's own lists.
    for (GameObject* r : roots) destroyNow(*r);
    scenes_.reset();
    events_.reset();
    physics_.reset();
    audio_.reset();
    tweens_.reset();
    objects_.clear();
    // Goes after the objects and the other subsystems, because destroyNow still calls the
    // scheduler for each root above.
    scheduler_.reset();
    g_current = previous_;
}

Engine& Engine::current() {
    assert(g_current && "No engine: create an rt::Engine before using the runtime.");
    return *g_current;
}

Engine* Engine::tryCurrent() { return g_current; }

// In clock mode the small term absorbs rounding: 16.9999999 ms counts as 17, not 16. In replay
// mode only the first call in a frame raises the count, so calls in frames 3, 3 and 9 return 1, 1
// and 2.
std::uint64_t Engine::frameTick() {
    if (!replayTicks_) return static_cast<std::uint64_t>(std::floor(clock_.now_ * 1000.0 + 1e-6));
    if (tickFrame_ != clock_.frame_) {
        tickFrame_ = clock_.frame_;
        ++ticks_;
    }
    return ticks_;
}

// ---- objects ----

std::vector<GameObject*>& Engine::rootListOf(const GameObject& o) {
    // A staged object is in the staging list whatever its persistent_ flag says. Since the list is
    // chosen from the flags, removeRoot must run before inWorld_ or persistent_ changes, and
    // addRoot after.
    if (!o.inWorld_) return stagingRoots_;
    return o.persistent_ ? persistentRoots_ : sceneRoots_;
}

void Engine::removeRoot(GameObject& o) {
    liveChanged();
    auto& list = rootListOf(o);
    list.erase(std::remove(list.begin(), list.end(), &o), list.end());
}

void Engine::addRoot(GameObject& o, int index) {
    liveChanged();
    auto& list = rootListOf(o);
    // The default index of -1, like one past the end, appends.
    if (index < 0 || index > static_cast<int>(list.size())) list.push_back(&o);
    else list.insert(list.begin() + index, &o);
}

GameObject& Engine::createObject(std::string name, Transform* parent, bool rect) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), rect));
    GameObject& o = *owned;
    objects_.push_back(std::move(owned));
    if (parent) {
        liveChanged();
        // A child follows its parent rather than staging_, so one added under a staged parent
        // stays staged until that hierarchy enters the world.
        o.inWorld_ = parent->gameObject().inWorld_;
        o.transform_->parent_ = parent;
        parent->children_.push_back(o.transform_);
    } else {
        // Set before addRoot, which picks the root list from it.
        o.inWorld_ = !staging_;
        addRoot(o);
    }
    return o;
}

// First pass of instantiate: builds the objects and empty components, recording each original with
// its copy in map and pairs. No component field is copied here, because a field may refer to
// something further down the hierarchy that has no copy yet.
GameObject& Engine::copyHierarchy(const GameObject& src, Transform* parent, CloneMap& map,
                                  std::vector<std::pair<const Component*, Component*>>& pairs) {
    const bool rect = src.transform().isRect();
    GameObject& dst = createObject(src.name(), parent, rect);
    dst.tag_ = src.tag_;
    dst.active_ = src.active_;
    map[&src] = &dst;
    // Both sides are cast to Component so that the transform is entered by its base pointer, like
    // the other components below.
    map[static_cast<const Component*>(&src.transform())] = static_cast<Component*>(&dst.transform());
    pairs.emplace_back(&src.transform(), &dst.transform());
    // Slot 0 is the transform, which createObject has already made and which was paired above.
    for (std::size_t i = 1; i < src.components_.size(); ++i) {
        const Component& c = *src.components_[i];
        if (c.destroyRequested_) continue;
        const TypeInfo& t = c.typeInfo();
        // A type without a factory is logged and left out, and the rest of the object is still
        // copied. It gets no map entry.
        if (!t.makeComponent) {
            log::error("Cannot copy component " + t.name + " of \"" + src.name() + "\"");
            continue;
        }
        std::unique_ptr<Component> copy = t.makeComponent();
        copy->owner_ = &dst;
        Component* raw = copy.get();
        dst.components_.push_back(std::move(copy));  // woken later, with the whole copy
        map[&c] = raw;
        pairs.emplace_back(&c, raw);
    }
    for (Transform* ch : src.transform().children())
        if (!ch->gameObject().isDestroyed()) copyHierarchy(ch->gameObject(), &dst.transform(), map, pairs);
    return dst;
}

GameObject& Engine::instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    const bool wasStaging = staging_;
    staging_ = true;  // build asleep, wake once every field is copied
    // Copied without a parent even when one was given, so the root lands in the staging list and
    // its children inherit the staged state.
    GameObject& copy = copyHierarchy(original, nullptr, map, pairs);
    staging_ = wasStaging;
    // Second pass: map is now complete, so a parent's field that refers to a child can be pointed
    // at the child's copy.
    for (auto& [from, to] : pairs) {
        const TypeInfo& t = from->typeInfo();
        for (const FieldInfo& f : t.fields) {
            const void* fromSelf = static_cast<const void*>(from);
            void* toSelf = static_cast<void*>(to);
            f.type->copy(f.at(toSelf), f.at(fromSelf), map);
        }
    }
    // Move the copy from the staging roots to its place.
    removeRoot(copy);
    // Worked out after removeRoot, which needs inWorld_ still false to look in the staging list. A
    // copy under a staged parent, or made during staging, stays out of the world and is not woken
    // below.
    const bool inWorld = parent ? parent->gameObject().inWorld_ : !staging_;
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        g.inWorld_ = inWorld;
        for (Transform* ch : g.transform().children()) mark(ch->gameObject());
    };
    mark(copy);
    liveChanged();
    if (parent) {
        copy.transform_->parent_ = parent;
        parent->children_.push_back(copy.transform_);
    } else {
        addRoot(copy);
    }
    if (inWorld) copy.wakeIfActive();
    return copy;
}

// Marks the whole subtree but frees nothing; the objects stay allocated until processDestroys runs
// at the end of the step.
void Engine::destroy(GameObject& o) {
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        g.destroyRequested_ = true;
        for (Transform* ch : g.transform().children()) mark(ch->gameObject());
    };
    mark(o);
    liveChanged();
    destroysPending_ = true;
    scheduler_->stopInactiveOwners();
}

void Engine::destroy(Component& c) {
    // The engine reads an object's transform without checking for it, so an object must keep its
    // transform for as long as it exists.
    if (&c == static_cast<Component*>(&c.gameObject().transform())) {
        log::error("A transform cannot be destroyed on its own; destroy the object \"" + c.gameObject().name() + "\"");
        return;
    }
    c.destroyRequested_ = true;
    liveChanged();
    destroysPending_ = true;
    scheduler_->stopInactiveOwners();
}

void Engine::dontDestroyOnLoad(GameObject& o) {
    GameObject* root = &o;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    if (root->persistent_) return;
    if (!root->inWorld_) {
        root->persistent_ = true;  // takes effect when it enters
        return;
    }
    // The order matters: with persistent_ set first, removeRoot would search the persistent list
    // and leave the root in the scene list as well.
    removeRoot(*root);
    root->persistent_ = true;
    addRoot(*root);
}

namespace {

// Visits the objects under roots depth first, parents before children, in sibling order. An explicit
// stack rather than recursion; each object's children are read after visit saw the object and
// copied, so visit may change the hierarchy.
template <class Visit>
void walkObjects(const std::vector<GameObject*>& roots, bool includeInactive, std::vector<GameObject*>& pending,
                 Visit&& visit) {
    // Pushed in reverse so that the first root is popped first. With roots A and B and children a1
    // and a2 under A, the visits go A, a1, a2, B. Visit may add or move objects but must not free
    // one that is still pending.
    pending.assign(roots.rbegin(), roots.rend());
    while (!pending.empty()) {
        GameObject& g = *pending.back();
        pending.pop_back();
        // Skipping an inactive object skips its children too, since they are pushed only after a
        // visit.
        if (!includeInactive && !g.activeSelf()) continue;
        visit(g);
        const auto& kids = g.transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back(&(*it)->gameObject());
    }
}

}  // namespace

// Staged objects are not visited, but objects already marked for destruction are, so callers
// filter those out themselves.
void Engine::forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::vector<GameObject*> pending;
    walkObjects(sceneRoots_, includeInactive, pending, fn);
    walkObjects(persistentRoots_, includeInactive, pending, fn);
}

GameObject* Engine::findWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& g) {
            // The walk cannot be stopped early, so the check on found is what keeps the first
            // match.
            if (!found && !g.isDestroyed() && g.tag_ == tag && g.activeInHierarchy()) found = &g;
        },
        false);
    return found;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    forEachObject(
        [&](GameObject& g) {
            if (!g.isDestroyed() && g.tag_ == tag && g.activeInHierarchy()) out.push_back(&g);
        },
        false);
    return out;
}

// "Canvas/Panel/Answer1" splits into the root name "Canvas" and the rest, "Panel/Answer1", which
// is looked up below that root. Several roots may share a name: when the rest is not found under
// one, the search goes on to the next.
GameObject* Engine::findByPath(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (const auto* roots : {&sceneRoots_, &persistentRoots_})
        for (GameObject* r : *roots) {
            if (r->name() != rootName || r->isDestroyed()) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
        }
    return nullptr;
}

// ---- staging ----

void Engine::beginStaging() { staging_ = true; }

std::vector<GameObject*> Engine::endStaging() {
    staging_ = false;
    auto roots = std::move(stagingRoots_);
    stagingRoots_.clear();
    // Keep them listed as staged until they enter or are discarded.
    stagingRoots_ = roots;
    return roots;
}

// Works in two passes: every root is listed and marked before the first one wakes, so a waking
// component can already find objects under the other roots.
void Engine::enterRoots(const std::vector<GameObject*>& roots) {
    liveChanged();
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        g.inWorld_ = true;
        for (Transform* ch : g.transform().children()) mark(ch->gameObject());
    };
    for (GameObject* r : roots) {
        stagingRoots_.erase(std::remove(stagingRoots_.begin(), stagingRoots_.end(), r), stagingRoots_.end());
        mark(*r);
        (r->persistent_ ? persistentRoots_ : sceneRoots_).push_back(r);
    }
    // A root woken earlier in this loop may have destroyed a later one, which then must not wake.
    for (GameObject* r : roots)
        if (!r->isDestroyed()) r->wakeIfActive();
}

// roots must be a separate list, such as the one endStaging returns, because destroyNow erases
// from stagingRoots_ during the loop. Components that have not awoken get no callbacks.
void Engine::discardRoots(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) destroyNow(*r);
}

void Engine::clearScene() {
    // Copied because destroyNow shrinks sceneRoots_. Persistent and staged roots are left alone.
    auto roots = sceneRoots_;
    for (GameObject* r : roots) destroyNow(*r);
}

// ---- destruction ----

void Engine::destroyComponentNow(Component& c) {
    liveChanged();
    if (c.live_) {
        c.live_ = false;
        c.onDisable();
    }
    // onDestroy pairs with having awoken, so a component that never woke is removed without it.
    if (c.awoken_) c.onDestroy();
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);  // frees the component; its handles read as empty
}

void Engine::destroyNow(GameObject& o) {
    liveChanged();
    o.destroyRequested_ = true;
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        subtree.push_back(&g);
        for (Transform* ch : g.transform().children()) collect(ch->gameObject());
    };
    collect(o);
    // All onDisable calls in the subtree come before the first onDestroy, and nothing is freed
    // until both loops are done, so a callback can still reach the other objects of the subtree.
    for (GameObject* g : subtree) {
        g->destroyRequested_ = true;
        for (auto& c : g->components_)
            if (c->live_) {
                c->live_ = false;
                c->onDisable();
            }
    }
    for (GameObject* g : subtree)
        for (auto& c : g->components_)
            if (c->awoken_) {
                c->awoken_ = false;
                c->onDestroy();
            }
    if (Transform* p = o.transform().parent()) {
        auto& list = p->children_;
        list.erase(std::remove(list.begin(), list.end(), &o.transform()), list.end());
    } else {
        // Tries all three lists instead of rootListOf, so the root is found whatever its flags
        // say.
        for (auto* l : {&sceneRoots_, &persistentRoots_, &stagingRoots_}) l->erase(std::remove(l->begin(), l->end(), &o), l->end());
    }
    // Sorted, so that a scene of many objects is not searched once per object.
    std::sort(subtree.begin(), subtree.end(), std::less<>());
    // Frees the whole subtree in one pass; o is invalid from here on. The search must use the same
    // comparison as the sort, and std::less gives a total order even for unrelated pointers.
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) {
        return std::binary_search(subtree.begin(), subtree.end(), p.get(), std::less<>());
    });
    scheduler_->stopInactiveOwners();
}

void Engine::processDestroys() {
    if (!destroysPending_) return;
    // Cleared before any callback runs, so a destroy() made from onDisable or onDestroy sets it
    // again and is handled at the end of the next step.
    destroysPending_ = false;
    std::vector<GameObject*> roots;
    std::vector<Component*> comps;
    for (auto& o : objects_) {
        if (o->destroyRequested_) {
            const Transform* p = o->transform().parent();
            // Only the topmost marked object is listed, because destroyNow takes its children
            // along. If A and its child B are both marked, listing B too would leave a dangling
            // pointer once A is gone.
            if (!p || !p->gameObject().destroyRequested_) roots.push_back(o.get());
        } else {
            for (auto& c : o->components_)
                if (c->destroyRequested_) comps.push_back(c.get());
        }
    }
    // Single components go first, while the objects that hold them are sure to exist.
    for (Component* c : comps) destroyComponentNow(*c);
    for (GameObject* r : roots) destroyNow(*r);
}

// ---- frame loop ----

void Engine::collectLive(std::vector<Component*>& out) const {
    auto collect = [&](GameObject& g) {
        if (g.destroyRequested_ || !g.inWorld_) return;
        for (auto& c : g.components_)
            if (c->live_ && !c->destroyRequested_) out.push_back(c.get());
    };
    std::vector<GameObject*> pending;
    walkObjects(sceneRoots_, false, pending, collect);
    walkObjects(persistentRoots_, false, pending, collect);
}

void Engine::refreshLive() const {
    // builtVersion starts at the largest value and liveVersion_ at 0, so the first call builds the
    // lists.
    if (live_.builtVersion == liveVersion_) return;
    live_.all.clear();
    collectLive(live_.all);
    live_.updating.clear();
    live_.fixedUpdating.clear();
    live_.unstarted = false;
    for (Component* c : live_.all) {
        if (c->updates_) live_.updating.push_back(c);
        if (c->fixedUpdates_) live_.fixedUpdating.push_back(c);
        live_.unstarted = live_.unstarted || !c->started_;
    }
    // The per-type lists are only emptied here; liveOfTypes fills each one again when it is asked
    // for.
    live_.byType.clear();
    live_.builtVersion = liveVersion_;
}

const std::vector<Component*>& Engine::liveOfTypes(std::initializer_list<const TypeInfo*> types) const {
    refreshLive();
    // The key is the type list in the order given, so {A, B} and {B, A} are kept as two entries.
    for (auto& [key, list] : live_.byType)
        if (std::equal(key.begin(), key.end(), types.begin(), types.end())) return list;
    auto& [key, list] = live_.byType.emplace_back(std::vector<const TypeInfo*>(types), std::vector<Component*>{});
    for (Component* c : live_.all) {
        const TypeInfo& t = c->typeInfo();
        // any_of adds a component once even when it matches several of the types.
        if (std::any_of(key.begin(), key.end(), [&](const TypeInfo* k) { return t.derivesFrom(*k); })) list.push_back(c);
    }
    return list;
}

// Calls fn on each component of list that still takes calls, over a copy (a call may change the
// hierarchy). True when some turned out to have nothing to do (the caller drops them).
template <class Call>
bool Engine::visitLive(const std::vector<Component*>& list, bool Component::*stillCalled, Call&& call) {
    const std::vector<Component*> batch = list;
    bool dropped = false;
    for (Component* c : batch) {
        // Checked again for each component because an earlier call may have disabled or destroyed
        // it. One that woke during this frame's starts is listed but not started, so its first
        // update comes in the next frame.
        if (!c->started_ || !c->live_ || c->destroyRequested_) continue;
        call(*c);
        // Read after the call, so a flag that the call itself cleared is noticed.
        dropped = dropped || !(c->*stillCalled);
    }
    return dropped;
}

void Engine::runStartsAndUpdates() {
    refreshLive();
    // Starts may change the hierarchy, so the updates need a fresh list; a frame without starts
    // (most of them) changed nothing and keeps the list it has.
    if (live_.unstarted) {
        const std::vector<Component*> batch = live_.all;
        // Cleared by hand because an unchanged list is not rebuilt. If a start adds components,
        // the version changes and refreshLive works the flag out again.
        live_.unstarted = false;
        for (Component* c : batch) {
            if (c->started_ || !c->live_ || c->destroyRequested_) continue;
            c->started_ = true;
            c->start();
        }
        refreshLive();
    }
    if (visitLive(live_.updating, &Component::updates_, [](Component& c) { c.update(); }))
        dropIdle(live_.updating, &Component::updates_);
}

void Engine::dropIdle(std::vector<Component*>& list, bool Component::*stillCalled) {
    // A list gone stale meanwhile may hold freed components; it is rebuilt without them anyway.
    if (live_.builtVersion != liveVersion_) return;
    // Edits the cached list without raising the version, so the other lists stay valid.
    std::erase_if(list, [&](const Component* c) { return !(c->*stillCalled); });
}

// Turns variable frames into steps of fixed length and carries the remainder over. At 1/60 s per
// frame and 0.02 s per step, the first frame runs none and the next five run one each: five steps
// in 0.1 s. The 1e-9 lets the last of these run even if rounding leaves the sum just short.
void Engine::runFixedUpdates() {
    clock_.fixedAccumulator_ += clock_.delta_;
    int guard = 0;
    while (clock_.fixedAccumulator_ + 1e-9 >= clock_.fixedDelta_ && guard++ < 8) {
        clock_.fixedAccumulator_ -= clock_.fixedDelta_;
        // Repeated for each step, since the previous one may have changed the hierarchy.
        refreshLive();
        if (visitLive(live_.fixedUpdating, &Component::fixedUpdates_, [](Component& c) { c.fixedUpdate(); }))
            dropIdle(live_.fixedUpdating, &Component::fixedUpdates_);
        physics_->fixedStep();
    }
    // A frame of 0.5 s owes 25 steps of 0.02 s; 8 run and the remaining 0.34 s is dropped, so slow
    // steps cannot pile up more work for the next frame.
    if (guard >= 8) clock_.fixedAccumulator_ = 0;  // a long stall: do not try to catch up
}

void Engine::step(double dt) {
    // Lets an engine be stepped while another is current: code run in this frame sees this engine,
    // and the other is restored afterwards.
    Engine* prev = g_current;
    g_current = this;
    ++clock_.frame_;
    clock_.delta_ = dt;
    clock_.now_ += dt;
    events_->process();
    runFixedUpdates();
    runStartsAndUpdates();
    scheduler_->tick(clock_.now_, clock_.frame_);
    tweens_->update(dt);
    scenes_->update();
    audio_->update(clock_.now_);
    processDestroys();
    g_current = prev;
}

void Engine::advance(double seconds, double fps) {
    // The small slack avoids an extra frame when the summed steps land just below the target, as
    // sixty additions of 1/60 may. Zero or negative seconds run no frame. fps must be positive,
    // because a negative one moves the clock away from the target.
    const double target = clock_.now_ + seconds - 1e-9;
    while (clock_.now_ < target) step(1.0 / fps);
}

}  // namespace dalawa::rt
