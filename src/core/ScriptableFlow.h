// One lesson: its track, its index and its activity scenes in playing order.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa {

class ScriptableFlow : public rt::Record {
    DALAWA_TYPE(ScriptableFlow, rt::Record)
public:
    bool isFAP = false;
    int gameFlowIndex = 0;  // the lesson index within its track (601, 704, 3002, ...)
    std::vector<std::string> nameOfScenesInFlow;
};

}  // namespace dalawa
