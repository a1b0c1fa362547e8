#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlRendererChoice.h"
#include "platform/sdl/SdlText.h"

namespace dalawa::sdl {

namespace {

#ifdef __EMSCRIPTEN__
// A still screen in the browser: the page's frame loop pauses until input comes or the timeout
// passes (page.js resumes it), instead of stepping and drawing every display frame.
EM_JS(void, pauseFramesUntilInput, (int timeoutMs), {
    if (Module.dalawaPauseFrames) Module.dalawaPauseFrames(timeoutMs);
});
#endif

using detail::Letterbox;
using detail::Painter;

void initImages() {
    static const bool once = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)once;
}

// Writes a surface as an RGB PNG (the alpha of a window's pixels means nothing).
bool savePng(SDL_Surface* surface, const std::string& file, std::string& error) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(rgb, file.c_str()) == 0;
    if (!ok) error = "cannot write " + file + ": " + IMG_GetError();
    SDL_FreeSurface(rgb);
    return ok;
}

class Window final : public WindowBackend {
public:
    Window(SDL_Window* window, SDL_Renderer* renderer, std::string font)
        : window_(window), renderer_(renderer), font_(std::move(font)),
          painter_(std::make_unique<Painter>(renderer, font_)) {
        if (const char* fd = std::getenv("DALAWA_FIRST_FRAME_FD")) firstFrameFd_ = std::atoi(fd);
        std::string why;
        audio_ = detail::MixerDevice::open(why);
        if (!audio_) rt::log::info("No sound device (" + why + "): running silent");
        // SDL starts with text input on where there is a keyboard; it is on only while a field is focused.
        SDL_StopTextInput();
    }

    ~Window() override {
        audio_.reset();
        painter_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        // Video stays initialised (see openWindow).
    }

    std::string name() const override { return "sdl"; }
    rt::AudioDevice* audioDevice() override { return audio_.get(); }
    bool realTime() const override { return true; }

    bool pollEvents(rt::Engine& engine) override {
        syncTextInput(engine);
        rt::EventSystem& events = engine.events();
        const detail::InputSink sink{[&](const rt::PointerInput& p) { events.queue(p); },
                                     [&](rt::Key k) { events.queueKey(k); },
                                     [&](const std::string& t) { events.queueText(t); }};
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) handle(e, sink, quit);
        return !quit;
    }

    // Returns at once while the window needs drawing (before the first frame, after a resize or
    // an expose): the caller's next present must not wait for an unrelated event.
    void waitForEvents(double timeoutSeconds) override {
        if (dirty_) return;
        const int ms = timeoutSeconds <= 0 ? 0 : static_cast<int>(timeoutSeconds * 1000 + 0.5);
#ifdef __EMSCRIPTEN__
        if (ms > 0) pauseFramesUntilInput(ms);  // a browser page must never block
#else
        SDL_WaitEventTimeout(nullptr, ms);
#endif
    }

#ifdef __EMSCRIPTEN__
    bool platformPacesFrames() const override { return true; }
#endif
    bool needsDraw() const override { return dirty_; }

    void present(rt::Engine& engine) override { presentList(rt::buildDrawList(engine)); }

    bool screenshot(rt::Engine& engine, const std::string& file, std::string& error) override {
        return screenshotList(rt::buildDrawList(engine), file, error);
    }

    void presentList(const rt::DrawList& list) override {
        if (!dirty_ && detail::sameDrawList(list, last_)) return;
        draw(list);
        show();
    }

    bool screenshotList(const rt::DrawList& list, const std::string& file, std::string& error) override {
        draw(list);
        int w = 0, h = 0;
        outputSize(w, h);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        bool ok = shot != nullptr;
        if (!ok) error = SDL_GetError();
        if (ok && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0) {
            error = std::string("cannot read the window's pixels: ") + SDL_GetError();
            ok = false;
        }
        if (ok) ok = savePng(shot, file, error);
        if (shot) SDL_FreeSurface(shot);
        show();
        return ok;
    }

    void setWindowSize(int width, int height) override {
        SDL_SetWindowSize(window_, width, height);
        // The window keeps to its minimum size, so that is the size to wait for.
        width = std::max(width, kMinimumWindowWidth);
        height = std::max(height, kMinimumWindowHeight);
        for (int i = 0; i < 200; ++i) {
            SDL_PumpEvents();
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            if (w == width && h == height) break;
            SDL_Delay(5);
        }
        dirty_ = true;
    }

    void outputSize(int& width, int& height) const override {
        if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) SDL_GetWindowSize(window_, &width, &height);
    }

    std::string rendererName() const override {
        SDL_RendererInfo info;
        return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
    }

    long framesDrawn() const override { return frames_; }

    void pushMouse(int action, int x, int y) override {
        SDL_Event e{};
        if (action == kPushMove) {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(window_);
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.type = action == kPushDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(window_);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = action == kPushDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }

    void pushFinger(int action, long long fingerId, float x, float y) override {
        SDL_Event e{};
        e.type = action == kPushDown ? SDL_FINGERDOWN : action == kPushMove ? SDL_FINGERMOTION : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = fingerId;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = SDL_GetWindowID(window_);
        SDL_PushEvent(&e);
    }

    void pushQuit() override {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }

    void pushEscape() override { pushKey(rt::Key::Escape); }

    void pushKey(rt::Key key) override {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window_);
        e.key.state = SDL_PRESSED;
        switch (key) {
        case rt::Key::Backspace:
            e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
            e.key.keysym.sym = SDLK_BACKSPACE;
            break;
        case rt::Key::Enter:
            e.key.keysym.scancode = SDL_SCANCODE_RETURN;
            e.key.keysym.sym = SDLK_RETURN;
            break;
        case rt::Key::Escape:
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            e.key.keysym.sym = SDLK_ESCAPE;
            break;
        }
        SDL_PushEvent(&e);
    }

    void pushText(const std::string& utf8) override {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(window_);
        SDL_strlcpy(e.text.text, utf8.c_str(), sizeof e.text.text);
        SDL_PushEvent(&e);
    }

    bool textInputActive() const override { return SDL_IsTextInputActive() == SDL_TRUE; }

