// A lesson card: the button of a selection screen that starts one lesson.
#pragma once

#include "core/ScriptableFlow.h"
#include "platform/GameObject.h"

namespace dalawa {

class SelectionCard : public rt::Component {
    DALAWA_TYPE(SelectionCard, rt::Component)
public:
    const ScriptableFlow* flowData = nullptr;
};

}  // namespace dalawa
