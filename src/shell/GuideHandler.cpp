/*
 * Runs a two-tab guide panel with a language switch. At start it hooks up the buttons and looks up
 * the record for the current track and lesson; after that, clicks drive it. Loading a record and
 * switching language both end in showTexts, which redraws the texts, the tab headings and the
 * switch from shown_ and translated_, so these must be set before it is called. The chosen tab is
 * not stored: it is read back from the sibling order of the tabs.
 */
#include "shell/GuideHandler.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "shell/ActivityContext.h"
#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(GuideHandler)
void GuideHandler::reflect(rt::TypeBuilder<GuideHandler>& t) {
    t.field("guidePanel", &GuideHandler::guidePanel);
    t.field("guideIconButton", &GuideHandler::guideIconButton);
    t.field("guideTabButton", &GuideHandler::guideTabButton);
    t.field("activityTabButton", &GuideHandler::activityTabButton);
    t.field("guideCloseButton", &GuideHandler::guideCloseButton);
    t.field("guideText", &GuideHandler::guideText);
    t.field("activityText", &GuideHandler::activityText);
    t.field("scriptableActivitiesFAP", &GuideHandler::scriptableActivitiesFAP);
    t.field("scriptableActivitiesCSP", &GuideHandler::scriptableActivitiesCSP);
    t.field("languageButton", &GuideHandler::languageButton);
    t.field("languageButtonText", &GuideHandler::languageButtonText);
    t.field("languageCaption", &GuideHandler::languageCaption);
    t.op("GuideButtonBehaviour", &GuideHandler::GuideButtonBehaviour);
    t.op("GuideClose", &GuideHandler::GuideClose);
    t.op("TabClick", &GuideHandler::TabClick);
    t.op("SetupGuideText", &GuideHandler::SetupGuideText);
    t.op("SwitchLanguage", &GuideHandler::SwitchLanguage);
}

namespace {
void clickSound() {
    if (AudioManager::instance) AudioManager::instance->PlaySFXClip(AudioManager::instance->clickSFX, true);
}
// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty: it would match at every position and the loop
// would not end.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}
}  // namespace

void GuideHandler::start() {
    // The buttons may outlive this component: their actions reach it through a handle.
    rt::Ref<GuideHandler> self = this;
    if (guideIconButton) guideIconButton->onClick.addListener([self] {
        if (self) self->GuideButtonBehaviour();
    });
    // Each tab's listener carries its own button, because TabClick moves the parent of whichever
    // button it is given.
    if (activityTabButton) {
        rt::Ref<rt::Button> tab = activityTabButton;
        activityTabButton->onClick.addListener([self, tab] {
            if (self) self->TabClick(tab.get());
        });
    }
    if (guideTabButton) {
        rt::Ref<rt::Button> tab = guideTabButton;
        guideTabButton->onClick.addListener([self, tab] {
            if (self) self->TabClick(tab.get());
        });
    }
    if (guideCloseButton) guideCloseButton->onClick.addListener([self] {
        if (self) self->GuideClose();
    });
    if (languageButton) languageButton->onClick.addListener([self] {
        if (self) self->SwitchLanguage();
    });
    markSelectedTab();
    SetupGuideText();
}

// The sound plays on every press, even with the panel already open; only the activation depends on
// the panel's state.
void GuideHandler::GuideButtonBehaviour() {
    clickSound();
    if (guidePanel && !guidePanel->activeSelf()) guidePanel->setActive(true);
}

void GuideHandler::GuideClose() {
    clickSound();
    if (guidePanel && guidePanel->activeSelf()) guidePanel->setActive(false);
}

// With the two tabs at positions 0 and 1 under one parent, a click on the tab at 0 moves it to 1
// and the other drops to 0. The colours are set afterwards because markSelectedTab reads the new
// positions.
void GuideHandler::TabClick(rt::Button* button) {
    if (!button) return;
    rt::Transform* tab = button->transform().parent();
    if (tab) tab->setSiblingIndex(1);
    markSelectedTab();
}

void GuideHandler::markSelectedTab() {
    // The tab drawn last is the one shown.
    const rt::Transform* shown = nullptr;
    // Starting at -1 lets a tab at position 0 count. The comparison is strict, so on equal
    // positions the guide tab, tested first, stays the shown one.
    int shownIndex = -1;
    for (rt::Button* b : {guideTabButton.get(), activityTabButton.get()}) {
        const rt::Transform* tab = b ? b->transform().parent() : nullptr;
        if (tab && tab->siblingIndex() > shownIndex) {
            shown = tab;
            shownIndex = tab->siblingIndex();
        }
    }
    for (rt::Button* b : {guideTabButton.get(), activityTabButton.get()}) {
        if (!b) continue;
        const bool selected = b->transform().parent() == shown;
        b->normalColor = selected ? rt::Color::white() : kUnselectedTab;
        // An unselected tab still darkens when pressed: its red goes from 0.72 to 0.72 * 0.85 =
        // 0.612.
        b->pressedColor = selected ? rt::Color{0.85f, 0.85f, 0.85f, 1} : kUnselectedTab * rt::Color{0.85f, 0.85f, 0.85f, 1};
    }
}

