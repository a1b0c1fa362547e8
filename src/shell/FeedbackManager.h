// The feedback panel (object tagged "FeedbackManager"): the child taps a spoken choice, and once it
// has been said the panel hides itself and shows the end-of-activity panel it was handed.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ContentRecords.h"

namespace dalawa {

class FeedbackManager : public rt::Component {
    DALAWA_TYPE(FeedbackManager, rt::Component)
public:
    rt::Ref<rt::GameObject> feedbackFrame;
    std::vector<rt::Ref<rt::Text>> feedbackTexts;
    std::vector<const ScriptableImageAssets*> feedbackAssets;
    int currentLanguage = 0;

    // The end-of-activity panel object shown once a choice has been spoken.
    rt::GameObject* nextGO() const { return nextGO_.get(); }
    void nextGO(rt::GameObject* panel) { nextGO_ = panel; }

    // Shows feedbackFrame if it is hidden.
    void ShowFeedbackPanel();
    // Hides feedbackFrame if it is shown.
    void HideFeedbackPanel();
    // Speaks choice feedbackChoice, then closes the panel and opens the end-of-activity panel.
    void handleActivityFeedBack(int feedbackChoice);

protected:
    void start() override;

private:
    rt::Routine _WaitClipToFinish(double seconds);
    rt::Ref<rt::GameObject> nextGO_;
};

}  // namespace dalawa
