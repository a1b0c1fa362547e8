// Instructions, guide panel, end-of-activity panel, feedback panel and track colours in a running app, timed on the
// virtual clock against the audio play log ("AudioManager#N" is channel N).
#include <algorithm>
#include <cmath>

#include "../app/DemoScriptTest.h"
#include "ActivityScene.h"
#include "platform/Content.h"
#include "shell/ActivityEnd.h"
#include "shell/ActivityInformationScene.h"
#include "shell/AnswerFeedback.h"
#include "shell/FeedbackManager.h"
#include "shell/GuideHandler.h"
#include "shell/InstructionsManager.h"
#include "shell/TrackColour.h"

namespace dalawa::testing {
namespace {

// The fanfare of the end-of-activity panel is looked for on this channel, so the timing tests can
// tell it from the phrase, which is spoken on kVO.
constexpr const char* kCongratulatory = "AudioManager#3";
// The automatic instruction has a channel apart from kVO, where a tap on the repeat button plays.
// That is what lets the two clips overlap without one cutting off the other.
constexpr const char* kInstructions = "AudioManager#4";
using ShellTest = ActivityFixture;

// The lookup compares whole scene names with case: Fap4_2_Play gives 23, while Fap4_2_play gives
// -1, and so does MCOneImageTwoChoice, which lacks its last letter. Several scenes may share a
// position, as the multiple-choice ones share 4. A result of -1, also given for an empty name,
// means the scene has no instruction.
TEST(InstructionTable, ExactNamesChooseTheirPosition) {
    struct Case {
        const char* scene;
        int position;
    };
    for (Case c : {Case{"Fap1_DragToFields", 0}, Case{"CSP8_DragToFields", 1}, Case{"MemoryGame", 3},
                   Case{"MCOneImageTwoChoices", 4}, Case{"MCOneQuestionTwoImage", 4}, Case{"MCQuestionnaireTwoChoices", 4},
                   Case{"ConversationGame", 9}, Case{"FlashingCards", 18}, Case{"ScrabbleGame", 19},
                   Case{"FeelingCheck", 20}, Case{"CspPlacesToExplore", 21},
                   Case{"SpinTheWheel", 7}, Case{"Csp4_1_Play", 22}, Case{"Fap4_2_Play", 23}, Case{"Fap4_2_play", -1},
                   Case{"Presentation", 24}, Case{"SongSheet", 25},
                   Case{"mconeimagetwochoices", -1}, Case{"MCOneImageTwoChoice", -1}, Case{"Csp1_1_SharePlay", -1},
                   Case{"", -1}})
        EXPECT_EQ(InstructionsManager::InstructionPosition(c.scene), c.position) << c.scene;
}

// Builds an InstructionsManager by hand in the running scene. The fields are filled after the
// component is added but before the next step, because its start, which runs in that step, reads
// them.
class InstructionsTest : public ShellTest {
protected:
    // Twenty records; position 4 (the multiple-choice scenes) has a 1.5 s clip per language.
    InstructionsManager& instructions(std::size_t count = 20) {
        rt::GameObject& o = uiObject("Instructions", nullptr, {0, 400}, {1200, 120});
        auto& m = o.addComponent<InstructionsManager>();
        // The index in this list is the position that InstructionPosition returns, so the records
        // must be pushed in order. Numbered texts show which one was picked: position 4 must give
        // "Do thing 4" or "Gawin 4".
        for (std::size_t i = 0; i < count; ++i) {
            auto* r = record<ScriptableGameInstruction>("instructions/" + std::to_string(i));
            // Entry 0 is the English text and entry 1 the Filipino one; the clips below follow the
            // same order.
            r->instruction = {"Do thing " + std::to_string(i), "Gawin " + std::to_string(i)};
            r->vo = {clip("en/instr" + std::to_string(i), 1.5), clip("fil/instr" + std::to_string(i), 1.5)};
            m.scriptableGameInstructions.push_back(r);
        }
        m.instructionsText = &label("Text", &o.transform());
        answerButton("Repeat", {-700, 300});
        // answerButton hands back the label, not the button, so the button is fetched by its path.
        m.instructionsButton = engine().findByPath("TestCanvas/Repeat")->getComponent<rt::Button>();
        return m;
    }
};

// The clip lasts 1.5 s. The tap starts it on kVO about 0.5 s after start, so it is still playing
// when the automatic one begins at 1.0 s. Finding one play on each channel shows that neither
// replaced the other.
TEST_F(InstructionsTest, SpokenOneSecondAfterStartAndTheButtonRepeatsOnTheVoiceOverChannel) {
    startLesson(card(true, 40, {"MCOneImageThreeChoices"}));
    gm().GameLanguage(0);  // as the FAP track button sets it
    // Anything played while the lesson was opening is dropped here, so the counts below cover this
    // test's own clips.
    engine().audio().clearPlayLog();
    auto& m = instructions();
    step();
    const double started = now();  // start ran in the frame just stepped
    EXPECT_EQ(m.instructionsText->text(), "Do thing 4");
    advance(0.45);  // the tap itself takes a frame or two
    run("tap TestCanvas/Repeat");
    // Together with the 0.45 s above and the tap, this passes the 1.0 s mark at which the
    // automatic clip is due.
    advance(0.7);
    auto vo = played(kVO);
    ASSERT_EQ(vo.size(), 1u);
    EXPECT_EQ(vo[0].clip, "en/instr4");
    EXPECT_NEAR(vo[0].time - started, 0.5, 0.05);
    auto spoken = played(kInstructions);
    ASSERT_EQ(spoken.size(), 1u);  // the repetition did not stop or replace the automatic one
    EXPECT_EQ(spoken[0].clip, "en/instr4");
    EXPECT_NEAR(spoken[0].time - started, 1.0, 2 * kFrame);
}

// One lesson with two scenes: the first is outside the table (-1), so its authored text must stay
// and nothing may be spoken; the second maps to position 4 and must use the Filipino entry.
TEST_F(InstructionsTest, FilipinoTrackAndScenesOutsideTheTable) {
    startLesson(card(false, 41, {"Csp1_1_SharePlay", "MCOneImageTwoChoices"}));
    engine().audio().clearPlayLog();
    auto& none = instructions();
    none.instructionsText->setText("as authored");
    // Twice the 1 s delay, so silence here means no clip is coming rather than one that is late.
    advance(2);
    EXPECT_EQ(none.instructionsText->text(), "as authored");
    EXPECT_TRUE(played(kInstructions).empty());
    // Goes on to the lesson's second scene, where a new manager is built because the text is
    // chosen from the scene's name when the manager starts.
    next();
    engine().audio().clearPlayLog();
    auto& m = instructions();
    advance(1.2);
    EXPECT_EQ(m.instructionsText->text(), "Gawin 4");
    ASSERT_EQ(played(kInstructions).size(), 1u);
    EXPECT_EQ(played(kInstructions)[0].clip, "fil/instr4");
}

// Three records fill positions 0 to 2, while this scene asks for position 4. The manager has to
// check the range before it reads the list, then log the position and stay silent.
TEST_F(InstructionsTest, ATableShorterThanThePositionIsLoggedAndSilent) {
    startLesson(card(true, 42, {"MCOneImageThreeChoices"}));
    engine().audio().clearPlayLog();
    // The capture must exist before the manager starts, since the error is logged during the
    // advance below.
    rt::LogCapture logs;
    auto& m = instructions(3);
    m.instructionsText->setText("");
    advance(2);
    EXPECT_TRUE(logs.containsError("scriptableGameInstructions has no record at position 4"));
    EXPECT_TRUE(played(kInstructions).empty());
    std::vector<std::string> problems;
    // The content check finds the same shortage from the length of the list and reports it as a
    // problem, in addition to the error logged at run time.
    m.validateContent(problems);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("holds 3 records"), std::string::npos) << problems[0];
}

// A backslash followed by n or t, two characters in the content, becomes one control character;
// other pairs and a lone backslash at the end stay as they are. In the case of two backslashes and
// an n, the first backslash forms no known pair and is kept, then the second joins the n, which
// gives a backslash and a line break.
TEST(GuideText, EscapePairsBecomeTabsAndLineBreaks) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"one\\ntwo", "one\ntwo"}, Case{"\\tindented", "\tindented"}, Case{"a\\qb", "a\\qb"},
                   Case{"end\\", "end\\"}, Case{"\\\\n", "\\\n"}, Case{"", ""}})
        EXPECT_EQ(GuideHandler::stringFormatFixer(c.in), c.out) << c.in;
}

