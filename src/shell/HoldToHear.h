// Hold to hear: in an activity scene, a child who cannot read yet presses and holds a word they must
// act on (an answer label, a column heading, a card's word, a wheel name, a letter tile's word) to
// hear it in the track's language; the press then chooses nothing. A short tap still chooses.
//
// One component in the activity frame serves every activity: it watches the scene's presses rather
// than sitting on each answer, so activities that make their answers at run time are served too.
// The word held is the label of what was pressed: the pressed object's own text, else the first
// text on or below the nearest object that takes pointer input; where nothing takes the press, the
// label under the finger (a column's heading). The frame's own buttons, and pictures without a
// word, are left as taps.
//
// The pack's spoken words (a ScriptableSpokenWords record per language, made by tools/voices from
// the pack's own texts) give the clip of a text; a text without one is spoken by the device's
// synthesizer, as typed names are, and kept in the data folder for the next time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ContentRecords.h"

namespace dalawa {

// The spoken words of a pack in one language: texts[i] is heard as clips[i].
class ScriptableSpokenWords : public rt::Record {
    DALAWA_TYPE(ScriptableSpokenWords, rt::Record)
public:
    std::vector<std::string> texts;
    std::vector<const rt::AudioClip*> clips;

    // The clip of a text as a label shows it (see SpokenKey), or nullptr.
    const rt::AudioClip* clipFor(const std::string& shownText) const;

    void validateContent(std::vector<std::string>& problems) const override;
};

// What a label's text is looked up by: colour tags removed, runs of blanks and line breaks made one
// space, trimmed.
std::string SpokenKey(const std::string& labelText);

class HoldToHear : public rt::Component {
    DALAWA_TYPE(HoldToHear, rt::Component)
public:
    // Per language (0 English, 1 Filipino): the pack's spoken words.
    std::vector<const ScriptableSpokenWords*> spokenWords;
    // Said once a run, on the instructions bar and its channel, in the first scene with words to hold.
    const ScriptableGameInstruction* holdInstruction = nullptr;
    rt::Ref<rt::Text> instructionsText;

    // How long a press is held before its word is spoken instead of chosen (as on lesson cards).
    static constexpr double kHoldSeconds = 0.6;
    // How long the once-told instruction stays on the bar before the scene's own comes back.
    static constexpr double kToldSeconds = 4.0;

    // The label a press on hit, at world (the press's point in world units), would speak, or
    // nullptr (the frame's own objects, nothing with a word there).
    rt::Text* LabelToHear(rt::GameObject* hit, rt::Vec2 world) const;
    // Speaks text in the language (0 or 1) on the voice-over channel: the pack's clip in that
    // language, else in the other, else the synthesizer's. False (logged once) when none can.
    bool Speak(const std::string& text, int language);

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    rt::Routine _SpeakWhenHeld(std::uint64_t press);
    rt::Routine _TellOnce();
    bool sceneHasWordsToHear() const;
    // Every hearable label of the scene but the frame's, in drawing order.
    void forEachPlayingFieldText(const std::function<void(rt::Text&)>& fn) const;
    const rt::AudioClip* synthesized(const std::string& key, int language);

    rt::RoutineHandle hold_;
    std::uint64_t seenPress_ = 0;
    bool synthFailing_ = false;
};

}  // namespace dalawa
