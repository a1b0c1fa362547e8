// A simple multiple-choice scene: one picture, a question and word buttons. Its questions are one
// list set on the controller in the scene, not content slots; it reads no lesson, track, visit count
// or language and counts no visit. A tapped button turns green or red and takes no more taps,
// silently; 0.8 s after a right answer the next question follows; the last ends the activity.
#pragma once

#include <string>
#include <vector>

#include "activities/choice/ScriptableMultipleChoiceIllustrationsItems.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/SceneNeeds.h"
#include "shell/AnswerFeedback.h"

namespace dalawa {

class MultipleChoiceOneImageScene : public rt::Component, public NeedsEndPanel {
    DALAWA_TYPE(MultipleChoiceOneImageScene, rt::Component)
public:
    std::vector<const ScriptableMultipleChoiceIllustrationsItems*> scriptableMultipleChoiceItems;
    // The answer labels; each label's parent is its button.
    std::vector<rt::Ref<rt::Text>> choicesBox;
    rt::Ref<rt::Text> question;
    rt::Ref<rt::Image> questionImage;
    int currentQuestion = 0;
    std::string currentAnswer;
    std::vector<std::string> _choices;

    // Lays out the record at position currentQuestion.
    void SetupThePlayingField();
    // Checks the tapped label (letter case ignored, blanks count) and moves on.
    void CheckClickedButton(rt::Text* _text);
    rt::GameObject* nextButton() const { return end_.next(); }
    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    rt::Routine _SetupDelay();
    ActivityEnd end_;
    AnswerFeedback feedback_;
};

}  // namespace dalawa
