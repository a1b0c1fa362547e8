// Matching types by dragging: the controller of the scenes "Fap2_DragToFields" and
// "CSP8_DragToFields". Pictures (heads) are dragged onto their places with the shared drag handler,
// which reports each right drop; head i fits place i. In lesson 2 (on either track) the heads show
// the pictures of the records and stand in shuffled positions; in any other lesson they keep the
// scene's pictures and order. When every head is placed, the end panel shows.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/ContentRecords.h"
#include "shell/HandlerReports.h"

namespace dalawa {

class MatchingTypeScene : public rt::Component, public DraggingController {
    DALAWA_TYPE(MatchingTypeScene, rt::Component)
public:
    // The lesson whose heads come from the records, shuffled.
    static constexpr int kRecordsLesson = 2;

    std::vector<const ScriptableImageAssets*> scriptableImageAssets;  // one per head
    std::vector<rt::Ref<rt::Image>> headChoices;      // each carries the drag handler
    int currentLanguage = 0;                          // not read
    int correctAnswers = 0;
    std::vector<rt::Ref<rt::GameObject>> headEndLocations;  // each carries the drop place

    rt::GameObject* nextButton() const { return end_.next(); }
    // The heads in play: those with a record and a place; the end panel shows once they are placed.
    int headsToPlace() const { return goal_; }
    int wrongDrops() const { return feedback_.wrongAnswers(); }

    // Counts a placed head; shows the end panel when every head in play is placed.
    void CorrectAnswers() override;
    void wrongDrop() override { feedback_.wrong(AnswerFeedback::Sound::Silent); }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    ActivityEnd end_;
    int goal_ = 0;
    AnswerFeedback feedback_;
};

}  // namespace dalawa
