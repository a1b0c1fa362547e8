// Runs the bare SDL2 program and the runtime program side by side and measures, for the software
// renderer, the accelerated one (OpenGL) and the one each picks by itself: time from start to the
// first drawn frame, resident memory and threads after 5 s on a still screen, and CPU used on that
// still screen. Prints one table row per measure.
//   bench_measure --bare PATH --runtime PATH --pictures DIR [--program PATH --content DIR]
//                 [--runs N] [--still SECONDS]
// Two screens: the benchmark screen (60 pictures, 20 labels; bench_bare against bench_window) and,
// given --program, the demo pack's first scene (bench_bare --screen start against the program).
// Needs a display (bench/run.sh starts Xvfb).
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
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int frameFd = -1;
};

// Starts a program that writes "frame" to DALAWA_FIRST_FRAME_FD after its first frame.
Child start(const std::string& program, const std::vector<std::string>& args) {
    Child c;
    int fds[2];
    if (::pipe(fds) != 0) return c;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::setenv("DALAWA_FIRST_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&c.pid, program.c_str(), &quiet, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    ::close(fds[1]);
    c.frameFd = fds[0];
    return c;
}

bool waitFrame(const Child& c, double timeoutSeconds) {
    std::string got;
    pollfd p{c.frameFd, POLLIN, 0};
    const auto until = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (Clock::now() < until) {
        const int ms = static_cast<int>(std::chrono::duration<double, std::milli>(until - Clock::now()).count()) + 1;
        if (::poll(&p, 1, ms) <= 0) return false;
        char buf[64];
        const ssize_t n = ::read(c.frameFd, buf, sizeof buf);
        if (n <= 0) return false;
        got.append(buf, static_cast<std::size_t>(n));
        if (got.find("frame\n") != std::string::npos) return true;
    }
    return false;
}

void stop(Child& c) {
    if (c.pid > 0) {
        ::kill(c.pid, SIGTERM);
        int status = 0;
        ::waitpid(c.pid, &status, 0);
    }
    if (c.frameFd >= 0) ::close(c.frameFd);
    c = {};
}

// A number field of /proc/PID/status ("VmRSS:" in kB, "Threads:"), or -1.
double statusField(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atof(line.c_str() + n);
    return -1;
}

// The resident part of the program's own file (its code, read-only data and relocated data) in
// kB, from /proc/PID/smaps: what the start touched of it, in the kernel's blocks around each page.
double programResidentKb(pid_t pid, const std::string& program) {
    std::error_code ec;
    const std::string path = std::filesystem::canonical(program, ec).string();
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    bool mine = false;
    double kb = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, file;
        if (line.find('-') < line.find(' ') && fields >> range >> perms >> offset >> device >> inode) {
            std::getline(fields >> std::ws, file);
            mine = !ec && file == path;
        } else if (mine && line.compare(0, 4, "Rss:") == 0) {
            kb += std::atof(line.c_str() + 4);
        }
    }
    return ec ? -1 : kb;
}

// CPU time of every thread of the process, in seconds.
double cpuSeconds(pid_t pid) {
    double total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns) total += ns / 1e9;
    }
    return total;
}

struct Result {
    double startupMs = -1, residentMb = -1, programMb = -1, threads = -1, idleCpuPercent = -1;
};

Result measure(const std::string& program, const std::vector<std::string>& args, int runs, double still) {
    Result r;
    std::vector<double> startups;
    for (int i = 0; i <= runs; ++i) {  // the first run warms the file cache and is not counted
        const auto t0 = Clock::now();
        Child c = start(program, args);
        const bool ok = c.pid > 0 && waitFrame(c, 30);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        stop(c);
        if (!ok) return r;
        if (i > 0) startups.push_back(ms);
    }
    std::sort(startups.begin(), startups.end());
    r.startupMs = startups[startups.size() / 2];

    Child c = start(program, args);
    if (c.pid > 0 && waitFrame(c, 30)) {
        std::this_thread::sleep_for(std::chrono::duration<double>(still));
        r.residentMb = statusField(c.pid, "VmRSS:") / 1024.0;
        r.programMb = programResidentKb(c.pid, program) / 1024.0;
        r.threads = statusField(c.pid, "Threads:");
        const double cpu0 = cpuSeconds(c.pid);
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(still));
        const double cpu1 = cpuSeconds(c.pid);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        r.idleCpuPercent = 100.0 * (cpu1 - cpu0) / wall;
    }
    stop(c);
    return r;
}

