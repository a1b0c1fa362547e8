// The grown-ups' corner on the demo pack: it opens only through its gate, it numbers lessons as
// the cards do, and it keeps the school's sync address and key.
#include "../core/AppFixture.h"
#include "core/GameManager.h"
#include "core/Journal.h"
#include "core/SyncClient.h"
#include "shell/CornerReport.h"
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
    // The gate's right digit, as GrownUpsGateTest plays it through the real input path.
    void throughTheGate() {
        run("tap #GrownUpsGate");
        advance(1);
        ASSERT_EQ(scene(), "GrownUpsGate");
        run("hold Canvas/Gate/HoldStep/Hold 3.2");
        const auto gates = engine().findAllOfType<GrownUpsGate>();
        ASSERT_EQ(gates.size(), 1u);
        GrownUpsGate* gate = gates.front();
        run("tap text:\"" + std::to_string(gate->number()) + "\"");
        advance(1.5);
    }
    // The guest finishes FAP lesson 2, then a player Ana is added and the corner opened.
    void cornerAfterTheGuestsLessonAndAna() {
        startLesson(card(true, 2, {"FlashingCards"}));
        next();
        std::string error;
        ASSERT_TRUE(gm().AddPlayer("Ana", "", error)) << error;
        gm().LoadScene(0);
        settle();
        throughTheGate();
    }
};

TEST_F(GrownUpsCornerTest, TheSchoolsAddressAndKeyAreCheckedKeptAndHandedToTheSyncClient) {
    std::vector<SyncSettings> heard;
    setSyncSettingsListener([&](const SyncSettings& s) { heard.push_back(s); });
    throughTheGate();
    ASSERT_EQ(scene(), "GrownUps");
    GrownUpsCorner* corner = engine().findAllOfType<GrownUpsCorner>().front();
    GameManager::instance->GameLanguage(0);  // the texts below are the English ones
    run("tap Canvas/Corner/School");
    ASSERT_TRUE(corner->school->syncDialog->activeInHierarchy());
    const struct {
        const char* address;
        const char* key;
        const char* error;  // empty: kept
    } cases[] = {
        {"https://school.local", "7QKD-M2XA-9RTW-4HNE-C8VB", "That address does not look right"},
        {"", "7QKD-M2XA-9RTW-4HNE-C8VB", "That address does not look right"},
        {"192.168.1.20:8750", "7QKD", "Type the whole key"},
        {" 192.168.1.20:8750 ", "7qkd m2xa 9rtw 4hne c8vb", ""},
    };
    for (const auto& c : cases) {
        corner->school->syncAddressField->setText(c.address);
        corner->school->syncKeyField->setText(c.key);
        run("tap Canvas/Corner/Sync/Box/Save");
        if (*c.error) {
            EXPECT_NE(corner->school->syncError->text().find(c.error), std::string::npos) << c.address << " " << c.key;
            EXPECT_FALSE(std::filesystem::exists(dataDir() / SyncSettings::kFileName));
            EXPECT_TRUE(heard.empty());
        }
    }
    EXPECT_FALSE(corner->school->syncDialog->activeInHierarchy());
    std::string error;
    const std::optional<SyncSettings> kept = loadSyncSettings(dataDir(), error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->address, "http://192.168.1.20:8750");
    EXPECT_EQ(kept->key, "7QKDM2XA9RTW4HNEC8VB");
    EXPECT_EQ(kept->deviceId, GameManager::instance->journal()->deviceId());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].key, kept->key);
    EXPECT_EQ(corner->statusText->text(), "This device sends its progress to http://192.168.1.20:8750");
    // Opened again: the address as kept, and the key never shown.
    run("tap Canvas/Corner/School");
    EXPECT_EQ(corner->school->syncAddressField->text(), "http://192.168.1.20:8750");
    EXPECT_EQ(corner->school->syncKeyField->text(), "");
    run("tap Canvas/Corner/Sync/Box/Cancel");
    EXPECT_FALSE(corner->school->syncDialog->activeInHierarchy());
    setSyncSettingsListener(nullptr);
}

