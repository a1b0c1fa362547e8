/*
 * Links two sliders to the live volumes of the audio channels. Opening the panel copies volumes
 * from the channels into the sliders, and the slider operations copy a slider's value back, so no
 * volume is stored here. Closing the panel saves the game through GameManager. Both managers are
 * looked up at each call and may be absent.
 */
#include "core/PelkoGameSettings.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/Audio.h"
#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(PelkoGameSettings)
void PelkoGameSettings::reflect(rt::TypeBuilder<PelkoGameSettings>& t) {
    t.field("bgmSlider", &PelkoGameSettings::bgmSlider);
    t.field("voSlider", &PelkoGameSettings::voSlider);
    t.field("audioPanel", &PelkoGameSettings::audioPanel);
    t.op("ShowSettings", &PelkoGameSettings::ShowSettings);
    t.op("HideSettings", &PelkoGameSettings::HideSettings);
    t.op("BGMSlider", &PelkoGameSettings::BGMSlider);
    t.op("VOSlider", &PelkoGameSettings::VOSlider);
}

namespace {
// Accepts a null channel, so one missing source does not keep VOSlider from setting the others.
void setVolume(rt::AudioSource* channel, float volume) {
    if (channel) channel->setVolume(volume);
}
}  // namespace

void PelkoGameSettings::ShowSettings() {
    if (audioPanel) audioPanel->setActive(true);
    // The panel is already visible by now, so without an AudioManager it opens with the sliders as
    // they were.
    AudioManager* audio = AudioManager::instance.get();
    if (!audio) {
        rt::log::error("Missing AudioManager");
        return;
    }
    if (rt::AudioSource* music = audio->GetAudioSourceBGM(); music && bgmSlider) bgmSlider->setValue(music->volume);
    // One slider stands for four channels; the sound-effect volume is the one it shows.
    if (rt::AudioSource* effects = audio->GetAudioSourceSFX(); effects && voSlider) voSlider->setValue(effects->volume);
}

void PelkoGameSettings::HideSettings() {
    if (audioPanel) audioPanel->setActive(false);
    if (!GameManager::instance) {
        rt::log::error("Missing GameManager");
        return;
    }
    // A player's record goes to their own file: saved as the guest's, it would hand their progress
    // to whoever plays as the guest.
    GameManager::instance->SaveGame(GameManager::instance->playingAsGuest());
}

void PelkoGameSettings::BGMSlider(rt::Slider* _bmgSlider) {
    if (!_bmgSlider || !AudioManager::instance) return;
    setVolume(AudioManager::instance->GetAudioSourceBGM(), _bmgSlider->value());
}

void PelkoGameSettings::VOSlider(rt::Slider* _voSlider) {
    if (!_voSlider || !AudioManager::instance) return;
    AudioManager& audio = *AudioManager::instance;
    const float v = _voSlider->value();
    setVolume(audio.GetAudioSourceSFX(), v);
    setVolume(audio.GetAudioSourceVO(), v);
    setVolume(audio.GetAudioSourceCongratulatory(), v);
    setVolume(audio.GetAudioSourceInstructions(), v);
}

}  // namespace dalawa
