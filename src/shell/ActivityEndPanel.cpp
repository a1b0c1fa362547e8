/*
 * Celebrates in two stages: a synchronous setup stops the countdown, sets the caption and shuffles
 * the phrases, then a routine paces banner, stars and voice with waits. The two share the shuffled
 * list, whose first entry is the phrase shown and spoken. On a hidden panel the setup still takes
 * effect and only the routine is refused.
 */
#include "shell/ActivityEndPanel.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "shell/ActivityContext.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(ActivityEndPanel)
void ActivityEndPanel::reflect(rt::TypeBuilder<ActivityEndPanel>& t) {
    t.field("congratulatoryBanner", &ActivityEndPanel::congratulatoryBanner);
    t.field("starsRect", &ActivityEndPanel::starsRect);
    t.field("congratulationsPhrases_ENG", &ActivityEndPanel::congratulationsPhrases_ENG);
    t.field("congratulationsPhrases_FIL", &ActivityEndPanel::congratulationsPhrases_FIL);
    t.field("congratulatoryText", &ActivityEndPanel::congratulatoryText);
    t.field("nextText", &ActivityEndPanel::nextText);
    t.op("ShowCongratulatory", &ActivityEndPanel::ShowCongratulatory);
}

void ActivityEndPanel::SetupCongratulatory() {
    if (GameManager::instance) GameManager::instance->StopCountdown();
    const bool fap = ActivityContext::current().fap();
    // The assignment replaces the previous selection, so a repeated call shuffles the track's full
    // list again instead of adding to it.
    selectedCongratulatoryPhrases = fap ? congratulationsPhrases_ENG : congratulationsPhrases_FIL;
    if (nextText) nextText->setText(fap ? "Next" : "Susunod");
    Shuffler::Shuffle(selectedCongratulatoryPhrases);
}

void ActivityEndPanel::ShowCongratulatory() {
    SetupCongratulatory();
    if (!gameObject().activeInHierarchy()) {
        rt::log::error("ActivityEndPanel on " + gameObject().path() + " was asked to celebrate while hidden");
        return;
    }
    startRoutine(_ShowAndShakeStars());
}

rt::Routine ActivityEndPanel::_ShowAndShakeStars() {
    // A list that is empty (or names no record first) skips the celebration; Next still works.
    if (selectedCongratulatoryPhrases.empty() || !selectedCongratulatoryPhrases[0]) co_return;
    // Taken before the first wait, so a later reshuffle of the list cannot change the phrase
    // halfway through.
    const ScriptableCongratulations* phrase = selectedCongratulatoryPhrases[0];
    const rt::AudioClip* congratulatoryVO = phrase->congratulatoryVO;
    co_await rt::wait(2.0);
    if (AudioManager::instance) AudioManager::instance->CongratulatoryPlay();
    if (congratulatoryText) congratulatoryText->setText(phrase->congratulatoryText);
    if (congratulatoryBanner) engine().tweens().localMoveY(*congratulatoryBanner, 157, 1.0f, true);
    // Slightly longer than the 1.0 of the banner's move, so the stars begin after it has arrived.
    co_await rt::wait(1.1);
    // The routine is suspended inside this loop, so starsRect must not be resized while it runs.
    for (const auto& star : starsRect) {
        if (!star) continue;
        star->gameObject().setActive(true);
        co_await rt::wait(0.2);
        // Tested again because the star may have gone during the wait.
        if (star) engine().tweens().shakePosition(*star, 0.7f, {0, 20, 0}, 5, 1, false, true);
    }
    // With three stars the voice starts about 3.7 s in: 2.0 + 1.1 + 3 × 0.2. Empty entries add no
    // delay.
    if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(congratulatoryVO, true);
    // Keeps the routine alive until the voice has ended: 3.25 s for a 3 s clip, 0.25 s without
    // one.
    co_await rt::wait((congratulatoryVO ? congratulatoryVO->length : 0.0) + 0.25);
}

void ActivityEndPanel::validateContent(std::vector<std::string>& problems) const {
    for (std::size_t i = 0; i < starsRect.size(); ++i)
        if (!starsRect[i]) problems.push_back("starsRect[" + std::to_string(i) + "] names no star");
}

}  // namespace dalawa
