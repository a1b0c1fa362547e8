// Picture sizes read from file headers, without decoding the picture.
#pragma once

#include <string>

namespace dalawa::rt::detail {

// The largest width and height a picture of a pack may have: 64 MiB decoded.
inline constexpr int kMaxPictureSide = 4096;

// Width and height of a PNG (IHDR) or JPEG (SOF) file, read from its header; false with a reason.
bool readPictureSize(const std::string& path, int& width, int& height, std::string& error);

}  // namespace dalawa::rt::detail
