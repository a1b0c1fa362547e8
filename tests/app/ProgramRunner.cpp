/*
 * Starts a child program over pipes and gathers what it prints and how it ended. A one-shot run
 * goes through spawn and then collect, which feeds the input, reads both outputs until they end
 * and reaps the child. The interactive class spawns once and then trades one command for one
 * answer at a time, keeping bytes read beyond a line in its buffer. Its pid_ turns to -1 once the
 * child is reaped, which tells the destructor that nothing is left to kill.
 */
#include "ProgramRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace dalawa::testing {
namespace {

// The pointers returned point into storage, so the caller must keep storage alive and unchanged
// until the spawn is done. It is filled completely before any address is taken, because growing
// the vector could move its strings. The closing nullptr marks the end of the list for
// posix_spawn.
std::vector<char*> argv(const std::string& binary, const std::vector<std::string>& args,
                        std::vector<std::string>& storage) {
    storage.clear();
    storage.push_back(binary);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> out;
    for (auto& s : storage) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

int spawn(const std::vector<std::string>& args, int& in, int& out, int& err, bool discardErr = false,
          unsigned long fileSizeLimit = 0, const std::string& binary = DALAWA_BINARY, const std::string& cwd = "") {
    int pin[2], pout[2], perr[2];
    // Close-on-exec, so a program spawned at the same time by another thread holds none of these.
    if (pipe2(pin, O_CLOEXEC) || pipe2(pout, O_CLOEXEC) || pipe2(perr, O_CLOEXEC)) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child runs these actions in the order they are added, so the pipe ends are copied onto
    // 0, 1 and 2 before the originals are closed.
    posix_spawn_file_actions_adddup2(&fa, pin[0], 0);
    posix_spawn_file_actions_adddup2(&fa, pout[1], 1);
    if (discardErr) posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    else posix_spawn_file_actions_adddup2(&fa, perr[1], 2);
    for (int fd : {pin[0], pin[1], pout[0], pout[1], perr[0], perr[1]}) posix_spawn_file_actions_addclose(&fa, fd);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    std::vector<std::string> storage;
    auto av = argv(binary, args, storage);
    pid_t pid = -1;
    // The child inherits the limit; the test's own one is restored at once.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    if (fileSizeLimit > 0) {
        // Only the soft limit is lowered. With the hard limit kept, the old value can be set again
        // without privileges.
        const rlimit limit{fileSizeLimit, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int spawned = posix_spawn(&pid, binary.c_str(), &fa, nullptr, av.data(), environ);
    if (fileSizeLimit > 0) setrlimit(RLIMIT_FSIZE, &saved);
    if (spawned != 0) throw std::runtime_error("spawn failed");
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop the child's ends. If it kept a write end open, reading the output would
    // never come to an end of file.
    close(pin[0]);
    close(pout[1]);
    close(perr[1]);
    in = pin[1];
    out = pout[0];
    err = perr[0];
    return pid;
}

int waitExit(int pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Lines of standard error holding the kill point's marker, counted as they arrive.
class LineCounter {
public:
    explicit LineCounter(const std::string& marker) : marker_(marker) {}
    int add(const std::string& err) {
        // Scanning resumes after the last newline seen, so err must be the same growing string on
        // each call, and an unfinished line waits. With marker "Wrote ", the text "Wrote a\nWro"
        // counts 1 and leaves scanned_ at 8; once "te b\n" is appended the count is 2.
        for (std::size_t nl; (nl = err.find('\n', scanned_)) != std::string::npos; scanned_ = nl + 1)
            if (std::string_view(err).substr(scanned_, nl - scanned_).find(marker_) != std::string_view::npos) ++count_;
        return count_;
    }

private:
    std::string marker_;
    std::size_t scanned_ = 0;
    int count_ = 0;
};

// Feeds input, then reads both outputs to their ends; with a kill point, kills the program with
// SIGKILL when it is reached.
ProgramResult collect(int pid, int in, int out, int err, const std::string& input, const KillPoint* at = nullptr) {
    using Clock = std::chrono::steady_clock;
    // A child that ends without reading its input would otherwise end the test process too; now
    // write just returns an error.
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty() && write(in, input.data(), input.size()) < 0) {
    }
    close(in);
    ProgramResult r;
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    int open = 2;
    char buf[4096];
    LineCounter lines(at ? at->marker : "");
    // True means no kill is outstanding, so at is used only while this is false.
    bool killed = at == nullptr;
    std::optional<Clock::time_point> deadline;
    while (open > 0) {
        if (!killed && !deadline && lines.add(r.err) >= at->count)
            deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(at->delay));
        int timeout = 60000;
        if (deadline && !killed) {
            // Rounded down to whole milliseconds: with 0.4 ms left the count is 0 and the kill
            // comes now. After it the loop goes on, to read what is still in the pipes.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0) {
                kill(pid, SIGKILL);
                killed = true;
                continue;
            }
            timeout = static_cast<int>(left.count());
        }
        const int ready = poll(fds, 2, timeout);
        // With a kill outstanding, a timeout only means the deadline must be looked at again.
        // Without one, 60 seconds of silence end the reading.
        if (ready == 0 && !killed) continue;
        if (ready <= 0) break;
        for (int i = 0; i < 2; ++i) {
            // A closed stream has fd -1, which poll skips. POLLHUP must lead to a read as well,
            // since the read returning 0 is what closes the stream.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    for (int fd : {fds[0].fd, fds[1].fd})
        if (fd >= 0) close(fd);
    r.exitCode = waitExit(pid);
    return r;
}

}  // namespace

ProgramResult runProgram(const std::vector<std::string>& args, const std::string& input, unsigned long fileSizeLimit) {
    int in, out, err;
    const int pid = spawn(args, in, out, err, false, fileSizeLimit);
    return collect(pid, in, out, err, input);
}

ProgramResult runProgramKilledAt(const std::vector<std::string>& args, const KillPoint& at) {
    int in, out, err;
    const int pid = spawn(args, in, out, err);
    return collect(pid, in, out, err, "", &at);
}

ProgramResult runProgramIn(const std::string& binary, const std::string& cwd, const std::vector<std::string>& args) {
    int in, out, err;
    const int pid = spawn(args, in, out, err, false, 0, binary, cwd);
    return collect(pid, in, out, err, "");
}

InteractiveProgram::InteractiveProgram(const std::vector<std::string>& args) {
    int err;
    // The log goes to standard error; nobody reads it here, so send it nowhere rather than fill a pipe.
    pid_ = spawn(args, in_, out_, err, true);
    close(err);
    signal(SIGPIPE, SIG_IGN);
}

InteractiveProgram::~InteractiveProgram() {
    // The check matters: kill with -1 would signal every process the test may signal.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitExit(pid_);
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
}

std::string InteractiveProgram::readLine() {
    for (;;) {
        const std::size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) return "<timeout>";
        char buf[4096];
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return "<closed>";
        buffer_.append(buf, static_cast<std::size_t>(n));
    }
}

std::vector<std::string> InteractiveProgram::send(const std::string& line) {
    const std::string data = line + "\n";
    if (write(in_, data.data(), data.size()) < 0) return {"<closed>"};
    std::vector<std::string> lines;
    for (;;) {
        lines.push_back(readLine());
        const std::string& l = lines.back();
        // An answer beginning with '<' is readLine's own "<timeout>" or "<closed>"; without this
        // stop the loop would not end once the child is gone.
        if (l == "ok" || l.rfind("fail: ", 0) == 0 || l[0] == '<') return lines;
    }
}

int InteractiveProgram::signalAndWait(int sig) {
    kill(pid_, sig);
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Once reaped, the number may be given to another process, so it must not be signalled
            // again.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;  // the destructor kills it
}

int InteractiveProgram::finish() {
    // The end of input has to come before the wait, or a child still reading commands would never
    // exit.
    close(in_);
    in_ = -1;
    const int code = waitExit(pid_);
    pid_ = -1;
    return code;
}

}  // namespace dalawa::testing
