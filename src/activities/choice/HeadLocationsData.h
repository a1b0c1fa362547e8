// What a place on the family wheel knows: which family member it shows. Only headIndex is read and
// written by the wheel; the other fields are kept as the scene data holds them.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa {

class HeadLocationsData : public rt::Component {
    DALAWA_TYPE(HeadLocationsData, rt::Component)
public:
    std::vector<std::string> objectName;
    const rt::Sprite* imageAsset = nullptr;
    std::vector<const rt::AudioClip*> voiceOver;
    // The member's position in the wheel's list of members, set when the wheel is laid out.
    int headIndex = 0;
};

}  // namespace dalawa
