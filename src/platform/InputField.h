// A one-line text entry field: a tap focuses it, typed text is appended to its label, Backspace
// takes the last character back, Enter submits and Escape lets go.
//
// The EventSystem keeps one focused field for the whole engine and hands it the queued text and
// keys (see Input.h); a pointer Down outside the focused field's object and children blurs it. A
// field that is disabled, inactive, destroyed or not interactable (its own flag, or an enclosing
// CanvasGroup) loses focus and takes no text.
//
// The text is kept as typed (no case change, no composing), on one line: ill-formed UTF-8 and
// control characters never get in. characterLimit counts Unicode characters (code points), and
// an input is never cut between a character and the combining marks after it; a character keeps
// at most kMaxMarksPerCharacter marks.
//
// While focused, a caret blinks after the text (0.5 s on, 0.5 s off, shown at once after each
// change); it is drawn with the label, never written into it, so the label's text is what was typed.
#pragma once

#include <string>
#include <string_view>

#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace dalawa::rt {

class Text;

class InputField : public Component, public PointerClickHandler {
    DALAWA_TYPE(InputField, Component)
public:
    Ref<Text> textComponent;    // shows the typed text
    Ref<GameObject> placeholder;  // shown while the text is empty, hidden otherwise
    int characterLimit = 24;    // Unicode characters; 0 or less: no limit
    bool interactable = true;
    Event onValueChanged;  // after every change of the text (typed, erased or set)
    Event onSubmit;        // Enter, while focused

    static constexpr double kCaretBlinkSeconds = 0.5;
    // Combining marks kept on one character; more are dropped.
    static constexpr int kMaxMarksPerCharacter = 4;

    const std::string& text() const { return text_; }
    // True when the last text typed or set did not all fit in characterLimit (until a Backspace),
    // so the screen can say so instead of the text being cut without a word.
    bool wasCut() const { return cut_; }
    // Cleans the text (one line, well-formed), cuts it to the limit, shows it in the label and the
    // placeholder; fires onValueChanged only when the text changed.
    void setText(std::string text);

    // Takes the focus (from any other field); does nothing when the field cannot take text.
    void focus();
    // Gives the focus up if it has it.
    void blur();
    bool focused() const;
    // Enabled, active, not destroyed, interactable and under no non-interactable CanvasGroup.
    bool canTakeText() const;
    // Focused and in the shown half of the blink.
    bool caretVisible() const;

    // Appends typed text (cleaned and cut as setText does); the EventSystem calls it.
    void insert(std::string_view typed);
    // Backspace, Enter and Escape; the EventSystem calls it.
    void press(Key key);

    void onPointerClick(PointerEvent& e) override;

protected:
    void awake() override;
    void onDisable() override;

private:
    // Stores t (already cleaned and cut) and shows it; true when it changed.
    bool store(std::string t);
    void show();
    std::string text_;
    bool cut_ = false;
    double blinkFrom_ = 0;  // when the caret last came on
};

}  // namespace dalawa::rt
