// Match lines in a running app: the line drawn while the finger moves, the check on release (the
// right end, a wrong end, nothing, the start itself, an end already holding a line, a name that
// differs in case), the words and pictures laid out from the chosen slot, the slot table, the 1.5 s
// end on the virtual clock, and what short content does.
#include <algorithm>
#include <string>

#include "../../shell/ActivityScene.h"
#include "activities/drag/LineHandler.h"
#include "activities/drag/LineHandlerEnd.h"
#include "activities/drag/MatchLinesManager.h"
#include "core/Journal.h"
#include "platform/Physics2D.h"

namespace dalawa::testing {
namespace {

class MatchLinesTest : public ActivityFixture {
protected:
    // A word row: its line start (child 0, with the line) and its label (child 1).
    rt::GameObject& word(int i) {
        rt::GameObject& row = uiObject("Word" + std::to_string(i), nullptr, {-500, 300.0f - 250 * i}, {360, 140});
        rt::GameObject& handle = uiObject("Handle", &row.transform(), {0, 0}, {360, 140});
        handle.addComponent<rt::Image>();
        handle.addComponent<rt::LineRenderer>().setEnabled(false);
        handle.addComponent<LineHandler>().color = rt::Gradient::twoColors(rt::Color{1, 0.6f, 0, 1}, rt::Color{0.2f, 0.4f, 1, 1});
        label("Label", &uiObject("Card", &row.transform(), {0, 0}, {360, 140}).transform()).raycastTarget = false;
        return row;
    }
    // A picture row: its line end with a collider (child 0) and the picture at child 1/0/0.
    rt::GameObject& picture(int i) {
        rt::GameObject& row = uiObject("Picture" + std::to_string(i), nullptr, {500, 300.0f - 250 * i}, {300, 200});
        rt::GameObject& socket = uiObject("Socket", &row.transform(), {0, 0}, {40, 40});
        socket.addComponent<LineHandlerEnd>();
        socket.addComponent<rt::BoxCollider2D>().size = {300, 200};
        rt::GameObject& frame = uiObject("Frame", &row.transform(), {0, 0}, {300, 200});
        rt::GameObject& inner = uiObject("Inner", &frame.transform(), {0, 0}, {280, 180});
        uiObject("Image", &inner.transform(), {0, 0}, {260, 160}).addComponent<rt::Image>().raycastTarget = false;
        return row;
    }
    // A board of words and pictures under a controller whose every slot holds the things given.
    // With named, each line start names the controller's object itself, as a scene may.
    MatchLinesManager& board(const std::string& sceneName, bool fap, int lesson, std::vector<const ScriptableImageAssets*> things,
                             int words, int pictures, int visit = 0, bool named = false) {
        startLesson(card(fap, lesson, {sceneName}));
        gm().GetRepeatableDict()[sceneName] = visit;
        gm().GameLanguage(fap ? 0 : 1);  // as the track buttons set it
        auto* am = AudioManager::instance.get();
        am->correctAnswerSFX = clip("right", 0.3);
        am->wrongAnswerSFX = clip("wrong", 0.3);
        endPanel({}, {});
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {1, 1});
        auto& m = o.addComponent<MatchLinesManager>();
        for (const auto& row : MatchLinesManager::slots().rows()) m.slotData.list(row.name) = things;
        for (int i = 0; i < words; ++i) m.lineHandlers.push_back(&word(i));
        for (int i = 0; i < pictures; ++i) m.lineHandlerEndPoints.push_back(&picture(i));
        if (named)
            for (LineHandler* h : engine().findAllOfType<LineHandler>(true)) h->controllerObject = &o;
        engine().audio().clearPlayLog();
        step();
        return m;
    }
    LineHandler* startOf(const std::string& name) {
        for (LineHandler* h : engine().findAllOfType<LineHandler>(true))
            if (h->correctAnswer == name && h->gameObject().activeInHierarchy()) return h;
        return nullptr;
    }
    std::vector<LineHandlerEnd*> endsOf(const std::string& name) {
        std::vector<LineHandlerEnd*> out;
        for (LineHandlerEnd* e : engine().findAllOfType<LineHandlerEnd>())
            if (e->answer == name) out.push_back(e);
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->gameObject().path() < b->gameObject().path(); });
        return out;
    }
    static rt::Vec2 canvasPosOf(const rt::Component& c) { return c.transform().position().xy() * 100.0f; }
    // Presses on from, moves in steps to to and releases there (or cancels).
    void drawLine(rt::Vec2 from, rt::Vec2 to, bool cancel = false) {
        engine().events().queue({rt::PointerAction::Down, screenOf(from)});
        step();
        for (int i = 1; i <= 4; ++i) {
            engine().events().queue({rt::PointerAction::Move, screenOf(from + (to - from) * (i / 4.0f))});
            step();
        }
        engine().events().queue({cancel ? rt::PointerAction::Cancel : rt::PointerAction::Up, screenOf(to)});
        step();
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& e : played("AudioManager#1")) out.push_back(e.clip);
        return out;
    }
    // The journal's completed activities: slot and wrong answers.
    std::vector<std::pair<std::string, int>> completions() {
        JournalContents c;
        std::string error;
        std::vector<std::pair<std::string, int>> out;
        if (!Journal::read(dataDir(), c, error)) return out;
        for (const auto& e : c.events)
            if (e.kind == "activity_completed") out.emplace_back(e.slot, e.wrongAnswers.value_or(-1));
        return out;
    }
};

