// Audio clips and sources.
#pragma once

#include "platform/GameObject.h"

namespace dalawa::rt {

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    // Bookkeeping of what is still playing; called once per frame by the engine.
    void update(double now);
};

}  // namespace dalawa::rt
