// The picture board in a running app: the slot table, which cards are right, completion in any
// order, and boards that could never be completed.
#include <algorithm>

#include "../../shell/ActivityScene.h"
#include "activities/choice/SelectTheCorrectImagesScene.h"

namespace dalawa::testing {
namespace {

// Builds a picture board of up to four cards in code and checks which content slot a lesson uses,
// which cards count as right, when the board is complete and what the validator reports. A test
// starts a lesson, puts boards into the controller's slotData under slot names and steps once.
// That step picks the slot for the lesson and fills the cards, so lesson and boards must be set
// before it. After it, cards are found by the name the controller gave them and clicked directly.
// The validation test needs neither lesson nor step.
class SelectImagesTest : public ActivityFixture {
protected:
    // Each picture gets two names, such as "a" and "a-fil", for the two languages. The question is
    // the board's own name, so the instruction label later tells which board was chosen.
    ScriptableSelectTheCorrectImagesChoices* board(const std::string& name, std::vector<std::string> things,
                                                   std::vector<std::string> right) {
        auto* r = record<ScriptableSelectTheCorrectImagesChoices>("boards/" + name);
        r->question = name;
        for (const auto& t : things) r->scriptableImageAssets.push_back(thing(t, t + "-fil"));
        r->anwers = std::move(right);
        return r;
    }
    // Each card holds a frame, which holds the picture. Cards stand 300 apart from x = -450, so
    // four of them end at 450.
    SelectTheCorrectImagesScene& controller(int n) {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<SelectTheCorrectImagesScene>();
        c.instructions = &label("Instruction", nullptr);
        rt::Ref<SelectTheCorrectImagesScene> self = &c;
        for (int i = 0; i < n; ++i) {
            rt::GameObject& card = uiObject("Card" + std::to_string(i + 1), nullptr, {-450.0f + 300 * i, -100}, {250, 250});
            card.addComponent<rt::Image>();
            auto& b = card.addComponent<rt::Button>();
            rt::Ref<CardInfo> info = &card.addComponent<CardInfo>();
            rt::GameObject& frame = uiObject("Frame", &card.transform(), {0, 0}, {200, 200});
            uiObject("Picture", &frame.transform(), {0, 0}, {180, 180}).addComponent<rt::Image>();
            b.onClick.addListener([self, info] {
                if (self) self->CheckClickedButton(info.get());
            });
            c.cards.push_back(&card);
        }
        return c;
    }
    CardInfo* cardAt(int i) { return engine().findByPath("TestCanvas/Card" + std::to_string(i))->getComponent<CardInfo>(); }
    // Looks through Card1 to Card4 for an exact name and returns null without a match. The names
    // are there only after the step that fills the cards.
    CardInfo* cardNamed(const std::string& n) {
        for (int i = 1; i <= 4; ++i)
            if (auto* o = engine().findByPath("TestCanvas/Card" + std::to_string(i)))
                if (o->getComponent<CardInfo>()->cardName == n) return o->getComponent<CardInfo>();
        return nullptr;
    }
    void tapCard(const std::string& n) {
        CardInfo* c = cardNamed(n);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_TRUE(c) << n;
        c->gameObject().getComponent<rt::Button>()->click();
    }
};

TEST_F(SelectImagesTest, SlotTable) {
    struct Case {
        bool fap;
        int lesson;
        const char* slot;
    };
    for (Case k : {Case{true, 10, "Fap10_2"}, Case{true, 613, "Fap613"}, Case{true, 701, "FAP7b_3"},
                   Case{true, 702, "FAP7c_4"}, Case{true, 3003, "Fap30c_2"}, Case{false, 42, "CSP42_2"},
                   Case{false, 99, "CSP9_3"}}) {
        startLesson(card(k.fap, k.lesson, {"SelectTheCorrectImages"}));
        rt::LogCapture logs;
        auto& c = controller(2);
        // Every slot gets a board named after the slot itself, so a wrong choice shows up as
        // another slot's name in the instruction label.
        for (const auto& row : SelectTheCorrectImagesScene::slots().rows())
            c.slotData.list(row.name) = {board(row.name, {"a", "b"}, {"a"})};
        step();
        EXPECT_EQ(c.instructions->text(), k.slot) << k.lesson;
        // The message is expected in one round, CSP lesson 99, which lands on slot CSP9_3; the
        // other six must not log it.
        EXPECT_EQ(logs.contains("CESP"), !k.fap && k.lesson == 99) << k.lesson;
        gm().LoadScene(1);
        settle();
    }
    EXPECT_EQ(SelectTheCorrectImagesScene::Slots::mistakeIn(SelectTheCorrectImagesScene::slots().rows()), "");
}

// Right names match without regard to case but not with blanks; a name listed twice counts twice.
TEST_F(SelectImagesTest, RightCardsInAnyOrderCompleteTheBoard) {
    startLesson(card(true, 10, {"SelectTheCorrectImages"}));
    gm().GameLanguage(0);
    auto& p = endPanel({phrase("Great job!", 1.0)}, {});
    auto& c = controller(4);
    // "cat" matches "Cat", " dog" does not match "dog" because of its blank, and "hen" matches.
    // That leaves two right cards out of three listed names.
    c.slotData.list("Fap10_2") = {board("b", {"Cat", "dog", "hen", "cow"}, {"cat", " dog", "hen"})};
    step();
    EXPECT_EQ(c.maxCorrectChoices, 2);
    EXPECT_TRUE(cardNamed("Cat")->isCorrect);
    EXPECT_FALSE(cardNamed("dog")->isCorrect);
    // The wrong card is counted and the first of the two right ones is found, so the board is
    // still open.
    tapCard("dog");
    tapCard("hen");
    EXPECT_FALSE(p.gameObject().activeSelf());
    EXPECT_EQ(c.wrongAnswers(), 1);
    // A clicked card is switched off whether it was right or wrong; the disabled colour tells the
    // two apart.
    EXPECT_FALSE(cardNamed("dog")->gameObject().getComponent<rt::Button>()->interactable);
    EXPECT_EQ(cardNamed("hen")->gameObject().getComponent<rt::Button>()->disabledColor, (rt::Color{0.3f, 1, 0, 0.5f}));
    tapCard("Cat");
    EXPECT_TRUE(p.gameObject().activeSelf());
    // One more click on the completed board must not add a second journal entry.
    tapCard("Cat");
    // Journaled once, with the slot and the wrong tap.
    EXPECT_EQ(completions(), std::vector<std::string>{"SelectTheCorrectImages Fap10_2 1"});
}

TEST_F(SelectImagesTest, ABoardWithoutARightPictureShownEndsAndAnEmptySlotIsLogged) {
    startLesson(card(true, 22, {"SelectTheCorrectImages"}));
    gm().GameLanguage(0);
    rt::LogCapture logs;
    auto& p = endPanel({phrase("Great job!", 1.0)}, {});
    auto& c = controller(3);
    // Two pictures leave the third card without one, and "z" is not among them. No tap could
    // complete this board, so the end panel has to open in the first step.
    c.slotData.list("Fap22_3") = {board("none", {"a", "b"}, {"z"})};
    step();
    EXPECT_TRUE(logs.containsError("has 2 pictures for 3 cards"));
    EXPECT_TRUE(logs.containsError("record \"boards/none\" of content slot Fap22_3 shows no right picture"));
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_FALSE(engine().findByPath("TestCanvas/Card3")->activeSelf());
    gm().LoadScene(1);
    settle();

    startLesson(card(true, 22, {"SelectTheCorrectImages"}));
    rt::LogCapture logs2;
    // This time no board is put into the slot. The cards must be switched off, and Back remains
    // the way out.
    controller(2);
    step();
    EXPECT_TRUE(logs2.containsError("content slot Fap22_3 has no board for lesson 22"));
    EXPECT_FALSE(cardAt(1)->gameObject().getComponent<rt::Button>()->interactable);
    run("tap #Back");
    settle();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
}

// The validator checks a board's right names in the language its track plays: a CSP board of English
// names would end at once with nothing to find, and a right picture beyond the cards is never shown.
TEST_F(SelectImagesTest, ValidationChecksTheRightNamesInTheTracksLanguage) {
    auto& c = controller(2);
    // First every slot gets a valid board, so that later only the two spoiled ones can be
    // reported. The right name is "a" for a FAP row and "a-fil" for the others.
    for (const auto& row : SelectTheCorrectImagesScene::slots().rows())
        c.slotData.list(row.name) = {board(std::string(row.name) + "-ok", {"a", "b"}, {row.track == Track::FAP ? "a" : "a-fil"})};
    std::vector<std::string> problems;
    c.validateContent(problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    c.slotData.list("CSP2_1") = {board("english", {"a", "b"}, {"a"})};
    // "c" is a picture of this board, but the third one, and the controller has two cards.
    c.slotData.list("Fap10_2") = {board("beyond", {"a", "b", "c"}, {"c"})};
    problems.clear();
    c.validateContent(problems);
    // Sorting makes the comparison independent of the order in which the validator walks the
    // slots.
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "content slot CSP2_1[0]: record \"boards/english\" names no right picture among its pictures in Filipino",
                            "content slot Fap10_2[0]: record \"boards/beyond\" names no right picture among its pictures in English"}));
}

}  // namespace
}  // namespace dalawa::testing
