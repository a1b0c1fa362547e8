/*
 * Shows a two-part conversation, one bubble at a time. start writes both characters' texts at
 * once, so afterwards only the bubbles are switched. _StartConversation closes all bubbles, pauses
 * and opens the one for currentTalkingChar; a tap in ConversationPanelClick moves on to the second
 * bubble or, from there, ends the activity. waiting_ blocks taps during the pause and finished_
 * blocks them after the end.
 */
#include "activities/narrative/ConversationScene.h"

#include "core/AudioManager.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableConversationScene)
void ScriptableConversationScene::reflect(rt::TypeBuilder<ScriptableConversationScene>& t) {
    t.field("instructions", &ScriptableConversationScene::instructions);
    t.field("instructionsClip", &ScriptableConversationScene::instructionsClip);
    t.field("background", &ScriptableConversationScene::background);
    t.field("voiceOver", &ScriptableConversationScene::voiceOver);
    t.field("character1Lines", &ScriptableConversationScene::character1Lines);
    t.field("character2Lines", &ScriptableConversationScene::character2Lines);
}

DALAWA_REGISTER(ConversationScene)
void ConversationScene::reflect(rt::TypeBuilder<ConversationScene>& t) {
    t.field("FAP1_1", &ConversationScene::FAP1_1);
    t.field("CSP9_1", &ConversationScene::CSP9_1);
    t.field("scriptableConversationScene", &ConversationScene::scriptableConversationScene);
    t.field("background", &ConversationScene::background);
    t.field("character1Lines", &ConversationScene::character1Lines);
    t.field("character2Lines", &ConversationScene::character2Lines);
    t.field("conversationalPanel", &ConversationScene::conversationalPanel);
    t.field("conversationBubbles", &ConversationScene::conversationBubbles);
    t.op("ConversationPanelClick", &ConversationScene::ConversationPanelClick);
}

namespace {

// The line in the lesson's language; the first one (logged) when the record has no such language,
// and empty when it has none at all.
std::string lineIn(const std::vector<std::string>& lines, int language, const rt::Record* r, const char* field) {
    // The entry is returned as a copy, so the caller's text doesn't depend on the record's list.
    if (const std::string* s = languageEntry(lines, language, r, field)) return *s;
    return lines.empty() ? std::string() : lines.front();
}

}  // namespace

void ConversationScene::start() {
    end_.hideNext(*this);
    const ScriptableConversationScene* r = scriptableConversationScene;
    // Without a record the bubbles and the panel are hidden and finished_ is set before the
    // failure is reported, so no tap can start the routine.
    if (!r) {
        for (auto& b : conversationBubbles)
            if (b) b->setActive(false);
        if (conversationalPanel) conversationalPanel->setActive(false);
        finished_ = true;
        end_.cannotPlay("scriptableConversationScene", "scriptableConversationScene names no conversation");
        return;
    }
    const int language = ActivityContext::current().languageIndex();
    if (background) background->sprite = r->background;
    if (character1Lines) character1Lines->setText(lineIn(r->character1Lines, language, r, "character1Lines"));
    if (character2Lines) character2Lines->setText(lineIn(r->character2Lines, language, r, "character2Lines"));
    // Logged but not fatal: bubble() gives nullptr for a missing one, so the pauses and taps still
    // run and the activity can be completed.
    if (conversationBubbles.size() < 2)
        rt::log::error(typeName() + ": conversationBubbles holds " + std::to_string(conversationBubbles.size()) +
                       " bubbles, not two; a tap goes on without them");
    startSingleRoutine(showing_, _StartConversation(currentTalkingChar));
}

// Gives nullptr for an index out of range and for an empty reference; callers test the result
// before using it.
rt::GameObject* ConversationScene::bubble(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < conversationBubbles.size() ? conversationBubbles[static_cast<std::size_t>(i)].get() : nullptr;
}

// The panel is closed for the pause and reopened together with the bubble, so the child can't tap
// on before there is something to read. waiting_ covers the same span for calls that don't come
// through the panel.
rt::Routine ConversationScene::_StartConversation(int talkingChar) {
    waiting_ = true;
    if (conversationalPanel) conversationalPanel->setActive(false);
    for (auto& b : conversationBubbles)
        if (b) b->setActive(false);
    co_await rt::wait(kPauseBeforeBubble);
    if (rt::GameObject* b = bubble(talkingChar)) b->setActive(true);
    if (conversationalPanel) conversationalPanel->setActive(true);
    // Cleared last, when the bubble and the panel are both in place.
    waiting_ = false;
}

void ConversationScene::ConversationPanelClick() {
    if (waiting_ || finished_) return;
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    // With currentTalkingChar at 0, the first accepted tap sets it to 1 and brings up bubble 1.
    // The next one finds 1, skips this branch and ends the conversation.
    if (currentTalkingChar < 1) {
        currentTalkingChar = 1;
        startSingleRoutine(showing_, _StartConversation(1));
        return;
    }
    if (rt::GameObject* b = bubble(currentTalkingChar)) b->setActive(false);
    // The panel stays active after the end, so this flag is what makes further taps do nothing. It
    // is set before complete is called, which keeps the end from being reported twice.
    finished_ = true;
    end_.complete("scriptableConversationScene", 0, ActivityEnd::Visit::NotCounted);
}

// Both characters need two texts each, although at run time lineIn would show the first text in
// place of a missing one. The texts are checked only when a record is set; a missing record is
// reported by itself.
void ConversationScene::validateContent(std::vector<std::string>& problems) const {
    if (!scriptableConversationScene) problems.push_back("scriptableConversationScene names no conversation");
    if (conversationBubbles.size() < 2) problems.push_back("conversationBubbles needs two bubbles");
    if (const ScriptableConversationScene* r = scriptableConversationScene) {
        if (r->character1Lines.size() < 2 || r->character2Lines.size() < 2)
            problems.push_back("conversation " + quotedRecordId(r) + " needs both lines in both languages");
    }
}

}  // namespace dalawa
