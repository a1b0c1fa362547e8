#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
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
    lock.emplace(FolderLock(folder, dirFd, fileFd));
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
      ino_(other.ino_) {
    other.folderFd_ = other.fileFd_ = -1;
    std::lock_guard<std::mutex> guard(heldMutex());
    for (const FolderLock*& l : held())
        if (l == &other) l = this;
}

FolderLock::~FolderLock() {
    {
        std::lock_guard<std::mutex> guard(heldMutex());
        std::erase(held(), this);
    }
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
