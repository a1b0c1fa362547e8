#include "platform/InputField.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/UI.h"
#include "platform/Utf8.h"

namespace dalawa::rt {

namespace {

// The byte length of the character at s[i] and the combining marks after it.
std::size_t clusterEnd(std::string_view s, std::size_t i) {
    utf8::next(s, i);
    while (i < s.size()) {
        std::size_t j = i;
        if (!utf8::isMark(utf8::next(s, j))) break;
        i = j;
    }
    return i;
}

// The character at the start of cluster with at most kMaxMarksPerCharacter of its marks: no
// language needs more, and a pile of them would take a whole name's room (or more) for one letter.
std::string_view capMarks(std::string_view cluster) {
    std::size_t i = 0;
    utf8::next(cluster, i);
    for (int marks = 0; i < cluster.size() && marks < InputField::kMaxMarksPerCharacter; ++marks) utf8::next(cluster, i);
    return cluster.substr(0, i);
}

// kept followed by as much of added (already clean) as fits in limit characters, whole
// characters with their marks only; cut is set when some of added did not fit.
std::string fitted(std::string kept, std::string_view added, int limit, bool& cut) {
    cut = false;
    std::size_t count = utf8::length(kept);
    for (std::size_t i = 0; i < added.size();) {
        const std::size_t end = clusterEnd(added, i);
        const std::string_view cluster = capMarks(added.substr(i, end - i));
        const std::size_t n = utf8::length(cluster);
        if (limit > 0 && count + n > static_cast<std::size_t>(limit)) {
            cut = true;
            break;
        }
        kept += cluster;
        count += n;
        i = end;
    }
    return kept;
}

// The start of the last code point of a well-formed s (s not empty).
std::size_t lastCodePoint(std::string_view s) {
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

}  // namespace

DALAWA_REGISTER(InputField)
void InputField::reflect(TypeBuilder<InputField>& t) {
    t.field("text", &InputField::text_);
    t.field("textComponent", &InputField::textComponent);
    t.field("placeholder", &InputField::placeholder);
    t.field("characterLimit", &InputField::characterLimit);
    t.field("interactable", &InputField::interactable);
    t.field("onValueChanged", &InputField::onValueChanged);
    t.field("onSubmit", &InputField::onSubmit);
}

void InputField::awake() {
    // The text a scene gives is held to the same rules as typed text.
    text_ = fitted({}, utf8::singleLine(text_), characterLimit, cut_);
    show();
}

void InputField::onDisable() { blur(); }

bool InputField::canTakeText() const {
    return isActiveAndEnabled() && !isDestroyed() && !gameObject().isDestroyed() && interactable &&
           detail::groupStateOf(gameObject()).interactable;
}

bool InputField::focused() const { return engine().events().focusedField() == this; }

void InputField::focus() {
    if (!canTakeText()) return;
    EventSystem& events = engine().events();
    if (events.focusedField() == this) return;
    events.setFocus(this);
    blinkFrom_ = engine().clock().now();
}

void InputField::blur() {
    EventSystem& events = engine().events();
    if (events.focused_.get() == this) events.setFocus(nullptr);
}

bool InputField::caretVisible() const {
    if (!focused()) return false;
    const double since = engine().clock().now() - blinkFrom_;
    return std::fmod(std::max(0.0, since), 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
}

void InputField::setText(std::string text) {
    if (store(fitted({}, utf8::singleLine(text), characterLimit, cut_))) onValueChanged.invoke();
}

void InputField::insert(std::string_view typed) {
    if (!canTakeText()) return;
    if (store(fitted(text_, utf8::singleLine(typed), characterLimit, cut_))) onValueChanged.invoke();
}

void InputField::press(Key key) {
    if (!canTakeText()) return;
    switch (key) {
        case Key::Backspace: {
            // A combining mark goes with the character it sits on: "n" and a combining tilde are one ñ.
            std::string t = text_;
            while (!t.empty()) {
                const std::size_t at = lastCodePoint(t);
                std::size_t i = at;
                const bool mark = utf8::isMark(utf8::next(t, i));
                t.erase(at);
                if (!mark) break;
            }
            cut_ = false;
            if (store(std::move(t))) onValueChanged.invoke();
            break;
        }
        case Key::Enter: onSubmit.invoke(); break;
        case Key::Escape: blur(); break;
    }
}

void InputField::onPointerClick(PointerEvent&) { focus(); }

bool InputField::store(std::string t) {
    if (t == text_) return false;
    text_ = std::move(t);
    blinkFrom_ = engine().clock().now();  // the caret shows at once where the text now ends
    show();
    return true;
}

void InputField::show() {
    if (Text* label = textComponent.get()) label->setText(text_);
    if (GameObject* p = placeholder.get()) p->setActive(text_.empty());
}

}  // namespace dalawa::rt
