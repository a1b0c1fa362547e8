// The picture presentation in a running app on the virtual clock: each card speaks once, the end half
// a second after the last word whatever the order of taps, a word cut off by the next card, and too
// few cards for the pictures.
#include <algorithm>
#include <map>

#include "../../shell/ActivityScene.h"
#include "activities/narrative/PresentationScene.h"

namespace dalawa::testing {
namespace {

// Builds rows of picture cards and taps them by position, while the controller decides which
// picture lands on which card. The tests therefore read the word back from the picture shown and
// derive the expected clip and end time from it. Content has to be assigned before step(), which
// deals the pictures out. After that taps and virtual time drive the run, and the audio play log
// shows what was spoken and what was cut off.
class PresentationTest : public ActivityFixture {
protected:
    // n cards, each Card<i> (button, handler) > Frame > Picture.
    PresentationScene& controller(int n) {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<PresentationScene>();
        for (int i = 0; i < n; ++i) {
            rt::GameObject& cardObject = uiObject("Card" + std::to_string(i), nullptr, {-500.0f + 500 * i, 0}, {400, 400});
            cardObject.addComponent<rt::Image>();
            cardObject.addComponent<rt::Button>();
            cardObject.addComponent<PresentationAudioHandler>();
            rt::GameObject& frame = uiObject("Frame", &cardObject.transform(), {0, 0}, {380, 380});
            c.imageCards.push_back(&uiObject("Picture", &frame.transform(), {0, 0}, {360, 360}).addComponent<rt::Image>());
        }
        return c;
    }
    // Only the pictures are stored, so the button is reached by climbing two levels, from Picture
    // to Frame to Card. A change of the nesting in controller() has to be followed here.
    rt::Button& cardButton(PresentationScene& c, int i) {
        return *c.imageCards[static_cast<std::size_t>(i)]->transform().parent()->parent()->gameObject().getComponent<rt::Button>();
    }
    // The word a card says, found from its picture (the cards are shuffled).
    std::string wordOf(PresentationScene& c, int i) {
        // Takes what follows the last slash of the sprite id, so "pictures/mute" gives "mute". A
        // card without a picture gives an empty word.
        const rt::Sprite* s = c.imageCards[static_cast<std::size_t>(i)]->sprite;
        return s ? s->id.substr(s->id.rfind('/') + 1) : "";
    }
};

TEST_F(PresentationTest, EachCardSpeaksOnceAndTheEndFollowsTheLastWord) {
    const std::map<std::string, double> lengths = {{"apple", 1}, {"ball", 2}, {"cat", 3}};
    // These are card positions, not words. As the pictures are shuffled, the word spoken last, and
    // with it the expected end, can differ from run to run.
    for (const std::vector<int>& order : {std::vector<int>{0, 1, 2}, std::vector<int>{2, 0, 1}, std::vector<int>{1, 2, 0}}) {
        SCOPED_TRACE(::testing::PrintToString(order));
        startLesson(card(true, 4, {"Fap4_2_Play"}));
        gm().GameLanguage(0);
        auto& panel = endPanel({phrase("Great job!", 1.0)}, {});
        auto& c = controller(3);
        c.scriptableImageAssets = {thing("apple", "mansanas", 1), thing("ball", "bola", 2), thing("cat", "pusa", 3)};
        step();
        engine().audio().clearPlayLog();
        std::string last;
        for (int i : order) {
            ASSERT_TRUE(cardButton(c, i).click());
            last = wordOf(c, i);
            ASSERT_FALSE(played("AudioManager#2").empty());
            // In English the picture and the clip share the word, so the clip name follows
            // directly from wordOf().
            EXPECT_EQ(played("AudioManager#2").back().clip, "en/" + last);
            EXPECT_FALSE(cardButton(c, i).click());  // a tapped card is off
            advance(0.25);
        }
        // The loop also advances 0.25 s after its last tap, and that is taken off again to get the
        // moment of the tap.
        const double lastTap = now() - 0.25;
        EXPECT_EQ(c.clickedObjects, 3);
        const double ended = timeWhen([&] { return panel.gameObject().activeSelf(); });
        // Only the word tapped last counts. If it is "cat" the end comes 3 + 0.5 = 3.5 s after its
        // tap; if it is "apple" it comes after 1.5 s, even when the longer "cat" was begun just
        // before.
        EXPECT_NEAR(ended - lastTap, lengths.at(last) + 0.5, 2 * kFrame);
        std::vector<std::string> words;
        for (const auto& e : played("AudioManager#2"))
            if (e.clip.rfind("en/", 0) == 0) words.push_back(e.clip);
        EXPECT_EQ(words.size(), 3u);  // one word per card
        gm().LoadScene(1);
        settle();
    }
}

// Taps a second card 1 s into a 3 s word and checks in the play log that the first word is stopped
// before the next one starts.
TEST_F(PresentationTest, NextCardCutsOffTheWordPlaying) {
    startLesson(card(false, 4, {"Fap4_2_Play"}));
    gm().GameLanguage(1);
    auto& c = controller(2);
    c.scriptableImageAssets = {thing("apple", "mansanas", 3), thing("ball", "bola", 3)};
    step();
    ASSERT_TRUE(cardButton(c, 0).click());
    // In Filipino the clip has another name than the picture, "mansanas" for "apple", so the word
    // has to be translated here.
    EXPECT_EQ(engine().audio().playLog().back().clip, "fil/" + std::string(wordOf(c, 0) == "apple" ? "mansanas" : "bola"));
    advance(1);
    ASSERT_TRUE(AudioManager::instance->GetAudioSourceVO()->isPlaying());
    // Cleared before the second tap, so the first stop and the first start found below both belong
    // to that tap.
    engine().audio().clearPlayLog();
    ASSERT_TRUE(cardButton(c, 1).click());
    const auto& log = engine().audio().playLog();
    const auto stop = std::find_if(log.begin(), log.end(), [](const rt::PlayLogEntry& e) {
        return e.source == "AudioManager#2" && e.kind == rt::PlayLogEntry::Stop;
    });
    const auto word = std::find_if(log.begin(), log.end(), [](const rt::PlayLogEntry& e) {
        return e.source == "AudioManager#2" && e.kind != rt::PlayLogEntry::Stop;
    });
    ASSERT_NE(stop, log.end());
    ASSERT_NE(word, log.end());
    // Compares positions in the log: the stop has to be entered earlier than the start of the new
    // word.
    EXPECT_LT(stop - log.begin(), word - log.begin());
}

// Puts a card with no clip and a card with no picture into one run; both must be tappable and
// count towards the end.
TEST_F(PresentationTest, TooFewCardsAreLoggedAndTheBlankCardStillEndsIt) {
    startLesson(card(true, 4, {"Fap4_2_Play"}));
    gm().GameLanguage(0);
    auto& panel = endPanel({phrase("Great job!", 1.0)}, {});
    rt::LogCapture logs;
    auto& c = controller(3);
    auto* mute = record<ScriptableImageAssets>("things/mute");
    mute->imageAsset = sprite("pictures/mute");
    mute->voiceOver = {nullptr, nullptr};
    c.scriptableImageAssets = {mute, thing("ball", "bola", 1)};
    step();
    EXPECT_TRUE(logs.containsError("scriptableImageAssets holds 2 cards for 3 pictures"));
    EXPECT_TRUE(logs.containsError("card \"things/mute\" has no word clip at language 0"));
    // The shuffle covers only the assets that exist, so the surplus card is the last one, at index
    // 2.
    EXPECT_EQ(c.imageCards[2]->sprite, nullptr);
    // The blank card last: no word to wait for, so the end follows half a second after its tap.
    for (int i : {0, 1, 2}) ASSERT_TRUE(cardButton(c, i).click());
    const double tapped = now();
    const double ended = timeWhen([&] { return panel.gameObject().activeSelf(); }, 3);
    // All three taps fall at the same moment. The end comes after the bare pause although "ball"
    // lasts 1 s, so an earlier word is not waited for.
    EXPECT_NEAR(ended - tapped, PresentationScene::kPauseAfterLastWord, 2 * kFrame);
    std::vector<std::string> problems;
    c.validateContent(problems);
    EXPECT_NE(std::find(problems.begin(), problems.end(), "scriptableImageAssets holds 2 cards for 3 pictures"), problems.end());
}

}  // namespace
}  // namespace dalawa::testing