TEST_F(GrownUpsCornerTest, TheSchoolDialogSaysWhatTheSyncClientHasDoneWhileItIsOpen) {
    std::optional<SyncClient::Status> now;
    bool sending = false;
    setSyncStatusSource([&]() -> std::optional<SyncClient::Status> { return sending ? now : std::nullopt; });
    throughTheGate();
    ASSERT_EQ(scene(), "GrownUps");
    GrownUpsCorner* corner = engine().findAllOfType<GrownUpsCorner>().front();
    GameManager::instance->GameLanguage(0);
    run("tap Canvas/Corner/School");
    ASSERT_TRUE(corner->school->syncDialog->activeInHierarchy());
    EXPECT_EQ(corner->school->syncStatus->text(), "Nothing is sent yet: type the school's address and the key");
    const struct {
        SyncClient::Status status;
        const char* says;
    } cases[] = {
        {{0, -1, "", false}, "Sending starts in a moment"},
        {{12, 0, "", false}, "Everything is sent to the school"},
        {{3, 40, "", false}, "40 entries wait to be sent"},
        {{3, 40, "connection refused", false}, "40 entries wait: the last try failed (connection refused)"},
        {{0, 7, "unknown key", true}, "The school refused this device's key: ask the teacher for a new one"},
    };
    sending = true;
    for (const auto& c : cases) {
        now = c.status;
        advance(1.1);  // the line follows the client while the dialog is open
        EXPECT_EQ(corner->school->syncStatus->text(), c.says);
    }
    // A long reason is cut to the line, between characters.
    now = SyncClient::Status{0, 5, std::string(200, 'x'), false};
    advance(1.1);
    EXPECT_LT(corner->school->syncStatus->text().size(), 140u);
    EXPECT_NE(corner->school->syncStatus->text().find("...)"), std::string::npos);
    run("tap Canvas/Corner/Sync/Box/Cancel");
    setSyncStatusSource(nullptr);
}

TEST_F(GrownUpsCornerTest, WithoutTheGatesPassItGoesBackToTheFirstScene) {
    GrownUpsGate::consumePass();  // a pass another test left in the process
    rt::LogCapture logs;
    open();
    EXPECT_EQ(scene(), "Start");
    EXPECT_TRUE(logs.containsError("opens only through its gate"));
}

TEST_F(GrownUpsCornerTest, APassOpensItOnce) {
    throughTheGate();
    EXPECT_EQ(scene(), "GrownUps");
    EXPECT_FALSE(GrownUpsGate::passed());  // taken by the corner
    open();  // a second opening without the gate
    EXPECT_EQ(scene(), "Start");
}

// The corner opens in the language the grown-up chose last in it, whatever the child played last;
// the child's language comes back when the corner closes.
TEST_F(GrownUpsCornerTest, ItOpensInTheLanguageChosenLastInItAndGivesTheChildsBack) {
    gm().GameLanguage(0);
    throughTheGate();
    ASSERT_EQ(scene(), "GrownUps");
    engine().findAllOfType<GrownUpsCorner>().front()->language->SwitchLanguage();
    EXPECT_EQ(gm().GameLanguage(), 1);
    run("tap Canvas/Corner/Done");
    advance(1.5);
    ASSERT_EQ(scene(), "Start");
    EXPECT_EQ(gm().GameLanguage(), 0) << "the child's language is given back";
    throughTheGate();
    ASSERT_EQ(scene(), "GrownUps");
    EXPECT_EQ(gm().GameLanguage(), 1) << "the corner's own choice";
    engine().findAllOfType<GrownUpsCorner>().front()->language->SwitchLanguage();
    run("tap Canvas/Corner/Done");
    advance(1.5);
    gm().GameLanguage(1);  // the child plays the Filipino track
    throughTheGate();
    EXPECT_EQ(gm().GameLanguage(), 0);
}

// The guest's lessons are listed as a player's are: a row of their own, first, whose detail shows the
// guest's progress, with nothing to rename or remove.
TEST_F(GrownUpsCornerTest, TheGuestsLessonsAreListedLikeAPlayers) {
    gm().GameLanguage(0);
    ASSERT_TRUE(gm().playingAsGuest());
    cornerAfterTheGuestsLessonAndAna();
    ASSERT_EQ(scene(), "GrownUps");
    GrownUpsCorner* corner = engine().findAllOfType<GrownUpsCorner>().front();
    rt::Transform* list = corner->players->playerRowTemplate->transform().parent();
    rt::Transform* guest = list->find("Guest");
    rt::Transform* ana = list->find("Player1");
    ASSERT_TRUE(guest && ana);
    EXPECT_GT(guest->gameObject().rectTransform()->anchoredPosition.y, ana->gameObject().rectTransform()->anchoredPosition.y);
    run("tap Canvas/Corner/Guest");
    EXPECT_EQ(corner->players->detailName->text(), "Guest");
    EXPECT_NE(corner->players->progressFap->text().find("Lesson 2"), std::string::npos) << corner->players->progressFap->text();
    EXPECT_FALSE(corner->players->changeButton->activeSelf());
    EXPECT_FALSE(corner->players->removeButton->activeSelf());
    run("tap Canvas/Corner/Player1");
    EXPECT_EQ(corner->players->detailName->text(), "Ana");
    EXPECT_EQ(corner->players->progressFap->text().find("Lesson 2"), std::string::npos) << "Ana did not play it";
    EXPECT_TRUE(corner->players->changeButton->activeSelf());
    EXPECT_TRUE(corner->players->removeButton->activeSelf());
}

