// The end of an activity, the same in every controller: the object tagged "Next" (the end-of-activity
// panel) is hidden when the activity starts; when it is complete, Next is shown and its panel
// celebrates, or the feedback panel (tag "FeedbackManager") opens first and shows Next afterwards.
//
//   void MyGM::start() { end_.hideNext(*this); ... }
//   ... on the last right answer: end_.complete(chosenSlotName(), feedback_.wrongAnswers());
#pragma once

#include <string>

#include "platform/GameObject.h"

namespace dalawa {

class ActivityEnd {
public:
    // At the start of the activity: finds the object tagged "Next" and hides it. controller names
    // the activity in messages.
    void hideNext(const rt::Component& controller);
    // The object tagged "Next" found by hideNext, or nullptr.
    rt::GameObject* next() const { return next_.get(); }

    // Whether ending the activity counts a visit of its scene; most repeatable scenes do.
    enum class Visit { Counted, NotCounted };

    // The activity is complete: journals it with the content slot played and the wrong answers of
    // the visit (GameManager.ActivityCompleted), showEndPanel(), then countVisit() unless told not to.
    void complete(const std::string& slotName, int wrongAnswers, Visit visit = Visit::Counted) const;
    // The activity is complete and the feedback panel asks the child first: journals it as
    // complete() does, then openFeedbackPanel(); the visit is not counted.
    void completeWithFeedback(const std::string& slotName, int wrongAnswers) const;
    // The content cannot be played (an empty slot, a record with nothing to lay out): the one rule
    // of every activity. Logs "<controller>: <why>; the activity is skipped" as an error, journals
    // the activity as skipped with slotName and why (GameManager.ActivitySkipped) and shows the end
    // panel, so Next always leads on; the activity is not journaled as completed and its visit is
    // not counted. Later calls, and complete() after it, do nothing.
    void cannotPlay(const std::string& slotName, const std::string& why);
    // True once cannotPlay() has run.
    bool skipped() const { return skipped_; }
    // Shows Next and calls ShowCongratulatory() on its ActivityEndPanel; without a Next object
    // logs "Missing Next GameObject".
    void showEndPanel() const;
    // Shows the feedback panel and hands it Next, which it shows once the child has chosen. Without
    // a feedback panel the error is logged and the end panel shown at once, so Next is never lost.
    void openFeedbackPanel() const;
    // Counts this visit of a repeatable scene (GameManager.IncrementRepeatables).
    static void countVisit();

private:
    rt::Ref<rt::GameObject> next_;
    std::string owner_;  // the controller's type name
    bool skipped_ = false;
};

}  // namespace dalawa