class GuideTest : public ShellTest {
protected:
    // Builds a guide panel with its two tabs, icon and close button. The handler sits on a
    // separate object outside the panel, so hiding the panel does not deactivate the handler that
    // has to open it again.
    GuideHandler& guide(std::vector<const ScriptableActivityInformation*> fap,
                        std::vector<const ScriptableActivityInformation*> csp = {}) {
        rt::GameObject& panel = uiObject("GuidePanel", nullptr, {0, 0}, {1400, 800});
        panel.setTag("GuidePanel");
        rt::GameObject& host = uiObject("Guide", nullptr, {0, 0}, {10, 10});
        auto& g = host.addComponent<GuideHandler>();
        g.guidePanel = &panel;
        rt::GameObject& tabs = uiObject("Tabs", &panel.transform(), {0, 0}, {1400, 800});
        // Creation order gives the sibling order: Back0 is 0, GuideTab 1 and ActivityTab 2. The
        // last sibling is drawn on top, so the activity tab is the one seen at first. The sibling
        // numbers in the tab test depend on this order.
        for (const char* name : {"Back0", "GuideTab", "ActivityTab"}) {
            rt::GameObject& tab = uiObject(name, &tabs.transform(), {0, 0}, {1400, 800});
            // Each header button is a child of its tab. The handler reorders the tabs, so the test
            // reaches them through the button's parent.
            rt::GameObject& b = uiObject("Button", &tab.transform(), {0, 350}, {300, 80});
            b.addComponent<rt::Image>();
            auto& button = b.addComponent<rt::Button>();
            if (std::string(name) == "GuideTab") g.guideTabButton = &button;
            if (std::string(name) == "ActivityTab") g.activityTabButton = &button;
        }
        g.guideText = &label("GuideText", &panel.transform(), "editor guide");
        g.activityText = &label("ActivityText", &panel.transform(), "editor activity");
        answerButton("Icon", {800, 420});
        g.guideIconButton = engine().findByPath("TestCanvas/Icon")->getComponent<rt::Button>();
        answerButton("Close", {600, 300});
        g.guideCloseButton = engine().findByPath("TestCanvas/Close")->getComponent<rt::Button>();
        // The panel starts closed, so that opening it with the icon is a visible change.
        panel.setActive(false);
        g.scriptableActivitiesFAP = std::move(fap);
        g.scriptableActivitiesCSP = std::move(csp);
        return g;
    }
    ScriptableActivityInformation* info(int number, std::string guideText, std::string activity) {
        auto* r = record<ScriptableActivityInformation>("guides/" + std::to_string(number));
        // The lesson is matched by this number, not by the record's id or its place in the list.
        r->activityNumber = number;
        r->guideText = std::move(guideText);
        r->activityInfo = std::move(activity);
        return r;
    }
};