// The journal opens when first needed; the corner opens it before reading it, so a lesson it still
// had to recover from the record (a run cut short between the two writes) is in what it shows.
TEST_F(GrownUpsCornerTest, ALessonTheJournalHadStillToRecoverIsShown) {
    gm().GameLanguage(0);
    ASSERT_TRUE(gm().playerData() && gm().journal());
    PlayerData record = *gm().playerData();
    record.fapSesh = {GameSessions(true, 2, {})};
    gm().journal()->recoverFiledLessons(record);
    ASSERT_FALSE(gm().journal()->isOpen());
    throughTheGate();
    ASSERT_EQ(scene(), "GrownUps");
    GrownUpsCorner* corner = engine().findAllOfType<GrownUpsCorner>().front();
    run("tap Canvas/Corner/Guest");
    EXPECT_NE(corner->players->progressFap->text().find("Lesson 2"), std::string::npos) << corner->players->progressFap->text();
}

// Adding the first player asks, once, whether the guest's lessons go to them; yes copies the guest's
// filed lessons into their record, so their cards show the guest's ticks. A second player is not asked.
TEST_F(GrownUpsCornerTest, TheFirstPlayerIsOfferedTheGuestsLessonsOnce) {
    gm().GameLanguage(0);
    startLesson(card(true, 2, {"FlashingCards"}));
    next();
    gm().LoadScene(0);
    settle();
    throughTheGate();
    ASSERT_EQ(scene(), "GrownUps");
    GrownUpsCorner* corner = engine().findAllOfType<GrownUpsCorner>().front();
    auto add = [&](const std::string& name) {
        corner->players->AddPlayer();
        corner->players->nameField->setText(name);
        corner->players->SaveEdit();
        step();
    };
    ASSERT_FALSE(corner->players->carryDialog->activeSelf());
    add("Ana");
    ASSERT_TRUE(corner->players->carryDialog->activeSelf());
    EXPECT_NE(corner->players->carryQuestion->text().find("Ana"), std::string::npos) << corner->players->carryQuestion->text();
    EXPECT_EQ(corner->players->carryLessons->text(), "Lesson 2");
    run("tap Canvas/Corner/CarryDialog/Box/Yes");
    EXPECT_FALSE(corner->players->carryDialog->activeSelf());
    EXPECT_EQ(corner->statusText->text(), "Ana has the guest's lessons now.");
    add("Ben");
    EXPECT_FALSE(corner->players->carryDialog->activeSelf()) << "only the first player is asked";

    const PlayerEntry* ana = gm().players().find(gm().players().all().front().documentId);
    ASSERT_TRUE(ana);
    ASSERT_TRUE(gm().PlayAs(ana->documentId));
    EXPECT_TRUE(gm().LessonDone(true, 2)) << "the guest's tick is Ana's";
    ASSERT_TRUE(gm().PlayAs(gm().players().all().back().documentId));
    EXPECT_FALSE(gm().LessonDone(true, 2)) << "and not Ben's";
}

// The rows are made as the corner opens; every dialog (a shade over the corner) must still cover them.
TEST_F(GrownUpsCornerTest, TheCornersDialogsDrawOverThePlayerRows) {
    cornerAfterTheGuestsLessonAndAna();
    GrownUpsCorner* corner = engine().findAllOfType<GrownUpsCorner>().front();
    const rt::Transform* area = corner->players->playerRowTemplate->transform().parent();
    int lastRow = -1, dialogs = 0;
    for (const rt::Transform* child : area->children()) {
        const std::string& name = child->gameObject().name();
        if (name == "Guest" || name.rfind("Player", 0) == 0) lastRow = std::max(lastRow, child->siblingIndex());
    }
    ASSERT_GE(lastRow, 1) << "the guest's and Ana's rows";
    for (const rt::Transform* child : area->children()) {
        if (!child->find("Shade")) continue;
        ++dialogs;
        EXPECT_GT(child->siblingIndex(), lastRow) << child->gameObject().name() << " draws under a player row";
    }
    EXPECT_GE(dialogs, 4);
}

