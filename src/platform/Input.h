// Pointer, text and key input: events queued by the backend or the automation driver, dispatched to
// UI objects.
//
// [SECTION] Input       PointerAction, PointerInput: what a backend queues (screen pixels, y up); Key
// [SECTION] Handlers    interfaces a component inherits to receive pointer events
// [SECTION] EventSystem queue, dispatch once per frame, raycast, focus, back requests
//
// Dispatch, per queued input, in order:
// - Down: a raycast finds the topmost raycast target under the pointer (see EventSystem::raycast).
//   From the hit object up through its parents, the first object with an enabled PointerDownHandler
//   gets onPointerDown (every enabled one on that object). The click target (first object with an
//   enabled PointerClickHandler) and the drag target (first with an enabled DragHandler) are found
//   the same way and kept for this press.
// - Move: nothing unless a press is in progress. The first Move of a press sends onBeginDrag to the
//   drag target (there is no threshold), every Move sends onDrag. A Move searches nothing under the
//   pointer (its event's hit is empty): the drag stays with the object pressed, and what lies under
//   the pointer is looked up again only on release.
// - Up: onPointerUp to the object that got Down, then onEndDrag if a drag began, then onPointerClick
//   when the click target found under the release point is the press's click target.
// - Cancel: the press ends where the pointer last was, as an Up with `cancelled` set and no click
//   (a second finger came down, or the press left the window): a handler puts back what it moved.
// A handler is called only while its component is enabled and its object active. A Down while a
// press is in progress first releases that press where the pointer last was.
//
// Text and keys go, in order with the pointer inputs, to the focused InputField (see InputField.h);
// with none focused they are dropped, except Escape. A Down blurs the focused field first unless it
// lands on that field or its children.
//
// A back request (the Escape key, a phone's back key) means nothing to the runtime: it goes to the
// handler the app installs, after the frame's pointer events. With no handler it asks to quit.
// While a field is focused, Escape only blurs it; otherwise it is a back request.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa::rt {

// [SECTION] Input

enum class PointerAction { Down, Move, Up, Cancel };

// screen: canvas pixels, origin bottom-left, y up (0..1920, 0..1080).
struct PointerInput {
    PointerAction action = PointerAction::Down;
    Vec2 screen;
};

// The keys a text field reacts to; letters come as text (queueText), not as keys.
enum class Key { Backspace, Enter, Escape };

class InputField;

// What a handler is given. Transient: read it during the call; the Refs stay safe if kept.
struct PointerEvent {
    Vec2 position;       // screen
    Vec2 delta;          // since the previous input of this press
    Vec2 pressPosition;  // where the pointer went down
    Ref<GameObject> pressed;  // the object that got Down (or the click target when none did)
    Ref<GameObject> hit;      // the raycast target under the pointer now, if any (empty on a Move)
    bool cancelled = false;   // the press was cancelled, not released: nothing is dropped or clicked
    // The pointer's point in world space through the main camera (depth 0).
    Vec3 world() const;
};

// [SECTION] Handlers

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEvent& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEvent& e) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEvent& e) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEvent& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEvent& e) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEvent& e) = 0;
};

// [SECTION] EventSystem

class EventSystem {
public:
    explicit EventSystem(Engine& engine);
    // Adds an input for the next process().
    void queue(PointerInput input);
    // Brings canvases and layouts up to date, then dispatches the queued pointer events in order;
    // once per frame. Inputs queued by a handler wait for the next frame.
    void process();
    // The topmost raycast target under a screen point, or nullptr. Targets are active, enabled
    // Images and Texts with raycastTarget whose rotated rectangle holds the point, that no
    // enclosing CanvasGroup keeps from blocking and no RectMask above clips there; canvases with a
    // higher sortingOrder come first, then the reverse of drawing order (later siblings and children over what they cover).
    GameObject* raycast(Vec2 screen) const;
    // True between a Down and its Up.
    bool pointerDown() const { return down_; }
    // Counts the presses so far: a watcher tells a new press from the one it saw (Down raises it).
    std::uint64_t pressCount() const { return presses_; }
    // The raycast target the press in progress went down on (empty when it hit nothing or is gone).
    GameObject* pressedHit() const { return down_ ? pressHit_.get() : nullptr; }
    // Where the press in progress went down and where the pointer is now (screen).
    Vec2 pressPosition() const { return pressPosition_; }
    Vec2 pointerPosition() const { return lastPosition_; }
    // True once the press in progress has begun a drag.
    bool dragging() const { return down_ && dragging_; }
    // Ends the press in progress now, as a Cancel where the pointer is (an Up with `cancelled` set
    // and no click): a press held for another purpose, such as hearing a word, chooses nothing and
    // its handlers put back what they moved. The finger's later moves and release do nothing.
    void cancelPress();
    // True when the queue holds input that a person waits to see answered (a press, a release, a
    // key, text, a back request); a window draws it without waiting for its next tick. Moves alone
    // are not: a drag keeps the frame rate.
    bool hasPromptInput() const;

    // Adds a back request for the next process().
    void queueBack();
    // What a back request does; an empty function restores the default (Engine::requestQuit).
    void setBackHandler(std::function<void()> handler);

    // Adds typed text (UTF-8, as the platform delivers it) for the next process(). Ill-formed
    // sequences and control characters (tabs, line breaks) are removed; nothing left, nothing queued.
    void queueText(std::string utf8);
    // Adds a key press for the next process(). Escape with no field focused is a back request.
    void queueKey(Key key);
    // The field that takes text now, or nullptr; a field that can no longer take text (disabled,
    // inactive, destroyed, not interactable) has lost the focus.
    InputField* focusedField() const;
    // True while a field is focused: a backend shows its text entry (a phone's on-screen keyboard).
    bool wantsTextInput() const { return focusedField() != nullptr; }
    // The focused field's rectangle on screen (canvas pixels, origin bottom-left, y up; the bounds of
    // its turned corners), so an on-screen keyboard can keep clear of it; empty without one.
    Rect textInputArea() const;

private:
    friend class InputField;
    void setFocus(InputField* field);

    struct TextInput {
        std::string text;
    };
    using Queued = std::variant<PointerInput, TextInput, Key>;
    void dispatch(const PointerInput& in);
    void dispatchKey(Key key);
    void press(Vec2 screen);
    void move(Vec2 screen);
    void release(Vec2 screen, bool cancelled = false);
    PointerEvent makeEvent(Vec2 screen, GameObject* hit) const;

    Engine& engine_;
    std::vector<Queued> queue_;
    mutable Ref<InputField> focused_;  // cleared by focusedField() once the field cannot take text
    int backRequests_ = 0;
    std::function<void()> backHandler_;
    bool down_ = false;
    bool dragging_ = false;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
    std::uint64_t presses_ = 0;
    Ref<GameObject> pressHit_;
    Ref<GameObject> downTarget_;
    Ref<GameObject> clickTarget_;
    Ref<GameObject> dragTarget_;
};

}  // namespace dalawa::rt
