// Tweens: values moved over time, advanced once per frame by the engine.
#pragma once

#include "platform/GameObject.h"

namespace dalawa::rt {

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    // Advances every tween by dt; called once per frame by the engine.
    void update(double dt);
    // Stops every tween without completing it: values stay where they are.
    void killAll();
};

}  // namespace dalawa::rt
