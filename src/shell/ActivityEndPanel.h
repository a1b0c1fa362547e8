// The end-of-activity panel on the object tagged "Next": stops the session timer, labels the Next
// button by track and plays the celebration (fanfare, banner, stars, a spoken phrase).
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ContentRecords.h"

namespace dalawa {

class ActivityEndPanel : public rt::Component {
    DALAWA_TYPE(ActivityEndPanel, rt::Component)
public:
    rt::Ref<rt::RectTransform> congratulatoryBanner;
    std::vector<rt::Ref<rt::RectTransform>> starsRect;
    std::vector<const ScriptableCongratulations*> congratulationsPhrases_ENG;
    std::vector<const ScriptableCongratulations*> congratulationsPhrases_FIL;
    std::vector<const ScriptableCongratulations*> selectedCongratulatoryPhrases;
    rt::Ref<rt::Text> congratulatoryText;
    rt::Ref<rt::Text> nextText;

    // Stops the session timer, sets the caption and shuffles a copy of the track's phrases.
    void SetupCongratulatory();
    // SetupCongratulatory(), then the celebration, tied to this panel's object.
    void ShowCongratulatory();

    void validateContent(std::vector<std::string>& problems) const override;

private:
    rt::Routine _ShowAndShakeStars();
};

}  // namespace dalawa
