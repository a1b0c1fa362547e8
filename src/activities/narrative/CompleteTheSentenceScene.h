// Complete the sentence: the words of a sentence are shuffled onto draggable labels and dragged into
// its blanks. The drag handler of the scene "Fap1_DragToFields" reports each right drop here (by
// index: the label that shows word i carries handler index i, blank i pair index i); when every word
// is placed, the activity is complete. The visit is not counted.
//
// The drag handler and the drop place belong to the drag activities: this controller gives them their
// keys through the registry, by type and field name, as the scene loader does.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/HandlerReports.h"

namespace dalawa {

class ScriptableCompleteTheSentence : public rt::Record {
    DALAWA_TYPE(ScriptableCompleteTheSentence, rt::Record)
public:
    std::vector<std::string> answers;  // element i belongs to blank i
    // The text around the blanks, shown by the scene's sentenceParts labels: element i before blank i,
    // the element after the last blank's after it. May be empty when the scene shows the text itself.
    std::vector<std::string> sentence;
};

class CompleteTheSentenceScene : public rt::Component, public DraggingController {
    DALAWA_TYPE(CompleteTheSentenceScene, rt::Component)
public:
    int correctAnswers = 0;
    const ScriptableCompleteTheSentence* scriptableCompleteTheSentence = nullptr;
    // The draggable words; each label has a DraggingHandler on itself or a parent.
    std::vector<rt::Ref<rt::Text>> choices;
    // The blanks, each with a DraggingPair.
    std::vector<rt::Ref<rt::GameObject>> answerLocations;
    rt::Ref<rt::GameObject> nextButton;  // tag "Next", looked up when the scene starts
    // One record per language index, for a scene played in lessons of both tracks; when set, the
    // lesson's language chooses among them instead of scriptableCompleteTheSentence.
    std::vector<const ScriptableCompleteTheSentence*> sentenceByLanguage;
    // Labels for the record's sentence text, element i showing sentence element i.
    std::vector<rt::Ref<rt::Text>> sentenceParts;

    // A word was dropped into its own blank; the last one completes the activity.
    void CorrectAnswers() override;
    // A word came back from a wrong place: counted for the journal.
    void wrongDrop() override { feedback_.wrong(AnswerFeedback::Sound::Silent); }

    // The record laid out, or nullptr.
    const ScriptableCompleteTheSentence* shownRecord() const { return shown_; }
    // How many right drops complete the activity: the words laid out on a label with a blank.
    int wordsToPlace() const { return goal_; }
    int wrongDrops() const { return feedback_.wrongAnswers(); }
    bool complete() const { return done_; }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    void finish();
    ActivityEnd end_;
    const ScriptableCompleteTheSentence* shown_ = nullptr;
    std::string field_;
    int goal_ = 0;
    AnswerFeedback feedback_;
    bool done_ = false;
};

}  // namespace dalawa
