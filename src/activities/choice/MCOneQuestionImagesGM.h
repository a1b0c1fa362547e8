// The shared behaviour of the one-question picture activities: one question and two or three answer
// buttons, each a picture with its name under it. A wrong tap tints the button, a right one tints it
// too, speaks the right name and, once that has been said, lays out the next question; after the last
// one the end-of-activity panel is shown.
//
// MCOneQuestionThreeImageGM and MCOneQuestionTwoImageGM differ in their content slots, their tints
// and the pause after the spoken name (the two-picture one clears the tints and waits again);
// each supplies its slot table and its Style, and MCOneQuestionImagesOf does everything else.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "activities/choice/ChoicesOf.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/SceneNeeds.h"
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"
#include "shell/SlotLanguages.h"
#include "shell/Shuffler.h"

namespace dalawa {

// The fields of one question; both record types have them in this order.
class ScriptableMCOneQuestionImages : public rt::Record {
    DALAWA_TYPE(ScriptableMCOneQuestionImages, rt::Record)
public:
    std::string question;
    const rt::AudioClip* questionClip = nullptr;
    // The name, in the current language, of the right entry of objects.
    std::string answer;
    std::vector<const ScriptableImageAssets*> objects;
};

// The part that does not depend on the record type.
class MCOneQuestionImagesBase : public rt::Component, public NeedsEndPanel {
public:
    using Question = ScriptableMCOneQuestionImages;
    // The answer buttons: each has an Image (tinted), a first child with an Image (the picture) and a
    // second child with a Text (the name, handed to CheckAnswer).
    std::vector<rt::Ref<rt::GameObject>> choices;
    rt::Ref<rt::Text> question;
    const rt::AudioClip* questionClip = nullptr;
    std::string answer;
    const ScriptableImageAssets* answerAssets = nullptr;
    int correctAnswers = 0;
    int currentQuestionIndex = 0;

    // Chooses the content slot for the track, lesson and visit count.
    virtual void AssetSetup() = 0;
    // Lays out the record at position currentQuestionIndex of the chosen list.
    void SetupThePlayingGround();
    // Checks the tapped name label against the answer (trimmed, letter case ignored).
    void CheckAnswer(rt::Text* answerText);
    // Speaks the current question on the instructions channel, when it has a clip.
    void PlayLabelVO();

    // The object tagged "Next", found when the activity starts.
    rt::GameObject* nextButton() const { return end_.next(); }
    // The wrong taps of this visit.
    int wrongAnswers() const { return feedback_.wrongAnswers(); }
    // The number of questions of this visit (the chosen slot's records).
    virtual std::size_t questionCount() const = 0;

    template <class C>
    static void reflectCommon(rt::TypeBuilder<C>& t);

protected:
    // What the two controllers do differently.
    struct Style {
        rt::Color right;
        rt::Color wrong;
        bool whiteOnLayout;  // laying out a question clears the tints
        bool clearAfterName;  // after the name and 1 s: clear the tints, wait the name's length + 0.25 s
        bool countVisit;      // the scene is repeatable: completing counts the visit
    };
    virtual const Style& style() const = 0;
    virtual void shuffleChosen() = 0;
    virtual const ScriptableMCOneQuestionImages* questionAt(std::size_t i) const = 0;
    // The name of the chosen slot, for messages ("(none)" when none was chosen).
    virtual const std::string& chosenSlotName() const = 0;

    void start() override;

    void validateLayout(std::vector<std::string>& problems) const;
    // What a record needs: a picture for each button, spoken in both languages, named in both, and
    // the answer among the names shown in each language the slot is played in (languages).
    void validateRecord(const ScriptableMCOneQuestionImages& r, const std::string& where,
                        const std::vector<int>& languages, std::vector<std::string>& problems) const;

private:
    rt::Routine _PlayCorrectAnswer();
    // The question cannot be answered (no right picture shown): logged, counted as done, moved past.
    void skipQuestion(const std::string& why);
    void finish();
    std::string recordName(const ScriptableMCOneQuestionImages* r) const;

    ActivityEnd end_;
    AnswerFeedback feedback_;
    // Set from a right tap until the next question is laid out: a repeated tap must not count twice.
    bool answered_ = false;
};

// The slot table and the chosen slot of one controller C with records R.
template <class C, class R>
using MCOneQuestionImagesOf = ChoicesOf<C, R, MCOneQuestionImagesBase>;

template <class C>
void MCOneQuestionImagesBase::reflectCommon(rt::TypeBuilder<C>& t) {
    using B = MCOneQuestionImagesBase;
    t.field("choices", &B::choices);
    t.field("question", &B::question);
    t.op("AssetSetup", static_cast<void (C::*)()>(&C::AssetSetup));
    t.op("SetupThePlayingGround", static_cast<void (C::*)()>(&B::SetupThePlayingGround));
    t.op("CheckAnswer", static_cast<void (C::*)(rt::Text*)>(&B::CheckAnswer));
    t.op("PlayLabelVO", static_cast<void (C::*)()>(&B::PlayLabelVO));
}

}  // namespace dalawa
