// An advisory lock on a folder, held for as long as the object lives, so one process writes it.
//
// The lock is an flock on the folder itself, opened as a directory: it cannot be deleted, renamed or
// replaced by a link under a running copy the way a lock file can, and the kernel releases it when
// the process ends in any way, a kill included. While a lock is held, every write into its folder
// first checks that the path still leads to the folder that was locked (mayWrite), so a folder
// renamed away and made anew under the same name is never written by the copy that locked the old
// one. "<folder>/.lock" is locked as well when it is a plain file, so a copy of an older version,
// which locks only that file, is kept out too; it is never removed. While a copy runs, the file names
// it (its process, the machine's boot and the process's start): two mounts of one folder lock two
// inodes, which no flock connects, so a copy that finds the file naming another copy still running
// on this machine does not start. A line left by a killed copy names a process that is gone and is
// taken over. Copies on two machines, or in two process namespaces, are not told apart this way.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace dalawa::rt {

class FolderLock {
public:
    static constexpr const char* kFileName = ".lock";

    enum class Result { Locked, HeldByOther, Failed };

    // Tries once, without waiting. Locked: lock holds the lock. HeldByOther: another process holds
    // it. Failed: the folder cannot be opened or locked; error says why.
    static Result acquire(const std::filesystem::path& folder, std::optional<FolderLock>& lock, std::string& error);

    // True while the folder's path still leads to the folder that was locked; false with why.
    bool stillHeld(std::string& why) const;
    const std::filesystem::path& folder() const { return folder_; }

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    ~FolderLock();

private:
    FolderLock(std::filesystem::path folder, int folderFd, int fileFd);
    std::filesystem::path folder_;
    int folderFd_ = -1;
    int fileFd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    bool holding_ = false;  // the lock file names this copy
};

// False, with why, when file lies in the folder of a lock this process holds and that folder is no
// longer the one locked. Every write of the app's files asks first.
bool mayWrite(const std::filesystem::path& file, std::string& why);

}  // namespace dalawa::rt
