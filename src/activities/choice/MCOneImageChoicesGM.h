// The shared behaviour of the one-picture choice activities: one picture, a question and two or three
// answer words; a wrong word turns red, a right one green, and 0.8 seconds later the next question
// is laid out; after the last one the end-of-activity panel is shown.
//
// MCOneImageThreeChoicesGM and MCOneImageTwoChoicesGM differ only in their content slots, the name
// of the chosen list and the record type; each supplies its slot table, and MCOneImageChoicesOf does
// everything else.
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
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"
#include "shell/Shuffler.h"

namespace dalawa {

// The fields of one question; both record types have them in this order.
class ScriptableMCOneImageChoices : public rt::Record {
    DALAWA_TYPE(ScriptableMCOneImageChoices, rt::Record)
public:
    std::string question;
    const rt::AudioClip* questionClip = nullptr;
    std::string answer;
    std::vector<const ScriptableImageAssets*> objects;
    std::vector<std::string> choices;
};

// The part that does not depend on the record type.
class MCOneImageChoicesBase : public rt::Component, public NeedsEndPanel {
public:
    using Question = ScriptableMCOneImageChoices;
    const ScriptableImageAssets* scriptableSelectedAsset = nullptr;
    std::vector<rt::Ref<rt::Text>> choicesBox;
    rt::Ref<rt::Text> question;
    const rt::AudioClip* questionLabelAudioClip = nullptr;
    rt::Ref<rt::Image> questionImage;
    int currentQuestion = 0;
    std::string currentAnswer;
    std::vector<std::string> _choices;

    // Lays out the record at position currentQuestion of the chosen list.
    void SetupThePlayingField();
    // Checks the tapped answer label against the current answer and moves on.
    void CheckClickedButton(rt::Text* _text);
    // Speaks the current question on the instructions channel, when it has a clip.
    void PlayLabelVO();
    // Speaks the picture's name in the current language on the voice-over channel.
    void PlayAssetsVO();

    // The object tagged "Next", found when the activity starts.
    rt::GameObject* nextButton() const { return end_.next(); }
    // The wrong answers of this visit.
    int wrongAnswers() const { return feedback_.wrongAnswers(); }
    // The number of questions of this visit (the chosen slot's records).
    virtual std::size_t questionCount() const = 0;

    // Shared by both controllers' reflect().
    template <class C>
    static void reflectCommon(rt::TypeBuilder<C>& t);

protected:
    // Chooses the content slot for the track, lesson and visit count.
    virtual void AssetSetup() = 0;
    // Shuffles the chosen slot in place.
    virtual void shuffleChosen() = 0;
    virtual const ScriptableMCOneImageChoices* questionAt(std::size_t i) const = 0;
    // The name of the chosen slot, for messages ("(none)" when none was chosen).
    virtual const std::string& chosenSlotName() const = 0;

    void start() override;

    // Reports a list of answer labels that is empty or has a label without its button.
    void validateLayout(std::vector<std::string>& problems) const;
    // What a record needs: a picture spoken in both languages, a choice for each label and its
    // answer among the choices shown.
    void validateRecord(const ScriptableMCOneImageChoices& r, const std::string& where,
                        std::vector<std::string>& problems) const;

private:
    rt::Routine _SetupDelay();
    ActivityEnd end_;
    AnswerFeedback feedback_;
};

// The slot table and the chosen slot of one controller C with records R.
template <class C, class R>
using MCOneImageChoicesOf = ChoicesOf<C, R, MCOneImageChoicesBase>;

template <class C>
void MCOneImageChoicesBase::reflectCommon(rt::TypeBuilder<C>& t) {
    using B = MCOneImageChoicesBase;
    t.field("choicesBox", &B::choicesBox);
    t.field("question", &B::question);
    t.field("questionImage", &B::questionImage);
    t.op("SetupThePlayingField", static_cast<void (C::*)()>(&B::SetupThePlayingField));
    t.op("CheckClickedButton", static_cast<void (C::*)(rt::Text*)>(&B::CheckClickedButton));
    t.op("PlayLabelVO", static_cast<void (C::*)()>(&B::PlayLabelVO));
    t.op("PlayAssetsVO", static_cast<void (C::*)()>(&B::PlayAssetsVO));
}

}  // namespace dalawa
