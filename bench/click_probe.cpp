// From a click to its visible answer, as a person would see it: a real click through the X server's
// test extension, then the window's pixels around the pointer read back until they change.
//   bench_click [--runs N] [--clicks N] [--settle SECONDS] [--canvas X,Y] [--ready] [--strip W]
//               -- PROGRAM ARGS...
// Starts PROGRAM (--runs times), finds its window, waits --settle seconds for it to reach the
// screen to click, then clicks --clicks times (a second apart) at the point X,Y of the 1920 x 1080
// canvas letterboxed into the window (pixels from the top-left; the centre by default).
// With --ready the point comes from the program: the first line of its output that is two numbers
// "X Y" (canvas pixels from the bottom-left, as the automation script's `where` prints them) says
// that the screen to click is up and where to click; --settle then counts from that line.
// What is watched is a row of W window pixels centred on the point (1 by default), so that a
// label's letters under the pointer, which keep their colour, do not hide a button's change.
// Prints one line: "click-to-pixel MEDIAN_MS P90_MS N MISSED" (N: the clicks answered within two
// seconds, MISSED: the others), or says why not; with BENCH_CLICK_VERBOSE set, each click on stderr.
// A benchmark, run by bench/run.sh under Xvfb; each click's answer must change a watched pixel (the
// bare program toggles its rectangle; a question's answer button turns red or green, and stays so:
// one click per start there).
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Starts command with its output thrown away, or, with outFd, read through a pipe whose reading end
// is stored there.
pid_t spawnQuiet(const std::vector<std::string>& command, int* outFd = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    int pipeFds[2] = {-1, -1};
    if (outFd && ::pipe(pipeFds) != 0) return -1;
    if (outFd) {
        posix_spawn_file_actions_adddup2(&quiet, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&quiet, pipeFds[0]);
        posix_spawn_file_actions_addclose(&quiet, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    if (outFd) {
        ::close(pipeFds[1]);
        *outFd = pipeFds[0];
    }
    return pid;
}

// Reads the program's output until a line of two numbers (the point to click, canvas pixels from
// the bottom-left) or until timeoutMs pass; false when none came.
bool readReadyPoint(int fd, double timeoutMs, double& cx, double& cy) {
    std::string pending;
    const auto t0 = Clock::now();
    for (;;) {
        const double left = timeoutMs - msSince(t0);
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left) + 1) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;  // the program ended
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
            double x = 0, y = 0;
            char extra = 0;
            if (std::sscanf(pending.substr(0, eol).c_str(), "%lf %lf %c", &x, &y, &extra) == 2) {
                cx = x;
                cy = 1080 - y;
                return true;
            }
        }
    }
}

void stopChild(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// The mapped top-level window whose _NET_WM_PID is pid (SDL sets it), or 0.
Window windowOf(Display* d, pid_t pid) {
    const Atom wmPid = XInternAtom(d, "_NET_WM_PID", True);
    if (wmPid == None) return 0;
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
                Success &&
            data && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) found = children[i];
        }
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

