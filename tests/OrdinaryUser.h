// While it lives, the test process checks files as an ordinary user would. Run as root (as CI
// machines run), the kernel grants every write whatever a folder's permissions say, and a test of a
// read-only folder would show nothing; so root takes on the effective ids of "nobody" and takes
// root's back when the object ends. Children started meanwhile inherit the ordinary ids.
#pragma once

#include <unistd.h>

#include <filesystem>

namespace dalawa::testing {

class OrdinaryUser {
public:
    static constexpr uid_t kNobody = 65534;

    OrdinaryUser() {
        if (::geteuid() != 0) return;
        // The group first: once the user is no longer root, it may not change its group.
        if (::setegid(kNobody) != 0) return;
        if (::seteuid(kNobody) != 0) {
            (void)::setegid(0);
            return;
        }
        dropped_ = true;
    }
    ~OrdinaryUser() {
        if (!dropped_) return;
        (void)::seteuid(0);
        (void)::setegid(0);
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when the process is root and could not give up root's rights: a permission test would
    // then test nothing, and should be skipped, saying why.
    bool effective() const { return dropped_ || ::geteuid() != 0; }

    // Run as root, lets the ordinary user read folder, the folders above it and all it holds, as a grown-up's
    // own files would be: the program's atomic writes leave files only their owner may read.
    static void letRead(const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        if (::geteuid() != 0) return;  // an ordinary user reads its own files already
        const fs::perms read = fs::perms::others_read | fs::perms::group_read;
        const fs::perms enter = read | fs::perms::others_exec | fs::perms::group_exec;
        for (fs::path p = folder; p.has_relative_path(); p = p.parent_path())
            fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
        fs::permissions(folder, enter, fs::perm_options::add);
        for (const auto& e : fs::recursive_directory_iterator(folder))
            fs::permissions(e.path(), e.is_directory() ? enter : read, fs::perm_options::add);
    }

private:
    bool dropped_ = false;
};

}  // namespace dalawa::testing
