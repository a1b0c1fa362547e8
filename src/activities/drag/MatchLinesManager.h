// Match lines: the controller of the scenes "MatchingWordsToImageGame" and "Fap4_3_Explore". The
// line starts show words, the line ends pictures of the same things in another order; the child
// draws a line from each word to its picture (LineHandler, LineHandlerEnd). 1.5 seconds after the
// last line every line disappears and the end panel shows.
//
// Start i and end i carry entry i of the chosen slot; the starts are shuffled and the ends are not,
// so words and pictures stand in two independent orders. A start holds its LineHandler under its
// first child and its word label under its second; an end holds its LineHandlerEnd under its first
// child and its picture at its second child's first child's first child.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"
#include "shell/HandlerReports.h"

namespace dalawa {

class MatchLinesManager : public rt::Component, public LineMatchController {
    DALAWA_TYPE(MatchLinesManager, rt::Component)
public:
    using Slots = ContentSlots<MatchLinesManager, ScriptableImageAssets>;
    using Slot = Slots::Slot;
    // The words follow the lesson's language (English on FAP, Filipino on CSP) unless the scene
    // sets currentLanguage to 0 or 1.
    static constexpr int kLessonLanguage = -1;
    // From the last line to the end panel.
    static constexpr double kEndDelay = 1.5;

    Slots::Data slotData;  // the slots' lists and the scene's own rows
    std::vector<rt::Ref<rt::GameObject>> lineHandlers;
    std::vector<rt::Ref<rt::GameObject>> lineHandlerEndPoints;
    int currentLanguage = kLessonLanguage;
    int correctAnswers = 0;

    static const Slots& slots();
    // The chosen content slot (the slot's own list).
    Slot& phrasesChoices() { return selected_.list(); }
    const std::string& chosenSlotName() const { return selected_.name(); }
    rt::GameObject* next() const { return end_.next(); }
    // The lines that end the activity: one per picture laid out (a picture is laid out only beside
    // a word of its entry).
    int linesToMatch() const { return goal_; }
    int wrongLines() const { return feedback_.wrongAnswers(); }

    // Chooses the content slot for the track, lesson and visit count.
    void AssetSetup();
    // Counts a matched line; the last one starts _GameComplete.
    void Correct();
    void CorrectMatch() override { Correct(); }
    void wrongLine() override { feedback_.wrong(AnswerFeedback::Sound::Silent); }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    rt::Routine _GameComplete();
    int language() const;

    ChosenSlot<ScriptableImageAssets> selected_;
    ActivityEnd end_;
    rt::RoutineHandle completing_;
    int goal_ = 0;
    AnswerFeedback feedback_;
};

}  // namespace dalawa