TEST_F(GuideTest, TextsByTrackAndLesson) {
    struct Case {
        bool fap;
        int lesson;
        bool emptyList;
        const char* guideText;
        const char* activityText;
    };
    // Lesson 601 has a record, and its escape pairs are converted. Lessons 602 and 9 have none, so
    // the placeholder names the track and the number. With an empty list the texts set in the
    // editor stay. Lesson 603 has a record with empty texts, and that placeholder carries neither
    // track nor number.
    for (Case c : {Case{true, 601, false, "Say it\nslowly", "Two\tpictures"},
                   Case{true, 602, false, "FAP Missing Guide Info 602", "FAP Missing Activity Info 602"},
                   Case{false, 9, false, "CSP Missing Guide Info 9", "CSP Missing Activity Info 9"},
                   Case{false, 5, true, "editor guide", "editor activity"},
                   Case{true, 603, false, "Missing Guide Info", "Missing Activity Info"}}) {
        startLesson(card(c.fap, c.lesson, {"MemoryGame"}));
        std::vector<const ScriptableActivityInformation*> list;
        if (!c.emptyList) list = {info(600, "x", "y"), info(601, "Say it\\nslowly", "Two\\tpictures"), info(603, "", "")};
        // The list goes to the lesson's own track and the other track's list stays empty, so a
        // lookup in the wrong list would leave the editor's texts in place.
        auto& g = c.fap ? guide(list) : guide({}, list);
        step();
        EXPECT_EQ(g.guideText->text(), c.guideText) << c.lesson;
        EXPECT_EQ(g.activityText->text(), c.activityText) << c.lesson;
        // The scene is left before the next case builds its panel, because all cases use the same
        // object names and the same tag.
        gm().LoadScene(1);
        settle();
    }
}

// A record opens in its track's language; the switch shows its translation and back, its caption
// naming the language it shows next. A text the translation lacks stays as it is; a record without
// a translation has no switch, and the switch does nothing then.
TEST_F(GuideTest, TheSwitchShowsTheTranslationAndBack) {
    startLesson(card(false, 4, {"MemoryGame"}));
    auto* own = info(4, "Hayaang makinig muna", "1. Ilagay sa basket");
    // Marks the record as Filipino, which makes that its opening language. Its
    // translatedActivityInfo is left empty on purpose, to test a text that has no translation.
    own->CSP = true;
    own->translatedGuideText = "Let the child listen first";
    auto* plain = info(5, "Sabihin nang malakas", "1. Isang larawan");
    plain->CSP = true;
    auto* caption = record<ScriptableLabel>("labels/guide-language");
    // Entry 0 is shown while the guide is in Filipino and entry 1 while it is in English, so the
    // index is that of the language the next press brings.
    caption->text = {"In English", "Sa Filipino"};
    auto& g = guide({}, {own, plain});
    g.languageButtonText = &answerButton("Switch", {-600, 300});
    rt::GameObject& switchObject = *engine().findByPath("TestCanvas/Switch");
    g.languageButton = switchObject.getComponent<rt::Button>();
    g.languageCaption = caption;
    step();
    EXPECT_EQ(g.guideText->text(), "Hayaang makinig muna");
    EXPECT_EQ(g.shownLanguage(), Language::Filipino);
    EXPECT_TRUE(switchObject.activeSelf());
    EXPECT_EQ(g.languageButtonText->text(), "In English");
    run("tap TestCanvas/Switch");
    EXPECT_EQ(g.guideText->text(), "Let the child listen first");
    EXPECT_EQ(g.activityText->text(), "1. Ilagay sa basket") << "no translation of it: kept";
    EXPECT_EQ(g.shownLanguage(), Language::English);
    EXPECT_EQ(g.languageButtonText->text(), "Sa Filipino");
    // Called directly, which must have the same effect as tapping the button above.
    g.SwitchLanguage();
    EXPECT_EQ(g.guideText->text(), "Hayaang makinig muna");
    // Puts the guide into English first. Without this it would already be in Filipino, and the
    // load below could not show that a new record resets the language.
    g.SwitchLanguage();
    g.LoadActivityInformation(plain);
    EXPECT_EQ(g.guideText->text(), "Sabihin nang malakas") << "a new record opens in its own language";
    EXPECT_FALSE(switchObject.activeSelf());
    // The button is hidden, but the method can still be called. With no translation to show, it
    // must keep both the text and the shown language.
    g.SwitchLanguage();
    EXPECT_EQ(g.guideText->text(), "Sabihin nang malakas");
    EXPECT_EQ(g.shownLanguage(), Language::Filipino);
}

