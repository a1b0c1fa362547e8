// 2D colliders, point and ray queries, trigger-enter events.
#pragma once

#include "platform/GameObject.h"

namespace dalawa::rt {

class Physics2D {
public:
    explicit Physics2D(Engine& engine);
    // Sends trigger-enter events for pairs that began to overlap; once per fixed step.
    void fixedStep();

private:
    Engine& engine_;
};

}  // namespace dalawa::rt
