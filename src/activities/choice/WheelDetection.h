// Logs the name of each object whose collider begins to touch this one's; the wheel's selection
// does not depend on it.
#pragma once

#include "platform/GameObject.h"
#include "platform/Physics2D.h"

namespace dalawa {

class WheelDetection : public rt::Component, public rt::TriggerHandler {
    DALAWA_TYPE(WheelDetection, rt::Component)
public:
    void onTriggerEnter2D(rt::Collider2D& col) override;
};

}  // namespace dalawa
