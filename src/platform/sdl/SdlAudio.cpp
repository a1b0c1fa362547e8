/*
 * Plays clips by mixing them into the blocks SDL's audio callback asks for. A call to play opens a
 * stream or fetches decoded samples first, then takes the device lock just long enough to fill a
 * voice; from then on the callback advances that voice block by block and clears its sounding flag
 * when it runs out. What an ended voice still holds is picked up by a later play or stop, which
 * moves it into a local list that outlives the lock. The clip cache, the failed files and the
 * source volumes are touched outside the lock, so they belong to the calling thread and the
 * callback must stay away from them.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Log.h"
#include "platform/sdl/SdlClipStream.h"

namespace dalawa::sdl::detail {

namespace {

constexpr std::int32_t kUnityGain = 65536;
constexpr int kBufferFrames = 1024;  // about 23 ms at 44.1 kHz: the callback's block

// Volume as a 16.16 fixed-point factor: 0.5 gives 32768, and anything above 1 is held at 65536.
// That ceiling matters to mixVoice, where -32768 * 65536 is exactly the lowest 32-bit value, so
// the product cannot overflow.
std::int32_t gainOf(float volume) {
    return static_cast<std::int32_t>(std::lround(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(kUnityGain)));
}

// Holds the device's lock for a scope: the callback does not run meanwhile.
class AudioLock {
public:
    explicit AudioLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~AudioLock() { SDL_UnlockAudioDevice(device_); }
    // A copy would unlock the device a second time.
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

MixerDevice::MixerDevice(Opened) {}

std::unique_ptr<MixerDevice> MixerDevice::open(std::string& error, Start start) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto d = std::make_unique<MixerDevice>(Opened{});
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &MixerDevice::callback;
    // The callback keeps this raw pointer; it stays valid when the unique_ptr is returned, since
    // only the pointer moves and not the object.
    want.userdata = d.get();
    SDL_AudioSpec have{};
    // The rate and channels the output prefers; SDL converts the format where the output needs another.
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (d->device_ == 0) {
        error = SDL_GetError();
        // Balances the init above. The destructor sees device_ still 0 and does not quit a second
        // time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    d->rate_ = have.freq;
    d->channels_ = have.channels;
    // One block in samples, for example 1024 stereo frames make 2048. SDL opens a device paused,
    // so the buffers are sized before the first callback can run.
    const std::size_t block = static_cast<std::size_t>(std::max<int>(have.samples, kBufferFrames)) * static_cast<std::size_t>(have.channels);
    d->acc_.assign(block, 0);
    d->piece_.assign(block, 0);
    if (start == Start::Playing) SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

MixerDevice::~MixerDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for the callback to end
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void MixerDevice::callback(void* self, Uint8* stream, int bytes) {
    auto* d = static_cast<MixerDevice*>(self);
    // Two bytes per sample: in stereo a frame is 4 bytes, so a request of 4096 bytes is 1024
    // frames.
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(d->channels_);
    d->mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / frameBytes);
}

void MixerDevice::mix(std::int16_t* out, std::size_t frames) {
    const std::size_t ch = static_cast<std::size_t>(channels_);
    const std::size_t block = acc_.size() / ch;
    while (frames > 0) {
        // Requests longer than the buffers are cut up: 2500 frames with a block of 1024 are mixed
        // as 1024, 1024 and 452.
        const std::size_t n = std::min(frames, block);
        std::fill_n(acc_.begin(), n * ch, 0);
        for (Voice& v : voices_)
            if (v.sounding && !mixVoice(v, n)) v.sounding = false;
        // Clamped only after all voices are summed, so loud voices can still cancel each other. 64
        // voices at full scale reach about 2.1 million, far inside 32 bits.
        for (std::size_t i = 0; i < n * ch; ++i) out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(acc_[i], -32768, 32767));
        out += n * ch;
        frames -= n;
    }
}

bool MixerDevice::mixVoice(Voice& v, std::size_t frames) {
    const std::size_t ch = static_cast<std::size_t>(channels_);
    const std::int32_t gain = v.gain;
    auto add = [&](const std::int16_t* from, std::size_t samples, std::size_t to) {
        // A sample of 10000 at gain 32768 adds 5000.
        for (std::size_t i = 0; i < samples; ++i) acc_[to + i] += static_cast<std::int32_t>(from[i]) * gain / kUnityGain;
    };
    if (v.stream) {
        // The stream loops by itself; fewer frames than asked for means it is over.
        const std::size_t got = v.stream->read(piece_.data(), frames);
        add(piece_.data(), got * ch, 0);
        return got == frames;
    }
    const Samples& clip = *v.clip;
    std::size_t done = 0;
    // Counts samples, not frames. A looping clip of 1000 samples at position 800 that must fill
    // 500 gives its last 200, wraps to 0 and gives 300 more.
    while (done < frames * ch) {
        if (v.at >= clip.size()) {
            // An empty clip has to end here even when looping, or this loop would never advance.
            if (!v.loop || clip.empty()) return false;
            v.at = 0;
        }
        const std::size_t take = std::min(frames * ch - done, clip.size() - v.at);
        add(clip.data() + v.at, take, done);
        v.at += take;
        done += take;
    }
    // A clip that ends exactly with the block is reported over now, not one silent block later.
    return v.loop || v.at < clip.size();
}

void MixerDevice::unplayable(const rt::AudioClip& clip, const std::string& why) {
    // insert reports true only for a new entry, which keeps the log to one line; a clip without a
    // file goes by its id.
    if (failed_.insert(clip.path.empty() ? clip.id : clip.path).second)
        rt::log::error("Sound " + (clip.path.empty() ? clip.id : clip.path) + " cannot be played (" + why + ")");
}

std::shared_ptr<const MixerDevice::Samples> MixerDevice::decoded(const rt::AudioClip& clip) {
    auto it = clips_.find(clip.path);
    if (it != clips_.end()) {
        it->second.lastPlayed = ++plays_;
        return it->second.samples;
    }
    std::string error;
    auto stream = clip.path.empty() ? nullptr : ClipStream::open(clip.path, rate_, channels_, error);
    if (!stream) {
        unplayable(clip, clip.path.empty() ? "no file" : error);
        return nullptr;
    }
    const std::size_t ch = static_cast<std::size_t>(channels_);
    auto samples = std::make_shared<Samples>();
    // Room for the whole clip at once, so that it is not copied as it grows.
    const double seconds = clip.length;
    // The extra piece is there because the loop below grows the vector by a full piece before each
    // read. A length outside this range reserves nothing and the vector grows as it goes.
    if (seconds > 0 && seconds < 600) samples->reserve((static_cast<std::size_t>(seconds * rate_) + ClipStream::kPieceFrames) * ch);
    for (;;) {
        const std::size_t at = samples->size();
        samples->resize(at + ClipStream::kPieceFrames * ch);
        const std::size_t got = stream->read(samples->data() + at, ClipStream::kPieceFrames);
        samples->resize(at + got * ch);
        // A short read marks the end; a clip that fills its last piece exactly takes one more
        // read, which returns nothing.
        if (got < ClipStream::kPieceFrames) break;
    }
    samples->shrink_to_fit();
    // Counted by size, as trimClipCache subtracts it. Two seconds of 44.1 kHz stereo are 352800
    // bytes, so a third such clip makes 1058400 and exceeds the default budget of 1048576.
    cachedBytes_ += samples->size() * sizeof(std::int16_t);
    clips_.emplace(clip.path, CachedClip{samples, ++plays_});
    trimClipCache(samples.get());
    return samples;
}

void MixerDevice::trimClipCache(const Samples* keep) {
    if (cachedBytes_ <= cacheBudget_) return;
    std::unordered_set<const Samples*> sounding;
    {
        // Locked only for this snapshot. Voices start on this same thread, so none can begin
        // during the search; one that ends meanwhile just keeps its clip cached this time.
        AudioLock lock(device_);
        for (const Voice& v : voices_)
            if (v.sounding && v.clip) sounding.insert(v.clip.get());
    }
    while (cachedBytes_ > cacheBudget_) {
        auto oldest = clips_.end();
        for (auto it = clips_.begin(); it != clips_.end(); ++it) {
            const Samples* s = it->second.samples.get();
            if (s == keep || sounding.count(s)) continue;
            if (oldest == clips_.end() || it->second.lastPlayed < oldest->second.lastPlayed) oldest = it;
        }
        if (oldest == clips_.end()) return;  // all that is left is sounding: over budget until they end
        cachedBytes_ -= oldest->second.samples->size() * sizeof(std::int16_t);
        clips_.erase(oldest);  // a voice that played it and has ended lets go of it when collected
    }
}

// Call with the device lock held; released must be declared before that lock, so that it is
// destroyed after it.
void MixerDevice::release(Voice& v, Released& released) {
    v.sounding = false;
    if (v.clip || v.stream) released.emplace_back(std::move(v.clip), std::move(v.stream));
    v.clip.reset();
    v.stream.reset();
}

void MixerDevice::collect(Released& released) {
    for (Voice& v : voices_)
        if (!v.sounding) release(v, released);
}

// The reference is to be filled in under the same lock. A looping main sound can be the one that
// gives way too.
MixerDevice::Voice& MixerDevice::freeVoice(Released& released) {
    Voice* oldest = nullptr;
    for (Voice& v : voices_) {
        if (!v.sounding) {
            release(v, released);
            return v;
        }
        if (!oldest || v.started < oldest->started) oldest = &v;
    }
    // All busy: the sound that started first gives way.
    release(*oldest, released);
    return *oldest;
}

int MixerDevice::streamsPlaying() const {
    AudioLock lock(device_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sounding && v.stream; }));
}

int MixerDevice::voicesSounding() const {
    AudioLock lock(device_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sounding; }));
}

void MixerDevice::play(std::uint32_t source, const rt::AudioClip& clip, float volume, bool loop, bool oneShot) {
    std::unique_ptr<ClipStream> stream;
    std::shared_ptr<const Samples> whole;
    if (clip.length > streamAbove_) {
        // A file that failed once is not opened again for streaming.
        if (failed_.count(clip.path.empty() ? clip.id : clip.path)) return;
        std::string error;
        stream = clip.path.empty() ? nullptr : ClipStream::open(clip.path, rate_, channels_, error);
        if (!stream) return unplayable(clip, clip.path.empty() ? "no file" : error);
        stream->loop = loop && !oneShot;
    } else if (!(whole = decoded(clip))) {
        return;
    }
    float scale = 1;
    if (oneShot) {
        auto known = volumes_.find(source);
        // A one-shot at 0.4 on a source at 0.8 gets scale 0.5, so a later setVolume of 0.6 plays
        // it at 0.3. With the source's volume unknown or zero the scale stays 1.
        if (known != volumes_.end() && known->second > 0) scale = volume / known->second;
    } else {
        volumes_[source] = volume;
    }
    Released released;  // destroyed after the lock is let go
    AudioLock lock(device_);
    collect(released);
    if (!oneShot)
        for (Voice& v : voices_)
            if (v.sounding && v.source == source && v.main) release(v, released);
    Voice& v = freeVoice(released);
    v.source = source;
    v.main = !oneShot;
    v.loop = loop && !oneShot;
    v.scale = scale;
    v.gain = gainOf(volume);
    v.started = ++starts_;
    v.clip = std::move(whole);
    v.at = 0;
    v.stream = std::move(stream);
    v.sounding = true;
}

// Ends the source's one-shots as well as its main sound, and collects ended voices of other
// sources on the way.
void MixerDevice::stop(std::uint32_t source) {
    Released released;
    AudioLock lock(device_);
    for (Voice& v : voices_)
        if (!v.sounding || v.source == source) release(v, released);
}

void MixerDevice::setVolume(std::uint32_t source, float volume) {
    // Remembered even when nothing sounds, since the next one-shot is scaled against it.
    volumes_[source] = volume;
    AudioLock lock(device_);
    for (Voice& v : voices_)
        if (v.sounding && v.source == source) v.gain = gainOf(volume * v.scale);
}

}  // namespace dalawa::sdl::detail
