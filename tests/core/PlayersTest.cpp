// Players of one device: each plays and files under their own record, and a removal keeps a copy.
#include <fstream>
#include <set>

#include "AppFixture.h"
#include "core/PlayerRecords.h"
#include "core/Players.h"
#include "platform/SaveStore.h"

namespace dalawa::testing {
namespace {

using PlayersTest = AppFixture;

// Reads a player's record back through a fresh SaveStore, so the checks look at what reached the
// disk and not at the record the game manager holds in memory. A failed load is reported with the
// document id but does not stop the test, which goes on with whatever the returned record then
// holds.
PlayerData savedRecord(const std::filesystem::path& data, const std::string& documentId) {
    PlayerData record;
    EXPECT_TRUE(rt::SaveStore(data).loadRecord("pelkoSave/" + documentId + ".json", "data", record)) << documentId;
    return record;
}

// Ana files FAP lesson 21 and Ben files CSP lesson 3. Track and number both differ, so a log that
// lands in the wrong record shows up in the sizes as well as in the session index. LessonDone
// checks the record in play, savedRecord the files.
TEST_F(PlayersTest, TwoPlayersEachKeepOnlyTheirOwnLessons) {
    std::string error;
    const auto ana = gm().AddPlayer("Ana", "things/cat", error);
    const auto ben = gm().AddPlayer("Ben", "things/dog", error);
    ASSERT_TRUE(ana && ben) << error;

    ASSERT_TRUE(gm().PlayAs(ana->documentId));
    startLesson(card(true, 21, {"MemoryGame"}));
    // The flow has a single scene, so one step forward ends the lesson and files it.
    next();
    // No save is asked for between the two players, so Ana's lesson has to reach her file through
    // the lesson end or the switch itself for the later check to find it.
    ASSERT_TRUE(gm().PlayAs(ben->documentId));
    EXPECT_FALSE(gm().LessonDone(true, 21));
    startLesson(card(false, 3, {"Story"}));
    next();

    const PlayerData a = savedRecord(dataDir(), ana->documentId);
    const PlayerData b = savedRecord(dataDir(), ben->documentId);
    ASSERT_EQ(a.fapSesh.size(), 1u);
    EXPECT_EQ(a.fapSesh[0].sessionIndex, 21);
    EXPECT_TRUE(a.cspSesh.empty());
    ASSERT_EQ(b.cspSesh.size(), 1u);
    EXPECT_EQ(b.cspSesh[0].sessionIndex, 3);
    EXPECT_TRUE(b.fapSesh.empty());
    EXPECT_EQ(a.fullName, "Ana");
    EXPECT_EQ(b.fullName, "Ben");

    // Back to Ana: her record, not Ben's, and the guest has neither.
    ASSERT_TRUE(gm().PlayAs(ana->documentId));
    EXPECT_TRUE(gm().LessonDone(true, 21));
    EXPECT_FALSE(gm().LessonDone(false, 3));
    gm().PlayAsGuest();
    EXPECT_TRUE(gm().playingAsGuest());
    EXPECT_FALSE(gm().LessonDone(true, 21));
    EXPECT_FALSE(gm().LessonDone(false, 3));
    EXPECT_FALSE(gm().PlayAs("no-such-player"));
}

// The argument of SaveGame chooses between the guest file and the player's own. With Ana in play
// playingAsGuest() is false, so the lesson must be found in her file and no guest file may appear.
TEST_F(PlayersTest, SettingsPanelSavesAPlayersRecordToTheirOwnFile) {
    std::string error;
    const auto ana = gm().AddPlayer("Ana", "things/cat", error);
    ASSERT_TRUE(ana && gm().PlayAs(ana->documentId));
    startLesson(card(true, 21, {"MemoryGame"}));
    next();
    // Clears away any guest file from earlier, so one that exists afterwards can only come from
    // the SaveGame below. Removing a file that is not there is no error here; the call just
    // returns false.
    std::filesystem::remove(dataDir() / "pelkoSave" / "guest.json");
    gm().SaveGame(gm().playingAsGuest());  // what closing the settings panel does
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "pelkoSave" / "guest.json"));
    EXPECT_EQ(savedRecord(dataDir(), ana->documentId).fapSesh.size(), 1u);
}

