/*
 * Two hurdles stand in a row here, and the number being asked for doubles as the state: zero means
 * the hold step is up, and anything else means a digit is awaited. A press on the hold button
 * starts a routine that fills the bar and, once the time is reached, draws the number and its four
 * digits. A tap is then compared with that number by button position. The right digit sets a
 * static flag before the next scene is loaded; a wrong one goes back to the hold.
 */
#include "shell/GrownUpsGate.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/LoadingManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace dalawa {

DALAWA_REGISTER(GrownUpsGate)
void GrownUpsGate::reflect(rt::TypeBuilder<GrownUpsGate>& t) {
    t.field("holdButton", &GrownUpsGate::holdButton);
    t.field("holdFill", &GrownUpsGate::holdFill);
    t.field("holdStep", &GrownUpsGate::holdStep);
    t.field("numberStep", &GrownUpsGate::numberStep);
    t.field("hint", &GrownUpsGate::hint);
    t.field("wrongMessage", &GrownUpsGate::wrongMessage);
    t.field("prompt", &GrownUpsGate::prompt);
    t.field("promptLabel", &GrownUpsGate::promptLabel);
    t.field("digitButtons", &GrownUpsGate::digitButtons);
    t.op("ChooseDigit", &GrownUpsGate::ChooseDigit);
    t.op("Back", &GrownUpsGate::Back);
}

// Static, so the pass outlives this component and can still be read once the gate's own scene is
// gone.
bool GrownUpsGate::passed_ = false;