// Every guide record of the demo pack can be read in both languages, line for line, so the switch
// shows for every lesson and a grown-up reads the same steps in either.
TEST(DemoGuides, EveryGuideRecordHasItsTranslationLineForLine) {
    // The pack is loaded straight from the source directory, without a running app, so this checks
    // the content itself.
    std::vector<rt::ContentError> errors;
    const std::unique_ptr<rt::ContentPack> pack = rt::ContentPack::load(std::string(DALAWA_SOURCE_DIR) + "/content/demo", errors);
    ASSERT_TRUE(pack);
    // Counts line breaks, not lines. It is applied after stringFormatFixer, since a break may be
    // written in the content as a backslash and an n.
    auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    int guides = 0;
    for (const std::string& id : pack->recordIds()) {
        const auto* guide = pack->record<ScriptableActivityInformation>(id);
        // The ids cover records of all types; the typed lookup gives null for those that are not
        // guides, and they are passed over.
        if (!guide) continue;
        ++guides;
        EXPECT_FALSE(guide->translatedGuideText.empty()) << id;
        EXPECT_FALSE(guide->translatedActivityInfo.empty()) << id;
        EXPECT_EQ(lines(GuideHandler::stringFormatFixer(guide->guideText)),
                  lines(GuideHandler::stringFormatFixer(guide->translatedGuideText))) << id;
        EXPECT_EQ(lines(GuideHandler::stringFormatFixer(guide->activityInfo)),
                  lines(GuideHandler::stringFormatFixer(guide->translatedActivityInfo))) << id;
    }
    // Guards against a pack without guides, for which the loop would check nothing and the test
    // would still pass.
    EXPECT_GT(guides, 0);
}

class GuideScripts : public DemoScriptTest {
protected:
    GuideScripts() : DemoScriptTest("guide") {}
};

// A lesson's own guide panel (not only the activity browser's) opens in the track's language, and
// its switch shows the same guide in the other language and back.
TEST_F(GuideScripts, ALessonsGuideSwitchesToTheOtherLanguageAndBack) { runScript("guide_language.txt"); }

// A click on a header moves that header's own tab to sibling index 1, which leaves the other tab
// last and so in view. Starting from guide 1 and activity 2, a click on the activity header gives
// activity 1 and guide 2, and a click on the guide header turns them round again.
TEST_F(GuideTest, IconOpensCloseClosesAndATabComesToTheFront) {
    startLesson(card(true, 601, {"MemoryGame"}));
    auto& g = guide({});
    step();
    engine().audio().clearPlayLog();
    run("tap TestCanvas/Icon");
    EXPECT_TRUE(g.guidePanel->activeSelf());
    EXPECT_EQ(played("AudioManager#1").size(), 1u);  // click sound
    rt::Transform* guideTab = g.guideTabButton->transform().parent();
    rt::Transform* activityTab = g.activityTabButton->transform().parent();
    // The tab drawn last is the one the child sees: its header keeps its colour, the other is dimmed.
    auto expectHeaders = [&](rt::Button* seen, rt::Button* hidden) {
        EXPECT_EQ(seen->normalColor, rt::Color::white());
        EXPECT_EQ(hidden->normalColor, GuideHandler::kUnselectedTab);
    };
    expectHeaders(g.activityTabButton.get(), g.guideTabButton.get());  // as the scene starts
    g.activityTabButton->click();
    EXPECT_EQ(activityTab->siblingIndex(), 1);
    expectHeaders(g.guideTabButton.get(), g.activityTabButton.get());  // the guide tab is last now
    g.guideTabButton->click();
    EXPECT_EQ(guideTab->siblingIndex(), 1);
    EXPECT_EQ(activityTab->siblingIndex(), 2);
    expectHeaders(g.activityTabButton.get(), g.guideTabButton.get());
    run("tap TestCanvas/Close");
    EXPECT_FALSE(g.guidePanel->activeSelf());
    // The log was not cleared in between, so the two sounds are those of the icon and the close
    // button. The two header clicks added none.
    EXPECT_EQ(played("AudioManager#1").size(), 2u);
}

