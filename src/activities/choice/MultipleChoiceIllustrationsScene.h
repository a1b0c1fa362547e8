// A simple multiple-choice scene: a question and picture buttons with captions. Its questions are one
// list set on the controller in the scene, not content slots; it reads no lesson, track, visit count
// or language and counts no visit. Right- and wrong-answer sounds, no colour; a right answer lays out
// the next question at once. At the end the scene "Fap4_2_Play" shows the end panel, any other scene
// the feedback panel first.
#pragma once

#include <string>
#include <vector>

#include "activities/choice/ScriptableMultipleChoiceIllustrationsItems.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/SceneNeeds.h"

namespace dalawa {

class MultipleChoiceIllustrationsScene : public rt::Component, public NeedsTaggedObjects {
    DALAWA_TYPE(MultipleChoiceIllustrationsScene, rt::Component)
public:
    std::vector<const ScriptableMultipleChoiceIllustrationsItems*> scriptableMultipleChoiceIllustrationsItems;
    // The answer buttons: a first child with an Image (the picture), a second with a Text (the caption).
    std::vector<rt::Ref<rt::GameObject>> choices;
    rt::Ref<rt::Text> question;
    std::string answer;
    int correctAnswers = 0;
    int currentQuestionIndex = 0;

    // Lays out the record at position currentQuestionIndex.
    void SetupThePlayingGround();
    // Checks the tapped caption (trimmed, letter case ignored) and moves on at once.
    void CheckAnswer(rt::Text* answerText);
    rt::GameObject* nextButton() const { return end_.next(); }
    // The wrong taps of this visit.
    int wrongAnswers() const { return feedback_.wrongAnswers(); }
    void validateContent(std::vector<std::string>& problems) const override;
    // The end panel, and the feedback panel in every scene but "Fap4_2_Play".
    std::vector<std::string> tagsNeeded(const std::vector<std::string>& sceneNames) const override;

protected:
    void start() override;

private:
    void finish();
    ActivityEnd end_;
    AnswerFeedback feedback_;
    bool done_ = false;  // complete: later taps do nothing
};

}  // namespace dalawa
