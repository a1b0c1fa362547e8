// Small builders for tests of canvases, widgets and pointer input.
#pragma once

#include <string>

#include "../Frame.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"

namespace dalawa::rt::uitest {

using dalawa::testing::kFrame;

inline GameObject& makeCanvas(Engine& e, const std::string& name = "Canvas", int order = 0) {
    GameObject& c = e.createObject(name, nullptr, true);
    c.addComponent<Canvas>().sortingOrder = order;
    return c;
}

// A rect object under parent, centred at (x, y) canvas units from the parent's centre.
inline GameObject& makeRect(Engine& e, const std::string& name, GameObject& parent, Vec2 size, Vec2 at = {}) {
    GameObject& o = e.createObject(name, &parent.transform(), true);
    o.rectTransform()->sizeDelta = size;
    o.rectTransform()->anchoredPosition = at;
    return o;
}

// Screen point of a canvas position (the default camera: canvas centre at screen 960, 540).
inline Vec2 screenAt(Vec2 canvas) { return {960 + canvas.x, 540 + canvas.y}; }

// A press and release at one point, dispatched in one frame.
inline void tap(Engine& e, Vec2 screen) {
    e.events().queue({PointerAction::Down, screen});
    e.events().queue({PointerAction::Up, screen});
    e.step(kFrame);
}

}  // namespace dalawa::rt::uitest