// While the finger moves the line runs from the start to the pointer, in the start's colours and
// widths, and the start does not move.
TEST_F(MatchLinesTest, ALineFollowsThePointerFromTheStart) {
    auto& m = board("MatchingWordsToImageGame", true, 601, {thing("dog", "aso"), thing("cat", "pusa")}, 2, 2);
    LineHandler* dog = startOf("dog");
    ASSERT_TRUE(dog);
    const rt::Vec2 from = canvasPosOf(*dog);
    engine().events().queue({rt::PointerAction::Down, screenOf(from)});
    step();
    engine().events().queue({rt::PointerAction::Move, screenOf({100, -50})});
    step();
    rt::LineRenderer* line = dog->lineRenderer.get();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->enabled());
    EXPECT_FLOAT_EQ(line->startWidth, 0.2f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.2f);
    EXPECT_EQ(line->colorGradient, dog->color);
    EXPECT_NEAR(line->getPosition(0).x * 100, from.x, 0.01);
    EXPECT_NEAR(line->getPosition(0).y * 100, from.y, 0.01);
    EXPECT_NEAR(line->getPosition(1).x * 100, 100, 0.01);
    EXPECT_NEAR(line->getPosition(1).y * 100, -50, 0.01);
    EXPECT_NEAR(canvasPosOf(*dog).x, from.x, 0.01);
    // The start's row draws above the other rows while its line is drawn.
    rt::Transform* row = dog->transform().parent();
    EXPECT_EQ(row->siblingIndex(), static_cast<int>(row->parent()->childCount()) - 1);
    engine().events().queue({rt::PointerAction::Up, screenOf({100, -50})});
    step();
    EXPECT_EQ(m.correctAnswers, 0);
}

