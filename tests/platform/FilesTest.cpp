// Atomic writes (also under SIGKILL and a file size limit), reads of regular files only, safe names,
// joins and real paths, the leftovers of killed writes, the data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/Files.h"

using namespace dalawa::rt;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // The process id keeps runs in parallel apart, but two folders in one test need different
    // names, since the second constructor would empty the first. Removing before creating clears
    // what a killed run with the same id left.
    explicit TempDir(const std::string& name)
        : path_(fs::temp_directory_path() / ("dalawa-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // remove_all deletes a symbolic link itself and not what it points to, so the links some tests
    // make between two of these folders don't lead the removal astray.
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Reads through readFile, so a failed read is reported with its reason, yet the test goes on with
// whatever text holds: ASSERT_TRUE can't be used in a function that returns a value.
std::string contents(const fs::path& file) {
    std::string text, error;
    EXPECT_TRUE(readFile(file, text, error)) << error;
    return text;
}

TEST(Files, SafeJoinAcceptsOnlyPlainRelativePaths) {
    const fs::path base = "/data/dalawa";
    // Only a component that is exactly ".." is refused, so "..hidden" passes. A backslash is
    // refused as well, although on Linux it is an ordinary character in a name.
    const struct {
        const char* relative;
        const char* joined;  // nullptr: refused
    } cases[] = {
        {"guest", "/data/dalawa/guest"},
        {"a/b", "/data/dalawa/a/b"},
        {"pelkoSave/guest.json", "/data/dalawa/pelkoSave/guest.json"},
        {"..hidden", "/data/dalawa/..hidden"},
        {"../../x", nullptr},
        {"a/../../x", nullptr},
        {"", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {"a/./b", nullptr},
        {"/etc/x", nullptr},
        {"a\\b", nullptr},
        {"..\\x", nullptr},
        {"a//b", nullptr},
        {"a/", nullptr},
        {"bad\nname", nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<fs::path> p = safeJoin(base, c.relative, error);
        if (c.joined) {
            ASSERT_TRUE(p.has_value()) << '"' << c.relative << "\": " << error;
            // Compared as strings because fs::path equality goes by components and would treat
            // "a//b" and "a/b" as equal.
            EXPECT_EQ(p->string(), c.joined);
        } else {
            EXPECT_FALSE(p.has_value()) << '"' << c.relative << '"';
            EXPECT_FALSE(error.empty()) << '"' << c.relative << '"';
        }
    }
    std::string error;
    // The explicit length keeps the zero byte in the view; built from the bare literal it would
    // end after "a" and the name would be accepted as plain.
    EXPECT_FALSE(safeJoin(base, std::string_view("a\0b", 3), error).has_value());
    EXPECT_FALSE(isSafeName(std::string_view("id\0", 3)));
    EXPECT_FALSE(isSafeName("tab\there"));
    EXPECT_TRUE(isSafeName("8f14e45f-ceea-467a-9a36-dedd4b2bd4f2"));
    EXPECT_TRUE(isSafeName("Ñino é"));  // UTF-8 is fine
}

TEST(Files, WriteCreatesFoldersReplacesAndLeavesNoTemporaryFile) {
    TempDir dir("files-write");
    // Neither pelkoSave nor deep exists yet, so the first write has to create both levels.
    const fs::path file = dir.path() / "pelkoSave" / "deep" / "guest.json";
    std::string error;
    ASSERT_TRUE(writeFileAtomic(file, "first", error)) << error;
    ASSERT_TRUE(writeFileAtomic(file, "second, longer", error)) << error;
    // The empty text after a longer one shows that replacing leaves no tail of the old content.
    ASSERT_TRUE(writeFileAtomic(file, "", error)) << error;
    EXPECT_EQ(contents(file), "");
    ASSERT_TRUE(writeFileAtomic(file, std::string("a\0b", 3), error)) << error;
    EXPECT_EQ(contents(file), std::string("a\0b", 3));
    // The loop alone would pass on an empty folder, so the entries are counted as well as named.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        ++entries;
        EXPECT_EQ(entry.path().filename(), "guest.json");
    }
    EXPECT_EQ(entries, 1);

    // A folder in the way is a failure with a reason, not a crash.
    fs::create_directories(dir.path() / "taken");
    EXPECT_FALSE(writeFileAtomic(dir.path() / "taken", "x", error));
    EXPECT_FALSE(error.empty());
    std::string text;
    EXPECT_FALSE(readFile(dir.path() / "missing", text, error));
}

TEST(Files, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
    TempDir dir("files-kill");
    const fs::path file = dir.path() / "PlayerData.json";
    // A torn file would be short, or the one text with the other's tail.
    const std::string a(1 << 20, 'a');
    // The texts differ in letter and in length, 1048576 against 1048583 bytes, so comparing with
    // both wholes catches any mixture: a written in place over b would end in seven b's.
    const std::string b((1 << 20) + 7, 'b');
    std::string error;
    ASSERT_TRUE(writeFileAtomic(file, a, error)) << error;

    // The fixed seed gives the same pauses on each run with the same library, though where a kill
    // lands still depends on timing.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pause(0, 40);
    for (int round = 0; round < 6; ++round) {
        // The pause starts once the writer has replaced the file, so that however slow the machine
        // the kill falls among its writes, not before the first.
        int wrote[2];
        ASSERT_EQ(::pipe(wrote), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string why;
            // The child has no normal way out of this loop: it runs until it is killed, or exits
            // if the pipe write fails. Even rounds write b and odd ones a, so the file keeps
            // changing between the two.
            for (unsigned i = 0;; ++i) {
                writeFileAtomic(file, (i & 1) ? a : b, why);
                if (i == 0 && ::write(wrote[1], "w", 1) != 1) ::_exit(1);
            }
        }
        ::close(wrote[1]);
        // The parent has closed its own write end, so if the child dies early the read returns 0
        // instead of blocking for good.
        char c = 0;
        EXPECT_EQ(::read(wrote[0], &c, 1), 1) << "round " << round << ": the writer ended before its first write";
        ::close(wrote[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Proves the child was still writing when the kill came, and had not left through
        // _exit(1). The waitpid above also reaps it, so its process id is free by the time the
        // cleanup below looks for gone writers.
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string now = contents(file);
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }

    // What the killed writers left is removed at the next start, and only that.
    std::size_t leftovers = 0;
    // The number isn't fixed: a kill that falls between two writes leaves nothing, so zero is a
    // valid count too.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename() != "PlayerData.json") ++leftovers;
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), leftovers);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Files, OnlyTheTemporaryFilesOfGoneWritersAreRemoved) {
    TempDir dir("files-stale");
    TempDir outside("files-stale-outside");
    // 0x7FFFFFF0 is 2147483632, which fits a signed 32-bit process id but lies far above the
    // 4194304 that Linux allows.
    const std::string gone = std::to_string(0x7FFFFFF0);  // no such process
    // The parent is a process that surely runs and isn't this one, so its file must be kept
    // because the writer lives, not because it is our own.
    const std::string alive = std::to_string(::getppid());
    const fs::path save = dir.path() / "pelkoSave";
    fs::create_directories(save);
    struct Case {
        fs::path file;
        bool removed;
    };
    // The two files to be removed lie at different depths, so the cleanup has to go down into
    // subfolders. The near misses each break one part of the pattern: the last number, its being a
    // number, or the leading dot.
    const std::vector<Case> cases = {
        {dir.path() / (".PlayerData.json.tmp." + gone + ".3"), true},
        {save / (".guest.json.tmp." + gone + ".0"), true},
        {save / (".guest.json.tmp." + alive + ".0"), false},  // its writer may still be writing
        {save / (".guest.json.tmp." + gone), false},           // not the writer's pattern
        {save / (".guest.json.tmp." + gone + ".x"), false},
        {save / ("guest.json.tmp." + gone + ".1"), false},
        {save / "guest.json", false},
        {outside.path() / (".guest.json.tmp." + gone + ".0"), false},  // reached only through a link
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(writeFileAtomic(c.file, "x", error)) << error;
    }
    fs::create_directory_symlink(outside.path(), dir.path() / "linked");
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), 2u);
    // Checked file by file, since a count of two would also come out if the wrong two had gone.
    for (const Case& c : cases) EXPECT_EQ(fs::exists(c.file), !c.removed) << c.file;
}

TEST(Files, WriteOverTheFileSizeLimitFailsCleanly) {
    TempDir dir("files-fsize");
    const fs::path file = dir.path() / "PlayerData.json";
    std::string error;
    ASSERT_TRUE(writeFileAtomic(file, "old", error)) << error;
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // can't be raised again without privileges.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As the program runs: the signal ignored, so that the write fails instead of killing it.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        // 4096 bytes against a limit of 1024: the first 1024 may still go out before a write fails
        // with EFBIG, so the failure comes with a partly written file. The result travels in the
        // exit code, as a failed expectation in the child would not reach the parent.
        const bool wrote = writeFileAtomic(file, std::string(4096, 'n'), why);
        ::_exit(!wrote && why.find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contents(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);  // no temporary left
}

TEST(Files, ReadsOnlyRegularFilesUpToTheLimit) {
    TempDir dir("files-read");
    const fs::path pipe = dir.path() / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path ten = dir.path() / "ten.json";
    std::string error;
    ASSERT_TRUE(writeFileAtomic(ten, "0123456789", error)) << error;
    // The error is a fragment looked for in the reason; an empty one also means that the read must
    // succeed.
    struct Case {
        fs::path file;
        std::size_t limit;
        std::string error;  // empty: read
    };
    // The limit is inclusive: the ten-byte file is refused at 9 and read at 10. Opening a pipe the
    // ordinary way blocks until a writer comes, so a mistake there would hang this test rather
    // than fail it.
    const std::vector<Case> cases = {
        {pipe, kMaxReadBytes, "is not a regular file"},  // and does not wait for a writer
        {"/dev/zero", kMaxReadBytes, "is not a regular file"},
        {dir.path(), kMaxReadBytes, "is not a regular file"},
        {dir.path() / "missing", kMaxReadBytes, "cannot open"},
        {ten, 9, "is larger than 9 bytes"},
        {ten, 10, ""},
    };
    for (const Case& c : cases) {
        // The starting value shows two things: a refused read leaves the caller's text alone, and
        // a successful one replaces it instead of appending.
        std::string text = "before", why;
        const bool ok = readFile(c.file, text, why, c.limit);
        EXPECT_EQ(ok, c.error.empty()) << c.file << " " << why;
        if (ok) {
            EXPECT_EQ(text, "0123456789");
        } else {
            EXPECT_NE(why.find(c.error), std::string::npos) << why;
            EXPECT_EQ(text, "before");
        }
    }
}

TEST(Files, StaysInsideFollowsLinks) {
    TempDir dir("files-inside");
    TempDir outside("files-inside-outside");
    fs::create_directories(dir.path() / "real");
    fs::create_directory_symlink(dir.path() / "real", dir.path() / "alias");
    fs::create_directory_symlink(outside.path(), dir.path() / "away");
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    struct Case {
        fs::path p;
        bool inside;
    };
    // None of the guest.json files exists, nor does the folder not-yet, so a path must be judged
    // before anything is created there. For alias and away the spelling is alike and only the
    // link's target decides.
    const std::vector<Case> cases = {
        {dir.path() / "real" / "guest.json", true},
        {dir.path() / "alias" / "guest.json", true},
        {dir.path() / "not-yet" / "guest.json", true},
        {dir.path() / "away" / "guest.json", false},
        {dir.path() / "zero", false},
        {dir.path() / ".." / "guest.json", false},
        {outside.path() / "guest.json", false},
    };
    for (const Case& c : cases) EXPECT_EQ(staysInside(dir.path(), c.p), c.inside) << c.p;
    // The folder itself behind a link: what counts is where it really is.
    fs::create_directory_symlink(dir.path(), outside.path() / "data");
    // The two arguments share no spelled prefix, as the root goes through the link and the path
    // doesn't; they match only once both are resolved.
    EXPECT_TRUE(staysInside(outside.path() / "data", dir.path() / "real" / "x"));
}

TEST(Files, DataDirectory) {
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv and unsetenv may invalidate the strings getenv returned. Afterwards
    // the pointers serve only to tell whether a variable was set.
    const std::string savedHome = home ? home : "", savedXdg = xdg ? xdg : "";

    // A folder given by the caller is used as it is, with no "dalawa" added, unlike one derived
    // from the environment.
    EXPECT_EQ(dataDirectory("/tmp/mine"), fs::path("/tmp/mine"));
    ::setenv("XDG_DATA_HOME", "/x/share", 1);
    ::setenv("HOME", "/home/kid", 1);
    EXPECT_EQ(dataDirectory(""), fs::path("/x/share/dalawa"));
    ::setenv("XDG_DATA_HOME", "relative/share", 1);  // not absolute: ignored
    EXPECT_EQ(dataDirectory(""), fs::path("/home/kid/.local/share/dalawa"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dataDirectory(""), fs::path("/home/kid/.local/share/dalawa"));
    ::unsetenv("HOME");
    // With neither variable left, the fallback is a hidden folder in the current directory.
    EXPECT_EQ(dataDirectory(""), fs::current_path() / ".dalawa-data");

    // Both variables are unset at this point, so one that was missing at the start stays missing.
    // The checks above are all EXPECT, which lets a failing test still reach this restore.
    if (home) ::setenv("HOME", savedHome.c_str(), 1);
    if (xdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
