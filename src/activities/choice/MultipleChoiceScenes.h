// The two simple multiple-choice controllers: their questions are one list set on the controller in
// the scene, not content slots; they read no lesson, track, visit count or language and count no visit.
//
// MultipleChoiceOneImageScene: one picture, a question and word buttons; a tapped button turns green
// or red and takes no more taps, silently; 0.8 s after a right answer the next question follows.
// MultipleChoiceIllustrationsScene: a question and picture buttons with captions; right- and
// wrong-answer sounds, no colour; a right answer lays out the next question at once. At the end the
// scene "Fap4_2_Play" shows the end panel, any other scene the feedback panel first.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"

namespace dalawa {

class ScriptableMultipleChoiceIllustrationsItems : public rt::Record {
    DALAWA_TYPE(ScriptableMultipleChoiceIllustrationsItems, rt::Record)
public:
    std::vector<const rt::Sprite*> objects;
    std::string question;
    std::string answer;
    std::vector<std::string> choices;
};

class MultipleChoiceOneImageScene : public rt::Component {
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

class MultipleChoiceIllustrationsScene : public rt::Component {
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
    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    void finish();
    ActivityEnd end_;
    bool done_ = false;  // complete: later taps do nothing
};

}  // namespace dalawa
