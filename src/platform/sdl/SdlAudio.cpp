#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Log.h"
#include "platform/sdl/SdlClipStream.h"

namespace dalawa::sdl::detail {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// What a streamed channel's effect reads from; the mixer owns it from registration to its done call.
struct StreamPlay {
    std::unique_ptr<ClipStream> stream;
    int channels = 2;
    std::shared_ptr<std::atomic<bool>> ended;
};

// Runs on the mixer's thread: the channel's silence is replaced by the clip's next samples.
void streamEffect(int /*channel*/, void* buffer, int length, void* data) {
    auto* play = static_cast<StreamPlay*>(data);
    auto* out = static_cast<std::int16_t*>(buffer);
    const std::size_t frames = static_cast<std::size_t>(length) / (2 * static_cast<std::size_t>(play->channels));
    const std::size_t got = play->ended->load() ? 0 : play->stream->read(out, frames);
    std::memset(out + got * static_cast<std::size_t>(play->channels), 0, static_cast<std::size_t>(length) - got * 2 * static_cast<std::size_t>(play->channels));
    if (got < frames) play->ended->store(true);
}

// Called when the channel halts or the effect is removed: the stream goes with it.
void streamDone(int /*channel*/, void* data) { std::unique_ptr<StreamPlay> gone(static_cast<StreamPlay*>(data)); }

}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto d = std::make_unique<MixerDevice>(Opened{});
    d->channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)));
    d->silence_.assign(8192, 0);  // 16-bit signed silence is zero
    d->silenceChunk_ = Mix_QuickLoad_RAW(d->silence_.data(), static_cast<Uint32>(d->silence_.size()));
    return d;
}

MixerDevice::~MixerDevice() {
    Mix_HaltChannel(-1);  // frees the streams too
    if (silenceChunk_) Mix_FreeChunk(silenceChunk_);
    for (auto& [path, cached] : chunks_)
        if (cached.chunk) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerDevice::chunk(const rt::AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) {
        it->second.lastPlayed = ++plays_;
        return it->second.chunk;
    }
    Mix_Chunk* c = clip.path.empty() ? nullptr : Mix_LoadWAV(clip.path.c_str());
    if (!c) {
        rt::log::error("Sound " + (clip.path.empty() ? clip.id : clip.path) + " cannot be played (" +
                       (clip.path.empty() ? std::string("no file") : std::string(Mix_GetError())) + ")");
    }
    chunks_.emplace(clip.path, CachedChunk{c, ++plays_});
    if (c) {
        cachedBytes_ += c->alen;
        trimClipCache(c);
    }
    return c;
}

bool MixerDevice::chunkSounding(const Mix_Chunk* c) const {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (Mix_Playing(static_cast<int>(i)) && Mix_GetChunk(static_cast<int>(i)) == c) return true;
    return false;
}

void MixerDevice::trimClipCache(const Mix_Chunk* keep) {
    while (cachedBytes_ > cacheBudget_) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            const Mix_Chunk* c = it->second.chunk;
            if (!c || c == keep || chunkSounding(c)) continue;
            if (oldest == chunks_.end() || it->second.lastPlayed < oldest->second.lastPlayed) oldest = it;
        }
        if (oldest == chunks_.end()) return;  // all that is left is sounding: over budget until they end
        cachedBytes_ -= oldest->second.chunk->alen;
        Mix_FreeChunk(oldest->second.chunk);
        chunks_.erase(oldest);
    }
}

bool MixerDevice::channelFree(int index) {
    if (!Mix_Playing(index)) return true;
    const auto& ended = channels_[static_cast<std::size_t>(index)].streamEnded;
    if (!ended || !ended->load()) return false;
    Mix_HaltChannel(index);
    return true;
}

int MixerDevice::streamsPlaying() const {
    int n = 0;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].streamEnded && !channels_[i].streamEnded->load() && Mix_Playing(static_cast<int>(i))) ++n;
    return n;
}

