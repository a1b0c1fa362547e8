// Shared pieces of the SDL backend tests: a private X server, temporary folders, draw-list items,
// and looking at the pixels of a PNG.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Render.h"
#include "platform/sdl/SdlBackend.h"

// Gives the SDL tests a display to draw on and ways to check what was drawn. The first use of the
// X server object starts an Xvfb, which reports its display number through a pipe; that number
// goes into DISPLAY, so this has to come before a window is opened. Tests then build draw items,
// and compare single pixels with a tolerance or measure the area that differs from a background.
// The server is shared by the whole process, while a folder belongs to one test.
extern char** environ;

namespace dalawa::sdltest {

namespace fs = std::filesystem;

inline std::string fixture(const std::string& name) { return std::string(DALAWA_TEST_DIR) + "/sdl/fixtures/" + name; }

// A fresh folder for one test's files.
inline fs::path tempDir() {
    // This is null outside a running test, so call tempDir only from a test or from its fixture,
    // member initialisers included.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "dalawa-sdl-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    // Parameterised tests have slashes in their names, as in Renderers/SdlWindow, which would
    // otherwise become nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    const fs::path dir = fs::temp_directory_path() / name;
    // A second call in the same test gets the same path and deletes what the first call's user
    // wrote there.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The comparison includes p.size() so that an empty last entry, as in "/bin:", is still looked
    // at; an empty entry means the current folder.
    while (start <= p.size()) {
        const std::size_t end = p.find(':', start);
        const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// An Xvfb of the test process's own, started on first use and stopped at exit. DISPLAY points at it.
class XServer {
public:
    static XServer& get() {
        static XServer server;
        return server;
    }
    // True once the process was started, even if it never reported a display; problem() tells
    // those two states apart.
    bool running() const { return pid_ > 0; }
    const std::string& problem() const { return problem_; }

    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

private:
    XServer() {
        const std::string xvfb = findProgram("Xvfb");
        if (xvfb.empty()) {
            problem_ = "Xvfb is not installed";
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            problem_ = "no pipe";
            return;
        }
        // The pipe is made without close-on-exec, so the child inherits the write end under this
        // same number.
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
        // The write end is closed here in the parent too; otherwise read would not see end of file
        // if Xvfb exits early.
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            problem_ = "cannot start Xvfb";
            return;
        }
        // Stored before the display is known, so the destructor stops the process even when the
        // steps below fail.
        pid_ = pid;
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // Waits up to ten seconds for each byte. Reading "99" and a newline gives DISPLAY the
        // value ":99"; a timeout or end of file also ends the loop.
        while (::poll(&p, 1, 10000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            problem_ = "Xvfb did not report its display";
            return;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
    }

    pid_t pid_ = -1;
    std::string problem_;
};

// Skips the test when no server could be started, but fails it when one started and gave no
// display. Both outcomes return from the enclosing function, so use it directly in a test body or
// SetUp, not in a helper that returns a value.
#define DALAWA_NEED_X()                                                                 \
    do {                                                                                \
        auto& x_ = ::dalawa::sdltest::XServer::get();                                   \
        if (!x_.running()) GTEST_SKIP() << x_.problem();                                \
        ASSERT_TRUE(x_.problem().empty()) << x_.problem();                              \
    } while (0)

// A quad over the canvas rectangle x, y, w, h (top-left origin, y down).
inline rt::DrawItem quadItem(float x, float y, float w, float h, rt::Color color, const rt::Sprite* sprite = nullptr,
                             bool preserveAspect = false) {
    rt::DrawItem item;
    item.kind = rt::DrawItem::Kind::Quad;
    item.quad.corners[0] = {x, y};
    item.quad.corners[1] = {x + w, y};
    item.quad.corners[2] = {x + w, y + h};
    item.quad.corners[3] = {x, y + h};
    item.quad.color = color;
    item.quad.sprite = sprite;
    item.quad.preserveAspect = preserveAspect;
    return item;
}

inline rt::DrawItem textItem(std::string text, float x, float y, float w, float h, float size = 80,
                             rt::TextAlign align = rt::TextAlign::UpperLeft, bool wrap = true,
                             rt::Color color = rt::Color::black(), const rt::Font* font = nullptr) {
    rt::DrawItem item;
    item.kind = rt::DrawItem::Kind::Text;
    item.text.corners[0] = {x, y};
    item.text.corners[1] = {x + w, y};
    item.text.corners[2] = {x + w, y + h};
    item.text.corners[3] = {x, y + h};
    item.text.text = std::move(text);
    item.text.font = font;
    item.text.fontSize = size;
    item.text.color = color;
    item.text.align = align;
    item.text.wrap = wrap;
    return item;
}

struct Rgb {
    int r, g, b;
};

// Each colour channel is compared by itself, limits included: a wanted 230 with tolerance 3
// accepts 227 to 233. Alpha is ignored.
inline bool near(const std::array<int, 4>& px, Rgb want, int tolerance = 12) {
    return std::abs(px[0] - want.r) <= tolerance && std::abs(px[1] - want.g) <= tolerance &&
           std::abs(px[2] - want.b) <= tolerance;
}

inline std::string show(const std::array<int, 4>& px) {
    return "(" + std::to_string(px[0]) + "," + std::to_string(px[1]) + "," + std::to_string(px[2]) + ")";
}

// The smallest rectangle holding every pixel that differs from the background.
struct Box {
    // Starts inside out, so the first pixel found sets all four sides and an untouched box counts
    // as empty. The sides are inclusive: left 3 and right 5 make a width of 3.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    int width() const { return empty() ? 0 : right - left + 1; }
    int height() const { return empty() ? 0 : bottom - top + 1; }
};

inline Box inkBox(const sdl::Pixels& px, Rgb background, int tolerance = 40) {
    Box b;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if (!near(px.at(x, y), background, tolerance)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

}  // namespace dalawa::sdltest
