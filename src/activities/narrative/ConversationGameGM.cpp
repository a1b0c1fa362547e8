/*
 * Runs a conversation line by line from a list of records chosen by track and lesson. start picks
 * the list and the language index, and SetupGame shows the line at currentPoolIndex and stores its
 * clip in currentDialogueVO. A tap reaches ConversationPanelClick, which starts
 * _StartConversation; that routine plays the clip, advances the index and either calls SetupGame
 * again or ends the activity. speaking_ and finished_ decide whether a tap counts, so they have to
 * follow the routine's progress.
 */
#include "activities/narrative/ConversationGameGM.h"

#include "core/AudioManager.h"
#include "platform/Log.h"
#include "shell/ContentRecords.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableConversationGame)
void ScriptableConversationGame::reflect(rt::TypeBuilder<ScriptableConversationGame>& t) {
    t.field("characterImage", &ScriptableConversationGame::characterImage);
    t.field("background", &ScriptableConversationGame::background);
    t.field("dialogueText", &ScriptableConversationGame::dialogueText);
    t.field("voiceOver", &ScriptableConversationGame::voiceOver);
}

std::string spriteAssetName(const rt::Sprite* s) {
    if (!s) return {};
    const std::size_t slash = s->id.rfind('/');
    return slash == std::string::npos ? s->id : s->id.substr(slash + 1);
}

// One table, built on first use, serves reflection, the choice in start and validation, so the
// three can't disagree. FAP lessons 17 and 18 and CSP lessons 9 and 45 have rows of their own; the
// kOtherLesson rows of both tracks name FAP1_1.
const ConversationGameGM::Slots& ConversationGameGM::slots() {
    static const Slots table{
        {Track::FAP, 17, kAnyVisit, "FAP17_1"},
        {Track::FAP, 18, kAnyVisit, "FAP18_2"},
        {Track::FAP, kOtherLesson, kAnyVisit, "FAP1_1"},
        {Track::CSP, 9, kAnyVisit, "CSP9_1"},
        {Track::CSP, 45, kAnyVisit, "CSP45_1"},
        {Track::CSP, kOtherLesson, kAnyVisit, "FAP1_1", "CESP"},
    };
    return table;
}

DALAWA_REGISTER(ConversationGameGM)
void ConversationGameGM::reflect(rt::TypeBuilder<ConversationGameGM>& t) {
    slots().reflect(t);
    t.field("selectedPool", &ConversationGameGM::selectedPool);
    t.field("dialogueContainer", &ConversationGameGM::dialogueContainer);
    t.field("dialogueBox", &ConversationGameGM::dialogueBox);
    t.field("background", &ConversationGameGM::background);
    t.field("character", &ConversationGameGM::character);
    t.field("l_character", &ConversationGameGM::l_character);
    t.field("l_dialogueContainer", &ConversationGameGM::l_dialogueContainer);
    t.field("l_dialogueBox", &ConversationGameGM::l_dialogueBox);
    t.field("conversationalPanel", &ConversationGameGM::conversationalPanel);
    t.op("ConversationPanelClick", &ConversationGameGM::ConversationPanelClick);
}

void ConversationGameGM::start() {
    const ActivityContext at = ActivityContext::current();
    currentDialogueIndex = at.languageIndex();
    end_.hideNext(*this);
    if (!at.fap()) rt::log::info("DAP");
    // When no slot is chosen, selectedPool keeps the list it already holds, and its own name is
    // used in the messages.
    ChosenSlot<ScriptableConversationGame> chosen = slots().choose(*this, at);
    if (chosen) {
        selectedPool = chosen.list();
        slotName_ = chosen.name();
    } else {
        slotName_ = "selectedPool";
    }
    // Nothing can be shown, so both sides, both figures and the panel are hidden. finished_ is set
    // as well, so a direct call of ConversationPanelClick does nothing.
    if (!anyRecord(selectedPool)) {
        showSide(true, false);
        showSide(false, false);
        if (l_character) l_character->gameObject().setActive(false);
        if (character) character->gameObject().setActive(false);
        if (conversationalPanel) conversationalPanel->setActive(false);
        finished_ = true;
        end_.cannotPlay(slotName_, "content slot " + slotName_ + " has no lines for lesson " + std::to_string(at.lesson));
        return;
    }
    SetupGame();
}

// Gives nullptr for an index outside the list and for an empty element alike. The negative case is
// ruled out before the cast, which would turn it into a huge position.
const ScriptableConversationGame* ConversationGameGM::lineAt(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < selectedPool.size() ? selectedPool[static_cast<std::size_t>(i)] : nullptr;
}

void ConversationGameGM::showSide(bool left, bool shown) {
    rt::GameObject* container = left ? l_dialogueContainer.get() : dialogueContainer.get();
    if (container) container->setActive(shown);
}