enum class Goal { Ratio, Below, None };

// One line of the table: the measure, both values, their ratio, the goal and whether it is met.
bool row(const char* metric, const char* renderer, double bare, double runtime, const char* unit, Goal kind,
         double goal = 0) {
    char verdict[64] = "-";
    const double ratio = bare > 0 ? runtime / bare : 0;
    bool ok = runtime >= 0;
    if (kind == Goal::Ratio) {
        ok = ok && ratio <= goal;
        std::snprintf(verdict, sizeof verdict, "<= %.1fx", goal);
    } else if (kind == Goal::Below) {
        ok = ok && runtime < goal;
        std::snprintf(verdict, sizeof verdict, "< %g %s", goal, unit);
    }
    std::printf("| %-38s | %-11s | %9.2f %-3s | %9.2f %-3s | %6.2fx | %-10s | %-4s |\n", metric, renderer, bare, unit,
                runtime, unit, ratio, verdict, kind == Goal::None ? "-" : ok ? "ok" : "MISS");
    return kind == Goal::None || ok;
}

}  // namespace

struct Pair {
    const char* screen;
    std::string bare;
    std::vector<std::string> bareArgs;
    std::string runtime;
    std::vector<std::string> runtimeArgs;
};

int main(int argc, char** argv) {
    std::string bare, runtime, pictures, program, content;
    int runs = 7;
    double still = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--bare") bare = argv[i + 1];
        else if (a == "--runtime") runtime = argv[i + 1];
        else if (a == "--pictures") pictures = argv[i + 1];
        else if (a == "--program") program = argv[i + 1];
        else if (a == "--content") content = argv[i + 1];
        else if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--still") still = std::atof(argv[i + 1]);
    }
    if (bare.empty() || runtime.empty() || pictures.empty()) {
        std::fprintf(stderr, "usage: bench_measure --bare PATH --runtime PATH --pictures DIR [--program PATH --content DIR] "
                             "[--runs N] [--still SECONDS]\n");
        return 2;
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_RENDER_VSYNC", "0", 0);
    std::vector<Pair> pairs{{"pictures", bare, {"--pictures", pictures}, runtime, {"--pictures", pictures}}};
    if (!program.empty()) {
        const std::string data = (std::filesystem::temp_directory_path() / ("dalawa-bench-data-" + std::to_string(::getpid()))).string();
        pairs.push_back({"first scene", bare, {"--screen", "start"}, program, {"--content", content, "--data-dir", data}});
    }
    int failures = 0;
    // Each renderer asked for by name, then no name: what a user gets (the runtime draws in
    // software where OpenGL would too; the bare program takes the accelerated one regardless).
    for (const char* name : {"software", "accelerated", "default"}) {
        const bool software = std::strcmp(name, "software") == 0;
        if (software) ::setenv("SDL_RENDER_DRIVER", "software", 1);
        else if (std::strcmp(name, "accelerated") == 0) ::setenv("SDL_RENDER_DRIVER", "opengl", 1);
        else ::unsetenv("SDL_RENDER_DRIVER");
        for (const Pair& pair : pairs) {
            const Result b = measure(pair.bare, pair.bareArgs, runs, still);
            const Result r = measure(pair.runtime, pair.runtimeArgs, runs, still);
            const std::string what = std::string(" (") + pair.screen + ")";
            if (b.startupMs < 0 || r.startupMs < 0) {
                std::printf("| %-38s | %-11s | the %s program drew no frame |\n", ("start to first frame" + what).c_str(),
                            name, b.startupMs < 0 ? "bare" : "runtime");
                ++failures;
                continue;
            }
            failures += !row(("start to first frame" + what).c_str(), name, b.startupMs, r.startupMs, "ms", Goal::Ratio, 1.5);
            failures += !row(("memory after 5 s still" + what).c_str(), name, b.residentMb, r.residentMb, "MB",
                             software ? Goal::Below : Goal::None, 40);
            failures += !row(("of which the program's file" + what).c_str(), name, b.programMb, r.programMb, "MB", Goal::None);
            failures += !row(("threads after 5 s still" + what).c_str(), name, b.threads, r.threads, "", Goal::None);
            failures += !row(("idle CPU, still" + what).c_str(), name, b.idleCpuPercent, r.idleCpuPercent, "%",
                             Goal::Below, 0.5);
        }
    }
    return failures ? 1 : 0;
}
