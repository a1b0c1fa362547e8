// Shows "v" and the program's version in the text label of its own object.
#pragma once

#include "platform/GameObject.h"

namespace dalawa {

class VersionManager : public rt::Component {
    DALAWA_TYPE(VersionManager, rt::Component)
protected:
    void awake() override;
};

}  // namespace dalawa