private:
    // Text input (and a phone's on-screen keyboard) follows the focus of the last frame; the keyboard
    // is told where the field is, so it can keep clear of it.
    void syncTextInput(rt::Engine& engine) {
        const bool wanted = engine.events().wantsTextInput();
        if (wanted != textInput_) {
            if (wanted) SDL_StartTextInput();
            else SDL_StopTextInput();
            textInput_ = wanted;
            textArea_ = {};
        }
        if (!wanted) return;
        const rt::Rect area = engine.events().textInputArea();
        if (area.x == textArea_.x && area.y == textArea_.y && area.width == textArea_.width &&
            area.height == textArea_.height)
            return;
        textArea_ = area;
        SDL_Rect r;
        if (toWindow(area, r)) SDL_SetTextInputRect(&r);
    }

    // A rectangle of canvas pixels (y up) to window coordinates; false when the window has no size.
    bool toWindow(const rt::Rect& area, SDL_Rect& out) const {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        outputSize(ow, oh);
        if (ww <= 0 || wh <= 0 || ow <= 0 || oh <= 0) return false;
        const Letterbox box = Letterbox::fit(ow, oh);
        // Canvas pixels (y down) to output pixels, then output pixels to window coordinates.
        const float left = area.x, top = rt::kCanvasHeight - (area.y + area.height);
        const SDL_FPoint a = box.toOutput({left, top});
        const SDL_FPoint b = box.toOutput({left + area.width, top + area.height});
        const float sx = static_cast<float>(ww) / static_cast<float>(ow), sy = static_cast<float>(wh) / static_cast<float>(oh);
        out.x = static_cast<int>(std::lround(a.x * sx));
        out.y = static_cast<int>(std::lround(a.y * sy));
        out.w = static_cast<int>(std::lround((b.x - a.x) * sx));
        out.h = static_cast<int>(std::lround((b.y - a.y) * sy));
        return true;
    }

    void draw(const rt::DrawList& list) {
        int w = 0, h = 0;
        outputSize(w, h);
        painter_->draw(list, w, h);
        last_ = list;
        dirty_ = false;
    }

    void show() {
        SDL_RenderPresent(renderer_);
        ++frames_;
        if (frames_ == 1 && firstFrameFd_ > 0) {
            // Benchmarks time start-up to this line.
            constexpr std::string_view line = "frame\n";
            if (::write(firstFrameFd_, line.data(), line.size()) < 0) firstFrameFd_ = -1;
        }
    }

    detail::WindowGeometry geometry() const {
        detail::WindowGeometry g;
        SDL_GetWindowSize(window_, &g.windowWidth, &g.windowHeight);
        outputSize(g.outputWidth, g.outputHeight);
        return g;
    }

    void handle(const SDL_Event& e, const detail::InputSink& sink, bool& quit) {
        if (input_.handle(e, geometry(), sink)) return;
        switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: dirty_ = true; break;
            default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET: dirty_ = true; break;
        case SDL_RENDER_DEVICE_RESET:
            // Every texture is gone with the device.
            painter_ = std::make_unique<Painter>(renderer_, font_);
            dirty_ = true;
            break;
        default: break;
        }
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::string font_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<detail::MixerDevice> audio_;
    rt::DrawList last_;
    bool dirty_ = true;
    long frames_ = 0;
    int firstFrameFd_ = -1;
    detail::InputTranslator input_;
    bool textInput_ = false;
    rt::Rect textArea_;
};

}  // namespace

