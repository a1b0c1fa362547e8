// The grown-ups' corner on the demo pack: it opens only through its gate, and it numbers lessons as
// the cards do.
#include "../core/AppFixture.h"
#include "shell/GrownUpsCorner.h"
#include "shell/GrownUpsGate.h"

namespace dalawa::testing {
namespace {

class GrownUpsCornerTest : public AppFixture {
protected:
    std::filesystem::path packDir() const override { return std::string(DALAWA_SOURCE_DIR) + "/content/demo"; }
    void open() {
        engine().scenes().loadSceneAsync(std::string("GrownUps"));
        advance(1.5);
    }
};

TEST_F(GrownUpsCornerTest, WithoutTheGatesPassItGoesBackToTheFirstScene) {
    GrownUpsGate::consumePass();  // a pass another test left in the process
    rt::LogCapture logs;
    open();
    EXPECT_EQ(scene(), "Start");
    EXPECT_TRUE(logs.containsError("opens only through its gate"));
}

TEST_F(GrownUpsCornerTest, APassOpensItOnce) {
    // The gate's right digit, as GrownUpsGateTest plays it through the real input path.
    run("tap #GrownUpsGate");
    advance(1);
    ASSERT_EQ(scene(), "GrownUpsGate");
    run("hold Canvas/Gate/HoldStep/Hold 3.2");
    const auto gates = engine().findAllOfType<GrownUpsGate>();
    ASSERT_EQ(gates.size(), 1u);
    GrownUpsGate* gate = gates.front();
    run("tap text:\"" + std::to_string(gate->number()) + "\"");
    advance(1.5);
    EXPECT_EQ(scene(), "GrownUps");
    EXPECT_FALSE(GrownUpsGate::passed());  // taken by the corner
    open();  // a second opening without the gate
    EXPECT_EQ(scene(), "Start");
}

TEST(GrownUpsCornerText, LessonsAreNumberedAsOnTheirCardsAndPlaceholdersFilled) {
    EXPECT_EQ(GrownUpsCorner::lessonNumber(9), "9");
    EXPECT_EQ(GrownUpsCorner::lessonNumber(601), "6.1");
    EXPECT_EQ(GrownUpsCorner::lessonNumber(702), "7.2");
    EXPECT_EQ(GrownUpsCorner::lessonNumber(3005), "30.5");
    // A value that holds its own placeholder is not filled again.
    EXPECT_EQ(GrownUpsCorner::fill("{name} and {name}", "name", "{name}x"), "{name}x and {name}x");
}

}  // namespace
}  // namespace dalawa::testing
