// A dialogue told one line per tap: the controller of the scene "ConversationGame". The first line's
// speaker stands on the left and so does every line of that speaker; the others stand on the right.
// A tap on the conversation panel speaks the line; half a second after its voice-over the speech
// container closes, and a second later the next line appears, or after the last one the activity ends.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/ContentSlots.h"

namespace dalawa {

// One line of a conversation: who says it, behind what, in each language.
class ScriptableConversationGame : public rt::Record {
    DALAWA_TYPE(ScriptableConversationGame, rt::Record)
public:
    // The speaker's picture; its asset name also tells the speakers apart.
    const rt::Sprite* characterImage = nullptr;
    const rt::Sprite* background = nullptr;
    std::vector<std::string> dialogueText;          // per language
    std::vector<const rt::AudioClip*> voiceOver;    // per language
};

// The asset name of a picture: the last part of its id ("people/girl" -> "girl"); empty for none.
std::string spriteAssetName(const rt::Sprite* s);

class ConversationGameGM : public rt::Component {
    DALAWA_TYPE(ConversationGameGM, rt::Component)
public:
    using Slots = ContentSlots<ConversationGameGM, ScriptableConversationGame>;
    using Slot = Slots::Slot;
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    Slot selectedPool;
    rt::Ref<rt::GameObject> dialogueContainer;
    rt::Ref<rt::Text> dialogueBox;
    rt::Ref<rt::Image> background;
    rt::Ref<rt::Image> character;
    rt::Ref<rt::Image> l_character;
    rt::Ref<rt::GameObject> l_dialogueContainer;
    rt::Ref<rt::Text> l_dialogueBox;
    rt::Ref<rt::GameObject> conversationalPanel;
    int currentPoolIndex = 0;
    // The element of a line's texts and clips: the lesson's language.
    int currentDialogueIndex = 0;
    const rt::AudioClip* currentDialogueVO = nullptr;
    std::string currentSpeakingCharacter;
    bool IsLeftCharacterSpeaking = true;

    // A line without a voice-over stays this long before its container closes.
    static constexpr double kMissingClipPause = 2.5;
    // After the voice-over, before the container closes.
    static constexpr double kPauseAfterClip = 0.5;
    // After the container closes, before the next line appears.
    static constexpr double kPauseBetweenLines = 1.0;

    static const Slots& slots();

    // The conversation panel's action: the click sound, then the line is spoken. Ignored while a line
    // is spoken and after the last line.
    void ConversationPanelClick();
    // Shows line currentPoolIndex on its speaker's side.
    void SetupGame();

    bool speaking() const { return speaking_; }
    bool finished() const { return finished_; }
    const std::string& selectedSlotName() const { return slotName_; }
    rt::GameObject* nextButton() const { return end_.next(); }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    rt::Routine _StartConversation();
    const ScriptableConversationGame* lineAt(int i) const;
    void showSide(bool left, bool shown);

    ActivityEnd end_;
    rt::RoutineHandle talking_;
    std::string slotName_ = "(none)";
    bool speaking_ = false;
    bool finished_ = false;
};

}  // namespace dalawa
