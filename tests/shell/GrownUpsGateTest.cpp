// The grown-ups' gate on the demo pack, through the real input path: a quick tap, a short hold, a
// finger slid off the button and a wrong digit never pass; a full hold and the right digit do.
#include <algorithm>
#include <set>

#include "../app/DemoScriptTest.h"
#include "../core/AppFixture.h"
#include "platform/Camera.h"
#include "shell/GrownUpsGate.h"

namespace dalawa::testing {
namespace {

constexpr const char* kHold = "Canvas/Gate/HoldStep/Hold";

class GrownUpsGateTest : public AppFixture {
protected:
    std::filesystem::path packDir() const override { return std::string(DALAWA_SOURCE_DIR) + "/content/demo"; }

    void SetUp() override {
        AppFixture::SetUp();
        GrownUpsGate::consumePass();
        run("tap #GrownUpsGate");  // the first screen's button
        settle();
        ASSERT_EQ(scene(), "GrownUpsGate");
        gate_ = engine().findAllOfType<GrownUpsGate>().front();
    }
    bool active(const std::string& path) {
        const rt::GameObject* o = engine().findByPath(path);
        return o && o->activeInHierarchy();
    }
    float fill() { return engine().findByPath("Canvas/Gate/HoldStep/Bar/Fill")->rectTransform()->anchorMax.x; }
    // The path of the digit button showing the digit, or of the first one that does not.
    std::string digitButton(bool right) {
        const auto& digits = gate_->digits();
        for (std::size_t i = 0; i < digits.size(); ++i)
            if ((digits[i] == gate_->number()) == right) return "Canvas/Gate/NumberStep/Digit" + std::to_string(i + 1);
        return {};
    }
    void expectRefusedAtTheHold(const char* what) {
        EXPECT_TRUE(active(kHold)) << what;
        EXPECT_FALSE(active("Canvas/Gate/NumberStep")) << what;
        EXPECT_EQ(gate_->number(), 0) << what;
        EXPECT_FLOAT_EQ(fill(), 0) << what;
        EXPECT_FALSE(GrownUpsGate::passed()) << what;
        EXPECT_EQ(scene(), "GrownUpsGate") << what;
    }

