// From a click to its visible answer, as a person would see it: a real click through the X server's
// test extension, then the window's pixel under the pointer read back until it changes.
//   bench_click [--runs N] [--clicks N] [--settle SECONDS] [--canvas X,Y] -- PROGRAM ARGS...
// Starts PROGRAM (--runs times), finds its window, waits --settle seconds for it to reach the
// screen to click, then clicks --clicks times (a second apart) at the point X,Y of the 1920 x 1080
// canvas letterboxed into the window (pixels from the top-left; the centre by default). Prints
// one line: "click-to-pixel MEDIAN_MS P90_MS N" (N: the clicks that were answered), or says why not.
// A benchmark, run by bench/run.sh under Xvfb; each click's answer must change that pixel (the
// bare program toggles its rectangle; a question's answer button turns red or green).
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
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

pid_t spawnQuiet(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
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

unsigned long pixelAt(Display* d, Window w, int x, int y) {
    XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return ~0ul;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return p;
}

// The window point of a canvas point (top-left origin), the canvas letterboxed into the window.
void canvasToWindow(Display* d, Window w, double cx, double cy, int& x, int& y) {
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    const double scale = std::min(a.width / 1920.0, a.height / 1080.0);
    x = static_cast<int>((a.width - 1920 * scale) / 2 + cx * scale);
    y = static_cast<int>((a.height - 1080 * scale) / 2 + cy * scale);
}

// One click at (x, y) of w; the milliseconds from the release until the pixel there changes, or -1
// after two seconds.
double clickAndWatch(Display* d, Window w, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the motion is handled and drawn
    const unsigned long before = pixelAt(d, w, x, y);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
    const auto released = Clock::now();
    while (msSince(released) < 2000) {
        if (pixelAt(d, w, x, y) != before) return msSince(released);
    }
    return -1;
}

// A window may go between listing it and asking about it (SDL opens and closes helper windows):
// such an error only means "not this one".
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    int runs = 1, clicks = 1;
    double settle = 1, cx = 960, cy = 540;
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            command.assign(argv + i + 1, argv + argc);
            break;
        }
        if (i + 1 >= argc) break;
        if (a == "--runs") runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--clicks") clicks = std::max(1, std::atoi(argv[++i]));
        else if (a == "--settle") settle = std::atof(argv[++i]);
        else if (a == "--canvas") {
            if (std::sscanf(argv[++i], "%lf,%lf", &cx, &cy) != 2) command.clear();
        }
    }
    if (command.empty()) {
        std::fprintf(stderr, "usage: bench_click [--runs N] [--clicks N] [--settle SECONDS] [--canvas X,Y] -- PROGRAM ARGS...\n");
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
        const pid_t pid = spawnQuiet(command);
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
        std::this_thread::sleep_for(std::chrono::duration<double>(settle));
        int x = 0, y = 0;
        canvasToWindow(d, w, cx, cy, x, y);
        for (int c = 0; c < clicks; ++c) {
            const double ms = clickAndWatch(d, w, x, y);
            if (ms >= 0) answered.push_back(ms);
            else ++missed;
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
        }
        stopChild(pid);
    }
    XCloseDisplay(d);
    if (answered.empty()) {
        std::printf("click-to-pixel - - 0 (no click changed the pixel; %d missed)\n", missed);
        return 1;
    }
    std::sort(answered.begin(), answered.end());
    const double median = answered[answered.size() / 2];
    const double p90 = answered[std::min(answered.size() - 1, answered.size() * 9 / 10)];
    std::printf("click-to-pixel %.2f %.2f %zu\n", median, p90, answered.size());
    return missed ? 1 : 0;
}
