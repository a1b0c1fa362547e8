// A lesson card: the button of a selection screen that starts one lesson. The card shows its
// lesson's picture and title (from the flow record) on the title label and picture it names; a
// child who cannot read yet presses and holds the card to hear the title, and that press does not
// start the lesson. A lesson the current player has done shows the card's done mark.
//
// The card of a lesson the child has just finished celebrates it as the selection screen opens: the
// fanfare, the card grows, its tick pops in and stars burst around it, for a few seconds or until
// a tap anywhere ends it (the tap still does what it does); then the screen is as before.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ScriptableFlow.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace dalawa {

class SelectionCard : public rt::Component, public rt::PointerDownHandler, public rt::PointerUpHandler {
    DALAWA_TYPE(SelectionCard, rt::Component)
public:
    const ScriptableFlow* flowData = nullptr;
    rt::Ref<rt::Text> titleText;      // shows flowData's title, when it has one
    rt::Ref<rt::Image> pictureImage;  // shows flowData's picture, when it has one
    rt::Ref<rt::GameObject> doneMark; // shown when the current player has done the lesson
    const rt::Sprite* celebrationStar = nullptr;  // the stars of the lesson-end celebration
    // The screen's layer for it, kept hidden: a shade over the screen that takes no touch. Without
    // one the card does not celebrate.
    rt::Ref<rt::GameObject> celebrationLayer;

    // How long a press is held before the title is spoken instead of the lesson started.
    static constexpr double kHoldSeconds = 0.6;
    // How long the lesson-end celebration plays when no tap ends it.
    static constexpr double kCelebrationSeconds = 3.0;
    static constexpr int kCelebrationStars = 8;

    // The lesson-end celebration of this card, now: shown over the screen, ended by a tap or by itself.
    void Celebrate();
    // Ends the celebration at once, leaving the card as the screen shows it otherwise.
    void EndCelebration();
    bool celebrating() const { return celebrating_; }

    void onPointerDown(rt::PointerEvent& e) override;
    void onPointerUp(rt::PointerEvent& e) override;

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    rt::Routine _SpeakWhenHeld();
    rt::Routine _Celebrate();
    void clearCelebration();
    void showDone();
    rt::RoutineHandle hold_;
    rt::RoutineHandle celebrate_;
    bool celebrating_ = false;
    std::uint64_t celebrationPress_ = 0;  // the presses counted when it began
    std::vector<rt::Tween> tweens_;        // the celebration's, stopped when it ends early
    int siblingIndex_ = 0;                 // where the card stood before it came to the front
};

// On a button that leads to a screen of more lessons: how many of them the current player has
// done, as "done/all" on the count label.
class LessonGroupProgress : public rt::Component {
    DALAWA_TYPE(LessonGroupProgress, rt::Component)
public:
    std::vector<const ScriptableFlow*> flows;  // the lessons of the screen the button opens
    rt::Ref<rt::Text> countText;

protected:
    void start() override;
};

}  // namespace dalawa
