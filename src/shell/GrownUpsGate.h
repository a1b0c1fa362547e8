// The gate in front of the grown-ups' corner, made so that a young child does not pass it by chance:
// first a button held for kHoldSeconds (a bar fills while it is held; letting go earlier, or sliding
// off it, only shows a hint), then a number spelled out in words to be tapped among four digits. The
// right digit sets the pass the corner asks for and opens the scene "GrownUps"; a wrong one says so
// and starts again from the hold, with a new number.
#pragma once

#include <string>
#include <vector>

#include "core/LanguageLabel.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Routine.h"
#include "platform/UI.h"

namespace dalawa {

class GrownUpsGate : public rt::Component,
                     public rt::PointerDownHandler,
                     public rt::PointerUpHandler,
                     public rt::DragHandler {
    DALAWA_TYPE(GrownUpsGate, rt::Component)
public:
    static constexpr double kHoldSeconds = 3.0;
    static constexpr int kDigitButtons = 4;

    rt::Ref<rt::GameObject> holdButton;     // pressed and held: a raycast target below this object
    rt::Ref<rt::RectTransform> holdFill;    // the bar's fill, stretched from the left as the hold goes on
    rt::Ref<rt::GameObject> holdStep;       // shown for the hold
    rt::Ref<rt::GameObject> numberStep;     // shown for the number
    rt::Ref<rt::GameObject> hint;           // "Keep holding", shown after a release too early
    rt::Ref<rt::GameObject> wrongMessage;   // "That is not it", shown after a wrong digit
    rt::Ref<rt::Text> prompt;               // the number to tap, in words, in both languages
    const ScriptableLabel* promptLabel = nullptr;  // "Tap the number {number}" per language
    std::vector<rt::Ref<rt::Button>> digitButtons;  // kDigitButtons buttons, each with a Text child

    // Set by the right digit; the corner takes it with consumePass and refuses to open without it.
    static bool passed() { return passed_; }
    // The pass, cleared: a pass opens the corner once.
    static bool consumePass();
    // A pass for a grown-up who is already inside: the activity browser opened from the corner goes
    // back to it.
    static void grantPass() { passed_ = true; }

    // The number asked for now (1..9), 0 while the hold step shows.
    int number() const { return number_; }
    // The digit on each button of the number step, in button order.
    const std::vector<int>& digits() const { return digits_; }
    // The number in words, English (language 0) or Filipino (1); empty outside 1..9.
    static std::string numberWord(int number, int language);

    // A digit button was tapped.
    void ChooseDigit(int buttonIndex);
    // Back to the first scene.
    void Back();

    void onPointerDown(rt::PointerEvent& e) override;
    void onPointerUp(rt::PointerEvent& e) override;
    void onDrag(rt::PointerEvent& e) override;

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void awake() override;
    void start() override;
    void onDisable() override;

private:
    rt::Routine _Hold();
    bool onHoldButton(const rt::GameObject* hit) const;
    void releasedEarly();
    void showFill(double fraction);
    void showHoldStep();
    void showNumberStep();
    static bool passed_;
    rt::RoutineHandle hold_;
    bool holding_ = false;
    int number_ = 0;
    std::vector<int> digits_;
};

}  // namespace dalawa
