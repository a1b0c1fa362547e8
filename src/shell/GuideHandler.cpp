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
    t.op("GuideButtonBehaviour", &GuideHandler::GuideButtonBehaviour);
    t.op("GuideClose", &GuideHandler::GuideClose);
    t.op("TabClick", &GuideHandler::TabClick);
    t.op("SetupGuideText", &GuideHandler::SetupGuideText);
}

namespace {
void clickSound() {
    if (AudioManager::instance) AudioManager::instance->PlaySFXClip(AudioManager::instance->clickSFX, true);
}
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
    markSelectedTab();
    SetupGuideText();
}

void GuideHandler::GuideButtonBehaviour() {
    clickSound();
    if (guidePanel && !guidePanel->activeSelf()) guidePanel->setActive(true);
}

void GuideHandler::GuideClose() {
    clickSound();
    if (guidePanel && guidePanel->activeSelf()) guidePanel->setActive(false);
}

void GuideHandler::TabClick(rt::Button* button) {
    if (!button) return;
    rt::Transform* tab = button->transform().parent();
    if (tab) tab->setSiblingIndex(1);
    markSelectedTab();
}

void GuideHandler::markSelectedTab() {
    // The tab drawn last is the one shown.
    const rt::Transform* shown = nullptr;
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
    for (const ScriptableActivityInformation* info : list) {
        if (info && info->activityNumber == index) {
            LoadActivityInformation(info);
            return;
        }
        if (guideText) guideText->setText(track + " Missing Guide Info " + std::to_string(index));
        if (activityText) activityText->setText(track + " Missing Activity Info " + std::to_string(index));
    }
}

void GuideHandler::LoadActivityInformation(const ScriptableActivityInformation* info) {
    const std::string guide = info ? info->guideText : std::string();
    const std::string activity = info ? info->activityInfo : std::string();
    if (guideText) guideText->setText(guide.empty() ? "Missing Guide Info" : stringFormatFixer(guide));
    if (activityText) activityText->setText(activity.empty() ? "Missing Activity Info" : stringFormatFixer(activity));
}

std::string GuideHandler::stringFormatFixer(std::string message) {
    replaceAll(message, "\\t", "\t");
    replaceAll(message, "\\n", "\n");
    return message;
}

}  // namespace dalawa
