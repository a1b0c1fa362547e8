// Drag to columns: the controller of the scene "DragToColumnsGame". The first three cards belong in
// column A, the others in column B; the activity ends when every card is sorted.
#pragma once

#include <string>
#include <vector>

#include "activities/drag/DragToColumnHandler.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"

namespace dalawa {

class ScriptableDragToColumnsChoices : public rt::Record {
    DALAWA_TYPE(ScriptableDragToColumnsChoices, rt::Record)
public:
    std::vector<std::string> questions;  // the headings of column A and column B
    std::vector<const rt::AudioClip*> questionsAudioClip;
    std::vector<const ScriptableImageAssets*> scriptableImageAssets;  // not read
    std::vector<std::string> columnOneAnswers, columnTwoAnswers;      // not read
    std::vector<const ScriptableImageAssets*> assetsColumnA;
    std::vector<const ScriptableImageAssets*> assetsColumnB;
};

class DragToColumns : public rt::Component {
    DALAWA_TYPE(DragToColumns, rt::Component)
public:
    using Slots = ContentSlots<DragToColumns, ScriptableDragToColumnsChoices>;
    using Slot = Slots::Slot;
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    // Copies of the played record's lists, shuffled (the record itself stays as loaded).
    std::vector<const ScriptableImageAssets*> assetsColumnA, assetsColumnB;
    const ScriptableDragToColumnsChoices* currentSelected = nullptr;
    int currentPoolIndex = 0;
    int score = 0;
    std::vector<rt::Ref<DragToColumnHandler>> choicesHandlers;
    rt::Ref<rt::Text> leftColumnText, rightColumnText;
    const rt::AudioClip* leftColumnLabelClip = nullptr;
    const rt::AudioClip* rightColumnLabelClip = nullptr;

    static const Slots& slots();
    Slot& selectionPoolScriptables() { return pool_.list(); }
    rt::GameObject* next() const { return end_.next(); }
    // The cards in play this visit (a card without a picture is hidden and not counted).
    int cardsToSort() const { return goal_; }

    void SetupGame();
    void GameEndChecker();
    // Speaks the heading of column 0 (A) or 1 (B).
    void PlayLabelVO(int column);
    // Counts a card dropped on the wrong column or beside them, for the journal.
    void wrongDrop() { feedback_.wrong(AnswerFeedback::Sound::Silent); }
    int wrongDrops() const { return feedback_.wrongAnswers(); }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    ChosenSlot<ScriptableDragToColumnsChoices> pool_;
    ActivityEnd end_;
    int goal_ = 0;
    AnswerFeedback feedback_;
};

}  // namespace dalawa
