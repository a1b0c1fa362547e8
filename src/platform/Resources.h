// Pictures, clips and fonts of a content pack. The pack owns them for the whole run, so plain
// pointers to them never dangle.
#pragma once

#include <string>
#include <utility>

namespace dalawa::rt {

struct Sprite {
    std::string id;    // "fruit/apple": the path below pictures/ without its extension
    std::string path;  // the file on disk; empty for pictures made at run time
    int width = 0;     // pixels, read from the file header
    int height = 0;
};

// A clip's length in seconds. Either known (a number was given) or read from its file's header
// the first time it is asked for: a pack holds hundreds of clips and a run plays a few, so the
// start opens none of them. A file that cannot be read then logs its content error, once, and the
// clip lasts 0 seconds, as it would had the error been found at load.
class ClipLength {
public:
    ClipLength() = default;
    // Explicit, so that `clip ? clip->length : 0.0` reads the length instead of being ambiguous.
    explicit ClipLength(double seconds) : seconds_(seconds) {}
    ClipLength& operator=(double seconds) {
        seconds_ = seconds;
        unreadFile_.clear();
        return *this;
    }
    static ClipLength readWhenAsked(std::string file) {
        ClipLength l;
        l.unreadFile_ = std::move(file);
        return l;
    }
    operator double() const {  // read wherever a number of seconds is
        if (!unreadFile_.empty()) readNow();
        return seconds_;
    }
    // Whether the file is still to be read (no one has asked for the length yet).
    bool unread() const { return !unreadFile_.empty(); }

private:
    void readNow() const;  // ClipInfo.cpp
    mutable double seconds_ = 0;
    mutable std::string unreadFile_;
};

struct AudioClip {
    std::string id;    // "en/apple": the path below clips/ without its extension
    std::string name;  // the last part of the id
    std::string path;
    ClipLength length;  // seconds, read from the file
};

struct Font {
    std::string id;
    std::string path;
};

}  // namespace dalawa::rt