// Each case draws the line of "dog" to one place; before it, the cases that say so join the other
// "dog" start to the first dog picture.
TEST_F(MatchLinesTest, TheLineIsJudgedOnRelease) {
    struct Case {
        const char* what;
        const char* to;  // "dog", "cat": the first picture of that name; "nothing"; "start"
        bool twoDogs;    // the slot holds dog twice and the first dog picture already holds a line
        const char* renameTarget;  // the target picture's name is changed to this before the line
        bool cancel;
        bool passes;
    };
    const Case cases[] = {
        {"right picture", "dog", false, nullptr, false, true},
        {"wrong picture", "cat", false, nullptr, false, false},
        {"empty space", "nothing", false, nullptr, false, false},
        {"back on its own start", "start", false, nullptr, false, false},
        {"a name that differs in case", "dog", false, "Dog", false, false},
        {"a name with blanks around it", "dog", false, " dog", false, false},
        {"a picture already holding a line", "dog", true, nullptr, false, false},
        {"a cancelled press over the right picture", "dog", false, nullptr, true, false},
    };
    for (const Case& c : cases) {
        std::vector<const ScriptableImageAssets*> things{thing("dog", "aso"), thing("cat", "pusa"), thing("sun", "araw")};
        if (c.twoDogs) things[1] = things[0];
        auto& m = board("MatchingWordsToImageGame", true, 601, things, 3, 3);
        int rightBefore = 0;
        LineHandlerEnd* firstDog = endsOf("dog").front();
        if (c.twoDogs) {
            LineHandler* other = startOf("dog");
            drawLine(canvasPosOf(*other), canvasPosOf(*firstDog));
            ASSERT_EQ(other->matchedEnd(), firstDog) << c.what;
            rightBefore = 1;
            engine().audio().clearPlayLog();
        }
        LineHandler* dog = startOf("dog");
        ASSERT_TRUE(dog) << c.what;
        const rt::Vec2 from = canvasPosOf(*dog);
        LineHandlerEnd* target = std::string(c.to) == "cat" ? endsOf("cat").front() : firstDog;
        if (c.renameTarget) target->SetCorrectAnswer(c.renameTarget);
        const rt::Vec2 to = std::string(c.to) == "nothing" ? rt::Vec2{0, -450}
                            : std::string(c.to) == "start" ? from
                                                           : canvasPosOf(*target);
        rt::LogCapture logs;
        drawLine(from, to, c.cancel);
        rt::LineRenderer* line = dog->lineRenderer.get();
        EXPECT_EQ(dog->enabled(), !c.passes) << c.what;
        EXPECT_EQ(line->enabled(), c.passes) << c.what;
        EXPECT_EQ(dog->matchedEnd(), c.passes ? target : nullptr) << c.what;
        EXPECT_EQ(m.correctAnswers, rightBefore + (c.passes ? 1 : 0)) << c.what;
        EXPECT_EQ(m.wrongLines(), !c.passes && !c.cancel ? 1 : 0) << c.what;
        EXPECT_EQ(sounds(), c.cancel ? std::vector<std::string>{}
                                     : std::vector<std::string>{c.passes ? "right" : "wrong"}) << c.what;
        EXPECT_EQ(logs.contains("already holds a line"), c.twoDogs) << c.what;
        // A kept line joins the start to the end; a vanished one lies collapsed on the start.
        const rt::Vec2 lineEnd = c.passes ? canvasPosOf(*target) : from;
        EXPECT_NEAR(line->getPosition(0).x * 100, from.x, 0.01) << c.what;
        EXPECT_NEAR(line->getPosition(1).x * 100, lineEnd.x, 0.01) << c.what;
        EXPECT_NEAR(line->getPosition(1).y * 100, lineEnd.y, 0.01) << c.what;
        if (c.twoDogs) {
            // The other dog picture still takes the line.
            drawLine(from, canvasPosOf(*endsOf("dog").back()));
            EXPECT_FALSE(dog->enabled()) << c.what;
            EXPECT_EQ(m.correctAnswers, 2) << c.what;
        }
        gm().LoadScene(1);
        settle();
    }
}

// A line start finds its controller by the object the scene names, in a scene of any name; without
// one, by the scene's name, and a scene the table does not name tells nobody (the line is still
// judged). An object that carries no line controller is logged.
TEST_F(MatchLinesTest, AStartTellsTheControllerTheSceneNamesElseTheOneOfItsSceneName) {
    struct Case {
        const char* scene;
        bool named;
        int told;
    };
    const Case cases[] = {
        {"MatchingWordsToImageGame", false, 1}, {"MatchWordsAgain", true, 1}, {"MatchWordsAgain", false, 0}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.scene) + (c.named ? " named" : "");
        auto& m = board(c.scene, true, 601, {thing("dog", "aso"), thing("cat", "pusa")}, 2, 2, 0, c.named);
        LineHandler* dog = startOf("dog");
        ASSERT_TRUE(dog) << what;
        EXPECT_EQ(dog->controller() != nullptr, c.told == 1) << what;
        drawLine(canvasPosOf(*dog), canvasPosOf(*endsOf("dog").front()));
        EXPECT_EQ(dog->matchedEnd(), endsOf("dog").front()) << what;
        EXPECT_EQ(m.correctAnswers, c.told) << what;
        gm().LoadScene(1);
        settle();
    }
    startLesson(card(true, 601, {"MatchWordsAgain"}));
    rt::GameObject& plain = uiObject("Plain", nullptr, {0, 0}, {1, 1});
    auto& start = word(0).transform().child(0)->gameObject().getComponent<LineHandler>()->controllerObject;
    start = &plain;
    rt::LogCapture logs;
    step();
    EXPECT_TRUE(logs.contains("carries no line controller"));
}

