// The activity browser in a running app: the asset counter and its ends, the voice-over routine on
// the virtual clock, the guide records collected at every asset, content errors, the pack's own
// picture records, and the browser scene of the demo pack driven by a script.
#include <filesystem>

#include "../app/ProgramRunner.h"
#include "../core/GameManagerTestAccess.h"
#include "ActivityScene.h"
#include "platform/Content.h"
#include "shell/DebuggingGM.h"
#include "shell/GuideHandler.h"

namespace dalawa::testing {
namespace {

// The tests build their scene by hand. A component is added and its fields are filled before the
// first step(), and that step is where the browser reads its list and shows the first asset.
class DebuggingTest : public ActivityFixture {
protected:
    // The scene's guide panel; made before the browser, so it starts first as in the browser scene.
    GuideHandler& guide(std::vector<const ScriptableActivityInformation*> fap,
                        std::vector<const ScriptableActivityInformation*> csp) {
        rt::GameObject& o = uiObject("Guide", nullptr, {0, -300}, {1600, 300});
        auto& g = o.addComponent<GuideHandler>();
        g.guidePanel = &o;
        g.guideText = &label("GuideText", &o.transform());
        g.activityText = &label("ActivityText", &o.transform());
        g.scriptableActivitiesFAP = std::move(fap);
        g.scriptableActivitiesCSP = std::move(csp);
        return g;
    }
    // Both texts are derived from the name, so the text on the panel tells which record is shown:
    // "F1" gives "F1 guide" and "F1 activities".
    const ScriptableActivityInformation* info(const std::string& name) {
        auto* r = record<ScriptableActivityInformation>("guides/" + name);
        r->guideText = name + " guide";
        r->activityInfo = name + " activities";
        return r;
    }
    // The list may be empty or hold null entries; tests below depend on both. The guide panel is
    // not linked here, so a test that wants one calls guide() first and the browser finds it by
    // itself.
    DebuggingGM& browser(std::vector<const ScriptableImageAssets*> assets) {
        rt::GameObject& o = uiObject("Browser", nullptr, {0, 200}, {1600, 600});
        auto& b = o.addComponent<DebuggingGM>();
        b.allImageAssets = std::move(assets);
        // The "?" stands in no record, so a test that expects an empty label also proves that the
        // browser wrote to it.
        b.englishText = &label("English", &o.transform(), "?");
        b.tagalogText = &label("Filipino", &o.transform(), "?");
        b.numberOfAsset = &label("Counter", &o.transform());
        b.assetImage = &uiObject("Picture", &o.transform(), {0, 0}, {300, 300}).addComponent<rt::Image>();
        return b;
    }
    // The position counts from one and only it is coloured: counter(2, 3) is
    // "<color=#05A461>2</color>/3". An empty list is expected as 0 of 0.
    static std::string counter(int n, int of) {
        return "<color=#05A461>" + std::to_string(n) + "</color>/" + std::to_string(of);
    }
};

TEST_F(DebuggingTest, CounterStepsThroughThreeAssetsAndSaysDoneAtBothEnds) {
    auto* apple = thing("apple", "mansanas");
    auto* ball = thing("ball", "bola");
    auto* cat = thing("cat", "pusa");
    auto& b = browser({apple, ball, cat});
    // The capture must exist before the first step, because the messages compared below are logged
    // while the browser starts.
    rt::LogCapture log;
    step();
    EXPECT_EQ(b.assetCount, 3);
    EXPECT_EQ(b.numberOfAsset->text(), counter(1, 3));
    EXPECT_EQ(b.englishText->text(), "apple");
    EXPECT_EQ(b.tagalogText->text(), "mansanas");
    EXPECT_EQ(b.assetImage->sprite, apple->imageAsset);
    EXPECT_EQ(log.infos(), (std::vector<std::string>{"Kek 13", "Ko 12", "Ka 11", "zee 15"}));

    // One press of a button and what must be seen after it. dones is the running total of "Done"
    // messages since the capture began, not the number this press adds.
    struct Step {
        void (DebuggingGM::*op)();
        int shown;
        const char* english;
        const char* filipino;
        std::size_t dones;
    };
    // The position goes 1, 2, 3, then stays at 3 with the first "Done", goes back to 2 and 1, and
    // stays at 1 with the second. A refused move leaves the texts as they were.
    const Step steps[] = {
        {&DebuggingGM::LoadNextAsset, 2, "ball", "bola", 0}, {&DebuggingGM::LoadNextAsset, 3, "cat", "pusa", 0},
        {&DebuggingGM::LoadNextAsset, 3, "cat", "pusa", 1},  {&DebuggingGM::LoadPrevAsset, 2, "ball", "bola", 1},
        {&DebuggingGM::LoadPrevAsset, 1, "apple", "mansanas", 1}, {&DebuggingGM::LoadPrevAsset, 1, "apple", "mansanas", 2},
    };
    int i = 0;
    for (const Step& s : steps) {
        (b.*s.op)();
        EXPECT_EQ(b.numberOfAsset->text(), counter(s.shown, 3)) << "step " << i;
        EXPECT_EQ(b.englishText->text(), s.english) << "step " << i;
        EXPECT_EQ(b.tagalogText->text(), s.filipino) << "step " << i;
        EXPECT_EQ(log.count("Done"), s.dones) << "step " << i;
        ++i;
    }
    EXPECT_EQ(b.assetImage->sprite, apple->imageAsset);
    EXPECT_TRUE(log.errors().empty());
}

// The routine takes two turns, English then Filipino, and each ends with a pause of 0.5 s even
// when it has nothing to play. Two clips of 1 s give 1 + 0.5 + 1 + 0.5 = 3 s, with the second
// starting at 1.5; no clips at all still take 1 s.
TEST_F(DebuggingTest, PlayAssetSpeaksEachVoiceOverWithHalfASecondAfterIt) {
    struct Case {
        const char* name;
        std::vector<double> lengths;  // one clip per entry; a negative length is an entry naming no clip
        std::vector<std::pair<std::string, double>> plays;
        double end;
        // Whether showing the record logs an error. A list that is too short does, while an entry
        // that is there but names no clip does not.
        bool error;
    };
    const Case cases[] = {
        {"both", {1, 1}, {{"en/both", 0}, {"fil/both", 1.5}}, 3.0, false},
        {"englishOnly", {1}, {{"en/englishOnly", 0}}, 2.0, true},
        {"noClipForEnglish", {-1, 1}, {{"fil/noClipForEnglish", 0.5}}, 2.0, false},
        {"none", {}, {}, 1.0, true},
    };
    for (const Case& c : cases) {
        auto* a = record<ScriptableImageAssets>(std::string("things/") + c.name);
        // Both names and a picture are given, so the voice-over list alone can cause the error
        // that the case looks for.
        a->objectName = {c.name, c.name};
        a->imageAsset = sprite(std::string("pictures/") + c.name);
        for (std::size_t i = 0; i < c.lengths.size(); ++i)
            a->voiceOver.push_back(c.lengths[i] < 0 ? nullptr
                                                    : clip(std::string(i == 0 ? "en/" : "fil/") + c.name, c.lengths[i]));
        rt::LogCapture log;
        auto& b = browser({a});
        step();
        // Checked before anything is played: the error belongs to showing the asset, not to the
        // routine.
        EXPECT_EQ(!log.errors().empty(), c.error) << c.name;
        engine().audio().clearPlayLog();
        const double started = now();
        // Started directly rather than through PlayAsset(), to get the handle whose running()
        // tells when the routine is over.
        rt::RoutineHandle h = engine().routines().start(b._PlayAsset(), b);
        const double ended = timeWhen([&] { return !h.running(); });
        // The routine can only go on at a frame, so it may end a little late; the next check
        // allows no early end beyond rounding.
        EXPECT_NEAR(ended - started, c.end, 1.5 * kFrame) << c.name;
        EXPECT_GE(ended - started, c.end - 1e-6) << c.name;
        auto vo = played(kVO);
        // This has to stop the test on a mismatch, since the loop below uses the index of one list
        // in the other.
        ASSERT_EQ(vo.size(), c.plays.size()) << c.name;
        for (std::size_t i = 0; i < vo.size(); ++i) {
            EXPECT_EQ(vo[i].clip, c.plays[i].first) << c.name;
            EXPECT_NEAR(vo[i].time - started, c.plays[i].second, 1.5 * kFrame) << c.name;
        }
        // The browser goes before the next case makes its own, so two never run side by side.
        engine().destroy(b.gameObject());
        step();
    }
}

TEST_F(DebuggingTest, PlayAssetOperationStartsTheEnglishVoiceOverAtOnce) {
    auto& b = browser({thing("apple", "mansanas", 1.0)});
    step();
    engine().audio().clearPlayLog();
    b.PlayAsset();
    // No frame passes between the call and this check, so the first clip has to start inside
    // PlayAsset() itself.
    auto vo = played(kVO);
    ASSERT_EQ(vo.size(), 1u);
    EXPECT_EQ(vo[0].clip, "en/apple");
    // The English clip's 1 s and the pause of 0.5 s, with one frame more for the Filipino clip to
    // start.
    advance(1.5 + kFrame);
    vo = played(kVO);
    ASSERT_EQ(vo.size(), 2u);
    EXPECT_EQ(vo[1].clip, "fil/mansanas");
}

TEST_F(DebuggingTest, GuideRecordsAreCollectedAgainAtEveryAssetShownAndWalkedByNextInfo) {
    auto *f1 = info("F1"), *f2 = info("F2"), *c1 = info("C1");
    auto& g = guide({f1, f2}, {c1});
    auto& b = browser({thing("apple", "mansanas"), thing("ball", "bola")});
    step();
    using List = std::vector<const ScriptableActivityInformation*>;
    EXPECT_EQ(b.guideHandler.get(), &g);
    // The FAP records come before the CSP ones, each list in its own order.
    EXPECT_EQ(b.allActivityInformation, (List{f1, f2, c1}));
    EXPECT_EQ(g.guideText->text(), "F1 guide");  // the browser's record, over the panel's own start
    EXPECT_EQ(g.activityText->text(), "F1 activities");

    b.LoadNextAsset();
    // The same three records are appended again, duplicates and all, and the index stays at 0.
    // Five moves therefore lead from the first F1 to the last C1 at index 5.
    EXPECT_EQ(b.allActivityInformation, (List{f1, f2, c1, f1, f2, c1}));
    for (const auto* expected : {f2, c1, f1, f2, c1}) {
        b.LoadNextInfo();
        EXPECT_EQ(g.guideText->text(), expected->guideText);
    }
    b.LoadNextInfo();  // at the last record: nothing happens
    EXPECT_EQ(b.currentInformationIndex, 5);
    EXPECT_EQ(g.activityText->text(), "C1 activities");
    for (const auto* expected : {f2, f1, c1, f2, f1}) {
        b.LoadPrevInfo();
        EXPECT_EQ(g.guideText->text(), expected->guideText);
    }
    b.LoadPrevInfo();
    EXPECT_EQ(b.currentInformationIndex, 0);

    b.LoadNextAsset();  // "Done" at the last asset shows nothing new and collects nothing
    EXPECT_EQ(b.allActivityInformation.size(), 6u);
    b.LoadPrevAsset();
    // Going back to an asset shows it anew, so it collects too: 6 + 3 = 9.
    EXPECT_EQ(b.allActivityInformation.size(), 9u);
}

TEST_F(DebuggingTest, NothingToBrowseIsLoggedAndEveryOperationStaysSafe) {
    rt::LogCapture log;
    auto& b = browser({});  // and the test pack has no picture records, and there is no guide panel
    step();
    EXPECT_TRUE(log.containsError("no ScriptableImageAssets to show"));
    EXPECT_EQ(b.numberOfAsset->text(), counter(0, 0));
    EXPECT_EQ(b.englishText->text(), "");
    b.LoadNextAsset();
    b.LoadPrevAsset();
    // With an empty list both directions count as an end, so each call logs one "Done".
    EXPECT_EQ(log.count("Done"), 2u);
    b.LoadNextInfo();
    b.LoadPrevInfo();
    EXPECT_TRUE(b.allActivityInformation.empty());
    engine().audio().clearPlayLog();
    b.PlayAsset();
    // Longer than the 1 s that the routine's two pauses take without clips, so a late clip would
    // be caught as well.
    advance(1.2);
    EXPECT_TRUE(played(kVO).empty());
    EXPECT_EQ(b.numberOfAsset->text(), counter(0, 0));
}

TEST_F(DebuggingTest, ShortRecordsAndEmptyEntriesShowWhatTheyHave) {
    // One name, one voice-over and no picture: the Filipino half is missing from both lists.
    auto* one = record<ScriptableImageAssets>("things/one");
    one->objectName = {"one"};
    one->voiceOver = {clip("en/one", 0.5)};
    auto* full = thing("cat", "pusa");
    rt::LogCapture log;
    auto& b = browser({one, nullptr, full});
    step();
    EXPECT_EQ(b.englishText->text(), "one");
    EXPECT_EQ(b.tagalogText->text(), "");
    // Entries are numbered from 0, so entry 1 is the Filipino one.
    EXPECT_TRUE(log.containsError("Record \"things/one\": objectName has no entry 1 (it has 1)"));
    EXPECT_TRUE(log.containsError("Record \"things/one\": voiceOver has no entry 1 (it has 1)"));
    EXPECT_TRUE(log.containsError("imageAsset names no picture"));

    b.LoadNextAsset();
    // A null entry keeps its place in the count and can be stepped over like the others.
    EXPECT_EQ(b.numberOfAsset->text(), counter(2, 3));
    EXPECT_EQ(b.englishText->text(), "");
    EXPECT_EQ(b.assetImage->sprite, nullptr);
    EXPECT_TRUE(log.containsError("allImageAssets entry 1 names no record"));
    engine().audio().clearPlayLog();
    b.PlayAsset();
    advance(1.2);
    EXPECT_TRUE(played(kVO).empty());  // nothing left over from the short record

    b.LoadNextAsset();
    EXPECT_EQ(b.numberOfAsset->text(), counter(3, 3));
    EXPECT_EQ(b.tagalogText->text(), "pusa");
}

TEST_F(DebuggingTest, AnEmptyListInTheSceneBrowsesEveryPictureRecordOfThePackInIdOrder) {
    std::vector<rt::ContentError> errors;
    auto pack = rt::ContentPack::load(std::string(DALAWA_TEST_DIR) + "/shell/fixtures/browserpack", errors);
    ASSERT_TRUE(pack);
    for (const auto& e : errors) ADD_FAILURE() << e.str();
    // The engine is given a plain pointer while this test owns the pack, so the former pack must
    // be put back before the local one is destroyed.
    const rt::ContentPack* kept = engine().content();
    // Set before the browser's first step, which is when an empty list is filled from the engine's
    // content.
    engine().setContent(pack.get());
    rt::LogCapture log;
    auto& b = browser({});
    step();
    EXPECT_EQ(b.assetCount, 3);  // the guide record of the pack is not a picture record
    std::vector<std::string> english{b.englishText->text()};
    for (int i = 0; i < 2; ++i) {
        b.LoadNextAsset();
        english.push_back(b.englishText->text());
    }
    EXPECT_EQ(english, (std::vector<std::string>{"cat", "apple", "ball"}));  // animals/cat, things/apple, things/ball
    EXPECT_EQ(b.numberOfAsset->text(), counter(3, 3));
    // The browser holds records of the local pack, so it is removed while that pack is still in
    // place.
    engine().destroy(b.gameObject());
    step();
    engine().setContent(kept);
}

TEST_F(DebuggingTest, SessionTimerButtonsStartAndStopTheCounter) {
    auto& b = browser({thing("apple", "mansanas")});
    step();
    // A value that half a second of counting cannot reach: a reading between 0 and 7 below shows
    // that StartCount() began again from zero.
    GameManagerTestAccess::setSessionDuration(gm(), 7);
    b.StartCount();
    advance(0.5);
    const float running = gm().sessionDuration();
    EXPECT_GT(running, 0);
    EXPECT_LT(running, 7);
    b.EndCount();
    // The frames let the stop take effect before the value is read; from then on it must not
    // change at all.
    step(2);
    const float stopped = gm().sessionDuration();
    advance(0.5);
    EXPECT_EQ(gm().sessionDuration(), stopped);
}

// A browser not opened from the grown-ups' corner quits to the first scene.
TEST_F(DebuggingTest, QuitWithoutTheCornerGoesToTheFirstScene) {
    // Leaves the first scene, as otherwise quitting to it would prove nothing; the ASSERT_NE below
    // guards this.
    gm().LoadScene(1);
    settle();
    auto& b = browser({thing("apple", "mansanas")});
    step();
    const std::string first = engine().content()->buildList().front().name;
    ASSERT_NE(scene(), first);
    b.QuitDebugging();
    settle();
    EXPECT_EQ(scene(), first);
}

TEST(BrowserScript, OpenedFromTheCornerItStepsThroughAssetsAndGuidesAndQuitsBackToTheCorner) {
    namespace fs = std::filesystem;
    // The process id keeps test runs on the same machine out of each other's data, and the removal
    // below clears what an earlier process with the same id may have left.
    const fs::path data = fs::temp_directory_path() / ("dalawa-browser-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    // The real program runs without a window on the demo pack, with a fixed seed so that its
    // random choices repeat. A failing script shows up as a nonzero exit code, with the program's
    // error output in the message.
    auto r = runProgram({"--headless", "--content", std::string(DALAWA_SOURCE_DIR) + "/content/demo", "--data-dir",
                         data.string(), "--seed", "3", "--script", std::string(DALAWA_TEST_DIR) + "/scripts/browser.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The script opened and closed the settings panel on its way.
    EXPECT_TRUE(fs::exists(data / "pelkoSave" / "guest.json"));
    fs::remove_all(data);
}

}  // namespace
}  // namespace dalawa::testing