bool MixerDevice::playStreamed(std::uint32_t source, const rt::AudioClip& clip, float volume, bool loop, bool oneShot, float scale) {
    if (!silenceChunk_ || clip.path.empty() || unstreamable_.count(clip.path)) return false;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS) return false;
    std::string error;
    auto stream = ClipStream::open(clip.path, rate, channels, error);
    if (!stream) {
        rt::log::error("Sound " + clip.path + " cannot be streamed (" + error + "); it is decoded whole");
        unstreamable_.insert(clip.path);
        return false;
    }
    stream->loop = loop && !oneShot;
    const int index = freeChannel();
    if (index < 0) return true;  // nothing free even after the oldest gave way: the sound is dropped
    auto play = std::make_unique<StreamPlay>();
    play->stream = std::move(stream);
    play->channels = channels;
    play->ended = std::make_shared<std::atomic<bool>>(false);
    channels_[static_cast<std::size_t>(index)] = {source, !oneShot, scale, play->ended};
    Mix_GroupChannel(index, groupOf(source));
    Mix_Volume(index, mixVolume(volume));
    StreamPlay* handed = play.release();
    if (!Mix_RegisterEffect(index, streamEffect, streamDone, handed)) {
        streamDone(index, handed);
        rt::log::error("Sound " + clip.path + " cannot be streamed (" + Mix_GetError() + ")");
        return true;
    }
    if (Mix_PlayChannel(index, silenceChunk_, -1) < 0) {
        Mix_UnregisterAllEffects(index);  // frees the stream
        rt::log::error("Sound " + clip.path + " cannot be played (" + Mix_GetError() + ")");
    }
    return true;
}

int MixerDevice::freeChannel() {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channelFree(static_cast<int>(i))) return static_cast<int>(i);
    if (channels_.size() < static_cast<std::size_t>(kMaxChannels)) {
        const int first = static_cast<int>(channels_.size());
        channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(kMaxChannels, first * 2))));
        if (static_cast<int>(channels_.size()) > first) return first;
    }
    // All busy: the sound that started first gives way.
    const int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
}

void MixerDevice::play(std::uint32_t source, const rt::AudioClip& clip, float volume, bool loop, bool oneShot) {
    const bool streamed = clip.length > streamAbove_;
    Mix_Chunk* c = streamed ? nullptr : chunk(clip);
    if (!streamed && !c) return;
    auto known = volumes_.find(source);
    float scale = 1;
    if (oneShot) {
        if (known != volumes_.end() && known->second > 0) scale = volume / known->second;
    } else {
        volumes_[source] = volume;
        for (std::size_t i = 0; i < channels_.size(); ++i) {
            const Channel& ch = channels_[i];
            if (ch.source == source && ch.main && Mix_Playing(static_cast<int>(i))) Mix_HaltChannel(static_cast<int>(i));
        }
    }
    if (streamed && playStreamed(source, clip, volume, loop, oneShot, scale)) return;
    if (!c) c = chunk(clip);
    if (!c) return;
    const int index = freeChannel();
    if (index < 0) return;
    channels_[static_cast<std::size_t>(index)] = {source, !oneShot, scale, nullptr};
    Mix_GroupChannel(index, groupOf(source));
    Mix_Volume(index, mixVolume(volume));
    if (Mix_PlayChannel(index, c, (loop && !oneShot) ? -1 : 0) < 0)
        rt::log::error("Sound " + clip.path + " cannot be played (" + Mix_GetError() + ")");
}

void MixerDevice::stop(std::uint32_t source) { Mix_HaltGroup(groupOf(source)); }

void MixerDevice::setVolume(std::uint32_t source, float volume) {
    volumes_[source] = volume;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& ch = channels_[i];
        if (ch.source == source && Mix_Playing(static_cast<int>(i)))
            Mix_Volume(static_cast<int>(i), mixVolume(volume * ch.scale));
    }
}

}  // namespace dalawa::sdl::detail
