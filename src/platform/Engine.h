// The runtime instance: objects of the scene and of the persistent root, the frame loop, and the
// subsystems (clock, randomness, routines, tweens, audio, physics queries, pointer input, scenes).
//
// One Engine is current at a time (Engine::current()); tests make their own. Frame order:
//   clock -> pointer events -> fixed steps (fixedUpdate, trigger events) -> start -> update
//   -> routines -> tweens -> scene loading -> audio bookkeeping -> deferred destroys.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace dalawa::rt {

class TweenManager;
class AudioSystem;
class Physics2D;
class EventSystem;
class SceneManager;
class ContentPack;
namespace detail {
class Staging;
}

class Clock {
public:
    // Time at the start of the current frame, in seconds since the engine started.
    double now() const { return now_; }
    double deltaTime() const { return delta_; }
    double fixedDeltaTime() const { return fixedDelta_; }
    void setFixedDeltaTime(double d) { fixedDelta_ = d; }
    long frameCount() const { return frame_; }

private:
    friend class Engine;
    double now_ = 0;
    double delta_ = 0;
    double fixedDelta_ = 0.02;
    double fixedAccumulator_ = 0;
    long frame_ = 0;
};

// The seedable generator behind every random choice of the app.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // Integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    // Float in [min, max].
    float range(float min, float max);
    float value() { return range(0.0f, 1.0f); }
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

struct EngineConfig {
    double fixedDeltaTime = 0.02;
    std::uint64_t seed = 0;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* tryCurrent();

    // ---- objects ----

    // Creates an active object in the active scene (or under parent); rect gives it a RectTransform.
    GameObject& createObject(std::string name, Transform* parent = nullptr, bool rect = false);
    // Copies an object with its children and components (fields copied through the registry;
    // references inside the copied hierarchy point at the copies). The copy wakes like a new object.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void destroy(GameObject& o);
    void destroy(Component& c);
    // Moves a root object (or the root of its hierarchy) to the persistent root, which survives scene loads.
    void dontDestroyOnLoad(GameObject& o);

    const std::vector<GameObject*>& sceneRoots() const { return sceneRoots_; }
    const std::vector<GameObject*>& persistentRoots() const { return persistentRoots_; }

    // First object active in the hierarchy with exactly this tag (scene first, then persistent root).
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    // Object by path from a root ("Canvas/Panel/Answer1"), in the scene first, then the persistent root.
    GameObject* findByPath(const std::string& path) const;
    // Visits every object, scene first then persistent root, parents before children, in sibling order.
    void forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;

    template <class T>
    T* findFirstOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject(
            [&](GameObject& o) {
                if (found || o.isDestroyed()) return;
                if (!includeInactive && !o.activeInHierarchy()) return;
                if (T* c = o.getComponent<T>()) found = c;
            },
            true);
        return found;
    }
    // The live components (enabled, awake, on objects active in the scene or the persistent root)
    // that are of one of types or derive from one, in the order of forEachObject. Kept between
    // frames and rebuilt only after the hierarchy changed (an object or component created,
    // destroyed, enabled, disabled, activated, moved), so a frame does not walk every object.
    // The list is valid until the next change.
    const std::vector<Component*>& liveOfTypes(std::initializer_list<const TypeInfo*> types) const;

    template <class T>
    std::vector<T*> findAllOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject(
            [&](GameObject& o) {
                if (o.isDestroyed() || (!includeInactive && !o.activeInHierarchy())) return;
                for (T* c : o.getComponents<T>()) out.push_back(c);
            },
            true);
        return out;
    }

    // ---- frame loop ----

    // Runs one frame of dt seconds.
    void step(double dt);
    // Runs frames of 1/fps seconds until at least seconds have passed.
    void advance(double seconds, double fps = 60);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Rng& random() { return rng_; }
    // The seed the engine's generator started from (logged, so a run can be replayed).
    std::uint64_t seed() const { return seed_; }
    // A number to seed a generator made per call (a shuffle), mixed with seed(): the same for every
    // call within one frame, and different from frame to frame. By default the clock's whole
    // milliseconds. With replay ticks on, the count of earlier frames that asked for one instead:
    // on a clock that follows the wall clock, a seeded run then replays whatever its timing.
    std::uint64_t frameTick();
    void setReplayTicks(bool on) { replayTicks_ = on; }
    Scheduler& routines() { return *scheduler_; }
    TweenManager& tweens() { return *tweens_; }
    AudioSystem& audio() { return *audio_; }
    Physics2D& physics() { return *physics_; }
    EventSystem& events() { return *events_; }
    const EventSystem& events() const { return *events_; }
    SceneManager& scenes() { return *scenes_; }

    // Asks the program to end after this frame; the frame loop reads it.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The content pack, once loaded; nullptr in tests that build scenes by hand.
    const ContentPack* content() const { return content_; }
    void setContent(const ContentPack* pack) { content_ = pack; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class detail::Staging;  // the loaders' way in: platform/detail/Staging.h

    void beginStaging();
    std::vector<GameObject*> endStaging();
    bool staging() const { return staging_; }
    void enterRoots(const std::vector<GameObject*>& roots);
    void discardRoots(const std::vector<GameObject*>& roots);
    void clearScene();

    void removeRoot(GameObject& o);
    void addRoot(GameObject& o, int index = -1);
    std::vector<GameObject*>& rootListOf(const GameObject& o);
    void runStartsAndUpdates();
    void runFixedUpdates();
    void processDestroys();
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    void collectLive(std::vector<Component*>& out) const;
    // What the live lists are built from changed (see liveOfType); they are rebuilt when next used.
    void liveChanged() { ++liveVersion_; }
    void refreshLive() const;
    void dropIdle(std::vector<Component*>& list, bool Component::*stillCalled);
    template <class Call>
    static bool visitLive(const std::vector<Component*>& list, bool Component::*stillCalled, Call&& call);
    GameObject& copyHierarchy(const GameObject& src, Transform* parent, CloneMap& map,
                              std::vector<std::pair<const Component*, Component*>>& pairs);

    Clock clock_;
    Rng rng_;
    std::uint64_t seed_ = 0;
    bool replayTicks_ = false;
    long tickFrame_ = -1;     // the last frame that asked for a replay tick
    std::uint64_t ticks_ = 0;  // how many frames asked
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<SceneManager> scenes_;
    const ContentPack* content_ = nullptr;

    // The live components in hierarchy order, those of them that update or fixed-update, and the
    // per-type lists asked for, as of liveVersion_ == builtVersion_.
    struct LiveLists {
        std::uint64_t builtVersion = ~std::uint64_t{0};
        bool unstarted = false;  // some component of all has not started yet
        std::vector<Component*> all, updating, fixedUpdating;
        std::vector<std::pair<std::vector<const TypeInfo*>, std::vector<Component*>>> byType;
    };
    std::uint64_t liveVersion_ = 0;
    mutable LiveLists live_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> sceneRoots_;
    std::vector<GameObject*> persistentRoots_;
    std::vector<GameObject*> stagingRoots_;
    bool staging_ = false;
    bool destroysPending_ = false;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

namespace Time {
inline double now() { return Engine::current().clock().now(); }
inline double deltaTime() { return Engine::current().clock().deltaTime(); }
inline double fixedDeltaTime() { return Engine::current().clock().fixedDeltaTime(); }
inline long frameCount() { return Engine::current().clock().frameCount(); }
}  // namespace Time

namespace Random {
inline int range(int min, int maxExclusive) { return Engine::current().random().range(min, maxExclusive); }
inline float range(float min, float max) { return Engine::current().random().range(min, max); }
}  // namespace Random

}  // namespace dalawa::rt
