// One card of the memory game: a body picture with a button, and beneath it (child 0) the face at
// child 0 and the back at child 1. A tap turns the card face-up, speaks it, and after its clip and
// half a second hands it to the MatchingPairGame of the scene, which judges every two cards.
#pragma once

#include <string>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace dalawa {

class MatchingPairGame;

class CardObjectManager : public rt::Component {
    DALAWA_TYPE(CardObjectManager, rt::Component)
public:
    // How long the card takes to turn over: its width shrinks to nothing and grows back, the face
    // and the back swapping places at the middle.
    static constexpr float kTurnSeconds = 0.3f;
    // The wait after turning for a card whose clip is missing (it then turns silently).
    static constexpr double kMissingClipLength = 1.0;

    std::string answer;
    const rt::AudioClip* objectVO = nullptr;
    rt::Ref<MatchingPairGame> matchingPairGame;
    rt::Ref<rt::Button> cardButton;
    rt::Ref<rt::GameObject> cardBack;

    const std::string& CorrectAnswer() const { return answer; }
    void CorrectAnswer(std::string a) { answer = std::move(a); }
    const rt::AudioClip* ObjectVO() const { return objectVO; }
    void ObjectVO(const rt::AudioClip* clip) { objectVO = clip; }

    // The card's click action: turns it face-up and hands it in after its wait. Ignored while the
    // card is face-up or turning, and while the controller holds two cards face-up unjudged.
    void ButtonClickHandler();

    // Face-up: the back is hidden (or the card has none and was turned).
    bool faceUp() const;
    // Turns the card face-down again with the turning animation; the button takes taps once the
    // card lies face-down. Called by the controller on a mismatch.
    void TurnFaceDown();
    // Takes the card out of play for good (a matched card).
    void Lock();

protected:
    void start() override;

private:
    rt::Routine _ButtonClick();
    rt::Routine _Turn(bool toFaceUp);
    void setBackVisible(bool visible);

    rt::RoutineHandle turning_;
    bool locked_ = false;
    bool up_ = false;  // face-up or turning; until a mismatch has turned it down again
    rt::Vec3 baseScale_{1, 1, 1};
};

}  // namespace dalawa
