// The memory of playing a long song through the window backend's audio device: resident memory
// sampled while the song plays, streamed (as the app plays clips longer than the stream threshold)
// or decoded whole (as it plays short clips). Run by bench/song_memory.sh, one mode per process so
// that the two do not share freed memory:
//   bench_song_memory stream|whole FILE SECONDS
// Prints "MODE t=SECONDS rss_kib=N" once a second, then "MODE peak_growth_kib=N".
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/Audio.h"
#include "platform/Resources.h"
#include "platform/sdl/SdlBackend.h"

namespace {

long rssKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s stream|whole FILE SECONDS\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int seconds = std::atoi(argv[3]);
    // The dummy driver pulls samples at the real rate without a sound card.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto device = dalawa::sdl::createAudioDevice(error);
    if (!device || !dalawa::sdl::setAudioStreamThreshold(*device, mode == "stream" ? 0 : 1e9)) {
        std::fprintf(stderr, "no audio device: %s\n", error.c_str());
        return 1;
    }
    dalawa::rt::AudioClip song{"song", "song", argv[2], dalawa::rt::ClipLength(0)};
    song.length = mode == "stream" ? 1e6 : 0;  // over or under the threshold, whatever the file's length
    const long before = rssKib();
    device->play(1, song, 1.0f, false, true);
    long peak = before;
    for (int t = 0; t <= seconds; ++t) {
        const long now = rssKib();
        peak = std::max(peak, now);
        std::printf("%s t=%d rss_kib=%ld\n", mode.c_str(), t, now);
        std::fflush(stdout);
        if (t < seconds) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::printf("%s peak_growth_kib=%ld\n", mode.c_str(), peak - before);
    return 0;
}
