// The grown-ups' corner on the demo pack: it opens only through its gate, and it numbers lessons as
// the cards do.
#include "../core/AppFixture.h"
#include "shell/GrownUpsCorner.h"
#include "shell/GrownUpsGate.h"
#include "platform/Camera.h"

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

// The player rows are made when the corner opens, after its dialogs: the Add-a-player dialog must
// still be drawn over them and take the taps that land on a row behind it.
TEST_F(GrownUpsCornerTest, TheAddDialogLiesOverThePlayerRows) {
    std::string error;
    ASSERT_TRUE(gm().AddPlayer("Ana", "", error)) << error;
    ASSERT_TRUE(gm().AddPlayer("Ben", "", error)) << error;
    run("tap #GrownUpsGate");
    advance(1);
    run("hold Canvas/Gate/HoldStep/Hold 3.2");
    run("tap text:\"" + std::to_string(engine().findAllOfType<GrownUpsGate>().front()->number()) + "\"");
    advance(1.5);
    ASSERT_EQ(scene(), "GrownUps");
    GrownUpsCorner* corner = engine().findAllOfType<GrownUpsCorner>().front();
    corner->AddPlayer();
    step();
    rt::GameObject* dialog = corner->editDialog.get();
    ASSERT_TRUE(dialog && dialog->activeInHierarchy());
    int rows = 0;
    for (const char* name : {"Player1", "Player2"}) {
        rt::Transform* row = corner->playerRowTemplate->transform().parent()->find(name);
        ASSERT_TRUE(row) << name;
        ++rows;
        EXPECT_LT(row->siblingIndex(), dialog->transform().siblingIndex()) << name << " is drawn over the dialog";
        const rt::GameObject* hit = engine().events().raycast(rt::screenCentre(row->gameObject()));
        ASSERT_TRUE(hit);
        bool inDialog = hit == dialog;
        for (const rt::Transform* t = hit->transform().parent(); t && !inDialog; t = t->parent()) inDialog = &t->gameObject() == dialog;
        EXPECT_TRUE(inDialog) << "a tap on " << name << " behind the dialog reaches " << hit->path();
    }
    EXPECT_EQ(rows, 2);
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
