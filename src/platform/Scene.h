// Scenes: the build list, asynchronous loads with progress and the scene-loaded notification.
#pragma once

#include "platform/GameObject.h"

namespace dalawa::rt {

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    // Advances loads in progress; once per frame.
    void update();

private:
    Engine& engine_;
};

}  // namespace dalawa::rt
