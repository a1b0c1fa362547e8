#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace dalawa::sdl::detail {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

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
    return d;
}

MixerDevice::~MixerDevice() {
    Mix_HaltChannel(-1);
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerDevice::chunk(const rt::AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = clip.path.empty() ? nullptr : Mix_LoadWAV(clip.path.c_str());
    if (!c) {
        rt::log::error("Sound " + (clip.path.empty() ? clip.id : clip.path) + " cannot be played (" +
                       (clip.path.empty() ? std::string("no file") : std::string(Mix_GetError())) + ")");
    }
    chunks_.emplace(clip.path, c);
    return c;
}

int MixerDevice::freeChannel() {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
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
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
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
    const int index = freeChannel();
    if (index < 0) return;
    channels_[static_cast<std::size_t>(index)] = {source, !oneShot, scale};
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
