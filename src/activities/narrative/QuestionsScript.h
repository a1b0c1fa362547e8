// A question label that a control of the scene sets with a fixed text (PassQuestion bound to a click).
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace dalawa {

class QuestionsScript : public rt::Component {
    DALAWA_TYPE(QuestionsScript, rt::Component)
public:
    rt::Ref<rt::Text> questionText;

    // Shows text in questionText.
    void PassQuestion(const std::string& text);

    void validateContent(std::vector<std::string>& problems) const override;
};

}  // namespace dalawa