// Word i and picture i carry entry i of the chosen slot, the words in the lesson's language unless
// the scene fixes one; the words are shuffled and the pictures are not.
TEST_F(MatchLinesTest, WordsAndPicturesComeFromTheChosenSlot) {
    struct Case {
        bool fap;
        int lesson;
        int language;  // the scene's currentLanguage
        bool english;
    };
    for (const Case& c : {Case{true, 601, MatchLinesManager::kLessonLanguage, true},
                          Case{false, 20, MatchLinesManager::kLessonLanguage, false}, Case{true, 8, 1, false}}) {
        const std::string where = std::string(c.fap ? "FAP" : "CSP") + std::to_string(c.lesson);
        startLesson(card(c.fap, c.lesson, {"MatchingWordsToImageGame"}));
        gm().GameLanguage(c.fap ? 0 : 1);
        endPanel({}, {});
        auto& m = uiObject("Controller", nullptr, {0, 0}, {1, 1}).addComponent<MatchLinesManager>();
        m.currentLanguage = c.language;
        std::vector<const ScriptableImageAssets*> things{thing("dog", "aso"), thing("cat", "pusa"), thing("sun", "araw"),
                                                         thing("egg", "itlog")};
        (c.fap ? (c.lesson == 601 ? m.slotData.list("Fap601") : m.slotData.list("Fap8_3")) : m.slotData.list("Csp20_3")) = things;
        for (int i = 0; i < 4; ++i) m.lineHandlers.push_back(&word(i));
        for (int i = 0; i < 4; ++i) m.lineHandlerEndPoints.push_back(&picture(i));
        step();
        ASSERT_FALSE(m.next()->activeSelf()) << where;
        const auto& chosen = m.phrasesChoices();
        ASSERT_EQ(chosen.size(), 4u) << where;
        for (int i = 0; i < 4; ++i) {
            const std::string name = chosen[i]->objectName[c.english ? 0 : 1];
            rt::GameObject* start = m.lineHandlers[i].get();
            EXPECT_EQ(start->getComponentInChildren<LineHandler>()->correctAnswer, name) << where;
            EXPECT_EQ(start->transform().child(1)->gameObject().getComponentInChildren<rt::Text>()->text(), name) << where;
            rt::GameObject* end = m.lineHandlerEndPoints[i].get();
            EXPECT_EQ(end->name(), "Picture" + std::to_string(i)) << where;
            EXPECT_EQ(end->getComponentInChildren<LineHandlerEnd>()->answer, name) << where;
            EXPECT_EQ(end->transform().child(1)->child(0)->child(0)->gameObject().getComponent<rt::Image>()->sprite,
                      chosen[i]->imageAsset)
                << where;
        }
        EXPECT_EQ(m.linesToMatch(), 4) << where;
        gm().LoadScene(1);
        settle();
    }
}

