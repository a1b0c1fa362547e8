/*
 * Lays out answer buttons, marks them once answered and plays the answer sounds. The static
 * helpers prepare or blank a question; right() and wrong() then lock the button that was chosen.
 * The only state held is the count of wrong answers, which resetting the buttons leaves alone, so
 * it adds up over all questions served by one object.
 */
#include "shell/AnswerFeedback.h"

#include "core/AudioManager.h"
#include "platform/Log.h"

namespace dalawa {

namespace {

// Only the disabled colour changes: the rest of the button's colour set stays as the scene made it.
void mark(rt::Button* b, rt::Color disabled, bool interactable) {
    // Null is accepted so that answers without a button can still pass through right() and
    // wrong().
    if (!b) return;
    b->disabledColor = disabled;
    b->interactable = interactable;
}

}  // namespace

void AnswerFeedback::reset(rt::Button& b, bool playable) { mark(&b, kNeutral, playable); }

// Looks at the direct parent only: a label wrapped in a further object without a Button gives
// nullptr.
rt::Button* AnswerFeedback::buttonOf(const rt::Text* label) {
    if (!label) return nullptr;
    rt::Transform* parent = label->transform().parent();
    return parent ? parent->gameObject().getComponent<rt::Button>() : nullptr;
}

void AnswerFeedback::showChoices(const std::vector<rt::Ref<rt::Text>>& labels, const std::vector<std::string>& choices,
                                 const std::string& record) {
    // With 4 labels and 3 choices this logs, and index 3 below gets blank text and an untappable
    // button. Surplus choices are dropped without a message.
    if (choices.size() < labels.size())
        rt::log::error(record + " has " + std::to_string(choices.size()) + " choices for " +
                       std::to_string(labels.size()) + " answer buttons; the extra buttons stay blank and cannot be tapped");
    for (std::size_t i = 0; i < labels.size(); ++i) {
        rt::Text* label = labels[i].get();
        if (!label) continue;
        const bool has = i < choices.size();
        label->setText(has ? choices[i] : std::string());
        // Also clears the green or red left by the previous question.
        if (rt::Button* b = buttonOf(label)) reset(*b, has);
    }
}

void AnswerFeedback::blankAll(const std::vector<rt::Ref<rt::Text>>& labels) {
    for (const auto& label : labels) {
        if (!label) continue;
        label->setText("");
        // The disabled colour stays as it was.
        if (rt::Button* b = buttonOf(label.get())) b->interactable = false;
    }
}

void AnswerFeedback::playRightSound() {
    if (AudioManager::instance) AudioManager::instance->CorrectAnswerPlay();
}

void AnswerFeedback::playWrongSound() {
    if (AudioManager::instance) AudioManager::instance->WrongAnswerPlay();
}

void AnswerFeedback::right(rt::Button* b, Sound sound) {
    mark(b, kRight, false);
    if (sound == Sound::Play) playRightSound();
}

void AnswerFeedback::wrong(rt::Button* b, Sound sound) {
    ++wrongAnswers_;
    mark(b, kWrong, false);
    if (sound == Sound::Play) playWrongSound();
}

}  // namespace dalawa