// The pixels of a row of width pixels from (x, y) of w; empty when it cannot be read.
std::vector<unsigned long> pixelsAt(Display* d, Window w, int x, int y, int width) {
    std::vector<unsigned long> row;
    XImage* image = XGetImage(d, w, x, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    if (!image) return row;
    for (int i = 0; i < width; ++i) row.push_back(XGetPixel(image, i, 0));
    XDestroyImage(image);
    return row;
}

// The window point of a canvas point (top-left origin), the canvas letterboxed into the window.
void canvasToWindow(Display* d, Window w, double cx, double cy, int& x, int& y) {
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    const double scale = std::min(a.width / 1920.0, a.height / 1080.0);
    x = static_cast<int>((a.width - 1920 * scale) / 2 + cx * scale);
    y = static_cast<int>((a.height - 1080 * scale) / 2 + cy * scale);
}

// One click at (x, y) of w; the milliseconds from the release until a pixel of the row of width
// centred there changes, or -1 after two seconds.
double clickAndWatch(Display* d, Window w, int x, int y, int width) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the motion is handled and drawn
    const int left = x - width / 2;
    const std::vector<unsigned long> before = pixelsAt(d, w, left, y, width);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
    const auto released = Clock::now();
    while (msSince(released) < 2000) {
        if (pixelsAt(d, w, left, y, width) != before) return msSince(released);
        // A short rest between reads: reading back without pause keeps the X server, which the
        // program draws through, busy with the probe.
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return -1;
}

// A window may go between listing it and asking about it (SDL opens and closes helper windows):
// such an error only means "not this one".
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    int runs = 1, clicks = 1;
    bool verbose = std::getenv("BENCH_CLICK_VERBOSE") != nullptr;
    double settle = 1, cx = 960, cy = 540;
    bool ready = false;
    int strip = 1;
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            command.assign(argv + i + 1, argv + argc);
            break;
        }
        if (a == "--ready") {
            ready = true;
            continue;
        }
        if (i + 1 >= argc) break;
        if (a == "--runs") runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--clicks") clicks = std::max(1, std::atoi(argv[++i]));
        else if (a == "--settle") settle = std::atof(argv[++i]);
        else if (a == "--strip") strip = std::max(1, std::atoi(argv[++i]));
        else if (a == "--canvas") {
            if (std::sscanf(argv[++i], "%lf,%lf", &cx, &cy) != 2) command.clear();
        }
    }
    if (command.empty()) {
        std::fprintf(stderr, "usage: bench_click [--runs N] [--clicks N] [--settle SECONDS] [--canvas X,Y] [--ready] [--strip W] "
                     "-- PROGRAM ARGS...\n");
        return 2;
    }
    XSetErrorHandler(ignoreXError);
    Display* d = XOpenDisplay(nullptr);
    int event, error, major, minor;
    if (!d || !XTestQueryExtension(d, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "bench_click: no X display with the XTEST extension\n");
        return 2;
    }
    std::vector<double> answered;
    int missed = 0;
    for (int run = 0; run < runs; ++run) {
        int out = -1;
        const pid_t pid = spawnQuiet(command, ready ? &out : nullptr);
        if (pid <= 0) {
            std::fprintf(stderr, "bench_click: cannot start %s\n", command[0].c_str());
            return 1;
        }
        Window w = 0;
        for (const auto t0 = Clock::now(); !w && msSince(t0) < 20000;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            w = windowOf(d, pid);
        }
        if (!w) {
            stopChild(pid);
            std::fprintf(stderr, "bench_click: %s showed no window\n", command[0].c_str());
            return 1;
        }
        if (ready) {
            const bool found = readReadyPoint(out, 60000, cx, cy);
            if (!found) {
                // Not a click that went unanswered: the screen to click never came.
                stopChild(pid);
                ::close(out);
                std::fprintf(stderr, "bench_click: run %d: %s printed no point to click\n", run + 1, command[0].c_str());
                return 1;
            }
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(settle));
        int x = 0, y = 0;
        canvasToWindow(d, w, cx, cy, x, y);
        for (int c = 0; c < clicks; ++c) {
            const double ms = clickAndWatch(d, w, x, y, strip);
            if (ms >= 0) answered.push_back(ms);
            else ++missed;
            if (verbose) std::fprintf(stderr, "run %d click %d: %s\n", run + 1, c + 1, ms >= 0 ? std::to_string(ms).c_str() : "unanswered");
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
        }
        stopChild(pid);
        if (out >= 0) ::close(out);
    }
    XCloseDisplay(d);
    if (answered.empty()) {
        std::printf("click-to-pixel - - 0 %d (no click changed the pixels)\n", missed);
        return 1;
    }
    std::sort(answered.begin(), answered.end());
    const double median = answered[answered.size() / 2];
    const double p90 = answered[std::min(answered.size() - 1, answered.size() * 9 / 10)];
    std::printf("click-to-pixel %.2f %.2f %zu %d\n", median, p90, answered.size(), missed);
    return missed ? 1 : 0;
}