void ConversationGameGM::SetupGame() {
    const ScriptableConversationGame* line = lineAt(currentPoolIndex);
    // Cleared first, so a missing line can't play the clip of the line before it.
    currentDialogueVO = nullptr;
    // _StartConversation closes the panel for the spoken line; without opening it again no further
    // tap could arrive.
    if (conversationalPanel) conversationalPanel->setActive(true);
    // A missing line doesn't stop the conversation: the panel stays open, and a tap waits
    // kMissingClipPause and moves on.
    if (!line) {
        rt::log::error(typeName() + ": content slot " + slotName_ + " has no line at position " +
                       std::to_string(currentPoolIndex) + "; the line stays silent");
        showSide(true, false);
        showSide(false, false);
        if (l_dialogueBox) l_dialogueBox->setText("");
        if (dialogueBox) dialogueBox->setText("");
        return;
    }
    const std::string name = spriteAssetName(line->characterImage);
    // The first named picture fixes who stands on the left. For girl, boy, girl, the first line
    // stores "girl" and keeps the left side, the second compares unequal and goes right, and the
    // third returns left. Names are compared, not pointers, so "a/girl" and "b/girl" count as one
    // speaker.
    if (currentSpeakingCharacter.empty())
        currentSpeakingCharacter = name;
    else
        IsLeftCharacterSpeaking = name == currentSpeakingCharacter;

    // A language beyond the line falls back to its first text, so the child still reads something.
    const std::string* text = languageEntry(line->dialogueText, currentDialogueIndex, line, "dialogueText");
    if (!text && !line->dialogueText.empty()) text = &line->dialogueText.front();
    // Two levels can be empty: no element for the language, or an element without a clip. Both
    // leave currentDialogueVO null. Unlike the text, the clip doesn't fall back to the first
    // language.
    const rt::AudioClip* const* clip = languageEntry(line->voiceOver, currentDialogueIndex, line, "voiceOver");
    currentDialogueVO = clip ? *clip : nullptr;

    if (background) background->sprite = line->background;
    rt::Image* speaker = IsLeftCharacterSpeaking ? l_character.get() : character.get();
    rt::Image* other = IsLeftCharacterSpeaking ? character.get() : l_character.get();
    // The other figure is hidden before the speaker is shown, so if both references name the same
    // image it ends up visible. The two showSide calls below keep the same order.
    if (other) other->gameObject().setActive(false);
    if (speaker) {
        speaker->gameObject().setActive(true);
        speaker->sprite = line->characterImage;
    }
    rt::Text* box = IsLeftCharacterSpeaking ? l_dialogueBox.get() : dialogueBox.get();
    if (box) box->setText(text ? *text : std::string());
    showSide(!IsLeftCharacterSpeaking, false);
    showSide(IsLeftCharacterSpeaking, true);
}

// speaking_ is set before the routine starts and stays set through the pause between lines, so a
// second tap can neither restart a line nor skip one.
void ConversationGameGM::ConversationPanelClick() {
    if (speaking_ || finished_) return;
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    speaking_ = true;
    startSingleRoutine(talking_, _StartConversation());
}

rt::Routine ConversationGameGM::_StartConversation() {
    if (conversationalPanel) conversationalPanel->setActive(false);
    // Copied because the routine waits in between: the container opened here is the one closed
    // later, even if IsLeftCharacterSpeaking changes meanwhile.
    const bool left = IsLeftCharacterSpeaking;
    showSide(left, true);
    if (currentDialogueVO) {
        if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(currentDialogueVO, true);
        // A clip of 3 seconds keeps the container open for 3.5; with the pause between lines, the
        // next line appears 4.5 seconds after the speech began.
        co_await rt::wait(currentDialogueVO->length + kPauseAfterClip);
    } else {
        rt::log::error(typeName() + ": no clip for line " + quotedRecordId(lineAt(currentPoolIndex)) +
                       " of content slot " + slotName_ + "; the line stays 2.5 seconds");
        co_await rt::wait(kMissingClipPause);
    }
    showSide(left, false);
    // Advanced only after the wait, since the log message above still needs the current position.
    // In a list of 3 lines the index becomes 3 after the last, the test fails and the activity
    // ends.
    ++currentPoolIndex;
    if (static_cast<std::size_t>(currentPoolIndex) < selectedPool.size()) {
        co_await rt::wait(kPauseBetweenLines);
        // Cleared before SetupGame opens the panel, so the first tap on the new line is accepted.
        speaking_ = false;
        SetupGame();
        co_return;
    }
    speaking_ = false;
    finished_ = true;
    end_.complete(slotName_, 0, ActivityEnd::Visit::NotCounted);  // nothing to answer wrongly
}

// Two entries are expected per line, one for each language. The loop over the clips is needed
// besides the size check, because an empty element still counts toward the size.
void ConversationGameGM::validateContent(std::vector<std::string>& problems) const {
    if (!conversationalPanel) problems.push_back("conversationalPanel names no panel");
    if (!l_dialogueBox || !dialogueBox) problems.push_back("l_dialogueBox and dialogueBox must name text labels");
    slots().validate(*this, problems, [](const ScriptableConversationGame& r, const std::string& where, std::vector<std::string>& out) {
        const std::string line = where + ": line " + quotedRecordId(&r);
        if (r.dialogueText.size() < 2) out.push_back(line + " has no text in both languages");
        if (r.voiceOver.size() < 2) out.push_back(line + " has no voice-over in both languages");
        for (std::size_t i = 0; i < r.voiceOver.size(); ++i)
            if (!r.voiceOver[i]) out.push_back(line + " names no voice-over clip at language " + std::to_string(i));
        if (!r.characterImage) out.push_back(line + " has no speaker picture");
    });
}

}  // namespace dalawa
