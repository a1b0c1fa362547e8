// Sound through SDL2_mixer: each audio source is a channel group, decoded clips are cached.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Audio.h"

namespace dalawa::sdl::detail {

class MixerDevice final : public rt::AudioDevice {
public:
    // Opens the default output; nullptr with the reason when there is none.
    static std::unique_ptr<MixerDevice> open(std::string& error);
    struct Opened {};  // only open() makes one
    explicit MixerDevice(Opened) {}
    ~MixerDevice() override;

    void play(std::uint32_t source, const rt::AudioClip& clip, float volume, bool loop, bool oneShot) override;
    void stop(std::uint32_t source) override;
    void setVolume(std::uint32_t source, float volume) override;

private:
    // Who owns a mixer channel; a finished channel keeps its record until it is handed out again.
    struct Channel {
        std::uint32_t source = 0;
        bool main = false;
        float scale = 1;  // a one-shot's volume relative to its source's volume
    };
    Mix_Chunk* chunk(const rt::AudioClip& clip);
    int freeChannel();
    static int groupOf(std::uint32_t source) { return static_cast<int>(source & 0x3fffffffu); }

    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr: failed, logged once
    std::vector<Channel> channels_;
    std::unordered_map<std::uint32_t, float> volumes_;
};

}  // namespace dalawa::sdl::detail
