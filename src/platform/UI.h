// UI widgets on canvases: pictures, labels, buttons, sliders, groups, lines and a horizontal layout.
//
// [SECTION] Canvas                the 1920 x 1080 drawing layer; sortingOrder orders layers
// [SECTION] Graphic, Image, Text  what is drawn and what the pointer hits
// [SECTION] Button, Slider        controls
// [SECTION] CanvasGroup           alpha, raycast blocking and interactability for a subtree
// [SECTION] RectMask              clips a subtree to a rectangle
// [SECTION] LineRenderer          a polyline in world space
// [SECTION] HorizontalLayoutGroup children placed left to right
// [SECTION] detail                the drawing-order walk shared by drawing, pointer and physics queries
//
// Local positions and sizes under a canvas are canvas units; world units are canvas units x 0.01.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Gradient.h"
#include "platform/Input.h"
#include "platform/Render.h"

namespace dalawa::rt {

// [SECTION] Canvas

// On a root object, or on a UI object whose parent is a plain (non-UI) object, makes its rectangle the
// 1920 x 1080 canvas at its parent's origin (the world origin for a root), scale 0.01 (applied when
// it wakes and kept every frame). Canvases with a higher sortingOrder draw over and get the pointer
// before lower ones; equal orders keep hierarchy order. A canvas inside another UI object is only a
// grouping: its sortingOrder is not used.
class Canvas : public Component {
    DALAWA_TYPE(Canvas, Component)
public:
    int sortingOrder = 0;

    // Re-applies the canvas rectangle (screen canvases only).
    void applyCanvasRect();

protected:
    void awake() override;
    void update() override;

private:
    bool complained_ = false;
};

// [SECTION] Graphic, Image, Text

// Common part of Image and Text: a tint and whether the pointer can hit it.
class Graphic : public Component {
    DALAWA_TYPE(Graphic, Component)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // True if the world point lies in the graphic's (rotated) rectangle.
    bool containsWorld(Vec2 world) const;

protected:
    Graphic() = default;
};

// A picture (a plain rectangle of its colour when sprite is null), stretched over its rectangle.
class Image : public Graphic {
    DALAWA_TYPE(Image, Graphic)
public:
    const Sprite* sprite = nullptr;
    bool preserveAspect = false;
    // Nine-slice drawing: the picture's border (left, top, right, bottom, in picture pixels) keeps its
    // size while the rest stretches, so one rounded panel picture serves every size. All zero: the
    // picture is stretched whole. sliceScale is canvas pixels per picture pixel for the border.
    Vec4 sliceBorder;
    float sliceScale = 1;
};

// A UTF-8 label; the text may hold <color=#RRGGBB>..</color> runs.
class Text : public Graphic {
    DALAWA_TYPE(Text, Graphic)
public:
    Text();
    const Font* font = nullptr;  // nullptr: the pack's default font
    float fontSize = 36;         // canvas units
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;
    // Shown exactly as it is, "<color=...>" included: for text a person typed, never read as markup.
    bool plainText = false;

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    // Text from a person (a typed name): set, and shown as plain text from now on.
    void setPlainText(std::string t) {
        text_ = std::move(t);
        plainText = true;
    }

private:
    std::string text_;
};

// [SECTION] Button, Slider

// A click handler with a colour state. A click runs onClick only while the component is enabled,
// its object active, interactable is true and no enclosing CanvasGroup is non-interactable. A
// disabled Button does not take the click at all: it goes on to a handler further up. The state
// colour (normal, pressed, disabled) multiplies the target graphic's colour when drawn; while
// pressed the button and everything on it are also drawn pressedScale times their size, about the
// button's centre, so a finger sees the press (hit tests keep the full size).
class Button : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
    DALAWA_TYPE(Button, Component)
public:
    bool interactable = true;
    Ref<Image> targetGraphic;  // when unset, the Image on the same object (taken in awake)
    Color normalColor = Color::white();
    Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
    float pressedScale = 0.94f;
    Event onClick;

    // Runs onClick as a tap would: only when the button can be clicked. True if it ran.
    bool click();
    // interactable, and no enclosing enabled CanvasGroup says otherwise.
    bool isInteractable() const;
    // The colour the target graphic is multiplied by now.
    Color stateColor() const;
    // True between a press on the button and its release, while it can be clicked.
    bool isPressed() const { return pressed_ && isInteractable(); }
    // Ends the current press without a click: its release does nothing (a press held for another
    // purpose, such as hearing a card's title).
    void cancelClick();

    void onPointerDown(PointerEvent& e) override;
    void onPointerUp(PointerEvent& e) override;
    void onPointerClick(PointerEvent& e) override;

protected:
    void awake() override;
    void onDisable() override;

private:
    bool pressed_ = false;
    bool clickCancelled_ = false;
};

