// An advisory lock on a folder, held for as long as the object lives, so one process writes it.
//
// The lock is an flock on "<folder>/.lock": the kernel releases it when the process ends in any way,
// a kill included, so a lock left behind never blocks the next start. The lock file itself holds
// nothing and is never removed (removing it would let two processes lock two different files).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dalawa::rt {

class FolderLock {
public:
    static constexpr const char* kFileName = ".lock";

    enum class Result { Locked, HeldByOther, Failed };

    // Tries once, without waiting. Locked: lock holds the lock. HeldByOther: another process holds
    // it. Failed: the lock file cannot be opened or locked; error says why.
    static Result acquire(const std::filesystem::path& folder, std::optional<FolderLock>& lock, std::string& error);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace dalawa::rt
