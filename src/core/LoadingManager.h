// Changes scenes behind an input-blocking overlay: the overlay moves toward the load progress while
// the scene loads, turns opaque once it has loaded, then fades out in ten steps.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace dalawa::rt {
class CanvasGroup;
struct SceneInfo;
}  // namespace dalawa::rt

namespace dalawa {

class LoadingManager : public rt::Component {
    DALAWA_TYPE(LoadingManager, rt::Component)
public:
    enum class FadeType { FADE_IN = 0, FADE_OUT = 1 };

    static rt::Ref<LoadingManager> instance;
    rt::Ref<rt::CanvasGroup> canvasGroup;

    // Start the scene change and return at once; the load has been requested when they return.
    void LoadScene(int index);
    void LoadScene(const std::string& sceneName);
    // The scene change a screen's own button makes: through the manager's overlay, or straight
    // away when there is no manager (no click sound, no tween kill: GameManager::LoadScene does those).
    static void Load(int index);
    static void Load(const std::string& sceneName);

    // The scene-loaded notification: opaque overlay, then the fade-out.
    void OnSceneLoaded(const rt::SceneInfo& scene);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    // A scene named by build index (name empty) or by name.
    struct SceneRef {
        int index = -1;
        std::string name;
    };
    rt::Routine _LoadScene(SceneRef scene);
    rt::Routine _CanvasFade(FadeType fadeType, SceneRef scene);
    void track(rt::RoutineHandle h);
    int subscription_ = -1;
    std::vector<rt::RoutineHandle> fades_;
};

}  // namespace dalawa