// A horizontal value control, left (minValue) to right (maxValue). Pressing or dragging along the
// area sets the value: the handle's parent rectangle, else the fill's parent, else its own.
class Slider : public Component, public PointerDownHandler, public DragHandler {
    DALAWA_TYPE(Slider, Component)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    EventOf<float> onValueChanged;
    Ref<RectTransform> fillRect;    // stretched from the left edge to the value
    Ref<RectTransform> handleRect;  // placed at the value

    float value() const { return value_; }
    // Clamps (and rounds for wholeNumbers); fires onValueChanged when the value changed.
    void setValue(float v);
    // Same, without firing onValueChanged.
    void setValueWithoutNotify(float v);
    // Where the value lies between minValue and maxValue, 0..1.
    float normalizedValue() const;

    void onPointerDown(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;

protected:
    void awake() override;

private:
    float constrain(float v) const;
    void updateVisuals();
    void setFromPointer(const PointerEvent& e);
    float value_ = 0;
};

// [SECTION] CanvasGroup

// Applies to its own object and everything beneath it: alpha multiplies what is drawn; with
// blocksRaycasts false nothing beneath is a raycast target; with interactable false the controls
// beneath do not react. A full-screen Image under a blocking group (any alpha, even 0) swallows
// every tap: nothing under it is reached.
class CanvasGroup : public Component {
    DALAWA_TYPE(CanvasGroup, Component)
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// [SECTION] RectMask

// Clips everything beneath its object to the object's rectangle: descendants are drawn only inside
// it, and the pointer reaches them only there (a tap outside goes to what lies under them). Masks
// inside masks clip to the intersection. The clip is the rectangle's axis-aligned bounds on the
// canvas, so a turned mask clips to the box around it. The mask's own graphics are not clipped.
class RectMask : public Component {
    DALAWA_TYPE(RectMask, Component)
};

// [SECTION] LineRenderer

// A polyline; positions are world points (or local to the object without useWorldSpace). Widths
// are world units; colorGradient colours the line by the distance along it, 0 at the first point
// and 1 at the last.
class LineRenderer : public Component {
    DALAWA_TYPE(LineRenderer, Component)
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Gradient colorGradient;  // no keys: white
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Resizes the point list (new points at the origin); a negative count logs an error.
    void setPositionCount(int n);
    // An index outside 0..positionCount()-1 logs an error and changes nothing.
    void setPosition(int index, Vec3 p);
    // The point at index; outside the range logs an error and gives the origin.
    Vec3 getPosition(int index) const;
};

// [SECTION] HorizontalLayoutGroup

// Places its active children left to right by their widths, inside the padding, with spacing
// between them; childAlignment puts the row (and each child vertically) in the free space. With
// childForceExpandWidth the free width is shared out as equal extra slot space per child.
// layout() runs every frame before drawing and pointer input, and moves children only when
// something that decides their places changed (children, order, active flags, sizes, pivots,
// the group's rectangle or settings): a child a script moves stays put until then.
class HorizontalLayoutGroup : public Component {
    DALAWA_TYPE(HorizontalLayoutGroup, Component)
public:
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    TextAlign childAlignment = TextAlign::UpperLeft;
    bool childForceExpandWidth = false;

    // Lays the children out if their inputs changed since the last layout.
    void layout();
    // Makes the next layout() place the children whatever changed.
    void markDirty() { laidOut_.clear(); dirty_ = true; }

private:
    struct Entry {
        Ref<RectTransform> child;
        Vec2 size, pivot, anchorMin, anchorMax;
        bool operator==(const Entry& o) const {
            return child == o.child && size == o.size && pivot == o.pivot && anchorMin == o.anchorMin &&
                   anchorMax == o.anchorMax;
        }
    };
    std::vector<Entry> laidOut_;
    std::array<float, 11> inputs_{};  // the settings and the group's size at the last layout
    bool dirty_ = true;
};

// [SECTION] detail

namespace detail {

// What the CanvasGroups above (and on) an object say, and the RectMasks above it.
struct GroupState {
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool clipped = false;
    Rect clip;  // world units, axis-aligned; only while clipped (may be empty: nothing shows)

    // False when a mask hides the world point.
    bool shows(Vec2 world) const { return !clipped || clip.contains(world); }
};

// Brings canvases up to date before drawing or hit tests: root canvas rectangles and layouts.
void prepareCanvases(const Engine& engine);

// Visits every active, not destroyed object in drawing order: layers (the top canvases by
// sortingOrder, stable; a root without a canvas at 0), each depth first in sibling order. visit
// returns false to skip the object's children. Objects under a disabled top canvas are skipped.
void forEachInDrawOrder(const Engine& engine, const std::function<bool(GameObject&, const GroupState&)>& visit);

// The enclosing enabled CanvasGroups of an object, combined.
GroupState groupStateOf(const GameObject& o);

}  // namespace detail

}  // namespace dalawa::rt