    GrownUpsGate* gate_ = nullptr;
};

TEST_F(GrownUpsGateTest, ReleasingBeforeThreeSecondsOnlyShowsTheHint) {
    EXPECT_FALSE(active("Canvas/Gate/HoldStep/Hint"));
    for (const std::string press : {"tap %", "hold % 1", "hold % 2.8"}) {
        run(press.substr(0, press.find('%')) + kHold + press.substr(press.find('%') + 1));
        expectRefusedAtTheHold(press.c_str());
        EXPECT_TRUE(active("Canvas/Gate/HoldStep/Hint")) << press;
        EXPECT_EQ(engine().findByPath("Canvas/Gate/HoldStep/Hint")->getComponent<rt::Text>()->text(),
                  "Keep holding\nHuwag bitawan");
    }
}

// The bar fills while the button is held; sliding the finger off it is letting go, however long
// the finger stays down afterwards.
TEST_F(GrownUpsGateTest, TheBarFillsWhileHeldAndSlidingOffIsLettingGo) {
    rt::GameObject* hold = engine().findByPath(kHold);
    const rt::Vec2 at = rt::screenCentre(*hold);
    engine().events().queue({rt::PointerAction::Down, at});
    advance(1.5);
    EXPECT_NEAR(fill(), 0.5f, 0.05f);
    EXPECT_FALSE(active("Canvas/Gate/HoldStep/Hint"));
    engine().events().queue({rt::PointerAction::Move, at + rt::Vec2{0, 400}});
    advance(2.5);
    engine().events().queue({rt::PointerAction::Up, at + rt::Vec2{0, 400}});
    step(2);
    expectRefusedAtTheHold("slid off");
    EXPECT_TRUE(active("Canvas/Gate/HoldStep/Hint"));
}

TEST_F(GrownUpsGateTest, AWrongDigitSendsBackToTheHoldAndTheRightOneOpensTheCorner) {
    run(std::string("hold ") + kHold + " 3.2");
    ASSERT_TRUE(active("Canvas/Gate/NumberStep"));
    EXPECT_FALSE(active(kHold));
    const int first = gate_->number();
    ASSERT_GE(first, 1);
    ASSERT_LE(first, 9);
    // Four different digits, the right one among them, each shown on its button.
    std::vector<int> digits = gate_->digits();
    ASSERT_EQ(digits.size(), 4u);
    for (std::size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(engine().findByPath("Canvas/Gate/NumberStep/Digit" + std::to_string(i + 1) + "/Label")
                      ->getComponent<rt::Text>()->text(), std::to_string(digits[i]));
    EXPECT_EQ(std::count(digits.begin(), digits.end(), first), 1);
    std::sort(digits.begin(), digits.end());
    EXPECT_EQ(std::adjacent_find(digits.begin(), digits.end()), digits.end());
    EXPECT_EQ(engine().findByPath("Canvas/Gate/NumberStep/Prompt")->getComponent<rt::Text>()->text(),
              "Tap the number " + GrownUpsGate::numberWord(first, 0) + "\nPindutin ang numerong " +
                  GrownUpsGate::numberWord(first, 1));

    run("tap " + digitButton(false));
    expectRefusedAtTheHold("wrong digit");
    EXPECT_TRUE(active("Canvas/Gate/Wrong"));
    EXPECT_EQ(engine().findByPath("Canvas/Gate/Wrong")->getComponent<rt::Text>()->text(), "That is not it\nHindi iyan");

    rt::LogCapture log;
    run(std::string("hold ") + kHold + " 3.2");
    EXPECT_FALSE(active("Canvas/Gate/Wrong"));
    ASSERT_TRUE(active("Canvas/Gate/NumberStep"));
    run("tap " + digitButton(true));
    EXPECT_TRUE(GrownUpsGate::passed());  // before the corner's scene could take it
    settle();
    // The corner's scene, or until it is in the pack, the load of it asked for and refused.
    EXPECT_TRUE(scene() == "GrownUps" || log.containsError("Scene 'GrownUps' couldn't be loaded")) << scene();
    if (scene() != "GrownUps") {
        EXPECT_TRUE(GrownUpsGate::consumePass());
        EXPECT_FALSE(GrownUpsGate::passed());
    }
}

// The numbers asked for come from the run's seeded generator: the same seed, the same numbers, and
// a new number after each wrong answer.
TEST_F(GrownUpsGateTest, TheNumbersFollowTheSeed) {
    auto numbersAsked = [this] {
        engine().random().seed(11);
        std::vector<int> asked;
        for (int round = 0; round < 6; ++round) {
            run(std::string("hold ") + kHold + " 3.1");
            asked.push_back(gate_->number());
            run("tap " + digitButton(false));
        }
        return asked;
    };
    const std::vector<int> asked = numbersAsked();
    EXPECT_EQ(numbersAsked(), asked);
    EXPECT_GT(std::set<int>(asked.begin(), asked.end()).size(), 1u);
}

// The same from the built program's first screen, as a script: refused twice, then passed. Until
// the corner's scene is in the pack its load is refused, and the gate's own line says it passed.
class GrownUpsGateScriptTest : public DemoScriptTest {
protected:
    GrownUpsGateScriptTest() : DemoScriptTest("gate") {}
};

TEST_F(GrownUpsGateScriptTest, RefusedTwiceThenPassed) {
    auto r = runProgram({"--headless", "--content", std::string(DALAWA_SOURCE_DIR) + "/content/demo", "--data-dir",
                         dir_.string(), "--seed", "3", "--script",
                         std::string(DALAWA_TEST_DIR) + "/scripts/grown_ups_gate.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string log = r.out + r.err;
    EXPECT_EQ(log.find("Grown-ups gate passed"), log.rfind("Grown-ups gate passed")) << "passed once only";
}

}  // namespace
}  // namespace dalawa::testing
