// The conversations in a running app on the virtual clock: the line-by-line game (sides by speaker,
// each line waiting for its clip, the pauses, missing clips and languages, the slot table) and the
// two-bubble scene.
#include <algorithm>

#include "../../shell/ActivityScene.h"
#include "activities/narrative/CharacterKid.h"
#include "activities/narrative/ConversationGameGM.h"
#include "activities/narrative/ConversationScene.h"

namespace dalawa::testing {
namespace {

// Runs two controllers on a virtual clock: one plays a slot's lines one tap at a time, the other
// shows two bubbles in turn. Each fixture builds a controller by hand, with its pictures, labels
// and panel, and wires the panel's button to ConversationPanelClick. The playing tests start a
// lesson, fill the content and then call step(), after which the first content is on screen. From
// there taps and virtual time drive the run, and the checks read object states, labels, logs and
// the audio play log. The validation tests call validateContent directly, with no lesson started.
class ConversationGameTest : public ActivityFixture {
protected:
    // The controller with both sides (picture, container with its label), the background and the panel.
    ConversationGameGM& controller() {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<ConversationGameGM>();
        c.background = &uiObject("Background", nullptr, {0, 0}, {1920, 1080}).addComponent<rt::Image>();
        c.l_character = &uiObject("LeftSpeaker", nullptr, {-600, 0}, {300, 300}).addComponent<rt::Image>();
        c.character = &uiObject("RightSpeaker", nullptr, {600, 0}, {300, 300}).addComponent<rt::Image>();
        rt::GameObject& left = uiObject("LeftBubble", nullptr, {-300, 300}, {700, 240});
        c.l_dialogueContainer = &left;
        c.l_dialogueBox = &label("Text", &left.transform());
        rt::GameObject& right = uiObject("RightBubble", nullptr, {300, 300}, {700, 240});
        c.dialogueContainer = &right;
        c.dialogueBox = &label("Text", &right.transform());
        // answerButton hands back the button's label, so the panel itself, which carries the
        // Button and is switched on and off, is the label's parent.
        rt::Text& l = answerButton("Panel", {0, -300});
        rt::GameObject& panel = l.transform().parent()->gameObject();
        // The listener holds a Ref and tests it before the call, because button and controller sit
        // on separate objects and the button may outlive the controller. Capturing c by reference
        // would leave the listener with nothing to test.
        rt::Ref<ConversationGameGM> self = &c;
        panel.getComponent<rt::Button>()->onClick.addListener([self] {
            if (self) self->ConversationPanelClick();
        });
        c.conversationalPanel = &panel;
        return c;
    }
    // A line of speaker `who` ("people/girl"), in English and Filipino, with clips of `length` seconds
    // (none when length is 0).
    const ScriptableConversationGame* line(const std::string& id, const std::string& who, double length) {
        // The record id built here turns up in the error texts, so a test can look for
        // "conversations/silent" after asking for the line "silent".
        auto* r = record<ScriptableConversationGame>("conversations/" + id);
        r->characterImage = sprite(who);
        r->background = sprite("backgrounds/" + id);
        r->dialogueText = {id + " en", id + " fil"};
        // Both lists keep two entries even without clips. That makes a missing clip a null entry
        // at a valid language, which is a different case from a record that has no entry for the
        // language at all.
        if (length > 0) r->voiceOver = {clip("en/" + id, length), clip("fil/" + id, length)};
        else r->voiceOver = {nullptr, nullptr};
        return r;
    }
    bool panelShown(ConversationGameGM& c) { return c.conversationalPanel->activeSelf(); }
    // The result tells whether the button took the tap: it is false while the panel is off.
    // ConversationPanelClick can still be called directly, which is how the tests get past the
    // button.
    bool tapPanel(ConversationGameGM& c) { return c.conversationalPanel->getComponent<rt::Button>()->click(); }
    // The voice source also speaks the end panel's phrase, so clips whose name starts with
    // "phrase/" are left out. What remains is the conversation's own lines, in the order they were
    // spoken. Comparing rfind(..., 0) with 0 is a starts-with test: "phrase/x" is dropped,
    // "en/hello" is kept.
    std::vector<std::string> spoken() {
        std::vector<std::string> out;
        for (const auto& e : played("AudioManager#2"))
            if (e.clip.rfind("phrase/", 0) != 0) out.push_back(e.clip);
        return out;
    }
};

// Plays six lines from start to end and checks side, picture, text, sound and timing for each.
// Every pass of the loop relies on the wait at the end of the pass before it, which returns once
// the panel is back for the next line.
TEST_F(ConversationGameTest, LinesTakeTheirSpeakersSideAndWaitForTheirClips) {
    startLesson(card(true, 17, {"ConversationGame"}));
    gm().GameLanguage(0);
    auto& panel = endPanel({phrase("Great job!", 1.0)}, {});
    auto& c = controller();
    struct Line {
        const char* id;
        const char* who;
        double length;
        bool left;
    };
    // The first speaker holds the left; every other speaker (a third one too) stands on the right.
    const Line lines[] = {{"hello", "people/girl", 3, true},  {"hi", "people/boy", 1, false},
                          {"play", "people/girl", 2, true},   {"yes", "people/grandma", 1.5, false},
                          {"ok", "people/grandma", 1, false}, {"bye", "people/girl", 0.5, true}};
    for (const Line& k : lines) c.slotData.list("FAP17_1").push_back(line(k.id, k.who, k.length));
    // Read before the first step(), so that the comparison at the end covers the whole visit, from
    // start to finish.
    const int visits = gm().GetRepeatableDict()["ConversationGame"];
    // Cleared so that spoken() starts from zero and its size can be compared with the line number
    // i.
    engine().audio().clearPlayLog();
    step();
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const Line& k = lines[i];
        SCOPED_TRACE(k.id);
        rt::GameObject* shown = k.left ? c.l_dialogueContainer.get() : c.dialogueContainer.get();
        // The side not speaking must be put away completely, both bubble and picture. When the
        // speaker changes, a leftover from the line before would show up here.
        rt::GameObject* hidden = k.left ? c.dialogueContainer.get() : c.l_dialogueContainer.get();
        rt::Image* speaker = k.left ? c.l_character.get() : c.character.get();
        rt::Image* other = k.left ? c.character.get() : c.l_character.get();
        ASSERT_TRUE(panelShown(c));
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_FALSE(hidden->activeSelf());
        EXPECT_TRUE(speaker->gameObject().activeSelf());
        EXPECT_FALSE(other->gameObject().activeSelf());
        EXPECT_EQ(speaker->sprite->id, k.who);
        EXPECT_EQ(c.background->sprite->id, std::string("backgrounds/") + k.id);
        EXPECT_EQ((k.left ? c.l_dialogueBox : c.dialogueBox)->text(), std::string(k.id) + " en");
        // Before line i is tapped exactly i clips have been spoken: none before "hello", one
        // before "hi".
        EXPECT_EQ(spoken().size(), i);  // a line is shown silent until its tap
        ASSERT_TRUE(tapPanel(c));
        const double tapped = now();
        // Checked with no time passed since the tap: the panel goes off within the click itself,
        // so a second tap in the same frame finds nothing to press.
        EXPECT_FALSE(panelShown(c));
        ASSERT_EQ(spoken().size(), i + 1);
        EXPECT_EQ(spoken().back(), std::string("en/") + k.id);
        const double closed = timeWhen([&] { return !shown->activeSelf(); });
        // The bubble stays for the clip and half a second more: "hello" lasts 3 s and closes 3.5 s
        // after its tap, "bye" lasts 0.5 s and closes after 1 s. Two frames of tolerance cover the
        // steps in which the clock moves.
        EXPECT_NEAR(closed - tapped, k.length + 0.5, 2 * kFrame);
        // The last line has no successor to wait for. Between two lines there is one second with
        // neither bubble nor panel, so after "hello" the panel returns 4.5 s after the tap.
        if (i + 1 < std::size(lines)) {
            const double next = timeWhen([&] { return panelShown(c); });
            EXPECT_NEAR(next - closed, 1.0, 2 * kFrame);
            EXPECT_FALSE(panel.gameObject().activeSelf());
        }
    }
    // No time passes between the last bubble closing and these checks, so the end panel must come
    // up together with that closing and not after the one-second gap used between lines.
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_TRUE(c.finished());
    EXPECT_FALSE(panelShown(c));
    EXPECT_EQ(gm().GetRepeatableDict()["ConversationGame"], visits);  // the visit is not counted
}

// Sends every kind of extra tap while a line is being spoken and checks that neither the voice,
// the click sound nor the position reacts.
TEST_F(ConversationGameTest, TapsWhileALineIsSpokenAreIgnored) {
    startLesson(card(true, 18, {"ConversationGame"}));
    gm().GameLanguage(0);
    auto& c = controller();
    // The clip lasts 2 s, long enough for all the extra taps: they come 0.5 s and 1.5 s after the
    // accepted one.
    c.slotData.list("FAP18_2") = {line("one", "people/girl", 2), line("two", "people/boy", 2)};
    step();
    engine().audio().clearPlayLog();
    ASSERT_TRUE(tapPanel(c));
    advance(0.5);
    EXPECT_FALSE(tapPanel(c));     // the panel is off while the line is spoken
    c.ConversationPanelClick();    // and a direct call changes nothing
    advance(1.0);
    c.ConversationPanelClick();
    EXPECT_EQ(spoken(), std::vector<std::string>{"en/one"});
    // Four attempts were made, one accepted tap, one refused by the button and two direct calls,
    // yet only the accepted one may sound. AudioManager#1 is the source of the click,
    // AudioManager#2 that of the voice.
    EXPECT_EQ(played("AudioManager#1").size(), 1u);  // one click sound
    // This makes 3.6 s since the tap. The bubble closes at 2 + 0.5 = 2.5 s and the next line shows
    // at 3.5 s, so line two is just on screen.
    advance(2.1);
    EXPECT_EQ(c.currentPoolIndex, 1);  // one line further, not two
    EXPECT_EQ(c.dialogueBox->text(), "two en");
}

// Walks through three incomplete entries in one conversation, a line without clips, a record with
// a single language and a null entry, and checks that each is logged and can still be tapped
// through to the end panel.
TEST_F(ConversationGameTest, MissingClipsLanguagesAndLinesDoNotStallTheConversation) {
    startLesson(card(false, 9, {"ConversationGame"}));
    gm().GameLanguage(1);
    auto& panel = endPanel({}, {phrase("Magaling!", 1.0)});
    rt::LogCapture logs;
    auto& c = controller();
    auto* englishOnly = record<ScriptableConversationGame>("conversations/englishonly");
    englishOnly->characterImage = sprite("people/boy");
    // Just one text and one clip, so index 1, the language set above, lies past the end of both
    // lists.
    englishOnly->dialogueText = {"only english"};
    englishOnly->voiceOver = {clip("en/only", 1)};
    c.slotData.list("CSP9_1") = {line("silent", "people/girl", 0), englishOnly, nullptr};
    // The errors of an entry are looked for only after that entry has been reached, so the waits
    // below have to keep their order.
    step();
    EXPECT_EQ(c.l_dialogueBox->text(), "silent fil");
    ASSERT_TRUE(tapPanel(c));
    double tapped = now();
    EXPECT_TRUE(logs.containsError("no clip for line \"conversations/silent\" of content slot CSP9_1"));
    double closed = timeWhen([&] { return !c.l_dialogueContainer->activeSelf(); });
    // The pause takes the place of the whole wait. The bubble closes kMissingClipPause after the
    // tap, without the extra half second that follows a real clip.
    EXPECT_NEAR(closed - tapped, ConversationGameGM::kMissingClipPause, 2 * kFrame);
    timeWhen([&] { return panelShown(c); });
    // Language 1 is beyond the record: its first text shows, and the line goes on after the pause.
    EXPECT_TRUE(logs.containsError("conversations/englishonly"));
    // The right-hand label is read because "people/boy" is not the first speaker; the left side
    // belongs to "people/girl" from the line before.
    EXPECT_EQ(c.dialogueBox->text(), "only english");
    ASSERT_TRUE(tapPanel(c));
    tapped = now();
    closed = timeWhen([&] { return !c.dialogueContainer->activeSelf(); });
    // The record does hold an English clip, but the wait is the missing-clip pause and not that
    // clip's 1 s plus half a second: the text falls back to the first language, the voice does
    // not.
    EXPECT_NEAR(closed - tapped, ConversationGameGM::kMissingClipPause, 2 * kFrame);
    // An empty entry is a blank line that still ends the conversation.
    timeWhen([&] { return panelShown(c); });
    // Positions in the message count from zero, so position 2 is the third entry.
    EXPECT_TRUE(logs.containsError("content slot CSP9_1 has no line at position 2"));
    ASSERT_TRUE(tapPanel(c));
    timeWhen([&] { return panel.gameObject().activeSelf(); }, 4);
    EXPECT_TRUE(panel.gameObject().activeSelf());
}

// Nothing to say: both sides and the panel are put away and the activity is skipped at once.
TEST_F(ConversationGameTest, EmptyLineListIsSkippedWithNextShown) {
    // No list is filled for the slot this lesson reads, and that is the whole setup of the case.
    startLesson(card(true, 17, {"ConversationGame"}));
    auto& panel = endPanel({phrase("Great job!", 1.0)}, {});
    rt::LogCapture logs;
    auto& c = controller();
    step();
    // The message carries both the slot and the lesson, so a gap in the content can be found from
    // the log alone.
    EXPECT_TRUE(logs.containsError("ConversationGameGM: content slot FAP17_1 has no lines for lesson 17; the activity is skipped"));
    EXPECT_FALSE(c.l_dialogueContainer->activeSelf());
    EXPECT_FALSE(c.dialogueContainer->activeSelf());
    EXPECT_FALSE(c.conversationalPanel->activeSelf());
    // One step() is enough: the end panel is up without a tap or a pause. The activity counts as
    // finished, yet completions() stays empty.
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_TRUE(c.finished());
    EXPECT_TRUE(completions().empty());
}

// Plays the first line of each case to see which slot a track and lesson lead to, and follows the
// two info messages that go with the choice.
TEST_F(ConversationGameTest, SlotTableByTrackAndLesson) {
    struct Case {
        bool fap;
        int lesson;
        const char* slot;
        bool cesp;
    };
    // Lessons without a slot of their own fall back to FAP1_1. FAP lesson 9 does so without a
    // message, while CSP lesson 2 also logs "CESP". CSP 9 and FAP 9 show that the track counts as
    // well as the lesson number.
    const Case cases[] = {{true, 17, "FAP17_1", false}, {true, 18, "FAP18_2", false}, {true, 1, "FAP1_1", false},
                          {true, 9, "FAP1_1", false},   {false, 9, "CSP9_1", false},  {false, 45, "CSP45_1", false},
                          {false, 2, "FAP1_1", true}};
    for (const Case& k : cases) {
        startLesson(card(k.fap, k.lesson, {"ConversationGame"}));
        gm().GameLanguage(0);
        // Created anew for each case, so that a "DAP" from an earlier CSP lesson cannot be taken
        // for one of this lesson.
        rt::LogCapture logs;
        auto& c = controller();
        // Every slot gets one line named after itself, so the text on screen tells which list was
        // read: CSP lesson 45 must show "CSP45_1 en". As each list is filled, a wrong choice shows
        // up as a wrong name and not as a skipped activity.
        for (const auto& row : ConversationGameGM::slots().rows()) c.slotData.list(row.name) = {line(row.name, "people/girl", 1)};
        step();
        const std::string where = (k.fap ? "FAP " : "CSP ") + std::to_string(k.lesson);
        EXPECT_EQ(c.l_dialogueBox->text(), std::string(k.slot) + " en") << where;
        // Kept in a local so that both iterators point into the same vector, which the order
        // comparison below needs.
        const std::vector<std::string> infos = logs.infos();
        const auto dap = std::find(infos.begin(), infos.end(), "DAP");
        const auto cesp = std::find(infos.begin(), infos.end(), "CESP");
        EXPECT_EQ(dap != infos.end(), !k.fap) << where;  // every CSP visit
        EXPECT_EQ(cesp != infos.end(), k.cesp) << where;
        if (k.cesp) {
            // Smaller means logged earlier: "DAP" has to come before "CESP".
            EXPECT_LT(dap, cesp) << where;
        }
        // Goes back to the main selection, so the next case starts its lesson from there with a
        // controller of its own.
        gm().LoadScene(1);
        settle();
    }
    // An empty text means that the check of the table found no mistake in its rows.
    EXPECT_EQ(ConversationGameGM::Slots::mistakeIn(ConversationGameGM::slots().rows()), "");
}

// Leaves the scene 1 s into a 6 s clip. A voice that ran on would be heard over the next scene.
TEST_F(ConversationGameTest, LeavingDuringALineStopsItsVoice) {
    startLesson(card(true, 17, {"ConversationGame"}));
    auto& c = controller();
    c.slotData.list("FAP17_1") = {line("long", "people/girl", 6), line("after", "people/boy", 1)};
    step();
    ASSERT_TRUE(tapPanel(c));
    advance(1);
    rt::AudioSource* vo = AudioManager::instance->GetAudioSourceVO();
    ASSERT_TRUE(vo->isPlaying());
    gm().LoadScene(1);  // Home and Back load a scene through here
    // Checked before settle(): the voice has to stop within the LoadScene call itself and not only
    // once the new scene is up.
    EXPECT_FALSE(vo->isPlaying());
    settle();
    EXPECT_EQ(scene(), "MainSelection");
}

// Plants faults in two slots and compares the complete list of reports, so an extra report fails
// the test just as a missing one does.
TEST_F(ConversationGameTest, ValidationReportsLinesOutsideTheirBounds) {
    auto& c = controller();
    auto* oneLanguage = record<ScriptableConversationGame>("conversations/one");
    oneLanguage->characterImage = sprite("people/girl");
    oneLanguage->dialogueText = {"hello"};
    oneLanguage->voiceOver = {clip("en/hello", 1)};
    auto* silent = record<ScriptableConversationGame>("conversations/silent");
    // Complete in its texts, but with a null clip at language 1 and no speaker picture, so this
    // one record gives two reports.
    silent->dialogueText = {"a", "b"};
    silent->voiceOver = {clip("en/a", 1), nullptr};
    // All slots first get a valid line and two are then overwritten. In the other order the faults
    // would be lost, and without this loop each unfilled slot would add a report of its own.
    for (const auto& row : ConversationGameGM::slots().rows()) c.slotData.list(row.name) = {line(row.name, "people/boy", 1)};
    c.slotData.list("FAP17_1") = {oneLanguage, silent, nullptr};
    c.slotData.list("CSP45_1") = {};
    std::vector<std::string> problems;
    c.validateContent(problems);
    // Six reports are expected: two for the record with one language, two for the silent one, one
    // for the null entry and one for the empty slot. The number in brackets is the entry's
    // position in its slot.
    const std::vector<std::string> want = {
        "content slot FAP17_1[0]: line \"conversations/one\" has no text in both languages",
        "content slot FAP17_1[0]: line \"conversations/one\" has no voice-over in both languages",
        "content slot FAP17_1[1]: line \"conversations/silent\" names no voice-over clip at language 1",
        "content slot FAP17_1[1]: line \"conversations/silent\" has no speaker picture",
        "content slot FAP17_1[2] names no record",
        "content slot CSP45_1 is empty",
    };
    // Both lists are sorted before they are compared, so the order in which problems are reported
    // is left open.
    std::sort(problems.begin(), problems.end());
    std::vector<std::string> sorted = want;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(problems, sorted);
}

// Builds the two-bubble scene. Unlike the line-by-line game it reads a single record and no slot
// table, so a test hands the record, or null, straight to controller().
class ConversationSceneTest : public ActivityFixture {
protected:
    ConversationScene& controller(const ScriptableConversationScene* r) {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<ConversationScene>();
        c.scriptableConversationScene = r;
        c.background = &uiObject("Background", nullptr, {0, 0}, {1920, 1080}).addComponent<rt::Image>();
        for (int i = 0; i < 2; ++i) {
            // The x position comes from the index: -300 for the first bubble and -300 + 600 = 300
            // for the second.
            rt::GameObject& b = uiObject("Bubble" + std::to_string(i + 1), nullptr, {-300.0f + 600 * i, 300}, {700, 240});
            (i == 0 ? c.character1Lines : c.character2Lines) = &label("Text", &b.transform());
            c.conversationBubbles.push_back(&b);
        }
        rt::Text& l = answerButton("Panel", {0, -300});
        rt::GameObject& panel = l.transform().parent()->gameObject();
        rt::Ref<ConversationScene> self = &c;
        panel.getComponent<rt::Button>()->onClick.addListener([self] {
            if (self) self->ConversationPanelClick();
        });
        c.conversationalPanel = &panel;
        return c;
    }
    // Each argument belongs to one speaker and is indexed by language, not by turn: {"Hello!",
    // "Kumusta!"} is one line in English and Filipino. The record keeps the same id each time,
    // which the error texts below quote.
    const ScriptableConversationScene* talk(std::vector<std::string> one, std::vector<std::string> two) {
        auto* r = record<ScriptableConversationScene>("conversations/talk");
        r->background = sprite("backgrounds/park");
        r->character1Lines = std::move(one);
        r->character2Lines = std::move(two);
        return r;
    }
    bool tapPanel(ConversationScene& c) { return c.conversationalPanel->getComponent<rt::Button>()->click(); }
    bool bubble(ConversationScene& c, int i) { return c.conversationBubbles[static_cast<std::size_t>(i)]->activeSelf(); }
};

// Follows the whole scene: wait, first bubble, tap, wait, second bubble, tap, end. Both texts are
// in place from the first step on; only the bubbles around them come and go.
TEST_F(ConversationSceneTest, TwoTapsShowTheSecondBubbleAndEndTheActivity) {
    startLesson(card(false, 2, {"Conversation"}));
    gm().GameLanguage(1);
    auto& panel = endPanel({}, {phrase("Magaling!", 1.0)});
    auto& c = controller(talk({"Hello!", "Kumusta!"}, {"Hi!", "Mabuti!"}));
    const int visits = gm().GetRepeatableDict()["Conversation"];
    step();
    const double started = now();
    EXPECT_EQ(c.background->sprite->id, "backgrounds/park");
    EXPECT_EQ(c.character1Lines->text(), "Kumusta!");
    EXPECT_EQ(c.character2Lines->text(), "Mabuti!");
    EXPECT_FALSE(bubble(c, 0));
    EXPECT_FALSE(tapPanel(c));  // the panel waits with the bubble
    double shown = timeWhen([&] { return bubble(c, 0); });
    // The first bubble comes one second after the start, and the second one second after the first
    // tap.
    EXPECT_NEAR(shown - started, 1.0, 2 * kFrame);
    EXPECT_FALSE(bubble(c, 1));
    ASSERT_TRUE(tapPanel(c));
    const double tapped = now();
    EXPECT_FALSE(bubble(c, 0));
    // Called past the button, with the first bubble gone and the second not yet there. If the call
    // counted, it would be taken for the second tap and the end panel would already be up at the
    // check below.
    c.ConversationPanelClick();  // a tap before the second bubble changes nothing
    shown = timeWhen([&] { return bubble(c, 1); });
    EXPECT_NEAR(shown - tapped, 1.0, 2 * kFrame);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    ASSERT_TRUE(tapPanel(c));
    // No time passes after the second tap: the bubble closes, the end panel appears and the
    // activity is finished within the click.
    EXPECT_FALSE(bubble(c, 1));
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_TRUE(c.finished());
    EXPECT_EQ(gm().GetRepeatableDict()["Conversation"], visits);
    EXPECT_TRUE(played("AudioManager#2").size() <= 1u);  // nothing but the end panel's phrase is spoken
}

// Combines three gaps, a first speaker with one language, a second speaker with no text and a
// missing second bubble, and shows that two taps still reach the end panel.
TEST_F(ConversationSceneTest, MissingRecordLanguageOrBubbleIsLoggedAndTheTapsStillEndIt) {
    startLesson(card(false, 2, {"Conversation"}));
    gm().GameLanguage(1);
    auto& panel = endPanel({}, {phrase("Magaling!", 1.0)});
    rt::LogCapture logs;
    auto& c = controller(talk({"Hello!"}, {}));
    // Removed after the controller is built but before step(), so the scene starts with one
    // bubble. The second label still exists and is merely left blank.
    c.conversationBubbles.pop_back();
    step();
    EXPECT_TRUE(logs.containsError("conversations/talk"));
    EXPECT_EQ(c.character1Lines->text(), "Hello!");  // the first language stands in
    EXPECT_EQ(c.character2Lines->text(), "");
    EXPECT_TRUE(logs.containsError("conversationBubbles holds 1 bubbles"));
    // A little over the one-second wait, so the panel is ready for each tap. For the second tap
    // the panel has to return although there is no bubble to show with it.
    advance(1.1);
    ASSERT_TRUE(tapPanel(c));
    advance(1.1);
    ASSERT_TRUE(tapPanel(c));
    EXPECT_TRUE(panel.gameObject().activeSelf());
}

// Each case takes away one thing at most, so every report can be traced to its cause; the first
// case is complete and must report nothing.
TEST_F(ConversationSceneTest, ValidationReportsAMissingRecordBubbleOrLanguage) {
    struct Case {
        bool record;
        int bubbles;
        int languages;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {true, 2, 2, {}},
        {false, 2, 2, {"scriptableConversationScene names no conversation"}},
        {true, 1, 2, {"conversationBubbles needs two bubbles"}},
        {true, 2, 1, {"conversation \"conversations/talk\" needs both lines in both languages"}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> one = {"Hello!", "Kumusta!"}, two = {"Hi!", "Mabuti!"};
        // With 1 the first speaker loses the Filipino line while the second keeps both, so one
        // incomplete speaker is enough for the report. With 2 nothing changes.
        one.resize(static_cast<std::size_t>(k.languages));
        auto& c = controller(k.record ? talk(one, two) : nullptr);
        c.conversationBubbles.resize(static_cast<std::size_t>(k.bubbles));
        std::vector<std::string> problems;
        c.validateContent(problems);
        EXPECT_EQ(problems, k.problems) << k.record << k.bubbles << k.languages;
        // The controller is destroyed ahead of step(), so the incomplete cases are validated
        // without being played.
        engine().destroy(c.gameObject());
        step();
    }
}

// Runs the figure once with a record and once without; the second run checks that existing
// pictures are left alone.
TEST_F(ConversationSceneTest, CharacterFigureShowsItsRecordsHeadAndBody) {
    auto* kid = record<ScriptableCharacterKid>("characters/ana");
    kid->headImageAsset = sprite("people/ana_head");
    kid->bodyImageAsset = sprite("people/ana_body");
    rt::LogCapture logs;
    for (bool withRecord : {true, false}) {
        rt::GameObject& o = uiObject(withRecord ? "Ana" : "Nobody", nullptr, {0, 0}, {300, 600});
        auto& figure = o.addComponent<CharacterKid>();
        figure.characterKid = withRecord ? kid : nullptr;
        figure.characterHead = &uiObject("Head", &o.transform(), {0, 200}, {200, 200}).addComponent<rt::Image>();
        figure.characterBody = &uiObject("Body", &o.transform(), {0, -100}, {300, 400}).addComponent<rt::Image>();
        const rt::Sprite* before = sprite("people/before");
        // A marker picture set before the start. With a record it must be replaced; without one
        // the very same sprite pointer must still be there.
        figure.characterHead->sprite = before;
        step();
        if (withRecord) {
            EXPECT_EQ(figure.characterHead->sprite->id, "people/ana_head");
            EXPECT_EQ(figure.characterBody->sprite->id, "people/ana_body");
        } else {
            EXPECT_EQ(figure.characterHead->sprite, before);
            // The message names the game object, so it can only come from the second figure even
            // though both runs share one log capture.
            EXPECT_TRUE(logs.containsError("CharacterKid on Nobody: characterKid names no character"));
        }
    }
}

}  // namespace
}  // namespace dalawa::testing