std::unique_ptr<WindowBackend> openWindow(const WindowOptions& options, std::string& error) {
#if defined(__GLIBC__)
    // Decoded pictures, text surfaces and clips (128 kB and more) each get pages of their own that
    // go back to the system when freed. Left to itself, glibc raises this threshold to the largest
    // block freed so far and serves the next ones from the heap, which a window that decodes and
    // lets go of pictures scene after scene then fragments and grows.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
#endif
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A phone's back key arrives as a key press instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Before video starts: the choice may probe the OpenGL here in a child process meanwhile.
    detail::RendererChoice renderers;
    // Video is initialised once for the process and not quit with a window: quitting unloads the
    // X11 libraries SDL opened, and reopening them for every window costs for nothing.
    SDL_Window* window = nullptr;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    initImages();
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, flags);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
    SDL_Renderer* renderer = renderers.createFor(window);
    if (!renderer) {
        error = std::string("no renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::make_unique<Window>(window, renderer, options.defaultFontPath);
}

std::unique_ptr<rt::Backend> createWindowBackend(const WindowOptions& options, std::string& error) {
    return openWindow(options, error);
}

struct OffscreenCanvas::State {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    ~State() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenCanvas::OffscreenCanvas(std::string defaultFontPath) : defaultFontPath_(std::move(defaultFontPath)) {}
OffscreenCanvas::~OffscreenCanvas() = default;

bool OffscreenCanvas::render(const rt::DrawList& list, const std::string& pngFile, std::string& error, int width,
                             int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels cannot be drawn";
        return false;
    }
    if (state_ && (state_->surface->w != width || state_->surface->h != height)) state_.reset();
    if (!state_) {
        initImages();
        auto s = std::make_unique<State>();
        s->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
        if (s->surface) s->renderer = SDL_CreateSoftwareRenderer(s->surface);
        if (!s->renderer) {
            error = std::string("no offscreen renderer: ") + SDL_GetError();
            return false;
        }
        s->painter = std::make_unique<Painter>(s->renderer, defaultFontPath_);
        state_ = std::move(s);
    }
    state_->painter->draw(list, state_->surface->w, state_->surface->h);
    SDL_RenderFlush(state_->renderer);
    if (pngFile.empty()) return true;
    return savePng(state_->surface, pngFile, error);
}

void OffscreenCanvas::cacheSizes(std::size_t& pictures, std::size_t& texts) const {
    pictures = state_ ? state_->painter->cachedPictures() : 0;
    texts = state_ ? state_->painter->cachedTexts() : 0;
}

std::array<int, 4> Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    if (i + 3 >= rgba.size()) return {0, 0, 0, 0};
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool readPicture(const std::string& file, Pixels& out, std::string& error) {
    initImages();
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

void installOffscreenRenderer(const std::string& defaultFontPath) {
    auto canvas = std::make_shared<OffscreenCanvas>(defaultFontPath);
    rt::setOffscreenRenderer([canvas](const rt::DrawList& list, const std::string& file, std::string& error, int width,
                                      int height) { return canvas->render(list, file, error, width, height); });
    // Widths come from the fonts that draw the text, at the canvas size (the window scales both alike).
    auto fonts = std::make_shared<detail::FontBook>(defaultFontPath);
    rt::setTextMeasurer([fonts](const std::string& text, const rt::Font* font, float fontSize, bool plainText) {
        if (!(fontSize >= 0.5f) || text.empty()) return 0.0f;
        const int pixels = fontSize > 2000 ? 2000 : static_cast<int>(std::lround(fontSize));
        std::string resolved;
        TTF_Font* f = fonts->get(font ? font->path : std::string(), pixels, resolved);
        std::string plain = plainText ? text : std::string();
        if (!plainText)
            for (const detail::TextRun& run : detail::parseRichText(text, rt::Color::black())) plain += run.text;
        int w = 0, h = 0;
        if (!f || plain.empty() || TTF_SizeUTF8(f, plain.c_str(), &w, &h) != 0) return 0.5f * fontSize * static_cast<float>(rt::utf8::length(plain));
        return static_cast<float>(w) * fontSize / static_cast<float>(pixels);
    });
}

std::unique_ptr<rt::AudioDevice> createAudioDevice(std::string& error) { return detail::MixerDevice::open(error); }

bool setAudioStreamThreshold(rt::AudioDevice& device, double seconds) {
    auto* mixer = dynamic_cast<detail::MixerDevice*>(&device);
    if (mixer) mixer->setStreamThreshold(seconds);
    return mixer != nullptr;
}

}  // namespace dalawa::sdl

#ifdef __EMSCRIPTEN__
// The browser's back button or back gesture (page.js): a phone's back key, which the scene answers
// as it answers Escape in the window.
extern "C" EMSCRIPTEN_KEEPALIVE void dalawa_browser_back() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
}
#endif
