// One board of picture cards, several of them right: the controller of the scene
// "SelectTheCorrectImages". Each tapped card turns green or red and takes no more taps; when every
// right card shown has been found, the end-of-activity panel is shown.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/SceneNeeds.h"
#include "shell/AnswerFeedback.h"
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"

namespace dalawa {

// The board of one lesson: the instruction, the pictures offered and the names of the right ones.
class ScriptableSelectTheCorrectImagesChoices : public rt::Record {
    DALAWA_TYPE(ScriptableSelectTheCorrectImagesChoices, rt::Record)
public:
    std::string question;
    const rt::AudioClip* questionClip = nullptr;
    std::vector<const ScriptableImageAssets*> scriptableImageAssets;
    std::vector<std::string> anwers;
};

// What a card knows of the picture placed on it.
class CardInfo : public rt::Component {
    DALAWA_TYPE(CardInfo, rt::Component)
public:
    const rt::AudioClip* cardClip = nullptr;  // nothing sets it: cards are silent
    std::string cardName;
    bool isCorrect = false;

    const rt::AudioClip* CardClip() const { return cardClip; }
    void CardClip(const rt::AudioClip* c) { cardClip = c; }
    const std::string& CardName() const { return cardName; }
    void CardName(std::string n) { cardName = std::move(n); }
    bool IsCardCorrect() const { return isCorrect; }
    void IsCardCorrect(bool v) { isCorrect = v; }
};

class SelectTheCorrectImagesScene : public rt::Component, public NeedsEndPanel {
    DALAWA_TYPE(SelectTheCorrectImagesScene, rt::Component)
public:
    using Slots = ContentSlots<SelectTheCorrectImagesScene, ScriptableSelectTheCorrectImagesChoices>;
    using Slot = Slots::Slot;

    rt::Ref<rt::Text> instructions;
    const rt::AudioClip* instructClip = nullptr;
    Slots::Data slotData;  // the slots' lists and the scene's own rows
    // The cards: each carries a Button and a CardInfo; its picture is the first child of its first child.
    std::vector<rt::Ref<rt::GameObject>> cards;
    std::vector<const ScriptableImageAssets*> imageAssets;
    std::vector<std::string> correctAnswers;
    int currentCorrect = 0;
    int maxCorrectChoices = 0;

    static const Slots& slots();
    // The content slot chosen for this visit (only its first record is used).
    Slot& choices() { return chosen_.list(); }
    // Chooses the content slot for the track and lesson.
    void AssetSetup();
    // Checks a tapped card.
    void CheckClickedButton(CardInfo* cardInfo);
    // Speaks the instruction on the instructions channel, when it has a clip.
    void PlayLabelVO();
    rt::GameObject* nextButton() const { return end_.next(); }
    int wrongAnswers() const { return feedback_.wrongAnswers(); }
    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    void layOut(const ScriptableSelectTheCorrectImagesChoices& r);
    ChosenSlot<ScriptableSelectTheCorrectImagesChoices> chosen_;
    ActivityEnd end_;
    AnswerFeedback feedback_;
    bool complete_ = false;
};

}  // namespace dalawa
