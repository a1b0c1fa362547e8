/*
 * Turns SDL events into the engine's pointer, key and text input and passes them to an InputSink
 * at once, during handle. Positions go through windowToCanvas, from window coordinates to output
 * pixels to canvas units. The translator remembers which device holds the press: mouse_ and
 * finger_ are not both true, and moves and releases count just for the holder. A press therefore
 * gives one Down, then Moves, then either one Up or one Cancel.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

#include "platform/Render.h"
#include "platform/sdl/SdlPainter.h"

namespace dalawa::sdl::detail {

bool windowToCanvas(const WindowGeometry& g, float windowX, float windowY, rt::Vec2& canvas) {
    // A window size of zero would divide by zero, so the coordinate is then taken as it is.
    const float px = g.windowWidth > 0 ? windowX * static_cast<float>(g.outputWidth) / static_cast<float>(g.windowWidth) : windowX;
    const float py = g.windowHeight > 0 ? windowY * static_cast<float>(g.outputHeight) / static_cast<float>(g.windowHeight) : windowY;
    rt::Vec2 topDown;
    // Decided before clamping. In a 1280 x 960 output the picture starts at y 120, so y 60 maps to
    // -90: on a bar, then clamped to 0.
    const bool inside = Letterbox::fit(g.outputWidth, g.outputHeight).toCanvas(px, py, topDown);
    topDown.x = std::clamp(topDown.x, 0.0f, rt::kCanvasWidth);
    topDown.y = std::clamp(topDown.y, 0.0f, rt::kCanvasHeight);
    // Letterbox counts y downwards, the engine upwards: 0 at the top becomes 1080.
    canvas = {topDown.x, rt::kCanvasHeight - topDown.y};
    return inside;
}

void InputTranslator::pointer(const InputSink& sink, rt::PointerAction action, rt::Vec2 screen) {
    // Kept for cancel, which comes from events that carry no usable position.
    lastScreen_ = screen;
    sink.pointer(rt::PointerInput{action, screen});
}

void InputTranslator::cancel(const InputSink& sink) {
    if (!mouse_ && !finger_) return;
    // With both flags cleared, the device's later moves and its release are ignored, so no Up
    // follows a Cancel.
    mouse_ = finger_ = false;
    pointer(sink, rt::PointerAction::Cancel, lastScreen_);
}

bool InputTranslator::handle(const SDL_Event& e, const WindowGeometry& g, const InputSink& sink) {
    rt::Vec2 screen;
    switch (e.type) {
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            // The app decides what back means (a lesson must not end with its work lost); a held key
            // asks once. With a field focused the key only lets the field go.
            if (!e.key.repeat) sink.key(rt::Key::Escape);
            break;
        case SDLK_BACKSPACE: sink.key(rt::Key::Backspace); break;  // held: repeats
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (!e.key.repeat) sink.key(rt::Key::Enter);
            break;
        default: break;
        }
        return true;
    case SDL_TEXTINPUT: sink.text(e.text.text); return true;
    case SDL_WINDOWEVENT:
        // Another window took the pointer, or the mouse left this one: the release will not come here.
        if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_LEAVE) return false;
        cancel(sink);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as fingers; presses on the bars are ignored.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ || mouse_) return true;
        if (windowToCanvas(g, static_cast<float>(e.button.x), static_cast<float>(e.button.y), screen)) {
            mouse_ = true;
            pointer(sink, rt::PointerAction::Down, screen);
        }
        return true;
    case SDL_MOUSEMOTION:
        if (!mouse_ || e.motion.which == SDL_TOUCH_MOUSEID) return true;
        // The result is ignored on purpose: a drag that runs onto a bar goes on along the canvas
        // edge, and a release there still counts.
        windowToCanvas(g, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), screen);
        pointer(sink, rt::PointerAction::Move, screen);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (!mouse_ || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        windowToCanvas(g, static_cast<float>(e.button.x), static_cast<float>(e.button.y), screen);
        mouse_ = false;
        pointer(sink, rt::PointerAction::Up, screen);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as 0..1 of the window; 0.5 in a 1280 wide window is 640.
        const bool inside = windowToCanvas(g, e.tfinger.x * static_cast<float>(g.windowWidth),
                                           e.tfinger.y * static_cast<float>(g.windowHeight), screen);
        if (e.type == SDL_FINGERDOWN) {
            if (finger_ && e.tfinger.fingerId != fingerId_) {
                // A second finger cancels the press: the child is not dragging on purpose.
                cancel(sink);
                return true;
            }
            // A finger down during a mouse press, or on a bar, starts nothing, and its later
            // events are dropped below because finger_ stays false.
            if (finger_ || mouse_ || !inside) return true;
            finger_ = true;
            fingerId_ = e.tfinger.fingerId;
            pointer(sink, rt::PointerAction::Down, screen);
        } else if (finger_ && e.tfinger.fingerId == fingerId_) {
            if (e.type == SDL_FINGERUP) finger_ = false;
            pointer(sink, e.type == SDL_FINGERUP ? rt::PointerAction::Up : rt::PointerAction::Move, screen);
        }
        return true;
    }
    default: return false;
    }
}

}  // namespace dalawa::sdl::detail
