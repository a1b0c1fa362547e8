// The boot component of the first scene: creates whichever of the three managers does not exist yet.
#pragma once

#include "platform/GameObject.h"

namespace dalawa {

class SingletonManager : public rt::Component {
    DALAWA_TYPE(SingletonManager, rt::Component)
protected:
    void awake() override;
};

}  // namespace dalawa
