// The family wheel in a running app: how the wheel turns and stops, the arrow's ray against the
// turned places, a spin again when the ray finds nothing, the answers, the closing sequence and what
// broken content does.
#include <algorithm>
#include <cmath>
#include <optional>

#include "../../shell/ActivityScene.h"
#include "activities/choice/HeadLocationsData.h"
#include "activities/choice/SpinTheWheelScene.h"
#include "activities/choice/WheelDetection.h"
#include "core/AudioManager.h"
#include "platform/Physics2D.h"

namespace dalawa::testing {
namespace {

// The share of the remaining angle one step of the spin covers: smootherstep of 5 fixed time steps.
float stepShare() {
    // With a fixed time step of 0.02 s, t is 0.1 and the share is 0.001 * (0.1 * (0.6 - 15) + 10)
    // = 0.00856, a little under one percent of the remaining angle.
    const double t = 5 * rt::Time::fixedDeltaTime();
    return static_cast<float>(t * t * t * (t * (6 * t - 15) + 10));
}

// Every test begins with lesson 701 started and three distinct sound clips set. wheel() builds the
// scene, one step lets the controller fill the places, spinToQuestion() turns the wheel until it
// asks, and tapLabel() answers. Tests that loop leave the scene and start the lesson again
// themselves, because SetUp runs once per test.
class WheelTest : public ActivityFixture {
protected:
    void SetUp() override {
        // The base class goes first: the next line already uses AudioManager::instance.
        ActivityFixture::SetUp();
        AudioManager::instance->clickSFX = clip("sfx/click", 0.1);
        AudioManager::instance->correctAnswerSFX = clip("sfx/right", 0.1);
        AudioManager::instance->wrongAnswerSFX = clip("sfx/wrong", 0.1);
        startLesson(card(true, 701, {"SpinTheWheel"}));
    }

    // The members named as given; each place is a picture on the wheel with a box collider.
    // halves: two places that together cover the whole wheel, so that the ray always finds one.
    SpinTheWheelScene& wheel(const std::vector<std::string>& names, bool halves, int places = -1, int labels = 2) {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<SpinTheWheelScene>();
        for (const auto& n : names) c.scriptableImageAssets.push_back(thing(n, n + "-fil"));
        rt::GameObject& w = uiObject("Wheel", nullptr, {0, 0}, {800, 800});
        w.addComponent<rt::Image>();
        c.wheelRect = w.rectTransform();
        // By default there is one place per member; a given number lets a test build a wheel with
        // too few or too many.
        const int n = places < 0 ? static_cast<int>(names.size()) : places;
        for (int k = 0; k < n; ++k) {
            rt::GameObject* p = nullptr;
            if (halves) {
                // Two boxes of 800 by 400 centred at y = 200 and -200 fill the whole 800 by 800
                // wheel. A ray from its centre therefore meets one of them at any angle.
                p = &uiObject("Place" + std::to_string(k), &w.transform(), {0, k == 0 ? 200.0f : -200.0f}, {800, 400});
            } else {
                // The places stand on a circle of radius 290, the first at the top and the others
                // clockwise. With four places, k = 1 gives 0 degrees, the point (290, 0), and the
                // place itself is turned by -90 degrees.
                const float a = (90.0f - k * 360.0f / n) * rt::kPi / 180.0f;
                p = &uiObject("Place" + std::to_string(k), &w.transform(), {290 * std::cos(a), 290 * std::sin(a)}, {170, 170});
                p->rectTransform()->setLocalEulerAngles({0, 0, -k * 360.0f / n});
            }
            p->addComponent<rt::Image>();
            // The collider takes the size of the picture, so the ray meets what is drawn.
            p->addComponent<rt::BoxCollider2D>().size = p->rectTransform()->sizeDelta;
            // 99 is no member's index. A test that looks a member up by headIndex succeeds only if
            // the controller has written the real one.
            p->addComponent<HeadLocationsData>().headIndex = 99;
            c.headLocations.push_back(p->getComponent<rt::Image>());
        }
        // The arrow sits at the centre of the wheel, so its upward ray starts inside the circle of
        // places.
        c.arrow = uiObject("Arrow", nullptr, {0, 0}, {40, 200}).rectTransform();
        rt::GameObject& panel = uiObject("QuestionPanel", nullptr, {0, 0}, {1200, 700});
        c.questionPanel = &panel;
        rt::GameObject& qw = uiObject("QuestionWindow", &panel.transform(), {0, 0}, {1200, 700});
        c.questionWindow = &qw;
        c.questionText = &label("Question", &qw.transform());
        c.questionImage = &uiObject("Picture", &qw.transform(), {0, 100}, {200, 200}).addComponent<rt::Image>();
        for (int i = 0; i < labels; ++i) {
            rt::GameObject& b = uiObject("Answer" + std::to_string(i + 1), &qw.transform(), {-300.0f + 600 * i, -250}, {400, 120});
            b.addComponent<rt::Image>();
            b.addComponent<rt::Button>();
            c.answerButtonTexts.push_back(&label("Label", &b.transform()));
        }
        rt::GameObject& cw = uiObject("CongratulatoryWindow", &panel.transform(), {0, 0}, {1200, 700});
        cw.setActive(false);
        c.congratulatoryWindow = &cw;
        c.congratulatoryMessage = &label("Message", &cw.transform());
        c.congratulatoryImage = &uiObject("Picture", &cw.transform(), {0, 100}, {200, 200}).addComponent<rt::Image>();
        // The panel starts hidden because asking() takes its being active as the sign that the
        // wheel has stopped on a member.
        panel.setActive(false);
        rt::GameObject& spinPanel = uiObject("SpinPanel", nullptr, {0, -450}, {500, 150});
        auto& spin = spinPanel.addComponent<rt::Button>();
        spinPanel.addComponent<rt::Image>();
        rt::Ref<SpinTheWheelScene> self = &c;
        rt::Ref<rt::GameObject> panelRef = &spinPanel;
        // The button passes its own object to the controller, which hides it when the spin starts.
        spin.onClick.addListener([self, panelRef] {
            if (self) self->SpinTheWheel(panelRef.get());
        });
        return c;
    }

