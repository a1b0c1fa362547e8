// The window's input translated without a window: SDL events in, the engine's pointer, key and text
// input out, for the gestures a child makes and the ones the app must not take as answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/SdlInput.h"

using namespace dalawa;
using sdl::detail::InputSink;
using sdl::detail::InputTranslator;
using sdl::detail::WindowGeometry;

namespace {

constexpr WindowGeometry k720p{1280, 720, 1280, 720};

// SDL_Event is a union, so the position goes into the member that belongs to the type: motion for
// a move, button for a press or release. A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL
// made from a touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not pixels: x = 0.25 lands at 480 on a
// canvas 1920 wide.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL sends focus, leave and exposed under the one type SDL_WINDOWEVENT; only window.event tells
// them apart.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// What the translator gave, one line each: "down 960,540", "key escape", "text ñ".
std::vector<std::string> translate(const std::vector<SDL_Event>& events, const WindowGeometry& g = k720p) {
    std::vector<std::string> out;
    const InputSink sink{[&](const rt::PointerInput& p) {
                             // Indexed by the action's enum value, so the names must stay in the
                             // enum's order.
                             static const char* const kNames[] = {"down", "move", "up", "cancel"};
                             out.push_back(std::string(kNames[static_cast<int>(p.action)]) + " " +
                                           std::to_string(static_cast<int>(p.screen.x)) + "," +
                                           std::to_string(static_cast<int>(p.screen.y)));
                         },
                         [&](rt::Key k) {
                             // Whatever is neither Escape nor Enter prints as backspace, so a key
                             // added to rt::Key needs its own name here.
                             out.push_back(k == rt::Key::Escape ? "key escape" : k == rt::Key::Enter ? "key enter" : "key backspace");
                         },
                         [&](const std::string& t) { out.push_back("text " + t); }};
    // One translator takes the whole list, because a press is remembered from one event to the
    // next; a new one per call keeps the cases apart.
    InputTranslator input;
    for (const SDL_Event& e : events) input.handle(e, g, sink);
    return out;
}

using Lines = std::vector<std::string>;

TEST(SdlInput, OnePointerAtATimeOnTheCanvasNeverOnItsBars) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        WindowGeometry geometry;
        Lines expected;
    };
    // In the square window the 16:9 canvas is 1000 by 562.5, leaving bars of 218.75 above and
    // below. The press at y = 50 is on a bar, so the later move to 500,500 gives nothing although
    // it is on the canvas. In the high-density case 320 is doubled to pixel 640, then scaled by
    // 1.5 to 960. A cancel carries the last position of the press, as with the first finger's
    // 480,540.
    const Case cases[] = {
        {"a drag with the mouse, in canvas pixels with y up",
         {mouse(SDL_MOUSEBUTTONDOWN, 640, 360), mouse(SDL_MOUSEMOTION, 0, 0), mouse(SDL_MOUSEBUTTONUP, 1280, 720)},
         k720p,
         {"down 960,540", "move 0,1080", "up 1920,0"}},
        {"a window of half the pixels on a high-density screen",
         {mouse(SDL_MOUSEBUTTONDOWN, 320, 180), mouse(SDL_MOUSEBUTTONUP, 320, 180)},
         {640, 360, 1280, 720},
         {"down 960,540", "up 960,540"}},
        {"a press on the bar of a square window is not taken, nor its release",
         {mouse(SDL_MOUSEBUTTONDOWN, 500, 50), mouse(SDL_MOUSEMOTION, 500, 500), mouse(SDL_MOUSEBUTTONUP, 500, 500)},
         {1000, 1000, 1000, 1000},
         {}},
        {"a touch's copy as a mouse press is left to the finger",
         {mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID), finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 7, 0.5f, 0.5f), mouse(SDL_MOUSEBUTTONUP, 640, 360, SDL_TOUCH_MOUSEID)},
         k720p,
         {"down 960,540", "up 960,540"}},
        {"a second finger cancels the press, and the first finger's moves are then nobody's",
         {finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f),
          finger(SDL_FINGERMOTION, 1, 0.3f, 0.5f), finger(SDL_FINGERUP, 1, 0.3f, 0.5f)},
         k720p,
         {"down 480,540", "cancel 480,540"}},
        {"a mouse press while a finger is down waits its turn",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), mouse(SDL_MOUSEBUTTONDOWN, 0, 0), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         k720p,
         {"down 960,540", "up 960,540"}},
        {"focus lost during a press cancels it where it was; without a press, nothing",
         {mouse(SDL_MOUSEBUTTONDOWN, 640, 360), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mouse(SDL_MOUSEBUTTONUP, 0, 0),
          windowEvent(SDL_WINDOWEVENT_LEAVE)},
         k720p,
         {"down 960,540", "cancel 960,540"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(translate(c.events, c.geometry), c.expected);
    }
}

// Nine events give six lines. The back key counts as Escape, and held Escape and Enter keys do not
// repeat while Backspace does. The A key gives nothing by itself, since typed letters arrive as
// SDL_TEXTINPUT.
TEST(SdlInput, BackAsksOnceWhileBackspaceRepeatsAndTextPassesThrough) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The bytes C3 B1 are ñ in UTF-8. The escape ends at the "o" only because that is no hex
    // digit; a letter from a to f there would be read as part of it.
    SDL_strlcpy(text.text.text, "\xC3\xB1o", sizeof text.text.text);
    EXPECT_EQ(translate({key(SDLK_ESCAPE), key(SDLK_ESCAPE, true), key(SDLK_AC_BACK), key(SDLK_BACKSPACE),
                         key(SDLK_BACKSPACE, true), key(SDLK_RETURN), key(SDLK_KP_ENTER, true), key(SDLK_a), text}),
              (Lines{"key escape", "key escape", "key backspace", "key backspace", "key enter", "text \xC3\xB1o"}));
}

// The result of handle tells the caller whether the event was used; a false leaves quitting and
// redrawing to the window's own code.
TEST(SdlInput, OtherEventsAreLeftToTheWindow) {
    InputTranslator input;
    const InputSink sink{[](const rt::PointerInput&) {}, [](rt::Key) {}, [](const std::string&) {}};
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.handle(quit, k720p, sink));
    EXPECT_FALSE(input.handle(windowEvent(SDL_WINDOWEVENT_EXPOSED), k720p, sink));
    // Losing focus counts as handled even when there is no press to cancel.
    EXPECT_TRUE(input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), k720p, sink));
}

}  // namespace
