/*
 * Ends an activity as completed, as completed with a feedback question first, or as skipped.
 * hideNext() has to run first, because it stores the Next reference and the controller name the
 * other methods use. Once cannotPlay() sets skipped_, both completion methods return at once.
 * Without a GameManager only the journal entry or the visit count is lost; the panels still open.
 */
#include "shell/ActivityEnd.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/ActivityEndPanel.h"
#include "shell/FeedbackManager.h"

namespace dalawa {

void ActivityEnd::hideNext(const rt::Component& controller) {
    owner_ = controller.typeName();
    next_ = controller.engine().findWithTag("Next");
    if (next_) next_->setActive(false);
}

void ActivityEnd::cannotPlay(const std::string& slotName, const std::string& why) {
    if (skipped_) return;
    // Set before the panel is shown, so a completion triggered from there onwards is already
    // ignored.
    skipped_ = true;
    rt::log::error((owner_.empty() ? std::string("Activity") : owner_) + ": " + why + "; the activity is skipped");
    // "(none)", the name messages give when no slot was chosen, is no slot in the journal.
    if (GameManager::instance) GameManager::instance->ActivitySkipped(slotName == "(none)" ? "" : slotName, why);
    showEndPanel();
}

void ActivityEnd::complete(const std::string& slotName, int wrongAnswers, Visit visit) const {
    if (skipped_) return;  // content that could not be played is never journaled as done
    if (GameManager::instance) GameManager::instance->ActivityCompleted(slotName, wrongAnswers);
    showEndPanel();
    // Reached even when Next is missing, since showEndPanel() only logs that, so the visit still
    // counts.
    if (visit == Visit::Counted) countVisit();
}

void ActivityEnd::completeWithFeedback(const std::string& slotName, int wrongAnswers) const {
    if (skipped_) return;
    if (GameManager::instance) GameManager::instance->ActivityCompleted(slotName, wrongAnswers);
    openFeedbackPanel();
}

void ActivityEnd::showEndPanel() const {
    rt::GameObject* next = next_.get();
    if (!next) {
        rt::log::error("Missing Next GameObject");
        return;
    }
    // Next has to be active before ShowCongratulatory(), which refuses to start the celebration on
    // an object that is not active in the hierarchy.
    next->setActive(true);
    if (auto* panel = next->getComponent<ActivityEndPanel>()) panel->ShowCongratulatory();
    else rt::log::error(owner_ + ": the Next object " + next->path() + " has no ActivityEndPanel");
}

void ActivityEnd::openFeedbackPanel() const {
    rt::GameObject* o = rt::Engine::current().findWithTag("FeedbackManager");
    FeedbackManager* feedback = o ? o->getComponent<FeedbackManager>() : nullptr;
    if (!feedback) {
        rt::log::error(owner_ + ": no object tagged \"FeedbackManager\" with a FeedbackManager; the end panel is shown instead");
        showEndPanel();
        return;
    }
    feedback->ShowFeedbackPanel();
    // Passes null when hideNext() found no Next object.
    feedback->nextGO(next_.get());
}

void ActivityEnd::countVisit() {
    if (GameManager::instance) GameManager::instance->IncrementRepeatables();
}

}  // namespace dalawa
