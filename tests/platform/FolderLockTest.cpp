// The data folder's lock: one holder at a time, released however the holder ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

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
    fs::path dir_;
};

TEST_F(FolderLockTest, OneHolderAtATimeAndFreeAgainWhenReleased) {
    std::optional<FolderLock> first, second;
    ASSERT_EQ(tryLock(first), FolderLock::Result::Locked);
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
        for (;;) pause();
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    std::optional<FolderLock> lock;
    EXPECT_EQ(tryLock(lock), FolderLock::Result::HeldByOther);
    kill(child, SIGKILL);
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

TEST_F(FolderLockTest, AMissingFolderFailsWithAReason) {
    std::optional<FolderLock> lock;
    std::string error;
    EXPECT_EQ(FolderLock::acquire(dir_ / "nope", lock, error), FolderLock::Result::Failed);
    EXPECT_NE(error.find("nope"), std::string::npos);
    EXPECT_FALSE(lock);
}

}  // namespace
}  // namespace dalawa::rt