// This scene is given its record directly and does no lookup by lesson number. It shares the
// conversion of escape pairs with the guide panel.
TEST_F(ShellTest, ActivityInformationSceneShowsBothTextsWithEscapes) {
    startLesson(card(true, 601, {"MemoryGame"}));
    auto* r = record<ScriptableActivityInformation>("guides/x");
    r->guideText = "a\\nb";
    r->activityInfo = "";
    rt::GameObject& o = uiObject("Info", nullptr, {0, 0}, {10, 10});
    auto& s = o.addComponent<ActivityInformationScene>();
    s.scriptableActivityInformation = r;
    s.text1 = &label("T1", &o.transform(), "old");
    // The old text is there so that an empty activityInfo can be seen to overwrite it; a label
    // that began empty would prove nothing.
    s.text2 = &label("T2", &o.transform(), "old");
    step();
    EXPECT_EQ(s.text1->text(), "a\nb");
    EXPECT_EQ(s.text2->text(), "");  // no "Missing" caption here
}

// A scene shared by both tracks takes the colours of the lesson's track; without an Image to colour,
// it says so and changes nothing.
TEST_F(ShellTest, TrackColourTintsItsPictureByTheLessonsTrack) {
    const rt::Color fap{0.9f, 1, 0.9f, 1}, csp{1, 0.9f, 0.8f, 1};
    // Both rounds use lesson 21 and the same scene, so the track is the one thing that can change
    // the colour.
    for (bool isFap : {true, false}) {
        startLesson(card(isFap, 21, {"MemoryGame"}));
        rt::GameObject& o = uiObject("Background", nullptr, {0, 0}, {1920, 1080});
        rt::Image& image = o.addComponent<rt::Image>();
        auto& colour = o.addComponent<TrackColour>();
        colour.fapColor = fap;
        colour.cspColor = csp;
        step();
        const rt::Color want = isFap ? fap : csp;
        EXPECT_EQ(image.color.r, want.r) << isFap;
        EXPECT_EQ(image.color.g, want.g) << isFap;
        EXPECT_EQ(image.color.b, want.b) << isFap;
        gm().LoadScene(1);
        settle();
    }
    // Captured from before the component starts, as the missing Image is logged then. The count of
    // 1 also requires that the message is not repeated.
    rt::LogCapture logs;
    rt::GameObject& bare = uiObject("Bare", nullptr, {0, 0}, {10, 10});
    bare.addComponent<TrackColour>();
    std::vector<std::string> problems;
    // The content check works before the component has started, and its message is worded
    // differently from the one logged at run time.
    bare.getComponent<TrackColour>()->validateContent(problems);
    step();
    EXPECT_EQ(logs.count("TrackColour on Bare: the object has no Image to colour"), 1u);
    EXPECT_EQ(problems, std::vector<std::string>{"TrackColour has no Image beside it to colour"});
}

// The timeline from ShowCongratulatory: fanfare at 2.0 s, stars at 3.1, 3.3 and 3.5 s, phrase at
// 3.7 s. Each star takes 0.2 s, so the phrase comes at 3.1 s plus 0.2 s per star.
TEST_F(ShellTest, CelebrationTimesWithThreeStarsAndTheSessionTimerStops) {
    startLesson(card(true, 43, {"MemoryGame"}));
    // The first list holds the English phrases and the second the Filipino ones; the lesson's
    // track decides which is used. Two English phrases leave a real choice, so the checks below
    // compare the banner with the clip and do not expect a fixed phrase.
    auto& p = endPanel({phrase("Great job!", 1.2), phrase("Well done!", 1.2)}, {phrase("Magaling!", 1.0)});
    step();
    advance(0.5);
    engine().audio().clearPlayLog();
    const double shown = now();
    p.ShowCongratulatory();
    EXPECT_EQ(p.nextText->text(), "Next");
    EXPECT_TRUE(gm().countdownStopped());
    advance(0.1);  // a timer step already waiting may still count once
    const float duration = gm().sessionDuration();
    std::vector<double> starTimes;
    for (const auto& star : p.starsRect) {
        rt::GameObject* s = &star->gameObject();
        // timeWhen runs the app on until the star is active, so the stars have to be waited for in
        // the order they appear.
        starTimes.push_back(timeWhen([s] { return s->activeSelf(); }) - shown);
    }
    ASSERT_EQ(starTimes.size(), 3u);
    EXPECT_NEAR(starTimes[0], 3.1, 2 * kFrame);
    EXPECT_NEAR(starTimes[1], 3.3, 2 * kFrame);
    EXPECT_NEAR(starTimes[2], 3.5, 2 * kFrame);
    // The last star came at 3.5 s; this goes on to about 3.9 s, past the phrase at 3.7 s.
    advance(0.4);
    auto fanfare = played(kCongratulatory);
    ASSERT_EQ(fanfare.size(), 1u);
    EXPECT_NEAR(fanfare[0].time - shown, 2.0, 2 * kFrame);
    auto vo = played(kVO);
    ASSERT_EQ(vo.size(), 1u);
    EXPECT_NEAR(vo[0].time - shown, 3.7, 2 * kFrame);
    // The phrase on the banner is the phrase spoken, and it is an English one.
    EXPECT_EQ(vo[0].clip, "phrase/" + p.congratulatoryText->text());
    // The phrase in use is at the front of the selected list. The editor's own list is checked
    // further down to be in its old order, so choosing must not rearrange it.
    EXPECT_EQ(p.selectedCongratulatoryPhrases[0]->congratulatoryText, p.congratulatoryText->text());
    EXPECT_NE(p.congratulatoryText->text(), "Magaling!");
    EXPECT_FLOAT_EQ(p.congratulatoryBanner->localPosition().y, 157);
    EXPECT_EQ(p.congratulationsPhrases_ENG[0]->congratulatoryText, "Great job!");  // the editor's list stays
    advance(1.0);
    // Exact equality is meant: one more timer step during the celebration would change the value.
    EXPECT_EQ(gm().sessionDuration(), duration);  // stopped when the panel was shown
}

