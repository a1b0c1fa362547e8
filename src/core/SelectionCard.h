// A lesson card: the button of a selection screen that starts one lesson. The card shows its
// lesson's picture and title (from the flow record) on the title label and picture it names; a
// child who cannot read yet presses and holds the card to hear the title, and that press does not
// start the lesson. A lesson the current player has done shows the card's done mark.
#pragma once

#include <vector>

#include "core/ScriptableFlow.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Routine.h"
#include "platform/UI.h"

namespace dalawa {

class SelectionCard : public rt::Component, public rt::PointerDownHandler, public rt::PointerUpHandler {
    DALAWA_TYPE(SelectionCard, rt::Component)
public:
    const ScriptableFlow* flowData = nullptr;
    rt::Ref<rt::Text> titleText;      // shows flowData's title, when it has one
    rt::Ref<rt::Image> pictureImage;  // shows flowData's picture, when it has one
    rt::Ref<rt::GameObject> doneMark; // shown when the current player has done the lesson

    // How long a press is held before the title is spoken instead of the lesson started.
    static constexpr double kHoldSeconds = 0.6;

    void onPointerDown(rt::PointerEvent& e) override;
    void onPointerUp(rt::PointerEvent& e) override;

protected:
    void start() override;
    void onDisable() override;

private:
    rt::Routine _SpeakWhenHeld();
    void showDone();
    rt::RoutineHandle hold_;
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