TEST(MatchLinesSlots, TheTableChoosesBySlotTrackLessonAndVisit) {
    struct Case {
        Track track;
        int lesson, visit;
        const char* slot;  // nullptr: none
        bool cesp;
    };
    const Case cases[] = {
        {Track::FAP, 8, 0, "Fap8_3", false},     {Track::FAP, 41, 3, "Fap41_1", false},
        {Track::FAP, 601, 0, "Fap601", false},   {Track::FAP, 608, 0, "Fap608", false},
        {Track::FAP, 609, 0, "FAP4_3", false},   {Track::FAP, 614, 0, "FAP4_3", false},
        {Track::FAP, 615, 0, "Fap615", false},   {Track::FAP, 626, 0, "Fap626", false},
        {Track::FAP, 627, 0, "FAP4_3", false},   {Track::FAP, 701, 0, "FAP7a_3", false},
        {Track::FAP, 702, 0, "FAP4_3", false},   {Track::FAP, 704, 0, "FAP7d_3", false},
        {Track::FAP, 3004, 0, "Fap30d_3", false}, {Track::FAP, 4, 0, "FAP4_3", false},
        {Track::CSP, 20, 5, "Csp20_3", false},   {Track::CSP, 35, 0, "Csp35_3", false},
        {Track::CSP, 35, 1, "Csp35_4", false},   {Track::CSP, 35, 2, nullptr, false},
        {Track::CSP, 37, 0, "Csp37_2", false},   {Track::CSP, 41, 0, "Csp41_1", false},
        {Track::CSP, 42, 0, "Csp41_1", false},   {Track::CSP, 8, 0, "FAP4_3", true},
    };
    for (const Case& c : cases) {
        ActivityContext at;
        at.track = c.track;
        at.lesson = c.lesson;
        at.visit = c.visit;
        const auto* row = MatchLinesManager::slots().rowFor(at);
        const std::string where = std::string(c.track == Track::FAP ? "FAP" : "CSP") + std::to_string(c.lesson) + " visit " +
                                  std::to_string(c.visit);
        ASSERT_EQ(row != nullptr, c.slot != nullptr) << where;
        if (!row) continue;
        EXPECT_STREQ(row->name, c.slot) << where;
        EXPECT_EQ(row->log != nullptr && std::string(row->log) == "CESP", c.cesp) << where;
    }
}

// 1.5 s after the last line every line goes, Next and its panel show, the visit is counted and the
// activity is journaled with its slot and wrong lines.
TEST_F(MatchLinesTest, TheActivityEndsOneAndAHalfSecondsAfterTheLastLine) {
    auto& m = board("MatchingWordsToImageGame", false, 35, {thing("dog", "aso"), thing("cat", "pusa")}, 2, 2);
    const int visitsBefore = gm().GetRepeatableDict()["MatchingWordsToImageGame"];
    drawLine(canvasPosOf(*startOf("aso")), canvasPosOf(*endsOf("pusa").front()));  // a wrong line first
    for (const char* w : {"aso", "pusa"}) drawLine(canvasPosOf(*startOf(w)), canvasPosOf(*endsOf(w).front()));
    const double last = now();
    const auto lines = engine().findAllOfType<rt::LineRenderer>();
    ASSERT_EQ(lines.size(), 2u);
    const double shown = timeWhen([&] { return m.next()->activeSelf(); });
    EXPECT_GE(shown - last, MatchLinesManager::kEndDelay - 1e-9);
    EXPECT_LT(shown - last, MatchLinesManager::kEndDelay + 1.5 / 60);
    for (rt::LineRenderer* line : lines) EXPECT_FALSE(line->enabled());
    EXPECT_EQ(gm().GetRepeatableDict()["MatchingWordsToImageGame"], visitsBefore + 1);
    EXPECT_EQ(completions(), (std::vector<std::pair<std::string, int>>{{"Csp35_3", 1}}));
}

