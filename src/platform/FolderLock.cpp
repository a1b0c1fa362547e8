#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dalawa::rt {

FolderLock::Result FolderLock::acquire(const std::filesystem::path& folder, std::optional<FolderLock>& lock,
                                       std::string& error) {
    const std::filesystem::path file = folder / kFileName;
    // O_CLOEXEC: a program the app starts must not hold the folder after the app is gone.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A folder that became read-only may still hold the lock file; flock needs no write access.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Result::HeldByOther;
        error = "cannot lock " + file.string() + ": " + std::strerror(e);
        return Result::Failed;
    }
    lock.emplace(FolderLock(fd));
    return Result::Locked;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace dalawa::rt