    float angle(const SpinTheWheelScene& c) { return c.wheelRect->localEulerAngles().z; }
    // The panel holds both the question and the congratulation, so this tells that it is open, not
    // which of the two windows is shown.
    bool asking(const SpinTheWheelScene& c) { return c.questionPanel->activeSelf(); }
    // Steps until the wheel has stopped on a picture and asks; false after limit seconds.
    bool spinToQuestion(SpinTheWheelScene& c, double limit = 120) {
        // The limit counts from after the tap. At a share of 0.00856 per step, 2000 degrees shrink
        // to 5 in about 700 steps; a wheel that has to spin again takes that many more.
        run("tap TestCanvas/SpinPanel");
        const double end = now() + limit;
        while (!asking(c) && now() < end) step();
        return asking(c);
    }
    std::size_t playedClip(const std::string& id) {
        std::size_t n = 0;
        for (const auto& e : played("AudioManager#1"))
            if (e.clip == id) ++n;
        return n;
    }
    // The comparison is exact, so "Baby" and "baby" are told apart. Empty entries are skipped, and
    // null means that no label shows the text.
    rt::Text* labelShowing(SpinTheWheelScene& c, const std::string& text) {
        for (auto& l : c.answerButtonTexts)
            if (l && l->text() == text) return l.get();
        return nullptr;
    }
    void tapLabel(SpinTheWheelScene& c, const std::string& text) {
        rt::Text* l = labelShowing(c, text);
        ASSERT_TRUE(l) << text;
        // The tap goes to the label's parent, which carries the button, and uses its path instead
        // of the text.
        run("tap " + l->gameObject().transform().parent()->gameObject().path());
    }
};

// Every step covers the same share of what remains; the wheel stops less than 5 degrees short of its
// target, never past it; the target lies 360 to 2000 degrees below zero; the first step always runs.
TEST_F(WheelTest, TheWheelSlowsDownAndStopsJustShortOfItsTarget) {
    // The angles cover zero, a plain one, one just under a full turn, a negative one and one
    // beyond two turns.
    for (float start : {0.0f, 90.0f, 359.5f, -30.0f, 725.0f}) {
        auto& c = wheel({"mother", "father"}, true);
        step();
        c.wheelRect->setLocalEulerAngles({0, 0, start});
        // The spin begins from the angle brought into 0 to 360: -30 becomes 330 and 725 becomes 5.
        // fmod keeps the sign, so a negative rest needs one more turn.
        float z = std::fmod(start, 360.0f);
        if (z < 0) z += 360;
        run("tap TestCanvas/SpinPanel");
        // The target is read after the tap, which chooses it.
        const float target = c.targetAngle();
        EXPECT_LE(target, -360.0f) << start;
        EXPECT_GE(target, -2000.0f) << start;
        std::vector<float> angles{angle(c)};  // the first step runs inside the tap
        // The step that brings up the question finds the wheel already at rest, so its angle is
        // not collected as a further move.
        while (c.spinning() && !asking(c)) {
            step();
            if (!asking(c)) angles.push_back(angle(c));
        }
        ASSERT_TRUE(asking(c)) << start;
        ASSERT_FALSE(c.spinning()) << start;
        // The two halves leave no gap, so the first stop has to find a place.
        EXPECT_EQ(c.respins(), 0) << start;
        const float share = stepShare();
        for (float a : angles) {
            // From 90 degrees towards -720 with a share of 0.00856, the step is -810 * 0.00856 =
            // -6.9 and the wheel comes to 83.1. The tolerance grows with the angle, since floats
            // are coarser at large values, and does not fall below 0.001 near zero.
            EXPECT_NEAR(a, z + (target - z) * share, 1e-3f * std::max(1.0f, std::abs(z))) << start;
            z = a;
        }
        const float last = angles.back() - target;
        EXPECT_GE(last, 0.0f) << start;
        EXPECT_LT(last, 5.0f) << start;
        if (angles.size() > 1) {
            // The angle before the last was still 5 degrees or more away, so the wheel stopped at
            // the first step that came closer. The size check guards the index of that earlier
            // angle.
            EXPECT_GE(angles[angles.size() - 2] - target, 5.0f) << start;
        }
        // The angle stays where the wheel stopped.
        step(10);
        // Ten more steps while the question is shown must not turn the wheel.
        EXPECT_EQ(angle(c), angles.back()) << start;
        gm().LoadScene(1);
        settle();
        startLesson(card(true, 701, {"SpinTheWheel"}));
    }
}

// Where a convex quad (world corners) crosses the vertical line x = x0 at or above y0: the lowest y,
// or nothing.
std::optional<float> entryAbove(const rt::Vec2 (&q)[4], float x0, float y0) {
    // The lowest and highest crossing bound the stretch of the line inside the quad. A square from
    // y = 100 to 200 gives 100 for y0 = 0, 150 for y0 = 150 because the ray starts inside it, and
    // nothing for y0 = 250.
    std::optional<float> low, high;
    for (int i = 0; i < 4; ++i) {
        const rt::Vec2 a = q[i], b = q[(i + 1) % 4];
        // A positive product means both ends lie on the same side of the line. A vertical edge
        // would divide by zero, and its corners are covered by the edges next to it.
        if ((a.x - x0) * (b.x - x0) > 0 || a.x == b.x) continue;
        const float y = a.y + (b.y - a.y) * (x0 - a.x) / (b.x - a.x);
        if (!low || y < *low) low = y;
        if (!high || y > *high) high = y;
    }
    // If even the highest crossing lies below the start, the quad is behind the ray.
    if (!low || *high < y0) return std::nullopt;
    return std::max(*low, y0);
}

// The question is about the member on the place that the upward ray from the arrow meets first, as
// the place lies after the turn.
TEST_F(WheelTest, TheArrowsRayChoosesTheFirstTurnedPlaceAbove) {
    const std::vector<std::string> family{"mother", "father", "grandmother", "grandfather", "sister", "brother", "baby"};
    // Each round draws another target, so several resting angles are checked against the geometry.
    for (int round = 0; round < 4; ++round) {
        auto& c = wheel(family, false);
        step();
        // Seven places 170 wide stand about 252 apart on the circle, so there are gaps between
        // them. A stop in a gap spins again, and this call waits until a question comes.
        ASSERT_TRUE(spinToQuestion(c));
        const rt::Vec3 from = c.arrow->position();
        std::optional<float> nearest;
        std::string chosen;
        for (auto& place : c.headLocations) {
            rt::Vec2 q[4];
            // The corners are taken after the stop, so they include the turn of the wheel. The
            // expected place is worked out without the physics the controller uses.
            place->gameObject().rectTransform()->worldCorners(q);
            const auto y = entryAbove(q, from.x, from.y);
            // A place the line misses is passed over, and so is one that is entered no sooner than
            // the best so far.
            if (!y || (nearest && *y >= *nearest)) continue;
            nearest = y;
            // at() throws on an index outside the family, so a place still holding 99 cannot pass
            // unnoticed.
            chosen = family.at(static_cast<std::size_t>(place->gameObject().getComponent<HeadLocationsData>()->headIndex));
        }
        ASSERT_TRUE(nearest) << round;
        EXPECT_EQ(c.correctAnswer, chosen) << round;
        EXPECT_EQ(c.questionText->text(), "Can you identify this family member?");
        // The names are all different, so the position in family is also the position of the
        // record.
        const auto* member = c.scriptableImageAssets[static_cast<std::size_t>(
            std::find(family.begin(), family.end(), chosen) - family.begin())];
        EXPECT_EQ(c.questionImage->sprite, member->imageAsset);
        EXPECT_EQ(c.congratulatoryImage->sprite, member->imageAsset);
        EXPECT_EQ(c.congratulatoryMessage->text(), "You're correct! That is the <color=#05A461>" + chosen + "</color>");
        // Each place shows the picture of the member it names.
        for (auto& place : c.headLocations)
            EXPECT_EQ(place->sprite,
                      c.scriptableImageAssets[static_cast<std::size_t>(place->gameObject().getComponent<HeadLocationsData>()->headIndex)]
                          ->imageAsset);
        gm().LoadScene(1);
        settle();
        startLesson(card(true, 701, {"SpinTheWheel"}));
    }
}

// A stop with nothing under the ray spins again at once from the resting angle with a new target,
// with no click and nothing hidden or shown.
TEST_F(WheelTest, AStopBetweenPlacesSpinsAgainWithoutAClick) {
    auto& c = wheel({"mother", "father"}, true);
    step();
    // With the colliders off the ray meets nothing, although the pictures still cover the wheel.
    for (auto& p : c.headLocations) p->gameObject().getComponent<rt::BoxCollider2D>()->setEnabled(false);
    engine().audio().clearPlayLog();
    run("tap TestCanvas/SpinPanel");
    EXPECT_FALSE(engine().findByPath("TestCanvas/SpinPanel")->activeSelf());
    const float firstTarget = c.targetAngle();
    float rest = angle(c);
    // rest is taken before each step, so when the loop ends it holds the angle at which the first
    // spin stopped, not the one after the new spin's first move.
    while (c.respins() == 0 && now() < 120) {
        rest = angle(c);
        step();
    }
    ASSERT_EQ(c.respins(), 1);
    EXPECT_TRUE(c.spinning());
    EXPECT_FALSE(asking(c));
    EXPECT_LT(rest - firstTarget, 5.0f);
    EXPECT_NE(c.targetAngle(), firstTarget);
    // The new spin brings the resting angle into 0 to 360 as well: -1000 becomes -280 and then 80.
    // Its first move happens in the same step as the failed stop.
    float z = std::fmod(rest, 360.0f);
    if (z < 0) z += 360;
    EXPECT_NEAR(angle(c), z + (c.targetAngle() - z) * stepShare(), 1e-3f * std::max(1.0f, z));
    // With the colliders back on, the next stop finds one of the halves and the wheel asks.
    for (auto& p : c.headLocations) p->gameObject().getComponent<rt::BoxCollider2D>()->setEnabled(true);
    const double end = now() + 120;
    while (!asking(c) && now() < end) step();
    EXPECT_TRUE(asking(c));
    // The one click belongs to the tap; the spins that followed by themselves add none.
    EXPECT_EQ(playedClip("sfx/click"), 1u);
    EXPECT_FALSE(engine().findByPath("TestCanvas/SpinPanel")->activeSelf());
}

// The distractor is never the right name; names that differ in letter case are different answers;
// wrong taps repeat; the right tap closes in 2 s, once, however often it is repeated.
TEST_F(WheelTest, AnswersAndTheClosingSequence) {
    // The first pair is plain, the second differs in case alone, and the third offers a wrong name
    // that may differ from the right one in case or in its letters.
    const std::vector<std::vector<std::string>> families{{"mother", "father"}, {"Baby", "baby"}, {"lolo", "Lolo", "lola"}};
    std::vector<std::string> journaled;
    for (const auto& names : families) {
        auto& p = endPanel({phrase("Great job!", 0.5)}, {});
        // A pair of names gets the two halves; three names get three places on the circle, where
        // the wheel may need more than one spin.
        auto& c = wheel(names, names.size() == 2, names.size() == 2 ? -1 : static_cast<int>(names.size()));
        step();
        ASSERT_FALSE(p.gameObject().activeSelf());
        ASSERT_TRUE(spinToQuestion(c)) << names[0];
        const std::string right = c.correctAnswer;
        ASSERT_TRUE(labelShowing(c, right)) << right;
        std::string wrong;
        // There are two labels, so the one that does not show the right name shows the wrong one.
        for (auto& l : c.answerButtonTexts)
            if (l->text() != right) wrong = l->text();
        EXPECT_NE(wrong, right);
        EXPECT_NE(std::find(names.begin(), names.end(), wrong), names.end()) << wrong;
        engine().audio().clearPlayLog();
        tapLabel(c, wrong);
        tapLabel(c, wrong);
        // The colour is set on the button's picture, which sits on the label's parent.
        rt::Image* wrongButton = labelShowing(c, wrong)->gameObject().getComponentInParent<rt::Image>();
        EXPECT_EQ(wrongButton->color, (rt::Color{0.8f, 0.27f, 0.3f, 1}));
        EXPECT_EQ(playedClip("sfx/wrong"), 2u);
        // The same wrong name tapped twice counts twice, and both taps play the sound.
        EXPECT_EQ(c.wrongAnswers(), 2);
        EXPECT_TRUE(asking(c));
        tapLabel(c, right);
        // The times below count from this tap: at 1 s the congratulation replaces the question, at
        // 2 s the panel closes and the end panel opens.
        const double tapped = now();
        EXPECT_EQ(labelShowing(c, right)->gameObject().getComponentInParent<rt::Image>()->color, (rt::Color{0.3f, 1, 0, 0.5f}));
        EXPECT_TRUE(c.questionWindow->activeSelf());
        advance(0.5);
        tapLabel(c, right);  // again while the question is still shown
        // Once the right answer is given, a wrong tap is ignored too; the count checked further
        // down is still 2.
        tapLabel(c, wrong);
        const double swapped = timeWhen([&] { return c.congratulatoryWindow->activeSelf(); }, 3);
        EXPECT_NEAR(swapped - tapped, 1.0, 2 * kFrame);
        EXPECT_FALSE(c.questionWindow->activeSelf());
        const double closed = timeWhen([&] { return p.gameObject().activeSelf(); }, 3);
        EXPECT_NEAR(closed - tapped, 2.0, 2 * kFrame);
        EXPECT_FALSE(asking(c));
        // A second sequence begun by the tap at 0.5 s would run until 2.5 s. This wait lasts until
        // about 4 s, so it would have shown by then.
        advance(2);
        EXPECT_FALSE(c.questionWindow->activeSelf());  // no second sequence shows it again
        EXPECT_FALSE(asking(c));
        EXPECT_EQ(playedClip("sfx/right"), 1u);
        EXPECT_EQ(c.wrongAnswers(), 2);
        journaled.push_back("SpinTheWheel - 2");  // once, with the two wrong taps
        EXPECT_EQ(completions(), journaled);
        gm().LoadScene(1);
        settle();
        startLesson(card(true, 701, {"SpinTheWheel"}));
    }
}

// Content the wheel cannot ask from is logged naming what is wrong; the wheel stays still or asks
// what it can, and Back leads away.
TEST_F(WheelTest, BrokenContentIsLoggedAndLeavesTheWayOut) {
    // error is a part of the expected log message; spins tells whether the wheel must still turn
    // after a tap.
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool dropFirstName;
        int places;
        const char* error;
        bool spins;
    };
    // The first three cases leave fewer than two members with a name, so no wrong answer could be
    // offered. In the last, one member has no place, but the wheel can still ask about the others.
    const Case cases[] = {
        {"one member", {"mother"}, false, 2, "it has 1 such members; the activity is skipped", false},
        {"no members", {}, false, 2, "it has 0 such members; the activity is skipped", false},
        {"a member without a name", {"mother", "father"}, true, 2, "Record \"things/mother\": objectName has no entry 0", false},
        {"more members than places", {"mother", "father", "baby"}, false, 2,
         "names 3 family members for 2 places on the wheel", true},
    };
    for (const Case& k : cases) {
        rt::LogCapture logs;
        auto& c = wheel(k.names, true, k.places);
        // The controller holds its records as const, hence the cast. The name has to go before the
        // step, in which the controller checks its content.
        if (k.dropFirstName) const_cast<ScriptableImageAssets*>(c.scriptableImageAssets[0])->objectName.clear();
        step();
        EXPECT_TRUE(logs.containsError(k.error)) << k.what;
        EXPECT_EQ(logs.containsError("the activity is skipped"), !k.spins) << k.what;
        run("tap TestCanvas/SpinPanel");
        advance(1);
        // After one second a working wheel is turning or already asks; a skipped activity does
        // neither.
        EXPECT_EQ(c.spinning() || asking(c), k.spins) << k.what;
        // A spin hides the button, so it must still be visible when the tap had no effect.
        EXPECT_EQ(engine().findByPath("TestCanvas/SpinPanel")->activeSelf(), !k.spins) << k.what;
        run("tap #Back");
        settle();
        EXPECT_EQ(scene(), "FAP7SelectionScreen") << k.what;  // lesson 701 is on the lessons-7 screen
        startLesson(card(true, 701, {"SpinTheWheel"}));
    }
}

// No end panel is built here, so the closing sequence has nothing to open at its end.
TEST_F(WheelTest, ARightAnswerWithoutANextObjectIsLogged) {
    auto& c = wheel({"mother", "father"}, true);
    step();
    ASSERT_TRUE(spinToQuestion(c));
    // Capturing starts after the question is up, so the error must come from the answer and what
    // follows it.
    rt::LogCapture logs;
    tapLabel(c, c.correctAnswer);
    // Just past the 2 s of the closing sequence. The question panel must close even though nothing
    // can follow it.
    advance(2.1);
    EXPECT_TRUE(logs.containsError("Missing Next GameObject"));
    EXPECT_FALSE(asking(c));
    run("tap #HomeButton");
    settle();
    // Home leads to the general selection screen, not to the one for lessons 7 that Back opens
    // from this lesson.
    EXPECT_EQ(scene(), "FAPSelectionScreen");
}

// Each list gets a problem of its own, and the validator reads the fields directly, without a
// step. One label is built where a question needs two.
TEST_F(WheelTest, ValidationNamesWhatTheWheelCannotUse) {
    auto& c = wheel({"mother", "father", "baby"}, false, 4, 1);
    const_cast<ScriptableImageAssets*>(c.scriptableImageAssets[1])->objectName.clear();
    c.scriptableImageAssets.push_back(nullptr);
    c.headLocations[2] = nullptr;
    // Takes the place off the wheel while it stays in the list.
    c.headLocations[3]->gameObject().transform().setParent(nullptr);
    std::vector<std::string> problems;
    c.validateContent(problems);
    std::sort(problems.begin(), problems.end());
    const std::vector<std::string> expected{
        "answerButtonTexts has 1 labels; a question needs two",
        "headLocations[2] names no picture",
        "headLocations[3]: the place is not on the wheel (it would not turn with it)",
        "scriptableImageAssets[1]: record \"things/father\" has no name at entry 0",
        "scriptableImageAssets[3] names no record",
    };
    EXPECT_EQ(problems, expected);
    // One record with a name is left, against four places. The problems with the label and the
    // places are still there, so the two new messages are searched for instead of comparing the
    // whole list.
    c.scriptableImageAssets.resize(1);
    problems.clear();
    c.validateContent(problems);
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "scriptableImageAssets names 1 family members with names; the wheel needs two (the right name and another)"),
              problems.end());
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "headLocations has 4 places for 1 family members; a spin landing on an extra place would ask about the wrong member"),
              problems.end());
}

// Needs no controller: a box with the component stands still and a second box is moved onto it.
TEST_F(WheelTest, WheelDetectionLogsTheObjectItTouches) {
    rt::GameObject& a = uiObject("Pointer", nullptr, {0, 0}, {50, 50});
    auto& ca = a.addComponent<rt::BoxCollider2D>();
    ca.size = {50, 50};
    ca.isTrigger = true;
    a.addComponent<WheelDetection>();
    // Two boxes 50 wide overlap when their centres are less than 50 apart: at 500 they are clear
    // of each other, at 10 they touch.
    rt::GameObject& b = uiObject("grandmother", nullptr, {500, 0}, {50, 50});
    b.addComponent<rt::BoxCollider2D>().size = {50, 50};
    rt::LogCapture logs;
    step(5);
    EXPECT_FALSE(logs.contains("grandmother"));
    b.rectTransform()->anchoredPosition = {10, 0};
    // Several steps are run so that the physics takes in the new position and reports the contact.
    step(5);
    EXPECT_TRUE(logs.contains("grandmother"));
}

}  // namespace
}  // namespace dalawa::testing