// Removes the player who is in play, which has to do several things together: put the record under
// "removed", take the entry off the list and fall back to the guest, whose record does not have
// Ana's lesson 21.
TEST_F(PlayersTest, RemovingAPlayerKeepsTheirRecordAside) {
    std::string error;
    const auto ana = gm().AddPlayer("Ana", "things/cat", error);
    ASSERT_TRUE(ana && gm().PlayAs(ana->documentId));
    startLesson(card(true, 21, {"MemoryGame"}));
    next();

    const auto copy = gm().RemovePlayer(ana->documentId, error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(*copy, dataDir() / "pelkoSave" / "removed" / (ana->documentId + ".json"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "pelkoSave" / (ana->documentId + ".json")));
    EXPECT_EQ(gm().players().size(), 0u);
    EXPECT_TRUE(gm().playingAsGuest());
    EXPECT_FALSE(gm().LessonDone(true, 21));

    // The copy holds the record and who it was, so it can be put back by hand.
    rt::SaveStore store(dataDir());
    // One file carries two keyed records: "data" is the player's record, and "player" is the entry
    // from the list with the name and picture. Both are needed to put the player back.
    const std::string rel = "pelkoSave/removed/" + ana->documentId + ".json";
    PlayerData kept;
    ASSERT_TRUE(store.loadRecord(rel, "data", kept));
    EXPECT_EQ(kept.fapSesh.size(), 1u);
    PlayerEntry who;
    ASSERT_TRUE(store.loadRecord(rel, "player", who));
    EXPECT_EQ(who.name, "Ana");
    EXPECT_EQ(who.picture, "things/cat");

    // The list on disk is what the next start reads.
    Players reread(dataDir(), "pelkoSave/");
    // A second Players object on the same folder knows only what is on disk, so a size of 0 shows
    // that the removal was written and not just made in the manager's own list.
    reread.load();
    EXPECT_EQ(reread.size(), 0u);
    EXPECT_FALSE(gm().RemovePlayer(ana->documentId, error));
}

// Drives Players directly, without a lesson. The first removal takes the name <id>.json in the
// "removed" folder; the second finds it in use and gets <id>.2.json, so the earlier copy is not
// replaced.
TEST_F(PlayersTest, ASecondRemovalOfTheSameIdGetsItsOwnCopy) {
    std::string error;
    Players players(dataDir(), "pelkoSave/");
    const auto first = players.add("Ana", "things/cat", error);
    ASSERT_TRUE(first);
    rt::SaveStore store(dataDir());
    const std::string saved = "pelkoSave/" + first->documentId + ".json";
    // No lesson is played here, so the save file is written by hand to give the removal a record
    // to keep.
    ASSERT_TRUE(store.saveRecord(saved, "data", PlayerData(first->documentId, "Ana", "s", "d")));
    ASSERT_TRUE(players.remove(first->documentId, error));
    // The same player put back by hand and removed again: the first copy stays.
    ASSERT_TRUE(store.saveRecord(saved, "data", PlayerData(first->documentId, "Ana", "s", "d")));
    // add() takes no document id, so the list file is written directly to bring back the same one.
    // The temporary stream closes at the end of the statement, which gets the text onto the disk
    // before load() reads it.
    std::ofstream(dataDir() / Players::kFileName)
        << R"({"version":1,"players":[{"documentId":")" << first->documentId << R"(","name":"Ana","picture":"x"}]})";
    players.load();
    const auto second = players.remove(first->documentId, error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->filename(), first->documentId + ".2.json");
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "pelkoSave" / "removed" / (first->documentId + ".json")));
}

// The lessons the journal has filed for the player, as "FAP 21".
std::set<std::string> filedInJournal(const std::filesystem::path& data, const std::string& documentId) {
    JournalContents c;
    std::string error;
    EXPECT_TRUE(Journal::read(data, c, error)) << error;
    // A set ignores repeats and sorts by text, so callers compare which lessons were filed, not
    // how often or in what order; "CSP 4" comes before "FAP 21".
    std::set<std::string> out;
    for (const JournalEvent& e : c.events)
        if (e.kind == "lesson_filed" && e.documentId == documentId)
            out.insert((e.isFap ? "FAP " : "CSP ") + std::to_string(e.lessonIndex));
    return out;
}

