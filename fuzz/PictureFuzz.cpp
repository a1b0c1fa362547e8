// Picture headers, as the pack loader reads them before anything is decoded: the input is a
// picture file (its first byte chooses ".png" or ".jpg"). Whatever it holds, the reader never
// crashes or reads past the file, and a size it reports is a real one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/PictureInfo.h"

using namespace dalawa;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fuzz::fs::path file = fuzz::scratch() / ((data[0] & 1) ? "picture.jpg" : "picture.png");
    fuzz::writeOrDie(file, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    int width = -1, height = -1;
    std::string error;
    const bool read = rt::detail::readPictureSize(file.string(), width, height, error);
    DALAWA_FUZZ_CHECK(read == error.empty(), "a result and its reason disagree");
    DALAWA_FUZZ_CHECK(read ? width > 0 && height > 0 : width == 0 && height == 0, "a size that is not a size");
    return 0;
}