// Not now is an answer too: the question is not asked again, even of a first player added later.
TEST_F(GrownUpsCornerTest, NotNowIsNotAskedAgain) {
    startLesson(card(false, 14, {"FlashingCards"}));
    next();
    gm().LoadScene(0);
    settle();
    throughTheGate();
    GrownUpsCorner* corner = engine().findAllOfType<GrownUpsCorner>().front();
    corner->players->AddPlayer();
    corner->players->nameField->setText("Ana");
    corner->players->SaveEdit();
    ASSERT_TRUE(corner->players->carryDialog->activeSelf());
    run("tap Canvas/Corner/CarryDialog/Box/No");
    EXPECT_FALSE(corner->players->carryDialog->activeSelf());
    std::string error;
    ASSERT_TRUE(gm().RemovePlayer(gm().players().all().front().documentId, error)) << error;
    corner->players->AddPlayer();
    corner->players->nameField->setText("Ben");
    corner->players->SaveEdit();
    EXPECT_FALSE(corner->players->carryDialog->activeSelf());
    ASSERT_TRUE(gm().PlayAs(gm().players().all().front().documentId));
    EXPECT_FALSE(gm().LessonDone(false, 14));
}

// However many players there are, the list stays above the corner's tools.
TEST_F(GrownUpsCornerTest, AFullListStaysAboveTheTools) {
    std::string error;
    for (std::size_t i = 0; i < Players::kMaxPlayers; ++i)
        ASSERT_TRUE(gm().AddPlayer("P" + std::to_string(i), "", error)) << error;
    throughTheGate();
    ASSERT_EQ(scene(), "GrownUps");
    GrownUpsCorner* corner = engine().findAllOfType<GrownUpsCorner>().front();
    rt::Transform* last = corner->players->playerRowTemplate->transform().parent()->find("Player" + std::to_string(Players::kMaxPlayers));
    rt::Transform* tools = corner->players->playerRowTemplate->transform().parent()->find("School");
    ASSERT_TRUE(last && tools);
    rt::Vec2 row[4], tool[4];
    last->gameObject().rectTransform()->worldCorners(row);
    tools->gameObject().rectTransform()->worldCorners(tool);
    EXPECT_GT(row[0].y, tool[1].y) << "the last row's bottom is below the tools' top";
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
    corner->players->AddPlayer();
    step();
    rt::GameObject* dialog = corner->players->editDialog.get();
    ASSERT_TRUE(dialog && dialog->activeInHierarchy());
    int rows = 0;
    for (const char* name : {"Player1", "Player2"}) {
        rt::Transform* row = corner->players->playerRowTemplate->transform().parent()->find(name);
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

// The report drawn in the corner is the chosen player's, per track: the guest's filed lesson is a
// row with its time plotted beside it; a player who played nothing sees "Nothing yet" and no row.
TEST_F(GrownUpsCornerTest, TheReportPanelShowsTheChosenPlayersLessons) {
    gm().GameLanguage(0);
    cornerAfterTheGuestsLessonAndAna();
    ASSERT_EQ(scene(), "GrownUps");
    GameManager::instance->GameLanguage(0);
    CornerReport* report = engine().findAllOfType<CornerReport>().front();
    ASSERT_FALSE(report->isOpen());

    run("tap Canvas/Corner/Guest");
    run("tap Canvas/Corner/Report");
    ASSERT_TRUE(report->isOpen());
    run("expect-text Canvas/Corner/ReportPanel/Box/Title \"Guest: the report\"");
    EXPECT_TRUE(report->showsFap());
    ASSERT_EQ(report->shownRows().size(), 1u);
    run("expect-text Canvas/Corner/ReportPanel/Box/Row1/Lesson \"2\"");
    run("expect-text Canvas/Corner/ReportPanel/Box/Row1/Done \"1x\"");
    EXPECT_EQ(report->shownBars().size(), 1u);
    EXPECT_FALSE(report->nothingYet->gameObject().activeSelf());
    EXPECT_FALSE(report->nextButton->activeSelf()) << "one page holds one row";
    run("tap Canvas/Corner/ReportPanel/Box/Csp");
    EXPECT_TRUE(report->shownRows().empty()) << "the guest played no CSP lesson";
    EXPECT_TRUE(report->nothingYet->gameObject().activeSelf());
    run("tap Canvas/Corner/ReportPanel/Box/Back");
    EXPECT_FALSE(report->isOpen());

    run("tap Canvas/Corner/Player1");
    run("tap Canvas/Corner/Report");
    ASSERT_TRUE(report->isOpen());
    run("expect-text Canvas/Corner/ReportPanel/Box/Title \"Ana: the report\"");
    EXPECT_TRUE(report->shownRows().empty()) << "Ana did not play lesson 2";
    EXPECT_TRUE(report->shownBars().empty());
    ASSERT_TRUE(report->nothingYet->gameObject().activeSelf());
    EXPECT_NE(report->nothingYet->text().find("Nothing yet"), std::string::npos) << report->nothingYet->text();
    // The panel follows the corner's language.
    GameManager::instance->GameLanguage(1);
    step();
    run("expect-text Canvas/Corner/ReportPanel/Box/Title \"Ana: ang ulat\"");
    EXPECT_NE(report->nothingYet->text().find("Wala pa"), std::string::npos) << report->nothingYet->text();
}

// On a device where nobody has played yet, the report says so on both tracks, with no row, bar or
// empty plot.
TEST_F(GrownUpsCornerTest, TheReportOfAnEmptyDeviceSaysNothingYet) {
    throughTheGate();
    ASSERT_EQ(scene(), "GrownUps");
    GameManager::instance->GameLanguage(0);
    CornerReport* report = engine().findAllOfType<CornerReport>().front();
    run("tap Canvas/Corner/Report");
    ASSERT_TRUE(report->isOpen());
    for (const char* tab : {"Fap", "Csp"}) {
        run(std::string("tap Canvas/Corner/ReportPanel/Box/") + tab);
        EXPECT_TRUE(report->shownRows().empty()) << tab;
        EXPECT_TRUE(report->shownBars().empty()) << tab;
        EXPECT_FALSE(report->plotArea->activeSelf()) << tab;
        EXPECT_FALSE(report->nextButton->activeSelf()) << tab;
        run("expect-text Canvas/Corner/ReportPanel/Box/Nothing \"Nothing yet: no lesson of this track has been started.\"");
    }
}

// A player with more lessons than a page holds reads them page by page: no row or bar leaves the
// panel, the last page holds the rest, and the pages' bars share one scale.
TEST_F(GrownUpsCornerTest, ManyLessonsArePagedInsideTheReportPanel) {
    std::string error;
    const auto ana = gm().AddPlayer("Ana", "", error);
    ASSERT_TRUE(ana) << error;
    Journal* journal = gm().journal();
    ASSERT_TRUE(journal);
    constexpr int kLessons = 19;
    for (int i = 1; i <= kLessons; ++i) {
        journal->lessonStarted(ana->documentId, "Ana", true, i);
        journal->lessonFiled(ana->documentId);
    }
    throughTheGate();
    ASSERT_EQ(scene(), "GrownUps");
    GameManager::instance->GameLanguage(0);
    CornerReport* report = engine().findAllOfType<CornerReport>().front();
    run("tap Canvas/Corner/Player1");
    run("tap Canvas/Corner/Report");
    ASSERT_TRUE(report->isOpen());
    const int perPage = report->rowsPerPage;
    ASSERT_GT(kLessons, 2 * perPage);
    EXPECT_EQ(report->pageCount(), (kLessons + perPage - 1) / perPage);
    run("expect-text Canvas/Corner/ReportPanel/Box/Page \"Page 1 of 3\"");
    rt::Vec2 box[4];
    report->reportPanel->transform().find("Box")->gameObject().rectTransform()->worldCorners(box);
    auto inside = [&](const rt::GameObject& o) {
        rt::Vec2 c[4];
        o.rectTransform()->worldCorners(c);
        return c[0].x >= box[0].x && c[0].y >= box[0].y && c[2].x <= box[2].x && c[2].y <= box[2].y;
    };
    std::vector<std::string> seen;
    for (int page = 0; page < report->pageCount(); ++page) {
        EXPECT_EQ(report->page(), page);
        const std::size_t expected = page + 1 < report->pageCount() ? static_cast<std::size_t>(perPage)
                                                                    : static_cast<std::size_t>(kLessons - page * perPage);
        ASSERT_EQ(report->shownRows().size(), expected) << "page " << page;
        EXPECT_EQ(report->shownBars().size(), expected) << "page " << page;
        for (const auto& row : report->shownRows()) {
            EXPECT_TRUE(inside(*row)) << row->path() << " leaves the panel";
            seen.push_back(row->transform().find("Lesson")->gameObject().getComponent<rt::Text>()->text());
        }
        for (const auto& bar : report->shownBars()) EXPECT_TRUE(inside(*bar)) << bar->path() << " leaves the panel";
        run("tap Canvas/Corner/ReportPanel/Box/Next");
    }
    EXPECT_EQ(report->page(), report->pageCount() - 1) << "Next stops at the last page";
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kLessons));
    for (int i = 1; i <= kLessons; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i - 1)], std::to_string(i));
    run("tap Canvas/Corner/ReportPanel/Box/Previous");
    EXPECT_EQ(report->page(), report->pageCount() - 2);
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
