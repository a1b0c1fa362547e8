// Drag to the basket: the controller of the scene "DragToBasketGame". The child drags the pictures
// that answer the question into a basket; the others are distractors and jump back.
#pragma once

#include <string>
#include <vector>

#include "activities/drag/DragToBasketHandler.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"

namespace dalawa {

// One question: the pictures, one per card in card order, and the names of those that answer it.
class ScriptableDragToTheBasketChoices : public rt::Record {
    DALAWA_TYPE(ScriptableDragToTheBasketChoices, rt::Record)
public:
    std::string question;
    const rt::AudioClip* questionClip = nullptr;
    std::vector<const ScriptableImageAssets*> scriptableImageAssets;
    std::vector<std::string> answers;
};

class DragToBasketGM : public rt::Component {
    DALAWA_TYPE(DragToBasketGM, rt::Component)
public:
    using Slots = ContentSlots<DragToBasketGM, ScriptableDragToTheBasketChoices>;
    using Slot = Slots::Slot;
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    const ScriptableDragToTheBasketChoices* currentScriptableChoices = nullptr;
    std::vector<std::string> correctAnswers;
    std::vector<rt::Ref<DragToBasketHandler>> basketChoices;
    rt::Ref<rt::Text> questionLabel;
    const rt::AudioClip* questionClip = nullptr;
    int currentPoolIndex = 0;
    int score = 0;
    int currentLanguage = 0;

    static const Slots& slots();
    // The chosen content slot, shuffled in place.
    Slot& assetPool() { return assetPool_.list(); }
    rt::GameObject* next() const { return end_.next(); }
    // How many drops end the activity: the answers, or fewer when the cards cannot carry them all.
    int answersToPlace() const { return goal_; }

    // Lays out the record at currentPoolIndex.
    void SetupGame();
    // Counts a card put into a basket; shows the end panel when every answer is in.
    void GameEndChecker();
    // Speaks the question.
    void PlayLabel();
    // Counts a card dropped outside a basket, or a distractor dropped in one, for the journal.
    void wrongDrop() { feedback_.wrong(AnswerFeedback::Sound::Silent); }
    int wrongDrops() const { return feedback_.wrongAnswers(); }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    void AssetSetup();
    void hideCards();
    rt::Routine _PlayLabel();

    ChosenSlot<ScriptableDragToTheBasketChoices> assetPool_;
    ActivityEnd end_;
    int goal_ = 0;
    AnswerFeedback feedback_;
};

}  // namespace dalawa
