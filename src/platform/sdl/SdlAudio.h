// Sound through SDL2_mixer: each audio source is a channel group. Short clips are decoded whole and
// cached, the cache bounded (the least recently played clips that are not sounding go first); a
// clip longer than the stream threshold (an instruction, a song, music) is decoded piece by piece
// while it plays (ClipStream), so its memory does not grow with its length.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>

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

    // Clips longer than this many seconds are streamed; 0 streams every clip that can be. Short
    // ones (a word, a chime) stay whole, ready at once when played again.
    void setStreamThreshold(double seconds) { streamAbove_ = seconds; }
    static constexpr double kDefaultStreamThreshold = 3;
    // The decoded clips kept for playing again, in bytes; past it the least recently played that
    // are not sounding are let go (decoded again when next played).
    void setClipCacheBudget(std::size_t bytes) { cacheBudget_ = bytes; }
    static constexpr std::size_t kDefaultClipCacheBudget = std::size_t{1} << 20;  // about 6 s of sound
    // Streams playing now, and the bytes of decoded clips kept (for tests and measurements).
    int streamsPlaying() const;
    std::size_t cachedClipBytes() const { return cachedBytes_; }

private:
    // Who owns a mixer channel; a finished channel keeps its record until it is handed out again.
    struct Channel {
        std::uint32_t source = 0;
        bool main = false;
        float scale = 1;  // a one-shot's volume relative to its source's volume
        // Set once a streamed clip on this channel has run out; the channel then only plays silence.
        std::shared_ptr<std::atomic<bool>> streamEnded;
    };
    Mix_Chunk* chunk(const rt::AudioClip& clip);
    // Lets go of the least recently played clips not sounding until the cache fits its budget; keep
    // stays (it is about to play).
    void trimClipCache(const Mix_Chunk* keep);
    bool chunkSounding(const Mix_Chunk* c) const;
    // Starts clip streamed on a free channel; false when it cannot be streamed (then it is decoded whole).
    bool playStreamed(std::uint32_t source, const rt::AudioClip& clip, float volume, bool loop, bool oneShot, float scale);
    // A channel not sounding: idle, or its stream over (halted here).
    bool channelFree(int index);
    int freeChannel();
    static int groupOf(std::uint32_t source) { return static_cast<int>(source & 0x3fffffffu); }

    struct CachedChunk {
        Mix_Chunk* chunk = nullptr;  // nullptr: failed, logged once
        std::uint64_t lastPlayed = 0;
    };
    std::unordered_map<std::string, CachedChunk> chunks_;  // by file
    std::uint64_t plays_ = 0;
    std::size_t cachedBytes_ = 0;
    std::size_t cacheBudget_ = kDefaultClipCacheBudget;
    std::vector<Channel> channels_;
    std::unordered_map<std::uint32_t, float> volumes_;
    double streamAbove_ = kDefaultStreamThreshold;
    std::vector<std::uint8_t> silence_;  // the looping carrier of a streamed channel
    Mix_Chunk* silenceChunk_ = nullptr;
    std::unordered_set<std::string> unstreamable_;  // files that fell back to a whole decode, logged once
};

}  // namespace dalawa::sdl::detail
