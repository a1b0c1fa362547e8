/*
 * Does the app's file work on POSIX calls and std::filesystem: replacing a file whole, reading one
 * up to a size limit, checking names and paths, and choosing the data folder. A write asks
 * mayWrite first, then fills a temporary file, flushes, closes and renames it, and ends with
 * durableWriteDone. The temporary name carries the writer's process id, which
 * removeStaleTemporaryFiles parses again to tell a dead writer's leftover from a write in
 * progress. That cleanup has to run before this process writes its first file, because a file
 * under its own id counts as stale.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/FolderLock.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dalawa::rt {

namespace fs = std::filesystem;

namespace {

std::string lastError() { return std::strerror(errno); }

// Closes the descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; false (errno set) when the close reports a failed write.
    bool close() {
        const int fd = fd_;
        // Cleared before the close, so the destructor does not close the same number again, which
        // may by then belong to another file. This holds after a failed close too.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// write may take fewer bytes than it is given: of 10 bytes a first call may take 4, then p moves
// on by 4 and left is 6. Empty data makes no call and succeeds, so an empty file can be written.
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool fsyncRetry(int fd) {
    while (::fsync(fd) != 0)
        if (errno != EINTR) return false;
    return true;
}

// The temporary file of one write: ".NAME.tmp.PID.N" beside its target.
const std::string kTempInfix = ".tmp.";

std::string temporaryName(const fs::path& file, unsigned n) {
    return "." + file.filename().string() + kTempInfix + std::to_string(::getpid()) + "." + std::to_string(n);
}

bool allDigits(std::string_view s) {
    // The limit of 12 digits keeps std::stoll below from overflowing and throwing.
    return !s.empty() && s.size() <= 12 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id when leaf is a temporary file's name, else 0.
pid_t temporaryWriter(const std::string& leaf) {
    if (leaf.size() < 2 || leaf[0] != '.') return 0;
    // The last infix counts, since the target's own name may contain ".tmp." as well. For
    // ".guest.json.tmp.4321.7" at is 11, rest is "4321.7" and the result is 4321. An at below 2
    // would leave no target name after the leading dot.
    const std::size_t at = leaf.rfind(kTempInfix);
    if (at == std::string::npos || at < 2) return 0;
    const std::string_view rest = std::string_view(leaf).substr(at + kTempInfix.size());
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !allDigits(rest.substr(0, dot)) || !allDigits(rest.substr(dot + 1))) return 0;
    const long long pid = std::stoll(std::string(rest.substr(0, dot)));
    // Zero means "not a temporary file", and a number too big for a pid is treated the same way.
    // Neither zero nor a negative value may reach kill, which takes those as process groups.
    return pid > 0 && pid <= 0x7FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

bool processAlive(pid_t pid) {
    // Nothing of this process has been written yet when the leftovers are cleared at start, so a
    // file under its own id is a dead earlier process's that had the same id.
    if (pid == ::getpid()) return false;
    // Signal 0 sends nothing and only tests that the process exists. EPERM means it exists but
    // belongs to another user, so its file must stay.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

bool writeFileAtomic(const fs::path& file, std::string_view data, std::string& error) {
    if (file.filename().empty()) {
        error = "no file name in " + file.string();
        return false;
    }
    // Asked before the folders are created, so that a refused write leaves nothing behind on the
    // disk.
    if (!mayWrite(file, error)) return false;
    // A bare file name has no parent path; "." gives the temporary file and the folder flush a
    // real folder to work on.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the folder " + folder.string() + ": " + ec.message();
        return false;
    }

    // A name of its own per process and write, so that two writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    // It lies beside the target because rename cannot move a file from one file system to another.
    const fs::path temp = folder / temporaryName(file, counter++);
    // O_EXCL fails when the name is already taken, even by a link, instead of writing into what is
    // there.
    Descriptor out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.get() < 0) {
        error = "cannot create " + temp.string() + ": " + lastError();
        return false;
    }
    auto fail = [&](const std::string& what) {
        // The message is built before the unlink, which could change errno.
        error = what + " " + temp.string() + ": " + lastError();
        ::unlink(temp.c_str());
        return false;
    };
    if (!writeAll(out.get(), data)) return fail("cannot write");
    // The data must be on the disk before the rename. Otherwise a power loss could leave the
    // target's name on a file whose content never arrived.
    if (!fsyncRetry(out.get())) return fail("cannot flush");
    if (!out.close()) return fail("cannot close");
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = "cannot replace " + file.string() + ": " + lastError();
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lives in the folder; flush it too so it survives a power loss.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failure here comes after the rename: the caller gets false although the new content
    // already stands under the target's name.
    if (dir.get() < 0 || !fsyncRetry(dir.get())) {
        error = "cannot flush the folder " + folder.string() + ": " + lastError();
        return false;
    }
    durableWriteDone();
    return true;
}

// out is assigned only once the whole file has been read, so a failed read leaves the caller's
// string as it was.
bool readFile(const fs::path& file, std::string& out, std::string& error, std::size_t maxBytes) {
    // Without O_NONBLOCK opening a named pipe would wait for a writer, for ever.
    Descriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (in.get() < 0) {
        error = "cannot open " + file.string() + ": " + lastError();
        return false;
    }
    struct stat st {};
    // The type and size are taken from the open descriptor, not from the path, so they describe
    // the very file that is read below.
    if (::fstat(in.get(), &st) != 0) {
        error = "cannot read " + file.string() + ": " + lastError();
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = file.string() + " is not a regular file";
        return false;
    }
    const std::string tooBig = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        error = tooBig;
        return false;
    }
    std::string text;
    // The size only saves reallocations. The loop reads until read returns 0, so a file that
    // shrinks or grows meanwhile is still read to its end.
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot read " + file.string() + ": " + lastError();
            return false;
        }
        if (n == 0) break;
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {  // it grew while being read
            error = tooBig;
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    out = std::move(text);
    return true;
}

// Both paths are resolved before they are compared. With folder /data, /data/a/x gives "a/x" and
// is inside, /other/x gives "../other/x" and is not, and /data itself gives "." and counts as
// inside. Comparing the whole first component keeps a file named "..a" inside.
bool staysInside(const fs::path& folder, const fs::path& p) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path real = fs::weakly_canonical(p, ec);
    if (ec) return false;
    const fs::path rel = real.lexically_relative(base);
    return !rel.empty() && *rel.begin() != "..";
}

std::size_t removeStaleTemporaryFiles(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // is_regular_file follows links, so a link to a regular file has to be ruled out
        // separately.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const pid_t writer = temporaryWriter(it->path().filename().string());
        if (writer == 0 || processAlive(writer)) continue;
        // An error code of its own, so that one file that cannot be removed does not end the walk,
        // which stops when ec is set.
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

bool isSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char ch : name) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 name are negative and would be
        // refused as control characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::optional<fs::path> safeJoin(const fs::path& base, std::string_view relative, std::string& error) {
    if (relative.empty()) {
        error = "empty path";
        return std::nullopt;
    }
    if (relative.front() == '/') {
        error = "absolute path \"" + std::string(relative) + "\"";
        return std::nullopt;
    }
    fs::path out = base;
    std::size_t start = 0;
    // For "pelkoSave/guest.json" the first slash is at 9, so the parts are "pelkoSave" and, from
    // 10 on, "guest.json". "a//b" and "a/" each yield an empty part and are refused.
    for (;;) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view part =
            relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!isSafeName(part)) {
            error = "path \"" + std::string(relative) + "\" has " +
                    (part.empty() ? std::string("an empty part") : "the unsafe part \"" + std::string(part) + "\"");
            return std::nullopt;
        }
        out /= fs::path(std::string(part));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    std::error_code ec;
    fs::path aside = file;
    aside += ".unreadable";
    // Every copy kept gets a name of its own, however many there are: an older one is never replaced.
    for (unsigned long n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        // Rebuilt from file each round so that the suffixes do not pile up: a.json.unreadable,
        // then a.json.unreadable.1, then .2. The test uses symlink_status, so a dangling link
        // counts as taken; rename would replace it.
        aside = file;
        aside += ".unreadable." + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return aside;
}

void durableWriteDone() {
#ifdef __EMSCRIPTEN__
    // The page writes the data folder back to the browser's storage (page.js).
    EM_ASM({
        if (Module.dalawaFlush) Module.dalawaFlush();
    });
#endif
}

fs::path dataDirectory(const std::string& override) {
    // The override is used as given, even when it is relative.
    if (!override.empty()) return fs::path(override);
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "dalawa";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "dalawa";
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    // When the current directory cannot be determined, the folder is given relative to ".".
    return (ec ? fs::path(".") : here) / ".dalawa-data";
}

}  // namespace dalawa::rt
