/*
 * Plays the app's sounds through the audio sources on the manager's own object, addressed by their
 * position among its components. awake() claims the shared instance, start() gathers the sources
 * and begins the music, and a sound asked for earlier makes channel() gather them itself. The play
 * methods pass through playOn(), which drops a null clip or a missing channel.
 */
#include "core/AudioManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace dalawa {

rt::Ref<AudioManager> AudioManager::instance;

DALAWA_REGISTER(AudioManager)
void AudioManager::reflect(rt::TypeBuilder<AudioManager>& t) {
    t.field("bgmClip", &AudioManager::bgmClip);
    t.field("clickSFX", &AudioManager::clickSFX);
    t.field("congratulatorySFX", &AudioManager::congratulatorySFX);
    t.field("correctAnswerSFX", &AudioManager::correctAnswerSFX);
    t.field("wrongAnswerSFX", &AudioManager::wrongAnswerSFX);
    t.op("ButtonClick", &AudioManager::ButtonClick);
    t.op("CorrectAnswerPlay", &AudioManager::CorrectAnswerPlay);
    t.op("WrongAnswerPlay", &AudioManager::WrongAnswerPlay);
    t.op("CongratulatoryPlay", &AudioManager::CongratulatoryPlay);
}

void AudioManager::awake() {
    engine().dontDestroyOnLoad(gameObject());
    if (instance) {
        engine().destroy(*this);  // a later copy removes itself; its object stays
        return;
    }
    instance = this;
}

void AudioManager::onDestroy() {
    // A copy that removed itself in awake() must not clear the instance in use.
    if (instance.get() == this) instance.reset();
}

void AudioManager::start() {
    // channel() may have gathered these sources already; appending to them would list each one
    // twice.
    audioSources.clear();
    for (rt::AudioSource* s : gameObject().getComponents<rt::AudioSource>()) audioSources.emplace_back(s);
    gathered_ = true;
    rt::AudioSource* music = GetAudioSourceBGM();
    // A music source that already has a clip is left as it is, neither changed nor started.
    if (music && !music->clip) {
        music->setClip(bgmClip);
        music->play();
    }
}

rt::AudioSource* AudioManager::channel(std::size_t i) {
    if (!gathered_) {
        // Played before the first frame: gather now rather than lose the sound.
        audioSources.clear();
        for (rt::AudioSource* s : gameObject().getComponents<rt::AudioSource>()) audioSources.emplace_back(s);
        gathered_ = true;
    }
    // With three sources, positions 0 to 2 give a source and 3 gives null.
    rt::AudioSource* s = i < audioSources.size() ? audioSources[i].get() : nullptr;
    if (!s && !reportedMissing_) {
        reportedMissing_ = true;
        rt::log::error("AudioManager needs five audio sources (music, effects, voice-over, congratulation, "
                       "instructions); channel " + std::to_string(i) + " is missing");
    }
    return s;
}

void AudioManager::playOn(std::size_t channelIndex, const rt::AudioClip* clip, bool stopCurrentClip) {
    if (!clip) return;
    rt::AudioSource* s = channel(channelIndex);
    if (!s) return;
    // The stop comes first, or it would cut off the clip started below.
    if (stopCurrentClip) s->stop();
    s->playOneShot(clip);
}

void AudioManager::PlayVoiceOver(const rt::AudioClip* clip, bool stop) { playOn(2, clip, stop); }
void AudioManager::PlaySFXClip(const rt::AudioClip* clip, bool stop) { playOn(1, clip, stop); }
void AudioManager::PlayCongratulatoryClip(const rt::AudioClip* clip, bool stop) { playOn(3, clip, stop); }
void AudioManager::PlayInstructionsClip(const rt::AudioClip* clip, bool stop) { playOn(4, clip, stop); }

}  // namespace dalawa
