// The guide panel: an icon opens it, a close button closes it, and two tabs switch between the guide
// text for the adult and the description of the current lesson's activities.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "shell/ContentRecords.h"

namespace dalawa {

class GuideHandler : public rt::Component {
    DALAWA_TYPE(GuideHandler, rt::Component)
public:
    rt::Ref<rt::GameObject> guidePanel;
    rt::Ref<rt::Button> guideIconButton;
    rt::Ref<rt::Button> guideTabButton;
    rt::Ref<rt::Button> activityTabButton;
    rt::Ref<rt::Button> guideCloseButton;
    rt::Ref<rt::Text> guideText;
    rt::Ref<rt::Text> activityText;
    std::vector<const ScriptableActivityInformation*> scriptableActivitiesFAP;
    std::vector<const ScriptableActivityInformation*> scriptableActivitiesCSP;

    // Click sound; shows the panel.
    void GuideButtonBehaviour();
    // Click sound; hides the panel.
    void GuideClose();
    // Brings the clicked tab (the button's parent object) to sibling position 1, and shows its
    // header as the selected one: in its own colour, the other tab's header dimmed.
    void TabClick(rt::Button* button);
    // The colour a tab header's own colour is multiplied by while its tab is not the one shown.
    static constexpr rt::Color kUnselectedTab{0.72f, 0.75f, 0.78f, 1};
    // Fills both texts from the current track's record for the current lesson.
    void SetupGuideText();
    // Fills both texts from the record; empty texts show the "Missing" captions.
    void LoadActivityInformation(const ScriptableActivityInformation* info);
    // Turns each backslash-t into a tab and each backslash-n into a line feed.
    static std::string stringFormatFixer(std::string message);

protected:
    // Dims the header of every tab but the one on top.
    void markSelectedTab();
    void start() override;
};

}  // namespace dalawa
