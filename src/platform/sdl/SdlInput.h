// The window's input: SDL's mouse, finger, key and text events turned into the engine's input. One
// pointer at a time (the mouse, or the first finger down until it lifts); presses on the letterbox
// bars are ignored; a press whose release will never come (a second finger, focus lost, the mouse
// gone from the window) is cancelled, so nothing is dropped where it happened to be.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "platform/Input.h"
#include "platform/Math.h"

namespace dalawa::sdl::detail {

// The window's size in window coordinates and its drawable size in pixels (larger on a high-density
// screen); the canvas is letterboxed into the drawable.
struct WindowGeometry {
    int windowWidth = 0, windowHeight = 0;
    int outputWidth = 0, outputHeight = 0;
};

// Window coordinates to canvas pixels (origin bottom-left, y up), clamped to the canvas; false when
// the point lies on a letterbox bar.
bool windowToCanvas(const WindowGeometry& g, float windowX, float windowY, rt::Vec2& canvas);

// Where translated input goes: the engine's event system in the window, a recorder in tests.
struct InputSink {
    std::function<void(const rt::PointerInput&)> pointer;
    std::function<void(rt::Key)> key;
    std::function<void(const std::string&)> text;
};

class InputTranslator {
public:
    // Translates e when it is input (or a window event that ends a press); true when it was one of
    // those, whether or not it gave any input.
    bool handle(const SDL_Event& e, const WindowGeometry& g, const InputSink& sink);

private:
    void pointer(const InputSink& sink, rt::PointerAction action, rt::Vec2 screen);
    void cancel(const InputSink& sink);

    bool mouse_ = false;
    bool finger_ = false;
    SDL_FingerID fingerId_ = 0;
    rt::Vec2 lastScreen_;
};

}  // namespace dalawa::sdl::detail