std::string readText(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as they are, so a file that was moved can be compared exactly
    // with the text written to it. A file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A player's save file changed by a newer version or damaged: what is kept, what is moved aside, and
// the lesson filed before it is never written over.
TEST_F(PlayersTest, ASaveFileItCannotFullyReadIsKeptOrMovedAsideNeverOverwritten) {
    struct Case {
        const char* what;
        const char* from;  // replaced in the saved text
        const char* to;
        const char* kept;  // written back after the next lesson; nullptr: the file is moved aside as it was
    };
    // Each "from" text must occur literally in the saved file, so these rows depend on JSON
    // written without spaces after the colons. "cspSesh" is still an empty array at that point
    // because only FAP lesson 21 has been filed.
    const Case cases[] = {
        {"a member of a newer version", R"("studentPhoto":"")", R"("studentPhoto":"","avatarColor":"red")",
         R"("avatarColor":"red")"},
        {"a newer member in a lesson log", R"("sessionIndex":21,)", R"("sessionIndex":21,"stars":3,)",
         R"("stars":3)"},
        {"a member of the wrong type", R"("fullName":"Ana")", R"("fullName":7)", nullptr},
        {"lessons of the wrong type", R"("cspSesh":[])", R"("cspSesh":{})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto ana = gm().AddPlayer("Ana", "things/cat", error);
        ASSERT_TRUE(ana) << error;
        ASSERT_TRUE(gm().PlayAs(ana->documentId));
        startLesson(card(true, 21, {"MemoryGame"}));
        next();
        // Ana must not be in play while her file is edited; switching back to her below is what
        // makes the changed file be read.
        gm().PlayAsGuest();
        const auto file = dataDir() / "pelkoSave" / (ana->documentId + ".json");
        std::string text = readText(file);
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

        // Capturing starts before the switch because reading the changed file may already log that
        // it was moved.
        rt::LogCapture logs;
        ASSERT_TRUE(gm().PlayAs(ana->documentId));
        startLesson(card(false, 4, {"Story"}));
        next();
        // A file with unknown members is still usable: lesson 21 from before the edit and lesson 4
        // from after it are both there, and the unknown member is still in the text after the
        // rewrite.
        if (c.kept) {
            const PlayerData a = savedRecord(dataDir(), ana->documentId);
            EXPECT_EQ(a.fapSesh.size(), 1u);
            EXPECT_EQ(a.cspSesh.size(), 1u);
            EXPECT_NE(readText(file).find(c.kept), std::string::npos) << readText(file);
        } else {
            // += adds to the file name itself, giving <id>.json.unreadable; / would have named a
            // file inside a folder.
            auto aside = file;
            aside += ".unreadable";
            EXPECT_EQ(readText(aside), text);
            EXPECT_TRUE(logs.containsError("moved it to")) << c.what;
        }
        // Holds for both outcomes: even when the save file was moved aside, the journal still
        // lists lesson 21 next to the new lesson 4.
        EXPECT_EQ(filedInJournal(dataDir(), ana->documentId), (std::set<std::string>{"CSP 4", "FAP 21"}));
        // The list is deleted and read again so that the next case does not add its Ana beside
        // this one.
        EXPECT_TRUE(std::filesystem::remove(dataDir() / Players::kFileName));
        gm().players().load();
    }
}

TEST_F(PlayersTest, APlayerWhoseSaveFileIsDamagedCanStillBeRemoved) {
    // Four kinds of damage: JSON cut off in the middle, a "data" member that is not an object, a
    // top level that is not an object, and an empty file.
    const char* damaged[] = {R"({"data":{"fapSesh":[{"isFap":tr)", R"({"data":7})", "[1,2]", ""};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        std::string error;
        const auto ana = gm().AddPlayer("Ana", "things/cat", error);
        ASSERT_TRUE(ana) << error;
        const auto file = dataDir() / "pelkoSave" / (ana->documentId + ".json");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        const auto copy = gm().RemovePlayer(ana->documentId, error);
        ASSERT_TRUE(copy) << error;
        // The plain name is expected in every round, which relies on each added player getting a
        // new document id; a repeated id would lead to a ".2" copy.
        EXPECT_EQ(*copy, dataDir() / "pelkoSave" / "removed" / (ana->documentId + ".json"));
        EXPECT_EQ(readText(*copy), text);  // as it was
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(gm().players().size(), 0u);
    }
}

TEST(PlayerNames, AreCleanedAndChecked) {
    struct Case {
        const char* typed;
        const char* kept;  // nullptr: refused
    };
    // Some literals are split in two because a hex escape takes in every hex digit that follows:
    // "\xAE" directly before "anA" would swallow the a. The length limit counts characters, not
    // bytes: 24 letters pass and 25 are refused, while 20 letters of two bytes each pass. Of the
    // marks piled on the "a", four stay.
    const Case cases[] = {
        {"  Ana  ", "Ana"},
        {"Ana\tMaria\n", "Ana Maria"},
        {"Ana    Maria", "Ana Maria"},
        {"Nin\xCC\x83o", "Ni\xC3\xB1o"},  // a decomposed ñ is kept composed
        {"\x1b[31mRed", "[31mRed"},         // no escape sequence reaches a terminal or a report
        {"\xE2\x80\xAE" "anA", "anA"},            // a right-to-left override
        {"\xE2\x81\xA7" "Ana\xE2\x81\xA9 Cruz", "Ana Cruz"},  // an isolate and its end
        {"A\xE2\x80\x8Bn\xE2\x80\x8D" "a\xEF\xBB\xBF", "Ana"},  // zero-width space and joiner, byte order mark
        {"\xED\xA0\x80" "Ana", "Ana"},            // half a surrogate pair, as bytes
        {"\xCC\x81\xCC\x82\xCC\x83", nullptr},  // only combining marks
        {"\xCC\x81" "Ana \xCC\x82", "Ana"},      // marks with no letter to sit on
        {"a\xCC\xB2\xCC\xB2\xCC\xB2\xCC\xB2\xCC\xB2\xCC\xB2\xCC\xB2\xCC\xB2\xCC\xB2\xCC\xB2\xCC\xB2\xCC\xB2" "b",
         "a\xCC\xB2\xCC\xB2\xCC\xB2\xCC\xB2" "b"},  // a pile of marks keeps a few
        {"   ", nullptr},
        {"", nullptr},
        {"Abcdefghijklmnopqrstuvwx", "Abcdefghijklmnopqrstuvwx"},  // 24 letters
        {"Abcdefghijklmnopqrstuvwxy", nullptr},
        {"\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1"
         "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1",
         "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1"
         "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1"},  // 20 letters in 40 bytes
    };
    // These tests run without the fixture and so make their own folder. The process id keeps runs
    // at the same time apart, and leftovers under the same name are cleared first.
    const auto dir = std::filesystem::temp_directory_path() / ("dalawa-names-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Players players(dir, "pelkoSave/");
    for (const Case& c : cases) {
        std::string error;
        const auto added = players.add(c.typed, "things/cat", error);
        if (!c.kept) {
            EXPECT_FALSE(added) << c.typed;
            EXPECT_FALSE(error.empty()) << c.typed;
            continue;
        }
        ASSERT_TRUE(added) << c.typed << ": " << error;
        EXPECT_EQ(added->name, c.kept);
        // Each accepted player is taken out again, so the rows cannot fill the list and the count
        // below starts from zero.
        ASSERT_TRUE(players.remove(added->documentId, error)) << error;
    }
    std::string error;
    // Fills the list exactly to its limit; the next add must fail with a message that names the
    // limit.
    for (std::size_t i = 0; i < Players::kMaxPlayers; ++i) ASSERT_TRUE(players.add("P" + std::to_string(i), "x", error));
    EXPECT_FALSE(players.add("One more", "x", error));
    EXPECT_NE(error.find("at most"), std::string::npos);
    // A rename goes by the same rule as an add: a blank name is refused, and the old name stays.
    EXPECT_FALSE(players.rename(players.all()[0].documentId, " ", "", error));
    EXPECT_EQ(players.all()[0].name, "P0");
    std::filesystem::remove_all(dir);
}

// Half a surrogate pair escaped in one name (written by another program) costs that name its
// character, not every player their place.
TEST(PlayersFile, ALoneSurrogateEscapeInOneNameKeepsEveryPlayer) {
    const auto dir = std::filesystem::temp_directory_path() / ("dalawa-surrogate-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / Players::kFileName)
        << R"({"version":1,"players":[{"documentId":"a1","name":"Ana\ud800","picture":"things/cat"},)"
        << R"({"documentId":"b2","name":"Ben \ud83d\ude00","picture":"things/dog"},)"
        << R"({"documentId":"c3","name":"\udc00Cy","picture":"things/dog"}]})";
    Players players(dir, "pelkoSave/");
    players.load();
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players.all()[0].name, "Ana");
    EXPECT_EQ(players.all()[1].name, "Ben \xF0\x9F\x98\x80");  // a whole pair is a character
    EXPECT_EQ(players.all()[2].name, "Cy");
    EXPECT_FALSE(std::filesystem::exists(dir / "players.json.unreadable"));
    std::string error;
    // Renaming one player and loading again checks that the mended names also survive being
    // written back.
    ASSERT_TRUE(players.rename("a1", "Ana", "", error)) << error;
    players.load();
    EXPECT_EQ(players.size(), 3u);
    std::filesystem::remove_all(dir);
}

// Damage is handled at two levels. Text that does not parse costs the whole list, and the file is
// put aside; in a list that parses, only the bad entries are dropped.
TEST(PlayersFile, ADamagedFileIsPutAsideAndBadEntriesLeftOut) {
    const auto dir = std::filesystem::temp_directory_path() / ("dalawa-players-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir / Players::kFileName) << R"({"version":1,"players":[{"documentId":"a1","name":"Ana")";
        rt::LogCapture logs;
        Players players(dir, "pelkoSave/");
        players.load();
        EXPECT_EQ(players.size(), 0u);
        EXPECT_TRUE(logs.containsError("is not valid JSON"));
        EXPECT_TRUE(std::filesystem::exists(dir / "players.json.unreadable"));
    }
    {
        // The first id would lead out of the save folder and the third repeats "a1". Of the two
        // entries with the same id the earlier one stays, so the name is "Ana" and not "Twin".
        std::ofstream(dir / Players::kFileName)
            << R"({"version":1,"players":[{"documentId":"../../etc","name":"X","picture":""},)"
            << R"({"documentId":"a1","name":"Ana","picture":"things/cat"},{"documentId":"a1","name":"Twin","picture":""}]})";
        rt::LogCapture logs;
        Players players(dir, "pelkoSave/");
        players.load();
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players.all()[0].name, "Ana");
        EXPECT_TRUE(logs.containsError("has no usable document id"));
    }
    std::filesystem::remove_all(dir);
}

// Carrying the guest's lessons over to the player in play changes what their cards show at once,
// not only their save file; a lesson both filed keeps the player's own log.
TEST_F(PlayersTest, TheGuestsLessonsCarriedToThePlayerInPlayShowAtOnce) {
    // The guest files lesson 2 with two scenes, hence two steps forward, and lesson 3 with
    // MemoryGame. Ana later files lesson 3 with Story, so the scene name tells whose log was kept.
    startLesson(card(true, 2, {"MemoryGame", "Story"}));
    next();
    next();
    startLesson(card(true, 3, {"MemoryGame"}));
    next();
    std::string error;
    const auto ana = gm().AddPlayer("Ana", "things/cat", error);
    ASSERT_TRUE(ana) << error;
    ASSERT_TRUE(gm().PlayAs(ana->documentId));
    startLesson(card(true, 3, {"Story"}));
    next();
    EXPECT_FALSE(gm().LessonDone(true, 2));

    ASSERT_TRUE(gm().CarryGuestOver(ana->documentId, error)) << error;
    EXPECT_TRUE(gm().LessonDone(true, 2));
    // Ana's lesson 3 keeps its place at the front and the guest's lesson 2 is added behind it with
    // both its scenes; the guest's lesson 3 is left out, so there are 2 logs and not 3.
    ASSERT_EQ(gm().fapGameSessions().size(), 2u);
    EXPECT_EQ(gm().fapGameSessions()[0].sessionIndex, 3);
    EXPECT_EQ(gm().fapGameSessions()[0].sessions.at(0).sessionName, "Story") << "Ana's own log of lesson 3";
    EXPECT_EQ(gm().fapGameSessions()[1].sessions.size(), 2u);
    EXPECT_EQ(savedRecord(dataDir(), ana->documentId).fapSesh.size(), 2u);
    // The next lesson end files beside the carried lessons, not over them.
    startLesson(card(true, 4, {"MemoryGame"}));
    next();
    EXPECT_EQ(savedRecord(dataDir(), ana->documentId).fapSesh.size(), 3u);
}

// Without a data folder there are no players and no files, and a new guest record still plays.
TEST(PlayerRecords, WithoutADataFolderANewGuestRecordPlays) {
    PlayerRecords records("", "pelkoSave/", "Bisita", "school-0");
    // Nothing can be continued without a folder, yet the call still leaves a usable record behind.
    EXPECT_FALSE(records.continueLast());
    ASSERT_TRUE(records.record());
    EXPECT_EQ(records.record()->fullName, "Bisita");
    EXPECT_EQ(records.record()->id, "school-0");
    EXPECT_EQ(records.record()->documentId.size(), 36u);
    EXPECT_TRUE(records.playingAsGuest());
    EXPECT_EQ(records.players().size(), 0u);
    rt::LogCapture logs;
    // A refused switch logs an error and leaves the present record in place, so the guest can go
    // on playing.
    EXPECT_FALSE(records.playAs("someone"));
    EXPECT_TRUE(logs.containsError("No player \"someone\" on this device"));
    EXPECT_EQ(records.record()->fullName, "Bisita");
    EXPECT_EQ(records.nameClip("someone"), nullptr);
}

}  // namespace
}  // namespace dalawa::testing
