// The settings panel of the selection screens: a music slider and one slider for every other
// channel, over the audio channels; closing the panel saves the player record to its save file
// (the guest file while the guest plays).
// Volumes are kept only in the channels, for the rest of the run.
#pragma once

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace dalawa {

class PelkoGameSettings : public rt::Component {
    DALAWA_TYPE(PelkoGameSettings, rt::Component)
public:
    rt::Ref<rt::Slider> bgmSlider;
    rt::Ref<rt::Slider> voSlider;
    rt::Ref<rt::GameObject> audioPanel;

    // Shows the panel and sets the sliders to the music and sound-effect volumes (which may fire
    // their value-changed operations with the values just read).
    void ShowSettings();
    // Hides the panel and saves the player record to its save file.
    void HideSettings();
    // Music volume = the slider's value.
    void BGMSlider(rt::Slider* _bmgSlider);
    // Sound-effect, voice-over, congratulation and instructions volume = the slider's value.
    void VOSlider(rt::Slider* _voSlider);
};

}  // namespace dalawa
