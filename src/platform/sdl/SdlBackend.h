// The SDL2 backend: a window with SDL2's renderer, mouse and touch, sound mixed by the program on
// SDL2's audio output, SDL2_image pictures, SDL2_ttf text; and an offscreen software renderer for
// screenshots without a display.
//
// This header names no SDL type, so the program, the tests and the benchmarks can use it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/Render.h"

namespace dalawa::sdl {

struct WindowOptions {
    bool fullscreen = false;
    std::string title = "dalawa";
    std::string defaultFontPath;  // empty: Andika, else DejaVu Sans, from the system fonts
};

// The window backend's own face: what tests and benchmarks use besides the Backend interface.
class WindowBackend : public rt::Backend {
public:
    // Draws a list letterboxed into the window; does nothing when it equals the list drawn before
    // (unless the window was resized or exposed since).
    virtual void presentList(const rt::DrawList& list) = 0;
    // Draws the list, writes the window's pixels (bars included) to a PNG and shows the frame.
    virtual bool screenshotList(const rt::DrawList& list, const std::string& file, std::string& error) = 0;
    // Asks for a new window size in window coordinates (no smaller than the minimum) and waits for it
    // to take effect.
    virtual void setWindowSize(int width, int height) = 0;
    // The drawable size in pixels.
    virtual void outputSize(int& width, int& height) const = 0;
    // "opengl", "software", ...
    virtual std::string rendererName() const = 0;
    // Frames actually drawn by present (skipped ones are not counted).
    virtual long framesDrawn() const = 0;
    // Puts a mouse press, motion or release at window coordinates into the platform's event queue,
    // as the system would; the next pollEvents handles it.
    virtual void pushMouse(int action, int windowX, int windowY) = 0;
    // Same for a finger (coordinates 0..1 of the window).
    virtual void pushFinger(int action, long long fingerId, float x, float y) = 0;
    // Asks to quit as the window's close button would.
    virtual void pushQuit() = 0;
    // A press of the Escape key.
    virtual void pushEscape() = 0;
    // A press of a text field's key (Backspace, Return, Escape).
    virtual void pushKey(rt::Key key) = 0;
    // Text typed as the system delivers it while text input is on (at most 31 bytes; SDL drops it
    // while text input is off).
    virtual void pushText(const std::string& utf8) = 0;
    // True while the platform's text input (a phone's on-screen keyboard) is on.
    virtual bool textInputActive() const = 0;
};

// The action values of pushMouse and pushFinger.
inline constexpr int kPushDown = 0, kPushMove = 1, kPushUp = 2;

// Below this size the canvas's texts and touch targets get too small for a child; the window does not
// shrink further (both 16:9 and 4:3 fit in it with bars).
inline constexpr int kMinimumWindowWidth = 800, kMinimumWindowHeight = 450;

// Opens the window (1280 x 720, resizable, or full screen) with the renderer SDL_RENDER_DRIVER
// names; without one, the accelerated renderer where there is a GPU, else the software renderer
// (an OpenGL that draws on the CPU counts as none). nullptr with the reason when no window opens.
std::unique_ptr<WindowBackend> openWindow(const WindowOptions& options, std::string& error);

// True for the GL_RENDERER text of an OpenGL that draws on the CPU (llvmpipe, softpipe, swrast).
bool isSoftwareRasteriser(std::string_view glRenderer);
// The GL_RENDERER text of the OpenGL a window would get, from a hidden throwaway window; "" when
// there is none.
std::string probeOpenGlRenderer();

// Same as openWindow, as the program's Backend.
std::unique_ptr<rt::Backend> createWindowBackend(const WindowOptions& options, std::string& error);

// Installs the offscreen software renderer used for screenshots in headless runs (no display needed).
void installOffscreenRenderer(const std::string& defaultFontPath);

// Draws lists into 1920 x 1080 PNG files with SDL2's software renderer; keeps its pictures and
// text cached between calls. Needs no display.
class OffscreenCanvas {
public:
    explicit OffscreenCanvas(std::string defaultFontPath);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;
    // False with a reason when the renderer cannot be made or the file cannot be written.
    // An empty pngFile draws without writing (the caches still update). A size other than the
    // canvas's letterboxes it, as a window of that size would (a new size starts new caches).
    bool render(const rt::DrawList& list, const std::string& pngFile, std::string& error,
                int width = static_cast<int>(rt::kCanvasWidth), int height = static_cast<int>(rt::kCanvasHeight));
    // How many pictures and text labels are cached.
    void cacheSizes(std::size_t& pictures, std::size_t& texts) const;

private:
    struct State;
    std::string defaultFontPath_;
    std::unique_ptr<State> state_;
};

// A picture file's pixels, for comparing screenshots.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows from the top
    // {r, g, b, a} at (x, y); outside the picture reads as zeros.
    std::array<int, 4> at(int x, int y) const;
};
// False with a reason when the file cannot be read.
bool readPicture(const std::string& file, Pixels& out, std::string& error);

// Audio output without a window (headless with sound, e.g. the file-writing driver); nullptr if no device.
std::unique_ptr<rt::AudioDevice> createAudioDevice(std::string& error);
// Clips longer than `seconds` are decoded piece by piece as they play instead of whole (the default
// is 3 s; 0 streams every clip). False when device is not one of this backend's.
bool setAudioStreamThreshold(rt::AudioDevice& device, double seconds);

}  // namespace dalawa::sdl
