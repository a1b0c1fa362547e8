// The guide panel: an icon opens it, a close button closes it, and two tabs switch between the guide
// text for the adult and the description of the current lesson's activities. The texts show in the
// record's own language (its track's) and a switch shows them, and the tabs' headings, in the other,
// for a grown-up who reads only that one; the switch is hidden for a record without a translation.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "core/Language.h"
#include "core/LanguageLabel.h"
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
    // The language switch and its caption: the label's text in the language the switch shows next
    // ("In English" while the texts are Filipino).
    rt::Ref<rt::Button> languageButton;
    rt::Ref<rt::Text> languageButtonText;
    const ScriptableLabel* languageCaption = nullptr;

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
    // Shows the record's texts in the other language, or back in its own; nothing without a translation.
    void SwitchLanguage();
    // The language the texts are shown in now.
    Language shownLanguage() const;
    // Turns each backslash-t into a tab and each backslash-n into a line feed.
    static std::string stringFormatFixer(std::string message);

protected:
    // Dims the header of every tab but the one on top.
    void markSelectedTab();
    void start() override;

private:
    void showTexts();
    Language recordLanguage() const;
    const ScriptableActivityInformation* shown_ = nullptr;  // the record whose texts show
    bool translated_ = false;                               // shown in the other language
};

}  // namespace dalawa