namespace {

constexpr const char* kWords[2][9] = {
    {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
    {"isa", "dalawa", "tatlo", "apat", "lima", "anim", "pito", "walo", "siyam"},
};
constexpr const char* kNumberMark = "{number}";

void click() {
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
}

void show(const rt::Ref<rt::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

bool GrownUpsGate::consumePass() {
    const bool was = passed_;
    passed_ = false;
    return was;
}

// The table starts at 0 while numbers start at 1, so numberWord(2, 1) reads kWords[1][1],
// "dalawa".
std::string GrownUpsGate::numberWord(int number, int language) {
    if (number < 1 || number > 9 || language < 0 || language > 1) return {};
    return kWords[language][number - 1];
}

// The mark is required in each language's text because showNumberStep puts the word in its place;
// a text without it would never say which number to tap.
void GrownUpsGate::validateContent(std::vector<std::string>& problems) const {
    if (!holdButton) problems.push_back("GrownUpsGate: holdButton names no object; the gate cannot be passed");
    if (!numberStep) problems.push_back("GrownUpsGate: numberStep names no object; the gate cannot be passed");
    if (!prompt) problems.push_back("GrownUpsGate: prompt names no text");
    if (digitButtons.size() != kDigitButtons || std::any_of(digitButtons.begin(), digitButtons.end(), [](const auto& b) { return !b; }))
        problems.push_back("GrownUpsGate: digitButtons needs " + std::to_string(kDigitButtons) + " buttons");
    if (!promptLabel) {
        problems.push_back("GrownUpsGate: promptLabel names no label");
    } else {
        checkLanguages(promptLabel->text, "GrownUpsGate.promptLabel text", problems);
        for (const std::string& t : promptLabel->text)
            if (t.find(kNumberMark) == std::string::npos)
                problems.push_back("GrownUpsGate: promptLabel text '" + t + "' has no " + kNumberMark);
    }
}

void GrownUpsGate::awake() {
    // A pass the corner never took (its scene did not open) does not carry over to this visit.
    passed_ = false;
}

void GrownUpsGate::start() { showHoldStep(); }

// Without the stop, a hold still running could go on to show the number step after the gate is
// disabled.
void GrownUpsGate::onDisable() {
    hold_.stop();
    holding_ = false;
}

// The object hit may be a child of the button, such as its picture or caption, so the search
// climbs through the parents until it meets the button or runs out.
bool GrownUpsGate::onHoldButton(const rt::GameObject* hit) const {
    if (!holdButton || !hit) return false;
    for (const rt::Transform* t = &hit->transform(); t; t = t->parent())
        if (&t->gameObject() == holdButton.get()) return true;
    return false;
}

// A nonzero number_ means the digits are showing, and presses then no longer start a hold.
void GrownUpsGate::onPointerDown(rt::PointerEvent& e) {
    if (number_ != 0 || !onHoldButton(e.hit.get())) return;
    show(hint, false);
    show(wrongMessage, false);
    holding_ = true;
    startSingleRoutine(hold_, _Hold());
}

// After a completed hold holding_ is already false, so lifting the finger then does not bring the
// hint back.
void GrownUpsGate::onPointerUp(rt::PointerEvent&) {
    if (holding_) releasedEarly();
}

void GrownUpsGate::onDrag(rt::PointerEvent& e) {
    if (!holding_) return;
    // Sliding off the button is letting go of it.
    const auto* image = holdButton ? holdButton->getComponent<rt::Image>() : nullptr;
    // The pointer is tested in world coordinates against the button's own Image; with no Image
    // there, sliding never ends the hold.
    const rt::Vec3 w = e.world();
    if (image && !image->containsWorld({w.x, w.y})) releasedEarly();
}

// Time is measured from the clock rather than counted in frames, so the frame rate does not change
// how long the hold takes. At 1.5 s the bar stands at 1.5 / 3 = 0.5. The fill is drawn before the
// time is checked, so the bar is full when the step changes.
rt::Routine GrownUpsGate::_Hold() {
    const double began = engine().clock().now();
    for (;;) {
        const double held = engine().clock().now() - began;
        showFill(held / kHoldSeconds);
        if (held >= kHoldSeconds) break;
        co_await rt::nextFrame();
    }
    holding_ = false;
    showNumberStep();
}

void GrownUpsGate::releasedEarly() {
    holding_ = false;
    hold_.stop();
    showFill(0);
    show(hint, true);
}

// The width comes from the anchors alone, as a share of the parent, which is why size and position
// offsets are zeroed. The last frame usually overshoots, for example 3.02 / 3 = 1.007, and the
// clamp keeps the bar inside its frame.
void GrownUpsGate::showFill(double fraction) {
    if (!holdFill) return;
    holdFill->anchorMin = {0, 0};
    holdFill->anchorMax = {static_cast<float>(std::clamp(fraction, 0.0, 1.0)), 1};
    holdFill->sizeDelta = {0, 0};
    holdFill->anchoredPosition = {0, 0};
}

// wrongMessage is left as it is, so ChooseDigit can show it on top of this step; the next press
// hides it.
void GrownUpsGate::showHoldStep() {
    number_ = 0;
    digits_.clear();
    showFill(0);
    show(hint, false);
    show(numberStep, false);
    show(holdStep, true);
}

void GrownUpsGate::showNumberStep() {
    auto& random = engine().random();
    // The upper bound is exclusive, giving 1 to 9, the same convention the index draws below
    // depend on.
    number_ = random.range(1, 10);
    // Three other digits, all different, then the four in a random order.
    std::vector<int> others;
    for (int d = 1; d <= 9; ++d)
        if (d != number_) others.push_back(d);
    // Each digit drawn is erased from the rest, so none repeats. With 7 asked, others is 1 to 6,
    // 8, 9; k = 2 takes 3, and the next draw chooses among seven.
    digits_ = {number_};
    while (digits_.size() < kDigitButtons && !others.empty()) {
        const auto k = static_cast<std::size_t>(random.range(0, static_cast<int>(others.size())));
        digits_.push_back(others[k]);
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // Shuffles from the back: each place swaps with itself or an earlier one, so the right digit
    // is not stuck on the first button.
    for (std::size_t n = digits_.size(); n > 1; --n)
        std::swap(digits_[n - 1], digits_[static_cast<std::size_t>(random.range(0, static_cast<int>(n)))]);

    for (std::size_t i = 0; i < digitButtons.size(); ++i) {
        rt::Button* b = digitButtons[i].get();
        if (!b) continue;
        b->gameObject().setActive(i < digits_.size());
        if (i >= digits_.size()) continue;
        if (auto* label = b->gameObject().getComponentInChildren<rt::Text>(true)) label->setText(std::to_string(digits_[i]));
    }
    if (prompt) {
        std::string shown;
        // One line per language, English first, so a 2 is asked for as "two" above "dalawa".
        for (int language = 0; language < 2; ++language) {
            std::string line = promptLabel ? promptLabel->textIn(language) : std::string(kNumberMark);
            if (const auto at = line.find(kNumberMark); at != std::string::npos)
                line.replace(at, std::string(kNumberMark).size(), numberWord(number_, language));
            if (!shown.empty()) shown += '\n';
            shown += line;
        }
        prompt->setText(shown);
    }
    show(holdStep, false);
    show(numberStep, true);
}

void GrownUpsGate::ChooseDigit(int buttonIndex) {
    click();
    if (number_ == 0) return;  // not asked yet
    if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= digits_.size()) {
        rt::log::error("GrownUpsGate: no digit button " + std::to_string(buttonIndex));
        return;
    }
    // Going back to the hold zeroes number_, so further taps are ignored and the next hold draws
    // afresh.
    if (digits_[static_cast<std::size_t>(buttonIndex)] != number_) {
        showHoldStep();
        show(wrongMessage, true);
        return;
    }
    // The pass must be set before the load, since the corner asks for it; zeroing number_ makes a
    // second tap during loading do nothing.
    passed_ = true;
    number_ = 0;
    rt::log::info("Grown-ups gate passed: opening GrownUps");
    LoadingManager::Load(std::string("GrownUps"));
}

void GrownUpsGate::Back() {
    click();
    LoadingManager::Load(0);
}

}  // namespace dalawa