// Short content: the rows without an entry are hidden and the activity ends after the lines that
// can be drawn; a slot that gives nothing shows Next at once without journaling a completion.
TEST_F(MatchLinesTest, ShortContentHidesWhatCannotBePlayedAndStillEnds) {
    struct Case {
        const char* what;
        bool fap;
        int lesson, visit;
        int things, words, pictures;
        int shownWords, shownPictures;
        int lines;  // lines that end the activity; 0: Next shows at once
        const char* error;
    };
    const Case cases[] = {
        {"fewer entries than rows", true, 601, 0, 2, 3, 3, 2, 2, 2, "has 2 entries for 3 words and 3 pictures"},
        {"more pictures than words", true, 601, 0, 3, 2, 3, 2, 2, 2, "2 words for 3 pictures"},
        {"no slot for a third visit", false, 35, 2, 3, 3, 3, 0, 0, 0, "content slot (none) gives nothing to match"},
    };
    for (const Case& c : cases) {
        std::vector<const ScriptableImageAssets*> all{thing("dog", "aso"), thing("cat", "pusa"), thing("sun", "araw")};
        all.resize(static_cast<std::size_t>(c.things));
        const std::size_t completedBefore = completions().size();
        rt::LogCapture logs;
        auto& m = board("MatchingWordsToImageGame", c.fap, c.lesson, all, c.words, c.pictures, c.visit);
        EXPECT_TRUE(logs.containsError(c.error)) << c.what;
        EXPECT_EQ(m.linesToMatch(), c.lines) << c.what;
        int shownWords = 0, shownPictures = 0;
        for (auto& w : m.lineHandlers) shownWords += w->activeSelf() ? 1 : 0;
        for (auto& p : m.lineHandlerEndPoints) shownPictures += p->activeSelf() ? 1 : 0;
        EXPECT_EQ(shownWords, c.shownWords) << c.what;
        EXPECT_EQ(shownPictures, c.shownPictures) << c.what;
        EXPECT_EQ(m.next()->activeSelf(), c.lines == 0) << c.what;
        for (const ScriptableImageAssets* t : m.phrasesChoices()) {
            const std::string& w = t->objectName[c.fap ? 0 : 1];
            if (LineHandler* s = startOf(w); s && !endsOf(w).empty()) drawLine(canvasPosOf(*s), canvasPosOf(*endsOf(w).front()));
        }
        EXPECT_EQ(m.correctAnswers, c.lines) << c.what;
        advance(MatchLinesManager::kEndDelay + 0.1);
        // Nothing to match is no completion to journal.
        EXPECT_EQ(completions().size(), completedBefore + (c.lines > 0 ? 1 : 0)) << c.what;
        EXPECT_TRUE(m.next()->activeSelf()) << c.what;
        gm().LoadScene(1);
        settle();
    }
}

}  // namespace
}  // namespace dalawa::testing

namespace dalawa::testing {
namespace {

// What `dalawa validate` reports ahead of time: slots shorter than the board, records without a
// picture or a word in the languages the words need, more pictures than words, rows without their
// handler.
TEST_F(MatchLinesTest, ValidationReportsTheContentBounds) {
    startLesson(card(true, 601, {"MatchingWordsToImageGame"}));
    auto& m = uiObject("Controller", nullptr, {0, 0}, {1, 1}).addComponent<MatchLinesManager>();
    auto* noPicture = record<ScriptableImageAssets>("things/blank");
    noPicture->objectName = {"blank", "wala"};
    auto* english = record<ScriptableImageAssets>("things/english");
    english->objectName = {"only"};
    english->imageAsset = sprite("pictures/english");
    const std::vector<const ScriptableImageAssets*> good{thing("dog", "aso"), thing("cat", "pusa"), thing("sun", "araw")};
    for (const auto& row : MatchLinesManager::slots().rows()) m.slotData.list(row.name) = good;
    m.slotData.list("Fap601") = {good[0], good[1]};
    m.slotData.list("Csp20_3") = {good[0], noPicture, english};
    for (int i = 0; i < 2; ++i) m.lineHandlers.push_back(&word(i));
    for (int i = 0; i < 3; ++i) m.lineHandlerEndPoints.push_back(&picture(i));
    rt::GameObject& bare = uiObject("Bare", nullptr, {0, 0}, {10, 10});
    uiObject("Empty", &bare.transform(), {0, 0}, {10, 10});
    m.lineHandlers.push_back(&bare);
    std::vector<std::string> problems;
    m.validateContent(problems);
    auto reported = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    for (const char* expected : {"content slot Fap601 has 2 entries for 3 words and pictures",
                                 "content slot Csp20_3[1]: record \"things/blank\" has no picture",
                                 "content slot Csp20_3[2]: record \"things/english\" has 1 names; the words need 2",
                                 "lineHandlers[2]: no LineHandler under its first child"})
        EXPECT_TRUE(reported(expected)) << expected << "\n" << all;
    EXPECT_FALSE(reported("content slot Fap8_3")) << all;
    EXPECT_FALSE(reported("pictures for")) << all;  // three pictures for three words
}

}  // namespace
}  // namespace dalawa::testing
