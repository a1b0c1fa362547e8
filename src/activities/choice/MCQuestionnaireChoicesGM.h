// The shared behaviour of the questionnaires: a run of text questions with three or two answer
// buttons and no picture. A wrong answer turns red and takes no more taps, a right one green, and
// 0.8 seconds later the next question follows, its answers in the record's order; after the last
// one the end-of-activity panel is shown and the visit counted.
//
// MCQuestionnaireThreeChoicesGM and MCQuestionnaireTwoChoicesGM differ only in their content slots
// and record type; each supplies its slot table, and MCQuestionnaireChoicesOf does everything else.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "activities/choice/ChoicesOf.h"
#include "shell/ActivityEnd.h"
#include "shell/SceneNeeds.h"
#include "shell/AnswerFeedback.h"
#include "shell/ContentSlots.h"
#include "shell/Shuffler.h"

namespace dalawa {

// The fields of one question; both record types have them in this order.
class ScriptableMCQuestionnaireChoices : public rt::Record {
    DALAWA_TYPE(ScriptableMCQuestionnaireChoices, rt::Record)
public:
    std::string question;
    const rt::AudioClip* questionClip = nullptr;
    std::string answer;
    // Authored with the record; the questionnaire does not read them.
    std::vector<const rt::AudioClip*> questionVO;
    std::vector<const rt::AudioClip*> answerVO;
    std::vector<std::string> choices;
};

class MCQuestionnaireChoicesBase : public rt::Component, public NeedsEndPanel {
public:
    using Question = ScriptableMCQuestionnaireChoices;
    // The answer labels in screen order; each label's parent is its button.
    std::vector<rt::Ref<rt::Text>> choices;
    rt::Ref<rt::Text> question;
    const rt::AudioClip* questionClip = nullptr;
    int correctAnswers = 0;
    int currentQuestion = 0;
    std::string currentAnswer;

    // Chooses the content slot for the track, lesson and visit count.
    virtual void AssetSetup() = 0;
    // Lays out the record at position currentQuestion of the chosen list.
    void SetupThePlayingField();
    // Checks the tapped label (trimmed, letter case ignored).
    void CheckText(rt::Text* answerText);
    // Counts a right answer and moves on, or ends the activity.
    void CorrectAnswer();
    // Speaks the current question on the instructions channel, when it has a clip.
    void PlayLabelVO();

    rt::GameObject* next() const { return end_.next(); }
    int wrongAnswers() const { return feedback_.wrongAnswers(); }
    virtual std::size_t questionCount() const = 0;

    template <class C>
    static void reflectCommon(rt::TypeBuilder<C>& t);

protected:
    virtual void shuffleChosen() = 0;
    virtual const ScriptableMCQuestionnaireChoices* questionAt(std::size_t i) const = 0;
    virtual const std::string& chosenSlotName() const = 0;
    void start() override;
    void validateLayout(std::vector<std::string>& problems) const;
    void validateRecord(const ScriptableMCQuestionnaireChoices& r, const std::string& where,
                        std::vector<std::string>& problems) const;

private:
    rt::Routine _SetupDelay();
    ActivityEnd end_;
    AnswerFeedback feedback_;
    bool complete_ = false;
};

// The slot table and the chosen slot of one controller C with records R, and the scene's own list,
// played when the table chooses none.
template <class C, class R>
class MCQuestionnaireChoicesOf : public ChoicesOf<C, R, MCQuestionnaireChoicesBase> {
public:
    // The list the scene data holds; a visit count the table does not list keeps it.
    typename ChoicesOf<C, R, MCQuestionnaireChoicesBase>::Slot selectedChoices;
    ChosenSlot<R> fallbackSlot() { return ChosenSlot<R>(selectedChoices, "selectedChoices"); }
};

template <class C>
void MCQuestionnaireChoicesBase::reflectCommon(rt::TypeBuilder<C>& t) {
    using B = MCQuestionnaireChoicesBase;
    t.field("selectedChoices", &C::selectedChoices);
    t.field("choices", &B::choices);
    t.field("question", &B::question);
    t.op("AssetSetup", static_cast<void (C::*)()>(&C::AssetSetup));
    t.op("SetupThePlayingField", static_cast<void (C::*)()>(&B::SetupThePlayingField));
    t.op("CheckText", static_cast<void (C::*)(rt::Text*)>(&B::CheckText));
    t.op("CorrectAnswer", static_cast<void (C::*)()>(&B::CorrectAnswer));
    t.op("PlayLabelVO", static_cast<void (C::*)()>(&B::PlayLabelVO));
}

}  // namespace dalawa
