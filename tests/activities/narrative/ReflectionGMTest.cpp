// The reflection question in a running app on the virtual clock: the passage and its pause, then the
// end of the activity; which question a lesson and visit read; a missing passage or question.
#include "../../shell/ActivityScene.h"
#include "activities/narrative/ReflectionGM.h"

namespace dalawa::testing {
namespace {

// Shows a question, starts its passage on a call to LoadPassage and checks when the activity ends
// and which slot the question came from. The visit count matters twice: it helps to choose the
// slot at the start and goes up when the activity ends. Lesson, count and slot lists therefore
// have to be set before step().
class ReflectionTest : public ActivityFixture {
protected:
    const ScriptableReflectionQuestion* question(const std::string& text, const rt::AudioClip* passage) {
        auto* q = record<ScriptableReflectionQuestion>("reflection/" + text);
        q->question = text;
        q->passageClip = passage;
        return q;
    }
    ReflectionGM& controller() {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<ReflectionGM>();
        c.questionLabel = &label("Question", nullptr);
        return c;
    }
};

TEST_F(ReflectionTest, EndPanelAfterThePassageAndItsPause) {
    struct Case {
        double passage;  // 0: no clip
        double endsAfter;
    };
    // With a clip the end comes 1.5 s after the passage, 10 + 1.5 = 11.5 s after the tap. Without
    // one a fixed 3.5 s takes its place.
    for (Case k : {Case{10, 11.5}, Case{0, 3.5}}) {
        startLesson(card(false, 43, {"ReflectionGame"}));
        auto& panel = endPanel({}, {phrase("Magaling!", 1.0)});
        auto& c = controller();
        // The second question must not appear, neither at the start nor after the end: only the
        // first entry of the list is used.
        c.slotData.list("passageForCSP43") = {question("Ano ang natutunan mo?", k.passage > 0 ? clip("fil/passage", k.passage) : nullptr),
                             question("never shown", nullptr)};
        engine().audio().clearPlayLog();
        step();
        EXPECT_EQ(c.questionLabel->text(), "Ano ang natutunan mo?");
        advance(1);
        EXPECT_TRUE(played("AudioManager#2").empty());  // nothing is spoken before the tap
        c.LoadPassage();
        const double tapped = now();
        c.LoadPassage();  // a second tap does not start it again
        EXPECT_EQ(played("AudioManager#2").size(), k.passage > 0 ? 1u : 0u);
        // The limit of 15 has to stay above the longest expected wait, 11.5 s.
        const double ended = timeWhen([&] { return panel.gameObject().activeSelf(); }, 15);
        EXPECT_NEAR(ended - tapped, k.endsAfter, 2 * kFrame) << k.passage;
        // Unlike the conversation activities, this one counts its visit. Both cases expect 1, so
        // the count starts from zero in each.
        EXPECT_EQ(gm().GetRepeatableDict()["ReflectionGame"], 1);
        c.LoadPassage();
        // Longer than the 11.5 s of a full run, so a passage started again by the late tap would
        // have ended and been counted by now.
        advance(12);
        EXPECT_EQ(gm().GetRepeatableDict()["ReflectionGame"], 1);  // counted once
        EXPECT_EQ(c.questionLabel->text(), "Ano ang natutunan mo?");
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(ReflectionTest, SlotTableByTrackLessonAndVisit) {
    struct Case {
        bool fap;
        int lesson;
        int visits;
        const char* slot;  // "" when the table chooses none
        const char* error;
    };
    // Lesson 34 changes its slot with the visits and has none left at visit 4, as lesson 12 has
    // none at visit 2. Lessons unknown to the table, FAP 36 and CSP 2, log an error but still show
    // a fallback question.
    const Case cases[] = {
        {true, 701, 0, "passageForFAP7", ""},       {true, 34, 0, "passageForFAP34_1", ""},
        {true, 34, 3, "passageForFAP34_8", ""},     {true, 34, 4, "", ""},
        {true, 36, 0, "passageForFAP2", "FAP missing ReflectionGM"},
        {false, 12, 0, "passageForCSP12_1", ""},    {false, 12, 1, "passageForCSP12_2", ""},
        {false, 12, 2, "", ""},                     {false, 23, 0, "passageForCSP23", ""},
        {false, 2, 0, "passageForCSP6", "CSP missing ReflectionGM"},
    };
    for (const Case& k : cases) {
        startLesson(card(k.fap, k.lesson, {"ReflectionGame"}));
        // Set after startLesson and before step(), because the slot is chosen from this count when
        // the controller starts.
        gm().GetRepeatableDict()["ReflectionGame"] = k.visits;
        rt::LogCapture logs;
        auto& c = controller();
        // Each question's text is its slot's name, so the label shows directly which slot was
        // read.
        for (const auto& row : ReflectionGM::slots().rows()) c.slotData.list(row.name) = {question(row.name, nullptr)};
        step();
        const std::string where = std::to_string(k.lesson) + "/" + std::to_string(k.visits);
        EXPECT_EQ(c.questionLabel->text(), k.slot) << where;
        // Tests the first character: an empty error text means that the message must not appear at
        // all.
        EXPECT_EQ(logs.containsError("missing ReflectionGM"), *k.error != 0) << where;
        if (*k.error) {
            EXPECT_TRUE(logs.containsError(k.error)) << where;
        }
        // With no slot chosen the label stays empty and the log names the slot as "(none)"; in the
        // other cases this message must be absent.
        EXPECT_EQ(logs.containsError("content slot (none) has no question"), !*k.slot) << where;
        gm().LoadScene(1);
        settle();
    }
    EXPECT_EQ(ReflectionGM::Slots::mistakeIn(ReflectionGM::slots().rows()), "");
}

}  // namespace
}  // namespace dalawa::testing
