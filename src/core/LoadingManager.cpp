#include "core/LoadingManager.h"

#include "core/ExtendedLerp.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace dalawa {

namespace {

// A plain function, not a lambda kept in the routine's frame, whose type would have no linkage.
void blockTaps(const rt::Ref<rt::CanvasGroup>& group, bool on) {
    if (group) group->blocksRaycasts = on;
}

}  // namespace

rt::Ref<LoadingManager> LoadingManager::instance;

DALAWA_REGISTER(LoadingManager)
void LoadingManager::reflect(rt::TypeBuilder<LoadingManager>&) {}

void LoadingManager::awake() {
    engine().dontDestroyOnLoad(gameObject());
    if (instance) {
        engine().destroy(*this);  // a later copy removes itself and never subscribes
        return;
    }
    instance = this;
    subscription_ = engine().scenes().onSceneLoaded([this](const rt::SceneInfo& s) { OnSceneLoaded(s); });
}

void LoadingManager::start() { canvasGroup = gameObject().getComponent<rt::CanvasGroup>(); }

void LoadingManager::onDestroy() {
    // The fades are tied to nothing (a stop of every object's routines must not strand the overlay),
    // but they work on this component.
    for (auto& fade : fades_) fade.stop();
    if (instance.get() != this) return;
    if (subscription_ >= 0) engine().scenes().unsubscribe(subscription_);
    instance.reset();
}

void LoadingManager::track(rt::RoutineHandle h) {
    std::erase_if(fades_, [](const rt::RoutineHandle& f) { return !f.running(); });
    fades_.push_back(std::move(h));
}

void LoadingManager::LoadScene(int index) { track(rt::startRoutine(_LoadScene({index, {}}))); }
void LoadingManager::LoadScene(const std::string& sceneName) { track(rt::startRoutine(_LoadScene({-1, sceneName}))); }

void LoadingManager::OnSceneLoaded(const rt::SceneInfo& scene) {
    if (!canvasGroup) return;
    canvasGroup->alpha = 1;
    track(rt::startRoutine(_CanvasFade(FadeType::FADE_OUT, {scene.buildIndex, {}})));
}

rt::Routine LoadingManager::_LoadScene(SceneRef scene) { co_await _CanvasFade(FadeType::FADE_IN, scene); }

rt::Routine LoadingManager::_CanvasFade(FadeType fadeType, SceneRef scene) {
    // The group is looked up at each use: the manager never dies, but content may lack the overlay.
    float accumulated = 0;
    blockTaps(canvasGroup, true);
    if (fadeType == FadeType::FADE_IN) {
        rt::SceneManager& scenes = engine().scenes();
        std::shared_ptr<rt::AsyncOperation> op =
            scene.name.empty() ? scenes.loadSceneAsync(scene.index) : scenes.loadSceneAsync(scene.name);
        if (!op) {
            blockTaps(canvasGroup, false);
            co_return;
        }
        // The progress is accumulated, not copied, so the loop ends a few frames after the load starts.
        while (accumulated < 1) {
            blockTaps(canvasGroup, true);
            accumulated += op->progress();
            if (canvasGroup)
                canvasGroup->alpha = ExtendedLerp::Smootherstep(
                    canvasGroup->alpha, accumulated, 5.0f * static_cast<float>(engine().clock().fixedDeltaTime()));
            co_await rt::wait(0.01);
        }
        op.reset();
        blockTaps(canvasGroup, false);
        co_return;
    }
    while (canvasGroup && canvasGroup->alpha > 0) {
        blockTaps(canvasGroup, true);
        canvasGroup->alpha -= 0.1f;
        co_await rt::wait(0.01);
    }
    blockTaps(canvasGroup, false);
}

void LoadingManager::Load(int index) {
    if (instance) instance->LoadScene(index);
    else rt::Engine::current().scenes().loadSceneAsync(index);
}

void LoadingManager::Load(const std::string& sceneName) {
    if (instance) instance->LoadScene(sceneName);
    else rt::Engine::current().scenes().loadSceneAsync(sceneName);
}

}  // namespace dalawa
