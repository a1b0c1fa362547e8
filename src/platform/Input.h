// Pointer input: events queued by the backend or the automation driver, dispatched to UI objects.
#pragma once

#include "platform/GameObject.h"

namespace dalawa::rt {

class EventSystem {
public:
    explicit EventSystem(Engine& engine);
    // Dispatches the queued pointer events; once per frame.
    void process();

private:
    Engine& engine_;
};

}  // namespace dalawa::rt
