// The data folder's lock: one holder at a time, released however the holder ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/Files.h"
#include "platform/FolderLock.h"

namespace dalawa::rt {
namespace {

namespace fs = std::filesystem;

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dalawa-lock-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    FolderLock::Result tryLock(std::optional<FolderLock>& lock) {
        std::string error;
        const FolderLock::Result r = FolderLock::acquire(dir_, lock, error);
        EXPECT_EQ(error.empty(), r != FolderLock::Result::Failed) << error;
        return r;
    }
    // A child process that holds the lock of folder until it is killed: by the test, or at the
    // latest when the test ends, however it ends.
    struct Holder {
        pid_t pid = -1;
        ~Holder() { end(); }
        void end() {
            if (pid <= 0) return;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    };
    static void holdInChild(const fs::path& folder, Holder& holder) {
        int ready[2];
        if (pipe(ready) != 0) return;
        const pid_t child = fork();
        if (child == 0) {
            std::optional<FolderLock> held;
            std::string error;
            const char ok = FolderLock::acquire(folder, held, error) == FolderLock::Result::Locked ? '1' : '0';
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            for (;;) pause();
        }
        holder.pid = child;
        char ok = 0;
        const bool started = child > 0 && read(ready[0], &ok, 1) == 1 && ok == '1';
        close(ready[0]);
        close(ready[1]);
        if (!started) holder.end();
    }
    static std::string contentOf(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(FolderLockTest, OneHolderAtATimeAndFreeAgainWhenReleased) {
    std::optional<FolderLock> first, second;
    ASSERT_EQ(tryLock(first), FolderLock::Result::Locked);
    // Both attempts come from one process. POSIX record locks belong to the process and would
    // grant the second, so the lock must tell holders apart even here.
    EXPECT_EQ(tryLock(second), FolderLock::Result::HeldByOther);
    EXPECT_FALSE(second);
    first.reset();
    EXPECT_EQ(tryLock(second), FolderLock::Result::Locked);
}

TEST_F(FolderLockTest, AHolderKilledLeavesNoLockBehind) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::optional<FolderLock> held;
        std::string error;
        const char ok = FolderLock::acquire(dir_, held, error) == FolderLock::Result::Locked ? '1' : '0';
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        // The child keeps the lock until it is killed and never returns into the test runner.
        for (;;) pause();
    }
    char ok = 0;
    // Blocks until the child has reported, so the attempt below cannot come before the child holds
    // the lock.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    std::optional<FolderLock> lock;
    EXPECT_EQ(tryLock(lock), FolderLock::Result::HeldByOther);
    kill(child, SIGKILL);
    // Once the child is reaped its descriptors are closed; without the wait, the last attempt
    // could still find the lock held.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(fs::exists(dir_ / FolderLock::kFileName));  // the file stays; the lock does not
    EXPECT_EQ(tryLock(lock), FolderLock::Result::Locked);
}

// What is done to ".lock" before or while a copy runs never lets a second copy in.
TEST_F(FolderLockTest, NothingDoneToTheLockFileLetsASecondHolderIn) {
    struct Case {
        const char* what;
        std::function<void()> before;  // before the first holder starts
        std::function<void()> during;  // while it holds the lock
    };
    const fs::path file = dir_ / FolderLock::kFileName;
    const Case cases[] = {
        {"deleted", [] {}, [&] { fs::remove(file); }},
        {"renamed", [] {}, [&] { fs::rename(file, dir_ / "old.lock"); }},
        {"a link beforehand", [&] { fs::create_symlink(dir_ / "elsewhere", file); }, [] {}},
        {"a folder beforehand", [&] { fs::create_directory(file); }, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.before();
        std::optional<FolderLock> first, second;
        ASSERT_EQ(tryLock(first), FolderLock::Result::Locked);
        c.during();
        EXPECT_EQ(tryLock(second), FolderLock::Result::HeldByOther);
        std::string why;
        EXPECT_TRUE(first->stillHeld(why)) << why;
    }
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

// A locked folder renamed away and made anew under its name belongs to whoever locks the new one:
// the first holder's writes are refused, not carried into it.
TEST_F(FolderLockTest, AFolderReplacedUnderItsNameIsNoLongerWrittenByTheHolder) {
    std::optional<FolderLock> first, second;
    ASSERT_EQ(tryLock(first), FolderLock::Result::Locked);
    std::string why;
    ASSERT_TRUE(writeFileAtomic(dir_ / "PlayerData.json", "{}", why)) << why;
    const fs::path old = dir_.string() + ".old";
    fs::remove_all(old);
    fs::rename(dir_, old);
    fs::create_directories(dir_);
    EXPECT_FALSE(first->stillHeld(why));
    EXPECT_FALSE(writeFileAtomic(dir_ / "PlayerData.json", "{\"lost\":1}", why));
    EXPECT_NE(why.find("no longer the folder this copy locked"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(dir_ / "PlayerData.json"));
    EXPECT_EQ(tryLock(second), FolderLock::Result::Locked);  // the new folder is free
    fs::remove_all(old);
}

// Two mounts of one folder lock two inodes, so the lock file's content tells a copy that another runs:
// a line naming a copy still running keeps a second one out; a line left by a copy that was killed,
// or naming a process number now used by another program, is taken over.
TEST_F(FolderLockTest, TheLockFileNamesItsHolderForCopiesTheFlockCannotSee) {
    const fs::path other = dir_ / "other";
    fs::create_directories(other);
    Holder child;
    holdInChild(other, child);
    ASSERT_GT(child.pid, 0);
    const std::string line = contentOf(other / FolderLock::kFileName);
    ASSERT_EQ(line.rfind("holder " + std::to_string(child.pid) + " ", 0), 0u) << line;

    // The same line in this folder, as another mount would show it.
    auto writeLine = [&](const std::string& text) { std::ofstream(dir_ / FolderLock::kFileName) << text; };
    writeLine(line);
    std::optional<FolderLock> lock;
    EXPECT_EQ(tryLock(lock), FolderLock::Result::HeldByOther);
    // The same process number with another start: a program that took the number of a copy gone.
    writeLine(line.substr(0, line.rfind(' ')) + " 1\n");
    ASSERT_EQ(tryLock(lock), FolderLock::Result::Locked);
    EXPECT_EQ(contentOf(dir_ / FolderLock::kFileName).rfind("holder " + std::to_string(getpid()) + " ", 0), 0u);
    lock.reset();
    EXPECT_EQ(contentOf(dir_ / FolderLock::kFileName), "");  // a clean end leaves it empty

    writeLine(line);
    child.end();
    EXPECT_EQ(tryLock(lock), FolderLock::Result::Locked);
}

// The same with two real overlay mounts sharing their upper folder, where the system lets a test mount.
TEST_F(FolderLockTest, TwoOverlayMountsOfOneFolderAdmitOneCopy) {
    for (const char* d : {"lower", "upper", "work1", "work2", "one", "two"}) fs::create_directories(dir_ / d);
    auto mountAt = [&](const char* work, const char* at) {
        const std::string options = "lowerdir=" + (dir_ / "lower").string() + ",upperdir=" + (dir_ / "upper").string() +
                                    ",workdir=" + (dir_ / work).string();
        return ::mount("overlay", (dir_ / at).c_str(), "overlay", 0, options.c_str()) == 0;
    };
    if (!mountAt("work1", "one")) GTEST_SKIP() << "overlay mounts are not allowed here: " << std::strerror(errno);
    if (!mountAt("work2", "two")) {
        ::umount((dir_ / "one").c_str());
        GTEST_SKIP() << "a second overlay mount of one upper folder is not allowed here";
    }
    Holder child;
    holdInChild(dir_ / "one", child);
    std::optional<FolderLock> lock;
    std::string error;
    EXPECT_GT(child.pid, 0);
    EXPECT_EQ(FolderLock::acquire(dir_ / "two", lock, error), FolderLock::Result::HeldByOther) << error;
    child.end();
    EXPECT_EQ(FolderLock::acquire(dir_ / "two", lock, error), FolderLock::Result::Locked) << error;
    lock.reset();
    ::umount((dir_ / "two").c_str());
    ::umount((dir_ / "one").c_str());
}

TEST_F(FolderLockTest, AMissingFolderFailsWithAReason) {
    std::optional<FolderLock> lock;
    std::string error;
    EXPECT_EQ(FolderLock::acquire(dir_ / "nope", lock, error), FolderLock::Result::Failed);
    EXPECT_NE(error.find("nope"), std::string::npos);
    EXPECT_FALSE(lock);
}

}  // namespace
}  // namespace dalawa::rt
