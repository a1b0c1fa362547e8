// One flashing card: child 0 holds its picture and child 1 its word; the back covers them until
// the first tap. A tap swells the card, speaks the word and shrinks it back, then reports the view
// to the FlashingCardsGM. A tap while the card is animating is ignored.
#pragma once

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/UI.h"

namespace dalawa {

class FlashingCardsGM;

class CardClickHandler : public rt::Component {
    DALAWA_TYPE(CardClickHandler, rt::Component)
public:
    // How long the card stays large when it has no clip.
    static constexpr double kHoldWithoutClip = 2.0;

    rt::Ref<FlashingCardsGM> flashingCardsGM;
    const rt::AudioClip* objectNameClip = nullptr;
    bool isCardEnabled = true;
    rt::Ref<rt::Image> cardback;
    rt::Vec3 originalScale{1, 1, 1};
    rt::Vec3 newScale{1.2f, 1.2f, 1};
    rt::RoutineHandle routineHandle;
    rt::Ref<rt::Button> cardButton;

    void ObjectNameAudioClip(const rt::AudioClip* clip) { objectNameClip = clip; }

    // The card's click action: starts the animation unless it is running.
    void CardClick();
    // Whether the card is swelling, speaking or shrinking now.
    bool animating() const { return routineHandle.running(); }

    // The amount the card grows or shrinks by in one frame, in x and in y.
    rt::Vec3 scaleStep() const;

private:
    rt::Routine _CardBehaviourOnClick();
};

}  // namespace dalawa
