// Right and wrong answers as the child sees and hears them, the same in every activity: an answer
// button takes a green or red disabled colour and no more taps, the right- or wrong-answer sound
// plays through AudioManager, and the wrong answers of the visit are counted. Every activity counts
// its wrong answers here, buttons or not (a drop, a line, a picture), and plays the two sounds
// through it.
//
//   feedback_.reset(*button, true);            // laying out a question
//   if (right) feedback_.right(button); else feedback_.wrong(button);
//   feedback_.wrong();                         // a wrong drop, line or picture
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/UI.h"

namespace dalawa {

class AnswerFeedback {
public:
    // Disabled colours of an answer button: while playable, once right, once wrong.
    static constexpr rt::Color kNeutral{0.78f, 0.78f, 0.78f, 0.5f};
    static constexpr rt::Color kRight{0.3f, 1.0f, 0.0f, 0.5f};
    static constexpr rt::Color kWrong{0.8f, 0.27f, 0.3f, 1.0f};

    enum class Sound { Play, Silent };

    // Readies a button for a new question: the neutral disabled colour, interactable when playable.
    static void reset(rt::Button& b, bool playable = true);
    // A right answer: b (when given) turns green and takes no more taps; correctAnswerSFX.
    void right(rt::Button* b, Sound sound = Sound::Play);
    // A wrong answer: b (when given) turns red and takes no more taps; wrongAnswerSFX; counted.
    void wrong(rt::Button* b, Sound sound = Sound::Play);
    // A wrong answer that is no button; Silent when the handler that saw it plays the sound.
    void wrong(Sound sound = Sound::Play) { wrong(nullptr, sound); }
    // The right- and wrong-answer sounds alone, for the handlers of cards and lines.
    static void playRightSound();
    static void playWrongSound();

    // The button an answer label sits on (the label's parent), or nullptr.
    static rt::Button* buttonOf(const rt::Text* label);
    // A question's choices on its answer labels, in order; labels beyond the choices are blank and
    // their buttons take no taps, which is logged as "<record> has N choices for M answer buttons".
    static void showChoices(const std::vector<rt::Ref<rt::Text>>& labels, const std::vector<std::string>& choices,
                            const std::string& record);
    // No content to show: every label is emptied and its button takes no taps.
    static void blankAll(const std::vector<rt::Ref<rt::Text>>& labels);

    // The wrong answers given so far in this visit of the activity.
    int wrongAnswers() const { return wrongAnswers_; }

private:
    int wrongAnswers_ = 0;
};

}  // namespace dalawa
