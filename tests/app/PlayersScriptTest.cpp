// Players through the real program: added in the grown-ups' corner behind its gate, playing under
// their own record, still there after a restart, and removed with a copy kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "DemoScriptTest.h"
#include "core/Players.h"
#include "core/SessionRecords.h"
#include "platform/SaveStore.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;

class PlayersScriptTest : public DemoScriptTest {
protected:
    // The gate's number comes from the seed: the scripts answer what seed 3 asks.
    PlayersScriptTest() : DemoScriptTest("players", "3") {}

    Players players() {
        Players p(dir_, "pelkoSave/");
        p.load();
        return p;
    }
};

TEST_F(PlayersScriptTest, APlayerAddedInTheCornerKeepsTheirDoneLessonAcrossARestart) {
    const auto record = play("players_first_run.txt");
    const Players added = players();
    ASSERT_EQ(added.size(), 1u);
    const PlayerEntry ana = added.all()[0];
    EXPECT_EQ(ana.name, "Ana");
    EXPECT_EQ(ana.picture, "things/dog");
    // The lesson was filed under her, in PlayerData.json and in her own save file.
    EXPECT_EQ(record["documentId"], ana.documentId);
    EXPECT_EQ(record["fullName"], "Ana");
    ASSERT_EQ(record["fapSesh"].size(), 1u);
    EXPECT_EQ(record["fapSesh"][0]["sessionIndex"], 2);
    PlayerData saved;
    ASSERT_TRUE(rt::SaveStore(dir_).loadRecord("pelkoSave/" + ana.documentId + ".json", "data", saved));
    ASSERT_EQ(saved.fapSesh.size(), 1u);
    EXPECT_EQ(saved.fapSesh[0].sessionIndex, 2);
    EXPECT_FALSE(fs::exists(dir_ / "pelkoSave" / "guest.json"));  // the guest's record is not hers
    // Her spoken name was made when she was added.
    bool voice = false;
    for (const auto& f : fs::directory_iterator(dir_ / "players" / "voices", std::filesystem::directory_options::none))
        voice = voice || f.path().filename().string().starts_with(ana.documentId);
    EXPECT_TRUE(voice);

    // Restarted on the same folder: the script checks the card and the track screen; the corner's
    // progress of her, dumped, names the lesson.
    const auto again = runScript("players_second_run.txt");
    EXPECT_NE(again.out.find("English lessons done: 1"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("Lesson 2: "), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("Filipino lessons done: 0"), std::string::npos) << again.out;
}

TEST_F(PlayersScriptTest, ARemovalAskedTwiceKeepsACopyAndReportsAreSavedAsFiles) {
    runScript("players_remove.txt");
    const Players left = players();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.all()[0].name, "Ani");
    EXPECT_EQ(left.all()[0].picture, "things/bird");

    // Ben's record went to the removed folder, with who he was; his own file is gone.
    std::vector<fs::path> copies;
    for (const auto& f : fs::directory_iterator(dir_ / "pelkoSave" / "removed")) copies.push_back(f.path());
    ASSERT_EQ(copies.size(), 1u);
    const std::string id = copies[0].stem().string();
    EXPECT_FALSE(fs::exists(dir_ / "pelkoSave" / (id + ".json")));
    rt::SaveStore store(dir_);
    PlayerEntry who;
    ASSERT_TRUE(store.loadRecord("pelkoSave/removed/" + id + ".json", "player", who));
    EXPECT_EQ(who.name, "Ben");
    EXPECT_EQ(who.picture, "things/monkey");
    PlayerData record;
    ASSERT_TRUE(store.loadRecord("pelkoSave/removed/" + id + ".json", "data", record));
    EXPECT_EQ(record.documentId, id);

    int csv = 0, html = 0;
    for (const auto& f : fs::directory_iterator(dir_ / "reports")) {
        csv += f.path().extension() == ".csv";
        html += f.path().extension() == ".html";
    }
    EXPECT_EQ(csv, 1);
    EXPECT_EQ(html, 1);
}

}  // namespace
}  // namespace dalawa::testing
