// What the fuzz targets share: a private scratch folder, quiet logging, and a failed check that
// libFuzzer reports as a crash with the input that caused it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/Log.h"

namespace dalawa::fuzz {

namespace fs = std::filesystem;

// A folder of this process's own, removed at exit (libFuzzer's workers are separate processes).
// In memory where the system has a tmpfs: the save store flushes every write to the disk.
inline const fs::path& scratch() {
    static const fs::path dir = [] {
        std::error_code ec;
        const fs::path root = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = root / ("dalawa-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(d, ec);
        fs::create_directories(d);
        return d;
    }();
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup;
    return dir;
}

inline void quietLog() { rt::log::setEchoToStderr(false); }

// A plain write: the atomic one flushes to the disk, which would cost most of each run.
inline void writeOrDie(const fs::path& file, std::string_view data) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
}

// A property the code must keep for every input; a broken one stops the run like a crash.
#define DALAWA_FUZZ_CHECK(cond, what)                                                  \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "fuzz check failed: %s (%s)\n", #cond, what);        \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

}  // namespace dalawa::fuzz
