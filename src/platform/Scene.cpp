#include "platform/Scene.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/detail/Staging.h"

namespace dalawa::rt {

namespace {
// The stages a requested load passes through before it may activate, one per frame.
constexpr float kProgressSteps[] = {0.5f, 0.9f};
}  // namespace

SceneManager::SceneManager(Engine& e) : engine_(e) {}
SceneManager::~SceneManager() = default;

// byName picks which of the two arguments counts; the other is ignored. Without a pack nothing is
// found, so a non-null entry also tells stage that pack_ can be used.
const SceneEntry* SceneManager::find(int buildIndex, const std::string& name, bool byName) const {
    const SceneEntry* entry = nullptr;
    if (pack_) entry = byName ? pack_->sceneNamed(name) : pack_->sceneAt(buildIndex);
    if (!entry)
        log::error("Scene '" + (byName ? name : std::to_string(buildIndex)) +
                   "' couldn't be loaded because it is not in the build list");
    return entry;
}

// Needs an entry from find. Errors are logged even when staging succeeds, so a logged error alone
// doesn't mean the scene was refused.
bool SceneManager::stage(const SceneEntry& entry, std::vector<GameObject*>& roots) {
    std::vector<ContentError> errors;
    const bool staged = detail::Staging::stageScene(*pack_, engine_, entry.file, roots, errors);
    for (const ContentError& e : errors) log::error(e.str());  // checks of component content, if staged
    if (staged) return true;
    log::error("Scene '" + entry.name + "' was not loaded because its file has errors");
    return false;
}

void SceneManager::enter(const SceneInfo& info, const std::vector<GameObject*>& roots) {
    detail::Staging::clearScene(engine_);
    active_ = info;
    log::info("Entered scene " + info.name + " (" + std::to_string(info.buildIndex) + ")");
    detail::Staging::enterRoots(engine_, roots);
    // A subscriber may subscribe, unsubscribe or load another scene while it is called.
    std::vector<int> ids;
    for (const auto& [id, fn] : subscribers_) ids.push_back(id);
    for (int id : ids) {
        auto it = std::find_if(subscribers_.begin(), subscribers_.end(), [&](const auto& s) { return s.first == id; });
        if (it == subscribers_.end()) continue;
        auto fn = it->second;
        fn(info);
    }
#if defined(__GLIBC__)
    // The scene left behind was freed: its pages go back to the system instead of waiting in the
    // heap (a scene or two of objects, which the next scene reuses only in part).
    malloc_trim(0);
#endif
}

std::shared_ptr<AsyncOperation> SceneManager::requestLoad(int buildIndex, const std::string& name, bool byName) {
    const SceneEntry* entry = find(buildIndex, name, byName);
    if (!entry) return nullptr;
    std::vector<GameObject*> roots;
    if (!stage(*entry, roots)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = {entry->name, entry->buildIndex};
    op->requestedFrame_ = engine_.clock().frameCount();
    // Kept as Ref, not as raw pointers, because frames pass before activation; update skips a root
    // whose Ref has become empty.
    for (GameObject* r : roots) op->roots_.emplace_back(r);
    pending_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) { return requestLoad(buildIndex, {}, false); }

// The -1 is only a filler, as the lookup goes by name.
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) { return requestLoad(-1, name, true); }

bool SceneManager::loadSceneNow(int buildIndex) {
    const SceneEntry* entry = find(buildIndex, {}, false);
    std::vector<GameObject*> roots;
    if (!entry || !stage(*entry, roots)) return false;
    enter({entry->name, entry->buildIndex}, roots);
    return true;
}

bool SceneManager::loadSceneNow(const std::string& name) {
    const SceneEntry* entry = find(-1, name, true);
    std::vector<GameObject*> roots;
    if (!entry || !stage(*entry, roots)) return false;
    enter({entry->name, entry->buildIndex}, roots);
    return true;
}

// Ids count up from 1 and aren't handed out again after unsubscribe, so an old id can't remove a
// later subscriber.
int SceneManager::onSceneLoaded(std::function<void(const SceneInfo&)> fn) {
    const int id = nextSubscriber_++;
    subscribers_.emplace_back(id, std::move(fn));
    return id;
}

void SceneManager::unsubscribe(int id) {
    std::erase_if(subscribers_, [&](const auto& s) { return s.first == id; });
}

// Unlike find, this lookup and sceneNameOf log nothing when the scene is unknown.
int SceneManager::buildIndexOf(const std::string& name) const {
    const SceneEntry* e = pack_ ? pack_->sceneNamed(name) : nullptr;
    return e ? e->buildIndex : -1;
}

std::string SceneManager::sceneNameOf(int buildIndex) const {
    const SceneEntry* e = pack_ ? pack_->sceneAt(buildIndex) : nullptr;
    return e ? e->name : std::string();
}

// Updated every frame, a load requested in frame 10 shows 0.5 in frame 11 and 0.9 in frame 12,
// then activates in frame 13. A second one requested in frame 10 stays at 0.9 and activates in
// frame 14.
void SceneManager::update() {
    if (pending_.empty()) return;
    const long frame = engine_.clock().frameCount();
    // The oldest load activates once it has shown its last progress stage for a whole frame; the
    // others wait their turn, so loads activate in the order requested, one per frame.
    std::shared_ptr<AsyncOperation> front = pending_.front();
    if (front->requestedFrame_ != frame && front->progress_ >= kProgressSteps[1]) {
        // The load leaves the queue and is marked done before enter, because objects and
        // subscribers called there may check loading() or request another load. The local
        // shared_ptr keeps the operation alive while enter reads its scene_.
        pending_.erase(pending_.begin());
        std::vector<GameObject*> roots;
        for (const auto& r : front->roots_)
            if (r) roots.push_back(r.get());
        front->roots_.clear();
        front->progress_ = 1;
        front->done_ = true;
        enter(front->scene_, roots);
    }
    for (const auto& op : pending_) {
        // Loads requested during the enter above are already in the queue; the frame check keeps
        // them at 0 until the next frame.
        if (op->requestedFrame_ == frame || op->done_) continue;
        // Takes the first stage above the current progress and stops, so no stage is skipped; at
        // 0.9 none is left and the value stays.
        for (float step : kProgressSteps)
            if (op->progress_ < step) {
                op->progress_ = step;
                break;
            }
    }
}

}  // namespace dalawa::rt
