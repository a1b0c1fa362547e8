// A small character figure: a head and a body picture from a character record, set when the scene
// starts.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/UI.h"

namespace dalawa {

class ScriptableCharacterKid : public rt::Record {
    DALAWA_TYPE(ScriptableCharacterKid, rt::Record)
public:
    std::string characterName;  // not shown
    const rt::Sprite* headImageAsset = nullptr;
    const rt::Sprite* bodyImageAsset = nullptr;
};

// The same fields for a grown-up; no component reads it yet.
class ScriptableCharacterAdult : public rt::Record {
    DALAWA_TYPE(ScriptableCharacterAdult, rt::Record)
public:
    std::string characterName;
    const rt::Sprite* headImageAsset = nullptr;
    const rt::Sprite* bodyImageAsset = nullptr;
};

class CharacterKid : public rt::Component {
    DALAWA_TYPE(CharacterKid, rt::Component)
public:
    const ScriptableCharacterKid* characterKid = nullptr;
    rt::Ref<rt::Image> characterHead;
    rt::Ref<rt::Image> characterBody;

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;
};

}  // namespace dalawa
