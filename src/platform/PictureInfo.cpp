/*
 * Finds a picture's pixel size from the leading bytes of a PNG, or by hopping from segment to
 * segment in a JPEG. The signature bytes choose the branch, so the file name's extension plays no
 * part. Both sizes are zeroed first and left at 0 on failure, when error holds the reason; on
 * success both are above 0 and error is untouched.
 */
#include "platform/PictureInfo.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace dalawa::rt {

namespace detail {

bool readPictureSize(const std::string& path, int& width, int& height, std::string& error) {
    width = height = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return false;
    }
    // 24 bytes reach exactly to the end of the PNG height: signature 8, chunk length 4, chunk type
    // 4, width 4, height 4.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const std::streamsize got = in.gcount();
    auto be32 = [](const unsigned char* p) {
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 8 && std::equal(kPng, kPng + 8, head)) {
        if (got < 24 || std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR") {
            error = "bad PNG header: no IHDR chunk";
            return false;
        }
        const std::uint32_t w = be32(head + 16), h = be32(head + 20);
        // The upper bound keeps the casts to int below in range.
        if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
            error = "bad PNG header: size " + std::to_string(w) + " x " + std::to_string(h);
            return false;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        // Walk the segments up to the first start-of-frame marker.
        in.clear();
        // A JPEG shorter than 24 bytes left the stream in a failed state, which had to be cleared
        // before this seek past the two-byte start marker.
        in.seekg(2);
        for (int guard = 0; guard < 100000; ++guard) {
            int c = in.get();
            if (c != 0xFF) break;
            while (c == 0xFF) c = in.get();
            if (c == EOF) break;
            const int marker = c;
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
            if (marker == 0xD9 || marker == 0xDA) break;                          // end, or image data
            unsigned char len[2];
            if (!in.read(reinterpret_cast<char*>(len), 2)) break;
            // The length counts its own two bytes, so a value below 2 would make the skip at the
            // end of the loop go backwards.
            const int length = (len[0] << 8) | len[1];
            if (length < 2) break;
            // C4, C8 and CC lie inside the range but are not frame headers.
            const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                unsigned char f[5];
                if (length < 7 || !in.read(reinterpret_cast<char*>(f), 5)) break;
                // f[0] is the sample precision, and height comes before width: 08 01 E0 02 80
                // gives 640 x 480.
                height = (f[1] << 8) | f[2];
                width = (f[3] << 8) | f[4];
                if (width == 0 || height == 0) {
                    error = "bad JPEG header: size " + std::to_string(width) + " x " + std::to_string(height);
                    width = height = 0;
                    return false;
                }
                return true;
            }
            in.seekg(length - 2, std::ios::cur);
            if (!in) break;
        }
        error = "bad JPEG header: no frame size before the image data";
        return false;
    }
    error = "not a PNG or JPEG file (its header matches neither)";
    return false;
}

}  // namespace detail

}  // namespace dalawa::rt
