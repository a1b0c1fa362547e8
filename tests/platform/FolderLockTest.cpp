// The data folder's lock: one holder at a time, released however the holder ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/FolderLock.h"

namespace dalawa::rt {
namespace {

namespace fs = std::filesystem;

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the process id and the test's name in the path, tests running at the same time do
        // not compete for one lock.
        dir_ = fs::temp_directory_path() / ("dalawa-lock-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Also checks that a reason is given exactly when the result is Failed; a lock held by another
    // is an ordinary answer and carries none.
    FolderLock::Result tryLock(std::optional<FolderLock>& lock) {
        std::string error;
        const FolderLock::Result r = FolderLock::acquire(dir_, lock, error);
        EXPECT_EQ(error.empty(), r != FolderLock::Result::Failed) << error;
        return r;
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

TEST_F(FolderLockTest, AMissingFolderFailsWithAReason) {
    std::optional<FolderLock> lock;
    std::string error;
    EXPECT_EQ(FolderLock::acquire(dir_ / "nope", lock, error), FolderLock::Result::Failed);
    EXPECT_NE(error.find("nope"), std::string::npos);
    EXPECT_FALSE(lock);
}

}  // namespace
}  // namespace dalawa::rt
