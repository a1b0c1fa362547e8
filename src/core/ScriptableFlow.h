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
    // What the lesson's card shows and says, in the track's language (optional: without them the
    // card keeps the words of its scene).
    std::string title;
    const rt::Sprite* picture = nullptr;
    const rt::AudioClip* titleVoiceOver = nullptr;
};

}  // namespace dalawa