// With 0 stars there is nothing to wait for between the banner and the voice, so the phrase starts
// at 3.1 s, not at 3.7 s as with three stars.
TEST_F(ShellTest, CspCaptionFilipinoPhraseAndAPanelWithoutStars) {
    startLesson(card(false, 44, {"Story"}));
    auto& p = endPanel({phrase("Great job!", 1.0)}, {phrase("Magaling!", 1.0)}, 0);
    step();
    engine().audio().clearPlayLog();
    const double shown = now();
    p.ShowCongratulatory();
    EXPECT_EQ(p.nextText->text(), "Susunod");
    timeWhen([this] { return !played(kVO).empty(); });
    ASSERT_EQ(played(kVO).size(), 1u);
    EXPECT_EQ(played(kVO)[0].clip, "phrase/Magaling!");
    EXPECT_NEAR(played(kVO)[0].time - shown, 3.1, 2 * kFrame);
}

// The English list has a phrase, but this is a Filipino lesson and its list is empty. The panel
// must not borrow from the other track; it still sets the caption and stops the session timer.
TEST_F(ShellTest, NoPhrasesSkipsTheCelebrationButSetsTheCaption) {
    startLesson(card(false, 45, {"Story"}));
    auto& p = endPanel({phrase("Great job!", 1.0)}, {});
    step();
    engine().audio().clearPlayLog();
    p.ShowCongratulatory();
    // Well past the 3.7 s at which a full celebration would have spoken, so the silence is final.
    advance(5);
    EXPECT_EQ(p.nextText->text(), "Susunod");
    EXPECT_TRUE(gm().countdownStopped());
    EXPECT_TRUE(played(kCongratulatory).empty());
    EXPECT_TRUE(played(kVO).empty());
    EXPECT_FALSE(p.starsRect[0]->gameObject().activeSelf());
}

class FeedbackTest : public ShellTest {
protected:
    // The tag is how ActivityEnd finds the feedback panel. The manager hides its frame, a child
    // object, and stays active itself, so it can still time the closing. There may be fewer
    // captions than choices.
    FeedbackManager& feedback(std::vector<const ScriptableImageAssets*> choices, int captions) {
        rt::GameObject& host = uiObject("Feedback", nullptr, {0, 0}, {1920, 1080});
        host.setTag("FeedbackManager");
        auto& f = host.addComponent<FeedbackManager>();
        rt::GameObject& frame = uiObject("Frame", &host.transform(), {0, 0}, {1200, 600});
        f.feedbackFrame = &frame;
        for (int i = 0; i < captions; ++i) f.feedbackTexts.push_back(&label("Caption" + std::to_string(i), &frame.transform()));
        f.feedbackAssets = std::move(choices);
        return f;
    }
};

