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
    Slot FAP7b_3, FAP7c_4, Fap601, Fap602, Fap603, Fap604, Fap605, Fap606, Fap607, Fap608, Fap609, Fap610;
    Slot Fap611, Fap612, Fap613, Fap614, Fap615, Fap616, Fap617, Fap618, Fap619, Fap620, Fap621, Fap622;
    Slot Fap623, Fap624, Fap625, Fap626, Fap10_2, Fap22_3, Fap30c_2, CSP2_1, CSP3_2, CSP5_1, CSP9_3;
    Slot CSP12_1, CSP14_3, CSP15_3, CSP16_3, CSP17_3, CSP18_3, CSP19_2, CSP20_2, CSP24_3, CSP26_2, CSP27_2;
    Slot CSP28_2, CSP29_3, CSP30_3, CSP32_4, CSP33_2, CSP34_1, CSP40_2, CSP42_2;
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
