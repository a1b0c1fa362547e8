// Sound on SDL's own audio output: up to 64 voices, each a decoded clip or a stream, summed in the
// device's callback. Short clips are decoded whole and cached, the cache bounded (the least recently
// played clips that are not sounding go first); a clip longer than the stream threshold (an
// instruction, a song, music) is decoded piece by piece while it plays (ClipStream), so its memory
// does not grow with its length. Both go through ClipStream's decoders and resampling.
//
// Threads: the public functions run on the program's thread; the callback runs on SDL's audio
// thread and the voices are shared with it under the device's lock. The callback decodes nothing
// but a streamed clip's next piece, and frees nothing: what a voice held is let go on the
// program's thread.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Audio.h"

namespace dalawa::sdl::detail {

class ClipStream;

class MixerDevice final : public rt::AudioDevice {
public:
    // Opens the default output; nullptr with the reason when there is none. A device opened paused
    // pulls no samples: tests call mix() themselves.
    enum class Start { Playing, Paused };
    static std::unique_ptr<MixerDevice> open(std::string& error, Start start = Start::Playing);
    struct Opened {};  // only open() makes one
    explicit MixerDevice(Opened);
    ~MixerDevice() override;
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    void play(std::uint32_t source, const rt::AudioClip& clip, float volume, bool loop, bool oneShot) override;
    void stop(std::uint32_t source) override;
    void setVolume(std::uint32_t source, float volume) override;

    // Clips longer than this many seconds are streamed; 0 streams every clip. Short ones (a word,
    // a chime) stay whole, ready at once when played again.
    void setStreamThreshold(double seconds) { streamAbove_ = seconds; }
    static constexpr double kDefaultStreamThreshold = 3;
    // The decoded clips kept for playing again, in bytes; past it the least recently played that
    // are not sounding are let go (decoded again when next played).
    void setClipCacheBudget(std::size_t bytes) { cacheBudget_ = bytes; }
    static constexpr std::size_t kDefaultClipCacheBudget = std::size_t{1} << 20;  // about 6 s of sound
    static constexpr int kMaxVoices = 64;

    // Streams playing now, voices sounding now, and the bytes of decoded clips kept (for tests and
    // measurements).
    int streamsPlaying() const;
    int voicesSounding() const;
    std::size_t cachedClipBytes() const { return cachedBytes_; }
    // The output's format: frames per second, and samples per frame (interleaved 16-bit).
    int rate() const { return rate_; }
    int channels() const { return channels_; }

    // Sums the next `frames` frames of every sounding voice into out, clamped to 16 bits, and ends
    // the voices that run out. The callback's work; call it only on a device opened paused.
    void mix(std::int16_t* out, std::size_t frames);

private:
    using Samples = std::vector<std::int16_t>;  // interleaved at the output's rate and channels

    // One sound playing. A voice that is not sounding may still hold its clip or stream until the
    // program's thread lets them go.
    struct Voice {
        bool sounding = false;
        std::uint32_t source = 0;
        bool main = false;        // the source's main sound (not a one-shot)
        bool loop = false;
        float scale = 1;          // a one-shot's volume relative to its source's volume
        std::int32_t gain = 0;    // of 65536
        std::uint64_t started = 0;  // the order of starts: the oldest gives way when all are busy
        std::shared_ptr<const Samples> clip;  // a clip decoded whole, and the next sample of it
        std::size_t at = 0;
        std::unique_ptr<ClipStream> stream;  // or a clip decoded as it plays
    };
    // What voices held, moved out under the lock to be destroyed after it.
    using Released = std::vector<std::pair<std::shared_ptr<const Samples>, std::unique_ptr<ClipStream>>>;

    static void callback(void* self, Uint8* stream, int bytes);
    // Adds a voice's next frames to acc_; false once it has run out.
    bool mixVoice(Voice& v, std::size_t frames);
    // The decoded clip, from the cache or the file; nullptr when it cannot be played (logged once).
    std::shared_ptr<const Samples> decoded(const rt::AudioClip& clip);
    // Lets go of the least recently played clips not sounding until the cache fits its budget; keep
    // stays (it is about to play).
    void trimClipCache(const Samples* keep);
    // Logs, once per file, that a clip cannot be played.
    void unplayable(const rt::AudioClip& clip, const std::string& why);
    // Under the lock: a voice to start a sound on (a free one, else the oldest, which gives way).
    Voice& freeVoice(Released& released);
    static void release(Voice& v, Released& released);
    // Under the lock: moves out what voices no longer sounding still hold.
    void collect(Released& released);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    std::array<Voice, kMaxVoices> voices_;
    std::vector<std::int32_t> acc_;     // the callback's sums, one block
    std::vector<std::int16_t> piece_;   // the callback's reads from a stream, one block
    std::uint64_t starts_ = 0;

    struct CachedClip {
        std::shared_ptr<const Samples> samples;
        std::uint64_t lastPlayed = 0;
    };
    std::unordered_map<std::string, CachedClip> clips_;  // by file
    std::unordered_set<std::string> failed_;             // files that cannot be played, logged once
    std::uint64_t plays_ = 0;
    std::size_t cachedBytes_ = 0;
    std::size_t cacheBudget_ = kDefaultClipCacheBudget;
    std::unordered_map<std::uint32_t, float> volumes_;
    double streamAbove_ = kDefaultStreamThreshold;
};

}  // namespace dalawa::sdl::detail