// The wait follows the spoken clip: 2.0 s for the word plus 0.5 s gives the 2.5 s expected between
// the choice and the end panel.
TEST_F(FeedbackTest, AChoiceSpokenForTwoSecondsOpensTheEndPanelHalfASecondLater) {
    startLesson(card(true, 46, {"MemoryGame"}));
    gm().GameLanguage(0);
    auto& p = endPanel({phrase("Great job!", 1.0)}, {});
    auto& f = feedback({thing("happy", "masaya", 2.0), thing("sad", "malungkot", 2.0), thing("ok", "ayos", 2.0)}, 2);
    step();
    EXPECT_FALSE(f.feedbackFrame->activeSelf());  // hidden at start
    EXPECT_EQ(f.feedbackTexts[0]->text(), "happy");
    EXPECT_EQ(f.feedbackTexts[1]->text(), "sad");  // the third choice has no caption: nothing else happens
    // Hidden by hand, in place of ActivityEnd::hideNext, so that its opening can be timed.
    p.gameObject().setActive(false);
    f.ShowFeedbackPanel();
    // Tells the manager which object to open once the choice has been spoken. It must be set
    // before the choice is made.
    f.nextGO(&p.gameObject());
    engine().audio().clearPlayLog();
    const double tapped = now();
    f.handleActivityFeedBack(1);
    // No frame is stepped between the choice and this check, so the word has to start within the
    // call itself.
    ASSERT_EQ(played(kVO).size(), 1u);
    EXPECT_EQ(played(kVO)[0].clip, "en/sad");
    EXPECT_EQ(played("AudioManager#1").size(), 1u);
    rt::GameObject* panel = &p.gameObject();
    const double opened = timeWhen([panel] { return panel->activeSelf(); });
    EXPECT_NEAR(opened - tapped, 2.5, 2 * kFrame);
    EXPECT_FALSE(f.feedbackFrame->activeSelf());
    EXPECT_TRUE(gm().countdownStopped());  // the end panel was shown through ShowCongratulatory
}

// Choice 3 does not exist in a list of one. There is no word to wait for, so just the 0.5 s pause
// remains before the frame closes.
TEST_F(FeedbackTest, AChoiceOutsideTheListIsLoggedAndOnlyClosesThePanel) {
    startLesson(card(false, 47, {"Story"}));
    auto& f = feedback({thing("happy", "masaya", 2.0)}, 1);
    step();
    EXPECT_EQ(f.feedbackTexts[0]->text(), "masaya");
    f.ShowFeedbackPanel();
    rt::LogCapture logs;
    const double tapped = now();
    f.handleActivityFeedBack(3);
    EXPECT_TRUE(logs.containsError("feedbackAssets has no choice 3"));
    rt::GameObject* frame = f.feedbackFrame.get();
    EXPECT_NEAR(timeWhen([frame] { return !frame->activeSelf(); }) - tapped, 0.5, 2 * kFrame);
}

// Stands for an activity controller: ActivityEnd names it in messages.
class Finisher : public rt::Component {};

// Each case builds a scene with or without an end panel and a feedback panel, then ends the
// activity in one of two ways. Asking for feedback counts no visit and falls back to the end panel
// when no feedback panel is found; complete counts the visit unless told not to, even when there
// is no Next to show.
TEST_F(FeedbackTest, TheEndOfAnActivityWithAndWithoutNextOrAFeedbackPanel) {
    struct Case {
        const char* what;
        bool next, feedbackPanel, askFeedback;
        // What is expected right after the ending, before any frame is stepped.
        bool nextShown, frameShown, counted;
        const char* error;  // "" when none
        ActivityEnd::Visit visit = ActivityEnd::Visit::Counted;
    };
    const Case cases[] = {
        {"end panel", true, false, false, true, false, true, ""},
        {"no Next", false, false, false, false, false, true, "Missing Next GameObject"},
        {"feedback first", true, true, true, false, true, false, ""},
        {"no feedback panel", true, false, true, true, false, false, "no object tagged \"FeedbackManager\""},
        {"visit not counted", true, false, false, true, false, false, "", ActivityEnd::Visit::NotCounted},
    };
    for (const Case& c : cases) {
        startLesson(card(true, 9, {"MCOneImageThreeChoices"}));
        ActivityEndPanel* panel = c.next ? &endPanel({phrase("Great job!", 1.0)}, {}) : nullptr;
        FeedbackManager* f = c.feedbackPanel ? &feedback({thing("happy", "masaya")}, 1) : nullptr;
        auto& controller = engine().createObject("Controller").addComponent<Finisher>();
        step();
        ActivityEnd end;
        // Finds the end panel, hides it and remembers it for the ending. It comes after the step
        // so that the panel has started, and it leaves next() null when the scene has none.
        end.hideNext(controller);
        EXPECT_EQ(end.next(), panel ? &panel->gameObject() : nullptr) << c.what;
        if (panel) {
            EXPECT_FALSE(panel->gameObject().activeSelf()) << c.what;
        }
        rt::LogCapture logs;
        if (c.askFeedback) end.openFeedbackPanel();
        else end.complete("FAP9_1", 0, c.visit);
        if (panel) {
            EXPECT_EQ(panel->gameObject().activeSelf(), c.nextShown) << c.what;
            // The caption is "?" until ShowCongratulatory sets it, so "Next" shows that the panel
            // was opened through the celebration and was not merely activated.
            EXPECT_EQ(panel->nextText->text(), c.nextShown ? "Next" : "?") << c.what;  // celebrating or not
        }
        if (f) {
            EXPECT_EQ(f->feedbackFrame->activeSelf(), c.frameShown) << c.what;
            EXPECT_EQ(f->nextGO(), &panel->gameObject()) << c.what;
        }
        EXPECT_EQ(gm().GetRepeatableDict()["MCOneImageThreeChoices"], c.counted ? 1 : 0) << c.what;
        if (*c.error) {
            EXPECT_TRUE(logs.containsError(c.error)) << c.what;
        } else {
            // A case without an expected message must log no error at all, so a new error in any
            // of these paths fails the test.
            EXPECT_TRUE(logs.errors().empty()) << c.what;
        }
        if (f) {
            f->handleActivityFeedBack(0);  // the child's choice leads on to Next
            advance(1.5);
            EXPECT_TRUE(panel->gameObject().activeSelf()) << c.what;
        }
        gm().LoadScene(1);
        settle();
        // All cases play the same scene, so the visits would add up: the second counted case would
        // find 2 where 1 is expected.
        gm().ResetRepeatables();
    }
}

