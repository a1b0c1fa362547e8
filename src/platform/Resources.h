// Pictures, clips and fonts of a content pack. The pack owns them for the whole run, so plain
// pointers to them never dangle.
#pragma once

#include <string>

namespace dalawa::rt {

struct Sprite {
    std::string id;    // "fruit/apple": the path below pictures/ without its extension
    std::string path;  // the file on disk; empty for pictures made at run time
    int width = 0;     // pixels, read from the file header
    int height = 0;
};

struct AudioClip {
    std::string id;    // "en/apple": the path below clips/ without its extension
    std::string name;  // the last part of the id
    std::string path;
    double length = 0;  // seconds, read from the file
};

struct Font {
    std::string id;
    std::string path;
};

}  // namespace dalawa::rt
