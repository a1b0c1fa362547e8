// The shared behaviour of the one-picture choice activities: one picture, a question and two or three
// answer words; a wrong word turns red, a right one green, and 0.8 seconds later the next question
// is laid out; after the last one the end-of-activity panel is shown.
//
// MCOneImageThreeChoicesGM and MCOneImageTwoChoicesGM differ only in their content slots, the name
// of the chosen list and the record type; each supplies AssetSetup(), its slot table and access to
// the chosen slot, and this base does everything else.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ContentRecords.h"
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

using MCOneImageSlots = std::vector<std::pair<std::string, std::vector<const ScriptableMCOneImageChoices*>>>;

// The part that does not depend on the record type.
class MCOneImageChoicesBase : public rt::Component {
public:
    const ScriptableImageAssets* scriptableSelectedAsset = nullptr;
    std::vector<rt::Ref<rt::Text>> choicesBox;
    rt::Ref<rt::Text> question;
    const rt::AudioClip* questionLabelAudioClip = nullptr;
    rt::Ref<rt::Image> questionImage;
    int currentQuestion = 0;
    std::string currentAnswer;
    rt::Ref<rt::GameObject> nextButton;
    std::vector<std::string> _choices;
    int wrongAnswers = 0;  // wrong taps of this visit, for the journal

    // Lays out the record at position currentQuestion of the chosen list.
    void SetupThePlayingField();
    // Checks the tapped answer label against the current answer and moves on.
    void CheckClickedButton(rt::Text* _text);
    // Speaks the current question on the instructions channel, when it has a clip.
    void PlayLabelVO();
    // Speaks the picture's name in the current language on the voice-over channel.
    void PlayAssetsVO();

    // Shared by both controllers' reflect().
    template <class C>
    static void reflectCommon(rt::TypeBuilder<C>& t);

    // The number of questions of this visit (the chosen slot's records).
    virtual std::size_t questionCount() const = 0;
    // Reports empty slots, records without objects or with fewer choices than answer labels.
    void validateContent(std::vector<std::string>& problems) const override;

protected:
    // Chooses the content slot for the track, lesson and visit count.
    virtual void AssetSetup() = 0;
    // Shuffles the chosen slot in place.
    virtual void shuffleChosen() = 0;
    virtual const ScriptableMCOneImageChoices* questionAt(std::size_t i) const = 0;
    // The name of the chosen slot, for messages ("" when none was chosen).
    virtual std::string chosenSlotName() const = 0;
    // Every slot with its name, for validateContent.
    virtual MCOneImageSlots slotTable() const = 0;

    void start() override;

    // The visit count of the active scene within the lesson.
    static int visitCount();
    static bool onFapTrack();
    static int lessonIndex();

private:
    rt::Routine _SetupDelay();
    void complete();
};

// The chosen slot of one record type; the controllers name it as their scenes do.
template <class R>
class MCOneImageChoicesOf : public MCOneImageChoicesBase {
public:
    using Slot = std::vector<const R*>;
    std::size_t questionCount() const override { return chosen_->size(); }

protected:
    void shuffleChosen() override { Shuffler::Shuffle(*chosen_); }
    const ScriptableMCOneImageChoices* questionAt(std::size_t i) const override {
        return i < chosen_->size() ? (*chosen_)[i] : nullptr;
    }
    std::string chosenSlotName() const override { return chosenName_; }
    void choose(Slot& slot, const char* name) {
        chosen_ = &slot;
        chosenName_ = name;
    }
    Slot* chosen_ = &noSlot_;  // the slot itself, shuffled in place

private:
    Slot noSlot_;  // chosen when the table lists no slot for the visit: stays empty
    std::string chosenName_;
};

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
