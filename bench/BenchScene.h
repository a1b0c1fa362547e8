// The screen every window benchmark draws, the same for the bare SDL2 program and the runtime:
// 60 pictures in a 10 x 6 grid and 20 text labels over them, on the 1920 x 1080 canvas.
#pragma once

#include <string>
#include <vector>

namespace dalawa::bench {

inline constexpr int kPictureFiles = 12;  // pictures are reused across the grid, as a lesson reuses its cards
inline constexpr int kPictures = 60;
inline constexpr int kLabels = 20;
inline constexpr float kLabelSize = 40;

struct Place {
    float x, y, w, h;  // canvas pixels, top-left origin
};

inline std::string pictureFile(const std::string& dir, int i) {
    // Most pictures of a pack are PNG; a few photographs are JPEG.
    return dir + "/picture" + std::to_string(i) + ((i % 6 == 5) ? ".jpg" : ".png");
}

inline Place picturePlace(int i) {
    const int col = i % 10, row = i / 10;
    return {col * 192.0f + 16, row * 180.0f + 20, 160, 140};
}

inline int pictureOf(int i) { return i % kPictureFiles; }

inline Place labelPlace(int i) {
    const int col = i % 4, row = i / 4;
    return {col * 480.0f + 20, row * 216.0f + 80, 440, 60};
}

inline std::string labelText(int i) {
    static const char* words[] = {"isa", "dalawa", "tatlo", "apat", "lima"};
    return "Aralin " + std::to_string(i + 1) + ": " + words[i % 5] + " at Niño";
}

// The demo pack's first scene (Start), as plain rectangles and labels for the bare program.
struct PlainRect {
    Place place;
    unsigned colour;  // 0xRRGGBB
};
struct PlainLabel {
    Place place;
    std::string text;
    float size;
    unsigned colour;
};
inline std::vector<PlainRect> startRects() {
    return {{{0, 0, 1920, 1080}, 0xFFF4D6}, {{480, 655, 440, 170}, 0xFFC107}, {{1000, 655, 440, 170}, 0xB0BEC5}};
}
inline std::vector<PlainLabel> startLabels() {
    return {{{260, 150, 1400, 260}, "dalawa", 200, 0x263238},
            {{160, 370, 1600, 160}, "English \u00b7 Filipino", 64, 0x263238},
            {{480, 655, 440, 170}, "Start", 72, 0x263238},
            {{1000, 655, 440, 170}, "Guest", 72, 0x263238}};
}

inline const char* defaultFont() { return "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"; }

}  // namespace dalawa::bench
