#include "app/Program.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "app/Automation.h"
#include "app/DeviceSync.h"
#if DALAWA_HAVE_CLASS_SYNC
#include "app/SyncServer.h"
#endif
#include "app/Report.h"
#include "app/Schema.h"
#include "app/Validator.h"
#include "app/Version.h"
#include "core/GameManager.h"
#include "navigation/NavigationManager.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"
#include "platform/FramePacer.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/headless/HeadlessBackend.h"
#if DALAWA_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef DALAWA_INSTALLED_CONTENT
#define DALAWA_INSTALLED_CONTENT "../share/dalawa/demo"
#endif

namespace dalawa::app {
namespace {

std::atomic<bool> g_stop{false};
std::atomic<bool> g_inFrame{false};

// Ctrl+C and SIGTERM during a frame end the run when the frame is done. Between frames the program
// only waits (for a command, an event or the next frame) and every file it writes is written whole,
// so it ends at once, as the signal's default would; a wait on standard input never holds it.
extern "C" void onSignal(int sig) {
    if (g_inFrame) {
        g_stop = true;
        return;
    }
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
}

// The handler is used once: a second signal ends the program at once, even inside a frame.
void installStopHandlers() {
    struct sigaction stop {};
    stop.sa_handler = onSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
}

#if DALAWA_HAVE_SDL
std::string defaultFontPath(const rt::ContentPack* pack) {
    if (pack) {
        if (const rt::Font* f = pack->defaultFont()) return f->path;
    }
    for (const char* p : {"/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

bool hasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
#endif

// Where the bundled pack may be, beside the program itself (never the working folder): the
// installed data folder, then the build folder's link to the source tree.
std::vector<std::filesystem::path> bundledContentPlaces() {
#ifdef __EMSCRIPTEN__
    return {"/content/demo"};  // preloaded into the page's file system there
#endif
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path dir = program.parent_path();
    return {(dir / DALAWA_INSTALLED_CONTENT).lexically_normal(), dir / "content" / "demo"};
}

// Where a script's screenshot with a relative name goes: the given folder, or, for a program run from
// its build folder, that folder's "screenshots", so that trying a script never litters the source tree.
std::string scriptScreenshotDir(const std::string& given) {
    if (!given.empty()) return given;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || !std::filesystem::exists(dir / "CMakeCache.txt", ec)) return given;
    std::filesystem::create_directories(dir / "screenshots", ec);
    return (dir / "screenshots").string();
}

std::string safeFileName(const std::string& s) {
    std::string out;
    for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return out;
}

// The state of a run that its frames use: the pack, the backend, the engine, the screenshots due.
// The backend outlives the engine: sources still stop their sounds while the engine shuts down.
struct Session {
    Options options;
    std::unique_ptr<rt::ContentPack> pack;
    std::unique_ptr<rt::Backend> backend;
    std::unique_ptr<rt::Engine> engine;
    double frameSeconds = 1.0 / 60;
    std::unique_ptr<rt::FramePacer> pacer;
    std::unique_ptr<RunSync> sync;  // the class sync, when the device is enrolled
    // One screenshot of every scene entered, once its fade has settled.
    int shotNumber = 0;
    double shotAt = -1;
    std::string shotName;

    void takeShot() {
        std::ostringstream name;
        name << std::setw(3) << std::setfill('0') << ++shotNumber << '-' << safeFileName(shotName) << ".png";
        const auto file = std::filesystem::path(options.screenshotDir) / name.str();
        std::string why;
        if (backend->screenshot(*engine, file.string(), why)) rt::log::info("Screenshot " + file.string());
        else rt::log::error("Screenshot " + file.string() + " failed: " + why);
        shotAt = -1;
    }
    void scheduleShot(const std::string& name) {
        if (shotAt >= 0) takeShot();  // the previous scene was left before its picture was due
        shotName = name;
        shotAt = engine->clock().now() + 0.5;
    }

    bool frameBody() {
        rt::Engine& e = *engine;
        if (e.quitRequested()) return false;
        double dt = frameSeconds;
        if (backend->realTime()) {
            if (!backend->pollEvents(e)) return false;
            const bool idle = e.routines().runningCount() == 0 && e.tweens().activeCount() == 0 &&
                              !e.scenes().loading() && !e.events().pointerDown() && shotAt < 0 &&
                              !e.events().wantsTextInput();  // a focused field's caret blinks
            // Input cuts the wait short, so this frame handles it and draws its answer.
            dt = pacer->wait(*backend, e, idle);
            if (dt < 0) return false;
        } else if (!backend->pollEvents(e)) {
            return false;
        }
        e.step(dt);
        if (e.quitRequested()) return false;
        backend->present(e);
        if (sync) sync->frame();
        // Due, or the scene is about to change: take it while the scene is still the one named.
        if (shotAt >= 0 && (e.clock().now() >= shotAt || e.scenes().loading())) takeShot();
        return true;
    }
    bool frame() {
        if (g_stop) return false;
        g_inFrame = true;
        const bool more = frameBody();
        g_inFrame = false;
        // A signal that came during the frame: checked after leaving it, so that none is missed.
        return more && !g_stop;
    }
};

#ifdef __EMSCRIPTEN__
// The running program in the page, for dalawa_clock and dalawa_query.
rt::Engine* g_pageEngine = nullptr;
AutomationDriver* g_pageQuestions = nullptr;
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The program's virtual clock, for the page: the browser tests wait in the program's own time, which
// slow frames stretch against the wall clock, so that the page keeps step with its desktop twin.
extern "C" EMSCRIPTEN_KEEPALIVE double dalawa_clock() { return g_pageEngine ? g_pageEngine->clock().now() : -1; }

// Questions about what the page shows, in the automation commands' words ("where SEL",
// "expect-active SEL true", "expect-scene NAME"): the browser tests find what to tap with them and
// tap it with a real finger. Only questions: a command that would give input or run frames is
// refused. The answer is "ok" and what the command prints, or "fail: " and why; it lasts until the
// next question.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dalawa_query(const char* line) {
    static std::string answer;
    const std::string text = line ? line : "";
    const std::string verb = text.substr(0, text.find(' '));
    if (!g_pageQuestions) {
        answer = "fail: the program is not running";
    } else if (verb != "where" && verb != "expect-active" && verb != "expect-scene") {
        answer = "fail: not a question: " + verb;
    } else {
        const AutomationDriver::Result r = g_pageQuestions->execute(text);
        answer = r.ok ? "ok\n" + r.output : "fail: " + r.message;
    }
    return answer.c_str();
}
#endif

int runProgram(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
    // A write over the file size limit then fails with an error (and is reported) instead of
    // killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    switch (o.command) {
    case Options::Command::Help: out << usage(); return 0;
    case Options::Command::Version: out << "dalawa " << DALAWA_VERSION << "\n"; return 0;
    case Options::Command::Validate: return runValidate(o.validateDir, out);
    case Options::Command::Schema:
        if (o.schemaMarkdown) {
            out << typeReference(contentSchema());
            return 0;
        }
        return runSchema(out);
    case Options::Command::Report: {
        const ReportFormat format = o.reportFormat == "csv"    ? ReportFormat::Csv
                                    : o.reportFormat == "html" ? ReportFormat::Html
                                                               : ReportFormat::Text;
#if DALAWA_HAVE_CLASS_SYNC
        if (!o.database.empty()) return runClassReport(o.database, format, out, err);
#else
        if (!o.database.empty()) {
            err << "dalawa report: this build reads no database (it was built without libpq)\n";
            return 1;
        }
#endif
        return runReport(o.dataDir, format, out, err);
    }
#if DALAWA_HAVE_CLASS_SYNC
    case Options::Command::SyncServer: return runSyncServer(o.rest, out, err);
#else
    case Options::Command::SyncServer:
        err << "dalawa sync-server: this build has no sync service (it was built without libpq and cpp-httplib)\n";
        return 1;
#endif
    case Options::Command::Enroll: return runEnroll(o.dataDir, o.rest[0], o.rest[1], out, err);
    case Options::Command::Run: break;
    }

    const std::filesystem::path dataDir = rt::dataDirectory(o.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        err << "dalawa: cannot create the data folder " << dataDir << ": " << ec.message() << "\n";
        return 2;
    }
    // One copy writes a data folder; a second one leaves before it touches anything (its log included).
    std::optional<rt::FolderLock> lock;
    std::string lockError;
    switch (rt::FolderLock::acquire(dataDir, lock, lockError)) {
    case rt::FolderLock::Result::Locked: break;
    case rt::FolderLock::Result::HeldByOther:
        err << "dalawa: another copy of dalawa is using the data folder " << dataDir.string() << "\n";
        return kExitFolderInUse;
    case rt::FolderLock::Result::Failed:
        // Unlocked, a second copy could write over this one's lessons: better not to start.
        err << "dalawa: cannot lock the data folder " << dataDir.string() << " (" << lockError << ")\n";
        return kExitFolderInUse;
    }
    rt::log::setEchoToStderr(true);
    if (!o.logFile.empty() && !rt::log::setFile(o.logFile)) {
        err << "dalawa: cannot open log file " << o.logFile << "\n";
        return 2;
    }
    rt::Application::setVersion(DALAWA_VERSION);
    rt::Application::setPersistentDataPath(dataDir.string());
    if (const std::size_t stale = rt::removeStaleTemporaryFiles(dataDir))
        rt::log::info("Removed " + std::to_string(stale) + " temporary files of interrupted writes from " +
                      dataDir.string());

    // The pack: errors of single files are logged and the program goes on; without a build list
    // there is nothing to run.
    std::string contentDir = o.content;
    if (contentDir.empty()) {
        std::string looked;
        for (const auto& place : bundledContentPlaces()) {
            if (std::filesystem::exists(place / "build.json", ec)) {
                contentDir = place.string();
                break;
            }
            looked += (looked.empty() ? "" : ", ") + place.string();
        }
        if (contentDir.empty()) {
            err << "dalawa: the bundled content pack is not beside the program (looked in "
                << (looked.empty() ? std::string("no place: the program's own path is unknown") : looked)
                << "); name a pack with --content DIR\n";
            return 1;
        }
    }
    std::vector<rt::ContentError> contentErrors;
    std::unique_ptr<rt::ContentPack> pack = rt::ContentPack::load(contentDir, contentErrors, rt::ContentPack::Parsing::WhenUsed);
    for (const auto& e : contentErrors) rt::log::error(e.str());
    if (!pack) {
        err << "dalawa: cannot load the content pack " << contentDir << " (name another with --content DIR)\n";
        return 1;
    }

    // Everything the frames use lives on the heap: in a browser the frame loop outlives this
    // function's stack, which the browser reuses once the function has handed the loop over.
    auto session = std::make_unique<Session>();
    Session* s = session.get();
    s->options = o;
    s->pack = std::move(pack);
    std::uint64_t seed = o.seed ? *o.seed : std::random_device{}();
    rt::EngineConfig config;
    config.fixedDeltaTime = s->pack->settings().fixedDeltaTime;
    config.seed = seed;
    s->engine = std::make_unique<rt::Engine>(config);
    rt::Engine& engine = *s->engine;
    rt::log::info("Random seed " + std::to_string(seed));
    installBackRequestAnswer(engine);

#if DALAWA_HAVE_SDL
    const std::string font = defaultFontPath(s->pack.get());
    sdl::installOffscreenRenderer(font);
    if (!o.headless) {
        if (hasDisplay()) {
            std::string why;
            sdl::WindowOptions wo;
            wo.fullscreen = o.fullscreen;
            wo.defaultFontPath = font;
            s->backend = sdl::createWindowBackend(wo, why);
            if (!s->backend) rt::log::info("No window (" + why + "): running headless");
        } else {
            rt::log::info("No display: running headless");
        }
    }
#endif
    if (!s->backend) s->backend = std::make_unique<rt::HeadlessBackend>();
    rt::Backend& backend = *s->backend;
    // A seed replays a run in the window too: its shuffles must not depend on when frames fell.
    if (o.seed && backend.realTime()) engine.setReplayTicks(true);
    engine.audio().setDevice(backend.audioDevice());
    engine.setContent(s->pack.get());
    engine.scenes().setPack(s->pack.get());

    if (!engine.scenes().loadSceneNow(0)) {
        err << "dalawa: the first scene (build index 0) could not be entered; see the errors above\n";
        return 1;
    }

    // Send the journal if the device is enrolled. The journal opens when first needed; a device
    // that sends opens it now (the first scene made it), so what it recovers and migrates at
    // opening goes out without waiting for a lesson. (The corner, where a device is enrolled,
    // opens it too.) Leaving a scene wrote a row worth sending soon.
    s->sync = std::make_unique<RunSync>(dataDir, o.sync);
    if (s->sync->sending() && GameManager::instance && GameManager::instance->journal())
        GameManager::instance->journal()->open();
    engine.scenes().onSceneLoaded([s](const rt::SceneInfo&) { s->sync->nudge(); });
    setSyncSettingsListener([s](const SyncSettings& settings) { s->sync->settingsChanged(settings); });
    setSyncStatusSource([s] { return s->sync->status(); });
    struct ListenerReset {
        ~ListenerReset() {
            setSyncSettingsListener(nullptr);
            setSyncStatusSource(nullptr);
        }
    } listenerReset;

    if (!o.screenshotDir.empty()) {
        std::filesystem::create_directories(o.screenshotDir, ec);
        s->scheduleShot(engine.scenes().activeSceneName());
        engine.scenes().onSceneLoaded([s](const rt::SceneInfo& info) { s->scheduleShot(info.name); });
    }

    installStopHandlers();
    s->frameSeconds = 1.0 / o.fps;
    s->pacer = std::make_unique<rt::FramePacer>(s->frameSeconds);
    auto frame = [s]() -> bool { return s->frame(); };

#ifdef __EMSCRIPTEN__
    if (o.script.empty()) {
        // The browser calls the frames, at its own display rate; the session and the page's question
        // driver live as long as the page and are never freed.
        g_pageEngine = &engine;
        g_pageQuestions = new AutomationDriver(engine, backend, [] { return false; }, {});
        emscripten_set_main_loop_arg([](void* arg) { static_cast<Session*>(arg)->frame(); }, session.release(), 0, 1);
        return 0;
    }
#endif
    AutomationDriver driver(engine, backend, frame, scriptScreenshotDir(o.screenshotDir));
    int code = 0;
    if (o.script == "-") {
        code = driver.runInteractive(in, out);
    } else if (!o.script.empty()) {
        std::ifstream file(o.script);
        if (!file) {
            err << "dalawa: cannot open script " << o.script << "\n";
            return 2;
        }
        code = driver.runScript(file, out, err);
    } else {
        if (!backend.realTime()) rt::log::info("Running headless with no script; stop with Ctrl+C");
        // Headless frames are paced to the wall clock here: nothing drives them but time itself.
        auto next = std::chrono::steady_clock::now();
        while (frame()) {
            if (backend.realTime()) continue;
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s->frameSeconds));
            std::this_thread::sleep_until(next);
        }
    }
    return code;
}

}  // namespace dalawa::app
