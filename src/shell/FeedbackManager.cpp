/*
 * Speaks the feedback choice a child taps, then moves on to the end-of-activity panel. start
 * writes the choice names in the activity's language and hides the frame, so ShowFeedbackPanel has
 * to come after it. handleActivityFeedBack plays the clip and leaves the rest to
 * _WaitClipToFinish, which uses the panel set through nextGO.
 */
#include "shell/FeedbackManager.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/ActivityEndPanel.h"

namespace dalawa {

DALAWA_REGISTER(FeedbackManager)
void FeedbackManager::reflect(rt::TypeBuilder<FeedbackManager>& t) {
    t.field("feedbackFrame", &FeedbackManager::feedbackFrame);
    t.field("feedbackTexts", &FeedbackManager::feedbackTexts);
    t.field("feedbackAssets", &FeedbackManager::feedbackAssets);
    t.op("ShowFeedbackPanel", &FeedbackManager::ShowFeedbackPanel);
    t.op("HideFeedbackPanel", &FeedbackManager::HideFeedbackPanel);
    t.op("handleActivityFeedBack", &FeedbackManager::handleActivityFeedBack);
}

void FeedbackManager::start() {
    currentLanguage = ActivityContext::current().languageIndex();
    // Texts and assets pair up by index and the shorter list sets the end. A pair with a missing
    // half is skipped and its text left untouched.
    for (std::size_t i = 0; i < feedbackAssets.size() && i < feedbackTexts.size(); ++i) {
        const ScriptableImageAssets* choice = feedbackAssets[i];
        if (!choice || !feedbackTexts[i]) continue;
        const std::string* name = languageEntry(choice->objectName, currentLanguage, choice, "objectName");
        feedbackTexts[i]->setText(name ? *name : std::string());
    }
    HideFeedbackPanel();
}

void FeedbackManager::ShowFeedbackPanel() {
    if (feedbackFrame && !feedbackFrame->activeSelf()) feedbackFrame->setActive(true);
}

void FeedbackManager::HideFeedbackPanel() {
    if (feedbackFrame && feedbackFrame->activeSelf()) feedbackFrame->setActive(false);
}

void FeedbackManager::handleActivityFeedBack(int feedbackChoice) {
    const rt::AudioClip* clip = nullptr;
    // A choice that cannot be found is logged but does not stop the flow: clip stays null and the
    // panel still closes, so the child is not left waiting.
    if (feedbackChoice < 0 || static_cast<std::size_t>(feedbackChoice) >= feedbackAssets.size() ||
        !feedbackAssets[static_cast<std::size_t>(feedbackChoice)]) {
        rt::log::error("FeedbackManager: feedbackAssets has no choice " + std::to_string(feedbackChoice));
    } else {
        const ScriptableImageAssets* choice = feedbackAssets[static_cast<std::size_t>(feedbackChoice)];
        const auto* vo = languageEntry(choice->voiceOver, currentLanguage, choice, "voiceOver");
        clip = vo ? *vo : nullptr;
    }
    if (AudioManager::instance) {
        AudioManager::instance->PlaySFXClip(AudioManager::instance->clickSFX, true);
        AudioManager::instance->PlayVoiceOver(clip, true);
    }
    // A 2 s clip closes the panel after 2.5 s; with no clip only the 0.5 s pause remains.
    startRoutine(_WaitClipToFinish(clip ? clip->length : 0.0));
}

rt::Routine FeedbackManager::_WaitClipToFinish(double seconds) {
    co_await rt::wait(seconds + 0.5);
    HideFeedbackPanel();
    // Read after the wait, so a panel set while the clip plays is the one opened. With none set,
    // the feedback frame just hides.
    if (rt::GameObject* next = nextGO_.get()) {
        next->setActive(true);
        if (auto* panel = next->getComponent<ActivityEndPanel>()) panel->ShowCongratulatory();
        else rt::log::error("FeedbackManager: " + next->path() + " has no ActivityEndPanel");
    }
}

}  // namespace dalawa
