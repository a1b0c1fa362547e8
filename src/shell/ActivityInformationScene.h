// Shows the two guide texts of one lesson record in two labels.
#pragma once

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "shell/ContentRecords.h"

namespace dalawa {

class ActivityInformationScene : public rt::Component {
    DALAWA_TYPE(ActivityInformationScene, rt::Component)
public:
    const ScriptableActivityInformation* scriptableActivityInformation = nullptr;
    rt::Ref<rt::Text> text1;
    rt::Ref<rt::Text> text2;

protected:
    void start() override;
};

}  // namespace dalawa
