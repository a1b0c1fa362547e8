// Scenes: the build list of the content pack, asynchronous loads with progress, and the
// scene-loaded notification.
//
//   auto op = engine.scenes().loadSceneAsync("Start");   // nullptr: not in the build list, or broken
//   // op->progress() rises over the next frames (0.5, then 0.9) and stays below 1 until the frame
//   // in which the scene is activated; then it is 1 and op->isDone().
//
// A scene is built asleep at the moment it is requested, so that a broken file is refused at once
// (each error logged, the current scene kept). On activation the old scene's objects are destroyed
// (persistent ones stay), the new roots wake, and every subscriber of the scene-loaded notification
// is called once. Loads requested together activate one per frame, in the order requested.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa::rt {

class Engine;
class ContentPack;
struct SceneEntry;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

// A scene load in progress; shared between the scene manager and whoever asked for it.
class AsyncOperation {
public:
    // 0 when requested, below 1 until the scene is activated, then 1.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const SceneInfo& scene() const { return scene_; }

private:
    friend class SceneManager;
    SceneInfo scene_;
    float progress_ = 0;
    bool done_ = false;
    long requestedFrame_ = 0;
    std::vector<Ref<GameObject>> roots_;  // staged, asleep until activation
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The pack whose build list names the scenes; nullptr: no scenes.
    void setPack(const ContentPack* pack) { pack_ = pack; }
    const ContentPack* pack() const { return pack_; }

    // Starts loading a scene of the build list, replacing the current one when it activates.
    // An unknown scene logs "Scene '<name or index>' couldn't be loaded because it is not in the
    // build list"; a scene whose file has errors logs each error; both return nullptr.
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);

    // Builds and enters a scene at once (the first scene at start-up) and notifies the subscribers;
    // false (with the errors logged, the current scene kept) when it cannot.
    bool loadSceneNow(int buildIndex);
    bool loadSceneNow(const std::string& name);

    // Subscribers are called after the new scene's objects woke, before their first start.
    // Returns an id for unsubscribe.
    int onSceneLoaded(std::function<void(const SceneInfo&)> fn);
    void unsubscribe(int id);

    // The active scene; "" and -1 before any scene entered.
    const std::string& activeSceneName() const { return active_.name; }
    int activeSceneBuildIndex() const { return active_.buildIndex; }
    const SceneInfo& activeScene() const { return active_; }

    // -1 / "" when the pack's build list has no such scene.
    int buildIndexOf(const std::string& name) const;
    std::string sceneNameOf(int buildIndex) const;

    // True while a requested load has not activated yet.
    bool loading() const { return !pending_.empty(); }

    // Advances loads in progress and activates the next ready one; once per frame.
    void update();

private:
    const SceneEntry* find(int buildIndex, const std::string& name, bool byName) const;
    std::shared_ptr<AsyncOperation> requestLoad(int buildIndex, const std::string& name, bool byName);
    bool stage(const SceneEntry& entry, std::vector<GameObject*>& roots);
    void enter(const SceneInfo& info, const std::vector<GameObject*>& roots);

    Engine& engine_;
    const ContentPack* pack_ = nullptr;
    SceneInfo active_;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    std::vector<std::pair<int, std::function<void(const SceneInfo&)>>> subscribers_;
    int nextSubscriber_ = 1;
};

}  // namespace dalawa::rt
