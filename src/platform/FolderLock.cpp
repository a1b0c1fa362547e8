#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace dalawa::rt {

namespace {

// The locks this process holds, for mayWrite.
std::mutex& heldMutex() {
    static std::mutex m;
    return m;
}
std::vector<const FolderLock*>& held() {
    static std::vector<const FolderLock*> locks;
    return locks;
}

// LOCK_EX | LOCK_NB on fd: 0, EWOULDBLOCK or another errno.
int lockNow(int fd) {
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return rc == 0 ? 0 : errno;
}

// This boot of the machine, or "" where the system does not say.
std::string bootId() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

// When the process pid started, in clock ticks since boot, or "" when there is no such process.
std::string startOf(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The command's name may hold spaces and parentheses; the fields after it may not.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return "";
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) return field;
    return "";
}

// The holder's line the lock file carries: "holder PID BOOT START".
std::string holderLine(long pid, const std::string& boot, const std::string& start) {
    return "holder " + std::to_string(pid) + " " + boot + " " + start + "\n";
}

// True when the lock file names a copy other than this one that is still running on this machine.
// Two mounts of one folder (overlays sharing their upper folder) lock two different inodes, so the
// flocks cannot see each other; the file's content can.
bool namesAnotherLiveCopy(int fd, const std::string& boot) {
    char buf[256];
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return false;
    std::istringstream line(std::string(buf, static_cast<std::size_t>(n)));
    std::string word, theirBoot, theirStart;
    long pid = 0;
    if (!(line >> word >> pid >> theirBoot >> theirStart) || word != "holder") return false;
    if (pid <= 0 || pid == static_cast<long>(::getpid()) || theirBoot != boot) return false;
    // A pid used again by another program started at another moment.
    return startOf(pid) == theirStart;
}

}  // namespace

FolderLock::Result FolderLock::acquire(const std::filesystem::path& folder, std::optional<FolderLock>& lock,
                                       std::string& error) {
    // O_CLOEXEC: a program the app starts must not hold the folder after the app is gone.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        error = "cannot open " + folder.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (const int e = lockNow(dirFd); e != 0) {
        ::close(dirFd);
        if (e == EWOULDBLOCK) return Result::HeldByOther;
        error = "cannot lock " + folder.string() + ": " + std::strerror(e);
        return Result::Failed;
    }
    // The older versions' lock file, opened beside the folder's fd so that it is the same folder.
    // Only a plain file counts: a link or a folder in its place is left alone (the folder is locked).
    int fileFd = ::openat(dirFd, kFileName, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fileFd < 0 && (errno == EACCES || errno == EROFS))
        fileFd = ::openat(dirFd, kFileName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    if (fileFd >= 0 && (::fstat(fileFd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fileFd);
        fileFd = -1;
    }
    if (fileFd >= 0 && lockNow(fileFd) == EWOULDBLOCK) {
        ::close(fileFd);
        ::close(dirFd);
        return Result::HeldByOther;
    }
    bool holding = false;
    if (fileFd >= 0) {
        if (const std::string boot = bootId(); !boot.empty()) {
            if (namesAnotherLiveCopy(fileFd, boot)) {
                ::close(fileFd);
                ::close(dirFd);
                return Result::HeldByOther;
            }
            const std::string line = holderLine(::getpid(), boot, startOf(::getpid()));
            holding = ::ftruncate(fileFd, 0) == 0 &&
                      ::pwrite(fileFd, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size());
        }
    }
    lock.emplace(FolderLock(folder, dirFd, fileFd));
    lock->holding_ = holding;
    return Result::Locked;
}

FolderLock::FolderLock(std::filesystem::path folder, int folderFd, int fileFd)
    : folder_(std::filesystem::absolute(folder).lexically_normal()), folderFd_(folderFd), fileFd_(fileFd) {
    struct stat st {};
    if (::fstat(folderFd_, &st) == 0) {
        dev_ = st.st_dev;
        ino_ = st.st_ino;
    }
    std::lock_guard<std::mutex> guard(heldMutex());
    held().push_back(this);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), folderFd_(other.folderFd_), fileFd_(other.fileFd_), dev_(other.dev_),
      ino_(other.ino_), holding_(other.holding_) {
    other.folderFd_ = other.fileFd_ = -1;
    other.holding_ = false;
    std::lock_guard<std::mutex> guard(heldMutex());
    for (const FolderLock*& l : held())
        if (l == &other) l = this;
}

FolderLock::~FolderLock() {
    {
        std::lock_guard<std::mutex> guard(heldMutex());
        std::erase(held(), this);
    }
    // A copy that ends cleanly leaves the file empty, as older versions do; a killed one leaves its
    // line, which names a process that is gone.
    if (holding_) (void)::ftruncate(fileFd_, 0);
    // Closing the last descriptor releases the lock.
    if (fileFd_ >= 0) ::close(fileFd_);
    if (folderFd_ >= 0) ::close(folderFd_);
}

bool FolderLock::stillHeld(std::string& why) const {
    if (folderFd_ < 0) return true;  // moved from
    struct stat st {};
    if (::stat(folder_.c_str(), &st) != 0) {
        why = "the data folder " + folder_.string() + " is gone (" + std::strerror(errno) + ")";
        return false;
    }
    if (st.st_dev != dev_ || st.st_ino != ino_) {
        why = "the data folder " + folder_.string() + " is no longer the folder this copy locked";
        return false;
    }
    return true;
}

bool mayWrite(const std::filesystem::path& file, std::string& why) {
    std::lock_guard<std::mutex> guard(heldMutex());
    for (const FolderLock* l : held()) {
        std::error_code ec;
        const auto rel = std::filesystem::absolute(file, ec).lexically_normal().lexically_relative(l->folder());
        if (rel.empty() || *rel.begin() == "..") continue;
        if (!l->stillHeld(why)) return false;
    }
    return true;
}

}  // namespace dalawa::rt