void GuideHandler::SetupGuideText() {
    if (!GameManager::instance) return;
    const ActivityContext context = ActivityContext::current();
    const bool fap = context.fap();
    const int index = context.lesson;
    const auto& list = fap ? scriptableActivitiesFAP : scriptableActivitiesCSP;
    const std::string track = fap ? "FAP" : "CSP";
    // Cleared before the search, so that when no record matches, SwitchLanguage finds nothing to
    // show instead of bringing back the previous lesson's texts.
    shown_ = nullptr;
    translated_ = false;
    for (const ScriptableActivityInformation* info : list) {
        // The first record with the lesson's number wins; a later duplicate is not reached.
        if (info && info->activityNumber == index) {
            LoadActivityInformation(info);
            return;
        }
        if (guideText) guideText->setText(track + " Missing Guide Info " + std::to_string(index));
        if (activityText) activityText->setText(track + " Missing Activity Info " + std::to_string(index));
    }
    // Reached only when no record matched. On a match, showTexts has already decided whether the
    // switch is visible.
    if (languageButton) languageButton->gameObject().setActive(false);
}

// Keeps the pointer, not a copy, so the record must live as long as it is shown. A null record
// gives the "Missing" captions and hides the switch.
void GuideHandler::LoadActivityInformation(const ScriptableActivityInformation* info) {
    shown_ = info;
    translated_ = false;  // a new record opens in its own language
    showTexts();
}

Language GuideHandler::recordLanguage() const {
    // The flags decide only when exactly one is set; with both or neither set, the language comes
    // from the track.
    if (shown_ && shown_->FAP != shown_->CSP) return shown_->FAP ? Language::English : Language::Filipino;
    // A record that does not say: the track being played.
    return languageOf(ActivityContext::current().track);
}

Language GuideHandler::shownLanguage() const {
    const Language own = recordLanguage();
    if (!translated_) return own;
    return own == Language::English ? Language::Filipino : Language::English;
}

void GuideHandler::SwitchLanguage() {
    // Leaves before the sound and the flip, so a press without any translation is silent and
    // translated_ keeps its value. One translated text is enough to go on.
    if (!shown_ || (shown_->translatedGuideText.empty() && shown_->translatedActivityInfo.empty())) return;
    clickSound();
    translated_ = !translated_;
    showTexts();
}

void GuideHandler::showTexts() {
    const ScriptableActivityInformation* info = shown_;
    std::string guide = info ? info->guideText : std::string();
    std::string activity = info ? info->activityInfo : std::string();
    // A text the translation lacks stays in the record's own language rather than showing nothing.
    if (info && translated_ && !info->translatedGuideText.empty()) guide = info->translatedGuideText;
    // Each text falls back on its own: with only the guide translated, the guide changes language
    // and the activity text stays, while the headings still follow shownLanguage.
    if (info && translated_ && !info->translatedActivityInfo.empty()) activity = info->translatedActivityInfo;
    if (guideText) guideText->setText(guide.empty() ? "Missing Guide Info" : stringFormatFixer(guide));
    if (activityText) activityText->setText(activity.empty() ? "Missing Activity Info" : stringFormatFixer(activity));
    // The same condition as in SwitchLanguage; keep the two alike, or a visible switch could do
    // nothing when pressed.
    const bool translatable = info && !(info->translatedGuideText.empty() && info->translatedActivityInfo.empty());
    if (languageButton) languageButton->gameObject().setActive(translatable);
    // The tabs' headings in the texts' language, so a grown-up who switched reads all of it.
    for (const rt::Button* tab : {guideTabButton.get(), activityTabButton.get()})
        if (tab)
            for (LanguageLabel* heading : tab->gameObject().getComponentsInChildren<LanguageLabel>(true))
                heading->showIn(shownLanguage());
    if (languageButtonText && languageCaption) {
        const Language next = shownLanguage() == Language::English ? Language::Filipino : Language::English;
        languageButtonText->setText(languageCaption->textIn(indexOf(next)));
    }
}

// Works on its own copy, so the record's text stays as loaded. There is no way to escape a
// sequence: two backslashes and an n become one backslash and a line feed.
std::string GuideHandler::stringFormatFixer(std::string message) {
    replaceAll(message, "\\t", "\t");
    replaceAll(message, "\\n", "\n");
    return message;
}

}  // namespace dalawa
