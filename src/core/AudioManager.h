// The app's five audio channels: music, sound effects, voice-overs, congratulations, instructions.
// Every sound of the app goes through here, so that a channel is stopped before its next sound and its
// volume is set in one place.
#pragma once

#include <vector>

#include "platform/Audio.h"
#include "platform/GameObject.h"

namespace dalawa {

class AudioManager : public rt::Component {
    DALAWA_TYPE(AudioManager, rt::Component)
public:
    const rt::AudioClip* bgmClip = nullptr;
    const rt::AudioClip* clickSFX = nullptr;
    const rt::AudioClip* congratulatorySFX = nullptr;
    const rt::AudioClip* correctAnswerSFX = nullptr;
    const rt::AudioClip* wrongAnswerSFX = nullptr;

    static rt::Ref<AudioManager> instance;

    // The channels by position; nullptr (logged once) when the manager's object lacks that source.
    rt::AudioSource* GetAudioSourceBGM() { return channel(0); }
    rt::AudioSource* GetAudioSourceSFX() { return channel(1); }
    rt::AudioSource* GetAudioSourceVO() { return channel(2); }
    rt::AudioSource* GetAudioSourceCongratulatory() { return channel(3); }
    rt::AudioSource* GetAudioSourceInstructions() { return channel(4); }

    // Each plays clip once on its channel (overlapping other one-shots), after stopping the channel
    // when stopCurrentClip is set. An empty clip does nothing.
    void PlayVoiceOver(const rt::AudioClip* clip, bool stopCurrentClip);
    void PlaySFXClip(const rt::AudioClip* clip, bool stopCurrentClip);
    void PlayCongratulatoryClip(const rt::AudioClip* clip, bool stopCurrentClip);
    void PlayInstructionsClip(const rt::AudioClip* clip, bool stopCurrentClip);

    // A song in place of the background music: stops the music and plays clip once on the music
    // channel, so no click or answer sound on the other channels can cut it off. The music comes
    // back with GetAudioSourceBGM()->play().
    void PlaySongClip(const rt::AudioClip* clip) { playOn(0, clip, true); }
    void ButtonClick() { PlaySFXClip(clickSFX, true); }
    void CorrectAnswerPlay() { PlaySFXClip(correctAnswerSFX, true); }
    void WrongAnswerPlay() { PlaySFXClip(wrongAnswerSFX, true); }
    void CongratulatoryPlay() { PlayCongratulatoryClip(congratulatorySFX, true); }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    rt::AudioSource* channel(std::size_t i);
    void playOn(std::size_t channelIndex, const rt::AudioClip* clip, bool stopCurrentClip);
    std::vector<rt::Ref<rt::AudioSource>> audioSources;
    bool gathered_ = false;
    bool reportedMissing_ = false;
};

}  // namespace dalawa
