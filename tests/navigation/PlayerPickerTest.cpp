// The player picker on the demo pack: one card per player with their picture and name, laid out big
// and apart; a tap plays as that player, a held press does not choose.
#include <algorithm>

#include "../app/DemoScriptTest.h"
#include "../core/AppFixture.h"
#include "navigation/PlayerPicker.h"

namespace dalawa::testing {
namespace {

class PlayerPickerTest : public AppFixture {
protected:
    std::filesystem::path packDir() const override { return std::string(DALAWA_SOURCE_DIR) + "/content/demo"; }

    PlayerEntry add(const std::string& name, const std::string& picture) {
        std::string error;
        auto p = gm().AddPlayer(name, picture, error);
        EXPECT_TRUE(p) << error;
        return p.value_or(PlayerEntry{});
    }
    // From the first screen: Start opens the picker for two players or more; with fewer it goes
    // straight on, so the picker is opened by name, as a grown-up's screen might.
    void openPicker() {
        if (gm().players().size() > 1) run("tap #Start");
        else LoadingManager::instance->LoadScene(std::string("PlayerPicker"));
        settle();
        ASSERT_EQ(scene(), "PlayerPicker");
    }
    rt::GameObject* card(int n) { return engine().findByPath("Canvas/Picker/Cards/Player" + std::to_string(n)); }
    std::string nameOn(int n) { return engine().findByPath(card(n)->path() + "/Name")->getComponent<rt::Text>()->text(); }
    std::string pictureOn(int n) {
        const rt::Sprite* s = engine().findByPath(card(n)->path() + "/Picture")->getComponent<rt::Image>()->sprite;
        return s ? s->id : std::string();
    }
    bool said(const std::string& clip, double* when = nullptr) {
        for (const auto& e : engine().audio().playLog())
            if (e.kind != rt::PlayLogEntry::Stop && e.clip == clip) {
                if (when) *when = e.time;
                return true;
            }
        return false;
    }
};

TEST_F(PlayerPickerTest, ShowsEachPlayerAndATapPlaysAsThem) {
    add("Ana", "things/cat");
    const PlayerEntry ben = add("Ben", "things/dog");
    engine().audio().clearPlayLog();
    openPicker();
    ASSERT_TRUE(card(1) && card(2));
    EXPECT_EQ(card(3), nullptr);
    EXPECT_FALSE(engine().findByPath("Canvas/Picker/Cards/Template")->activeInHierarchy());
    EXPECT_EQ(nameOn(1), "Ana");
    EXPECT_EQ(nameOn(2), "Ben");
    EXPECT_EQ(pictureOn(1), "things/cat");
    EXPECT_EQ(pictureOn(2), "things/dog");

    // The title is said once, English, then Filipino after it.
    advance(5);
    double en = -1, fil = -1;
    ASSERT_TRUE(said("en/labels/who-is-playing", &en));
    ASSERT_TRUE(said("fil/labels/who-is-playing", &fil));
    EXPECT_GT(fil, en);

    run("hold Canvas/Picker/Cards/Player2 1");
    settle();
    EXPECT_EQ(scene(), "PlayerPicker");
    EXPECT_NE(gm().currentPlayer(), ben.documentId);

    run("tap Canvas/Picker/Cards/Player2");
    EXPECT_EQ(gm().currentPlayer(), ben.documentId);
    settle();
    EXPECT_EQ(scene(), "MainSelection");
}

// A name is shown as typed: what looks like markup in it is text, never a colour that hides it.
TEST_F(PlayerPickerTest, ATypedNameIsShownAsPlainText) {
    add("<color=#FFFFFF>Ana", "things/cat");
    add("Ben</color>", "things/dog");
    openPicker();
    for (int n : {1, 2}) {
        const rt::Text* label = engine().findByPath(card(n)->path() + "/Name")->getComponent<rt::Text>();
        EXPECT_TRUE(label->plainText) << n;
    }
    EXPECT_EQ(nameOn(1), "<color=#FFFFFF>Ana");
    EXPECT_EQ(nameOn(2), "Ben</color>");
}

TEST_F(PlayerPickerTest, TheBackKeyReturnsToTheFirstScreenAndGuestPlaysAsTheGuest) {
    const PlayerEntry ana = add("Ana", "things/cat");
    add("Ben", "things/dog");
    openPicker();
    run("back");  // the back key finds the picker's Back button
    settle();
    EXPECT_EQ(scene(), "Start");

    ASSERT_TRUE(gm().PlayAs(ana.documentId));
    openPicker();
    run("tap Canvas/Guest");
    settle();
    EXPECT_EQ(scene(), "MainSelection");
    EXPECT_TRUE(gm().playingAsGuest());
}

// However many players there are, every card is a big target, inside the canvas, apart from the
// others and from the Back and Guest buttons; one to four share a row, five to eight make two.
TEST_F(PlayerPickerTest, CardsAreLaidOutBigAndApartForEveryNumberOfPlayers) {
    const char* pictures[] = {"things/cat", "things/dog", "things/fish", "things/bird",
                              "things/sun", "things/tree", "things/ball", "things/car"};
    for (int n = 0; n <= static_cast<int>(Players::kMaxPlayers); ++n) {
        SCOPED_TRACE(n);
        if (n > 0) add("P" + std::to_string(n), pictures[n - 1]);
        ASSERT_NO_FATAL_FAILURE(openPicker());
        std::vector<rt::Rect> rects;
        for (int i = 1; card(i); ++i) {
            const rt::RectTransform* r = card(i)->rectTransform();
            rt::Vec2 c[4];
            r->worldCorners(c);
            // World units are canvas pixels / 100, origin at the centre.
            rects.push_back({c[0].x * 100 + 960, c[0].y * 100 + 540, (c[2].x - c[0].x) * 100, (c[2].y - c[0].y) * 100});
        }
        ASSERT_EQ(static_cast<int>(rects.size()), n);
        std::vector<float> rows;
        for (const rt::Rect& a : rects) {
            EXPECT_GE(std::min(a.width, a.height), 200.0f);
            EXPECT_GE(a.x, 30.0f);
            EXPECT_LE(a.x + a.width, 1890.0f);
            // Below the title (its lower edge 275 above the centre) and 20 above the Back and Guest
            // buttons (their tops 365 below it).
            EXPECT_LE(a.y + a.height, 540.0f + 275);
            EXPECT_GE(a.y, 540.0f - 365 + 20);
            if (std::none_of(rows.begin(), rows.end(), [&](float y) { return std::abs(y - a.y) < 1; })) rows.push_back(a.y);
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const rt::Rect& a = rects[i];
                const rt::Rect& b = rects[j];
                const bool apart = a.x + a.width + 20 <= b.x || b.x + b.width + 20 <= a.x ||
                                   a.y + a.height + 20 <= b.y || b.y + b.height + 20 <= a.y;
                EXPECT_TRUE(apart) << "cards " << i + 1 << " and " << j + 1;
            }
        EXPECT_EQ(rows.size(), n == 0 ? 0u : n <= 4 ? 1u : 2u);
        run("tap Canvas/Back");
        settle();
    }
}

TEST_F(PlayerPickerTest, APlayerWhosePictureIsMissingGetsThePlaceholder) {
    add("Ana", "things/cat");
    add("Ben", "things/no-such-picture");
    rt::LogCapture log;
    openPicker();
    EXPECT_EQ(pictureOn(1), "things/cat");
    EXPECT_EQ(pictureOn(2), "ui/player");
    EXPECT_EQ(nameOn(2), "Ben");
    EXPECT_TRUE(log.containsError("no picture 'things/no-such-picture'"));
}

// The built program, headless, on a data folder that already holds two players.
class PlayerPickerScriptTest : public DemoScriptTest {
protected:
    PlayerPickerScriptTest() : DemoScriptTest("picker") {}
};

TEST_F(PlayerPickerScriptTest, StartOpensThePickerAndATapPlaysAsThatPlayer) {
    Players players(dir_, "pelkoSave/");
    std::string error;
    const auto ana = players.add("Ana", "things/cat", error);
    const auto ben = players.add("Ben", "things/dog", error);
    ASSERT_TRUE(ana && ben) << error;
    auto r = runProgram({"--headless", "--content", std::string(DALAWA_SOURCE_DIR) + "/content/demo", "--data-dir",
                         dir_.string(), "--seed", "3", "--script",
                         std::string(DALAWA_TEST_DIR) + "/scripts/players_picker.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // Playing as Ben made his record at once; Ana was never chosen.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "pelkoSave" / (ben->documentId + ".json")));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pelkoSave" / (ana->documentId + ".json")));
    const std::string log = r.out + r.err;
    EXPECT_NE(log.find("Playing as " + ben->documentId), std::string::npos) << log;
    EXPECT_EQ(log.find("Playing as " + ana->documentId), std::string::npos) << log;
}

}  // namespace
}  // namespace dalawa::testing