// Content that cannot be played ends every activity the same way: an error naming the controller
// and why, Next shown, nothing journaled as completed, no visit counted, and a later complete()
// (a tap that would finish it) does not journal it after all.
TEST_F(FeedbackTest, ContentThatCannotBePlayedIsSkippedWithNextShown) {
    startLesson(card(true, 9, {"MCOneImageThreeChoices"}));
    ActivityEndPanel& panel = endPanel({phrase("Great job!", 1.0)}, {});
    auto& controller = engine().createObject("Controller").addComponent<Finisher>();
    step();
    ActivityEnd end;
    end.hideNext(controller);
    // Completions may already have been journaled, so the test compares with this count and not
    // with zero.
    const std::size_t before = completions().size();
    rt::LogCapture logs;
    end.cannotPlay("FAP9_1", "content slot FAP9_1 is empty for lesson 9");
    // The text begins with the colon because the controller's name stands before it in the
    // message.
    EXPECT_TRUE(logs.containsError(": content slot FAP9_1 is empty for lesson 9; the activity is skipped"));
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_TRUE(end.skipped());
    // The first skip settles the outcome. A second reason is not logged, and the complete below
    // neither journals the activity nor counts a visit.
    end.cannotPlay("FAP9_1", "again");
    end.complete("FAP9_1", 0);
    EXPECT_FALSE(logs.contains("again"));
    EXPECT_EQ(completions().size(), before);
    EXPECT_EQ(gm().GetRepeatableDict()["MCOneImageThreeChoices"], 0);
}

TEST_F(ShellTest, AnswerFeedbackColoursSoundsAndCountsWrongAnswers) {
    startLesson(card(true, 9, {"MCOneImageThreeChoices"}));
    AudioManager::instance->correctAnswerSFX = clip("sfx/right", 0.3);
    AudioManager::instance->wrongAnswerSFX = clip("sfx/wrong", 0.3);
    // answerButton returns the label, which is a child of the button, so the button component is
    // taken from its parent.
    rt::Button* a = answerButton("A", {-300, 0}).transform().parent()->gameObject().getComponent<rt::Button>();
    rt::Button* b = answerButton("B", {300, 0}).transform().parent()->gameObject().getComponent<rt::Button>();
    step();
    engine().audio().clearPlayLog();
    AnswerFeedback feedback;
    feedback.wrong(a);
    // The colour goes into disabledColor because the button is made non-interactable in the same
    // call, and that is the colour it then shows.
    EXPECT_EQ(a->disabledColor, AnswerFeedback::kWrong);
    EXPECT_FALSE(a->interactable);
    // Counting does not depend on a button or a sound: this call brings the count to 2 but adds
    // nothing to the play log.
    feedback.wrong(nullptr, AnswerFeedback::Sound::Silent);  // a wrong answer without a button or sound
    feedback.right(b);
    EXPECT_EQ(b->disabledColor, AnswerFeedback::kRight);
    EXPECT_FALSE(b->interactable);
    EXPECT_EQ(feedback.wrongAnswers(), 2);  // a right answer is not counted
    // Three answers were given and one was silent, so two sounds are left, in the order of the
    // calls.
    const auto sfx = played("AudioManager#1");
    ASSERT_EQ(sfx.size(), 2u);
    EXPECT_EQ(sfx[0].clip, "sfx/wrong");
    EXPECT_EQ(sfx[1].clip, "sfx/right");
    // The flag says whether the button can be pressed again. The neutral colour is restored in
    // both cases, so no verdict carries over to the next question.
    AnswerFeedback::reset(*a, true);
    AnswerFeedback::reset(*b, false);  // a button without a choice stays out of play
    EXPECT_EQ(a->disabledColor, AnswerFeedback::kNeutral);
    EXPECT_TRUE(a->interactable);
    EXPECT_EQ(b->disabledColor, AnswerFeedback::kNeutral);
    EXPECT_FALSE(b->interactable);
}

}  // namespace
}  // namespace dalawa::testing
