// The step-by-step activity in a running app on the virtual clock: each step spoken on a tap, the
// next one half a second after its voice-over, the end after the last; missing clips, languages and
// steps; which steps a lesson and visit read.
#include <algorithm>

#include "../../shell/ActivityScene.h"
#include "activities/narrative/StepByStepScene.h"

namespace dalawa::testing {
namespace {

class StepByStepTest : public ActivityFixture {
protected:
    // Builds the controller with its caption, picture and panel but no steps; the test must fill a
    // slot before it steps the engine.
    StepByStepScene& controller() {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<StepByStepScene>();
        c.stepDescription = &label("Caption", nullptr);
        c.stepImage = &uiObject("Picture", nullptr, {0, 200}, {400, 400}).addComponent<rt::Image>();
        rt::Text& l = answerButton("Panel", {0, -300});
        // The helper returns the button's label, so the button itself is fetched from the label's
        // parent object.
        rt::Button* b = l.transform().parent()->gameObject().getComponent<rt::Button>();
        // The listener keeps a Ref and tests it before the call, so a tap on a panel that outlives
        // its controller does nothing.
        rt::Ref<StepByStepScene> self = &c;
        b->onClick.addListener([self] {
            if (self) self->LoadNextStep();
        });
        c.nextStepPanel = b;
        return c;
    }
    std::string caption(StepByStepScene& c) { return c.stepDescription->text(); }
    // The step voice-overs played so far (the end panel's phrase shares the channel).
    std::vector<std::string> spoken() {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very start: "phrase/..." is
        // left out, while "en/wet" is kept.
        for (const auto& e : played("AudioManager#2"))
            if (e.clip.rfind("phrase/", 0) != 0) out.push_back(e.clip);
        return out;
    }
};

TEST_F(StepByStepTest, EachStepWaitsForItsClipAndHalfASecond) {
    startLesson(card(true, 36, {"StepByStep"}));
    gm().GameLanguage(0);
    auto& panel = endPanel({phrase("Great job!", 1.0)}, {});
    auto& c = controller();
    c.slotData.list("Fap36_1") = {thing("wet", "basa", 2), thing("soap", "sabon", 3), thing("rinse", "banlaw", 4)};
    engine().audio().clearPlayLog();
    step();
    EXPECT_EQ(caption(c), "wet");
    EXPECT_EQ(c.stepImage->sprite->id, "pictures/wet");
    advance(1);
    EXPECT_TRUE(spoken().empty());  // the first step is shown without sound
    const double lengths[] = {2, 3, 4};
    const char* captions[] = {"wet", "soap", "rinse"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(caption(c), captions[i]);
        ASSERT_TRUE(c.nextStepPanel->click());
        const double tapped = now();
        ASSERT_EQ(spoken().size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(spoken().back(), std::string("en/") + captions[i]);
        EXPECT_FALSE(c.nextStepPanel->isInteractable());
        if (i < 2) {
            const double shown = timeWhen([&] { return caption(c) != captions[i]; });
            EXPECT_NEAR(shown - tapped, lengths[i] + 0.5, 2 * kFrame) << captions[i];
            EXPECT_TRUE(c.nextStepPanel->isInteractable());
            EXPECT_FALSE(panel.gameObject().activeSelf());
        } else {
            const double ended = timeWhen([&] { return panel.gameObject().activeSelf(); });
            EXPECT_NEAR(ended - tapped, 4.5, 2 * kFrame);
        }
    }
    EXPECT_EQ(gm().GetRepeatableDict()["StepByStep"], 1);
    EXPECT_FALSE(c.nextStepPanel->isInteractable());
    c.LoadNextStep();  // after the end a call changes nothing
    advance(6);
    EXPECT_EQ(gm().GetRepeatableDict()["StepByStep"], 1);
    EXPECT_EQ(spoken().size(), 3u);
}

// While a step is spoken the panel's speaker beats; it rests again once the step is said.
TEST_F(StepByStepTest, TheSpeakerBeatsWhileAStepIsSpoken) {
    startLesson(card(true, 36, {"StepByStep"}));
    gm().GameLanguage(0);
    auto& c = controller();
    rt::GameObject& mark = uiObject("Speaker", nullptr, {500, 300}, {100, 100});
    c.speakingMark = &mark;
    c.slotData.list("Fap36_1") = {thing("wet", "basa", 2), thing("soap", "sabon", 2)};
    step();
    advance(0.5);
    EXPECT_FLOAT_EQ(mark.transform().localScale().x, 1.0f) << "still before the tap";
    ASSERT_TRUE(c.nextStepPanel->click());
    float largest = 1;
    const double end = now() + 2;
    while (now() < end) {
        step();
        largest = std::max(largest, mark.transform().localScale().x);
    }
    EXPECT_GT(largest, 1.15f);
    timeWhen([&] { return !c.narrating(); });
    advance(0.6);
    EXPECT_FLOAT_EQ(mark.transform().localScale().x, 1.0f);
}

TEST_F(StepByStepTest, TapsWhileAStepIsSpokenAreIgnored) {
    startLesson(card(true, 36, {"StepByStep"}));
    gm().GameLanguage(0);
    auto& c = controller();
    c.slotData.list("Fap36_1") = {thing("wet", "basa", 2), thing("soap", "sabon", 2)};
    step();
    engine().audio().clearPlayLog();
    c.nextStepPanel->click();
    advance(0.5);
    EXPECT_FALSE(c.nextStepPanel->click());  // the panel is off
    c.LoadNextStep();                        // and a direct call is ignored too
    advance(0.5);
    EXPECT_EQ(played("AudioManager#2").size(), 1u);
    EXPECT_EQ(played("AudioManager#1").size(), 1u);  // one click sound
    advance(1.6);
    EXPECT_EQ(caption(c), "soap");  // one step further, not two
}

TEST_F(StepByStepTest, MissingClipOrLanguageDoesNotStallTheSequence) {
    startLesson(card(false, 36, {"StepByStep"}));
    gm().GameLanguage(1);
    auto& panel = endPanel({}, {phrase("Magaling!", 1.0)});
    rt::LogCapture logs;
    auto& c = controller();
    auto* noClip = record<ScriptableImageAssets>("things/noclip");
    noClip->objectName = {"no clip", "walang tunog"};
    noClip->voiceOver = {clip("en/x", 1), nullptr};
    auto* englishOnly = record<ScriptableImageAssets>("things/englishonly");
    englishOnly->objectName = {"english only"};
    englishOnly->voiceOver = {clip("en/y", 1)};
    c.slotData.list("CSP36_2") = {noClip, englishOnly};
    step();
    EXPECT_EQ(caption(c), "walang tunog");
    c.nextStepPanel->click();
    const double tapped = now();
    EXPECT_TRUE(logs.containsError("no clip for step \"things/noclip\" of content slot CSP36_2"));
    const double shown = timeWhen([&] { return caption(c) != "walang tunog"; });
    EXPECT_NEAR(shown - tapped, StepByStepScene::kMissingClipLength + 0.5, 2 * kFrame);
    EXPECT_EQ(caption(c), "");  // language 1 is beyond the record
    EXPECT_TRUE(logs.containsError("things/englishonly"));
    ASSERT_TRUE(c.nextStepPanel->click());
    const double second = now();
    const double ended = timeWhen([&] { return panel.gameObject().activeSelf(); }, 3);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_NEAR(ended - second, StepByStepScene::kMissingClipLength + 0.5, 2 * kFrame);
}

// No steps: the panel takes no tap and the activity is skipped at once, its visit not counted.
TEST_F(StepByStepTest, EmptyStepListIsSkippedWithNextShown) {
    startLesson(card(true, 36, {"StepByStep"}));
    auto& panel = endPanel({phrase("Great job!", 1.0)}, {});
    rt::LogCapture logs;
    auto& c = controller();
    step();
    EXPECT_TRUE(logs.containsError("StepByStepScene: content slot Fap36_1 has no steps for lesson 36, visit 0; the activity is skipped"));
    EXPECT_EQ(caption(c), "");
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_FALSE(c.nextStepPanel->interactable);
    c.LoadNextStep();
    advance(1.2);
    EXPECT_TRUE(completions().empty());
    EXPECT_EQ(gm().GetRepeatableDict()["StepByStep"], 0);
}

TEST_F(StepByStepTest, LeavingWithHomeOrBackEndsTheStepsVoice) {
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "home" : "back");
        startLesson(card(true, 36, {"Story", "StepByStep"}));
        next();
        ASSERT_EQ(scene(), "StepByStep");
        auto& c = controller();
        c.slotData.list("Fap36_1") = {thing("wet", "basa", 8), thing("soap", "sabon", 2)};
        step();
        ASSERT_TRUE(c.nextStepPanel->click());
        advance(1);
        rt::AudioSource* vo = AudioManager::instance->GetAudioSourceVO();
        ASSERT_TRUE(vo->isPlaying());
        if (home) gm().LoadScene(2);
        else back();
        EXPECT_FALSE(vo->isPlaying());  // at the tap, not when the next scene is in
        settle();
        EXPECT_EQ(scene(), home ? "FAPSelectionScreen" : "Story");
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(StepByStepTest, SlotTableByTrackLessonAndVisit) {
    struct Case {
        bool fap;
        int lesson;
        int visits;
        const char* slot;  // "stored" when the table chooses none
        bool cesp;
    };
    const Case cases[] = {
        {false, 7, 0, "CSP7_1", false}, {false, 7, 1, "CSP7_2", false},  {false, 7, 2, "CSP7_3", false},
        {false, 7, 3, "stored", false}, {false, 44, 0, "CSP44_1", false}, {false, 1, 0, "CSP7_3", true},
        {true, 612, 0, "Fap612", false}, {true, 601, 0, "Fap601", false}, {true, 626, 0, "Fap626", false},
        {true, 3, 0, "Fap3_1", false},  {true, 3, 1, "Fap3_2", false},   {true, 1, 0, "Fap3_2", false},
        {true, 39, 0, "Fap39_1", false},
    };
    for (const Case& k : cases) {
        startLesson(card(k.fap, k.lesson, {"StepByStep"}));
        gm().GetRepeatableDict()["StepByStep"] = k.visits;
        rt::LogCapture logs;
        auto& c = controller();
        c.selectedPool = {thing("stored", "stored")};
        // Every slot holds one step named after it, found through the table's own field pointers.
        for (const auto& row : StepByStepScene::slots().rows()) c.slotData.list(row.name) = {thing(row.name, row.name)};
        step();
        const std::string where = std::to_string(k.lesson) + "/" + std::to_string(k.visits);
        EXPECT_EQ(caption(c), k.slot) << where;
        EXPECT_EQ(logs.contains("CESP"), k.cesp) << where;
        gm().LoadScene(1);
        settle();
    }
    EXPECT_EQ(StepByStepScene::Slots::mistakeIn(StepByStepScene::slots().rows()), "");
}

}  // namespace
}  // namespace dalawa::testing
