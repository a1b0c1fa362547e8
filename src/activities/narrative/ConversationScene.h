// Two characters, one line each: the controller of the scene "Conversation". The first character's
// bubble appears a second after the start; a tap shows the second character's bubble a second later;
// a further tap ends the activity. Nothing is spoken.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"

namespace dalawa {

class ScriptableConversationScene : public rt::Record {
    DALAWA_TYPE(ScriptableConversationScene, rt::Record)
public:
    std::string instructions;
    std::vector<const rt::AudioClip*> instructionsClip;
    const rt::Sprite* background = nullptr;
    std::vector<const rt::AudioClip*> voiceOver;
    std::vector<std::string> character1Lines;  // per language
    std::vector<std::string> character2Lines;  // per language
};

class ConversationScene : public rt::Component {
    DALAWA_TYPE(ConversationScene, rt::Component)
public:
    // Kept for content that lists conversations by lesson; the scene plays the one record below.
    std::vector<const ScriptableConversationScene*> FAP1_1, CSP9_1;
    const ScriptableConversationScene* scriptableConversationScene = nullptr;
    rt::Ref<rt::Image> background;
    rt::Ref<rt::Text> character1Lines;
    rt::Ref<rt::Text> character2Lines;
    rt::Ref<rt::GameObject> conversationalPanel;
    std::vector<rt::Ref<rt::GameObject>> conversationBubbles;
    int currentTalkingChar = 0;

    // Before each bubble appears.
    static constexpr double kPauseBeforeBubble = 1.0;

    // The panel's action: the click sound; the second bubble, or after it the end of the activity.
    // Ignored while a bubble is about to appear and after the end.
    void ConversationPanelClick();

    bool finished() const { return finished_; }
    rt::GameObject* nextButton() const { return end_.next(); }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    rt::Routine _StartConversation(int talkingChar);
    rt::GameObject* bubble(int i) const;

    ActivityEnd end_;
    rt::RoutineHandle showing_;
    bool waiting_ = false;
    bool finished_ = false;
};

}  // namespace dalawa
