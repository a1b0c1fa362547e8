// The songs in a running app on the virtual clock: the music paused for the song and back when it
// ends or when the child leaves, the lyrics shown and following the song, the song by language, a
// missing song, and the song sheet.
#include "../../shell/ActivityScene.h"
#include "activities/narrative/SongWithLyricsGM.h"

namespace dalawa::testing {
namespace {

// Plays songs on the virtual clock and checks the music channel, the lyrics and the end panel. The
// helpers build a controller with its songs in language order; the first step starts the song, and
// moving the clock then carries the highlight along and brings the end. Song and background music
// share channel 0 of the one AudioManager, so that channel's play log shows both the takeover and
// the music's return. The line lookup, the highlighting and the content check are also called
// directly, without playing anything.
class SongTest : public ActivityFixture {
protected:
    SongWithLyricsGM& controller(std::vector<const ScriptableSong*> songs) {
        rt::GameObject& o = uiObject("Controller", nullptr, {0, 0}, {10, 10});
        auto& c = o.addComponent<SongWithLyricsGM>();
        c.Csp1_1 = std::move(songs);
        c.songTitle = &label("Title", nullptr);
        c.songLyrics = &label("Lyrics", nullptr);
        return c;
    }
    // The lyrics hold a typed backslash and letter, as "\\n" in this source is two characters, and
    // the scene has to turn them into real line breaks and tabs. A length of 0 makes a record
    // without a clip, and empty starts make a song whose lines are not timed.
    const ScriptableSong* song(const std::string& id, double length, const std::string& lyrics = "one\\ntwo\\nthree",
                               std::vector<float> starts = {}) {
        auto* s = record<ScriptableSong>("songs/" + id);
        s->titleText = "Title " + id;
        s->lyricsText = lyrics;
        s->songFile = length > 0 ? clip("songs/" + id, length) : nullptr;
        s->lineStartTimes = std::move(starts);
        return s;
    }
    rt::AudioSource& music() { return *AudioManager::instance->GetAudioSourceBGM(); }
    rt::AudioSource& effects() { return *AudioManager::instance->GetAudioSourceSFX(); }
};

TEST_F(SongTest, MusicIsSilentForTheWholeSongAndResumesWithTheEndPanel) {
    startLesson(card(false, 1, {"SongWithLyrics"}));
    auto& panel = endPanel({}, {phrase("Magaling!", 1.0)});
    // The music has to be playing beforehand, or its return at the end would prove nothing.
    ASSERT_TRUE(music().isPlaying());
    auto& c = controller({song("long", 90, "La la\\tla\\nLa li lo")});
    const int visits = gm().GetRepeatableDict()["SongWithLyrics"];
    // Cleared just before the step that starts the song, so the song must be the first entry on
    // the music channel.
    engine().audio().clearPlayLog();
    step();
    const double started = now();
    EXPECT_EQ(c.songTitle->text(), "Title long");
    EXPECT_EQ(c.songLyrics->text(), "La la\tla\nLa li lo");
    // The song takes the music's place on the music channel: the music itself is not heard.
    ASSERT_EQ(played("AudioManager#0").size(), 1u);
    EXPECT_EQ(played("AudioManager#0")[0].clip, "songs/long");
    EXPECT_TRUE(played("AudioManager#1").empty());
    // Stops 0.2 s before the end of the 90 s song: nothing else has played on the channel and the
    // panel is still closed. The wait below then finds the exact moment, to within two frames.
    advance(89.8);
    EXPECT_EQ(played("AudioManager#0").size(), 1u);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    const double ended = timeWhen([&] { return panel.gameObject().activeSelf(); }, 1);
    EXPECT_NEAR(ended - started, 90, 2 * kFrame);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FALSE(c.musicPaused());
    ASSERT_EQ(played("AudioManager#0").size(), 2u);  // the music played again once
    EXPECT_EQ(played("AudioManager#0")[1].clip, AudioManager::instance->bgmClip->id);
    EXPECT_EQ(gm().GetRepeatableDict()["SongWithLyrics"], visits);
}

TEST_F(SongTest, LeavingDuringTheSongStopsItAndBringsTheMusicBack) {
    struct Case {
        const char* how;
        bool home;
        bool click;  // with or without the button's click sound
    };
    // Kept because the silent cases set the shared clickSFX to null; each pass puts it back before
    // it goes home.
    const rt::AudioClip* click = AudioManager::instance->clickSFX;
    for (Case k : {Case{"home", true, true}, Case{"back", false, true}, Case{"home, silent", true, false},
                   Case{"back, silent", false, false}}) {
        SCOPED_TRACE(k.how);
        startLesson(card(true, 5, {"StepByStep", "SongWithLyrics"}));
        // Moves on from StepByStep, so that Back has an earlier scene of the lesson to return to.
        next();
        ASSERT_EQ(scene(), "SongWithLyrics");
        controller({song("long", 120)});
        step();
        advance(10);
        AudioManager::instance->clickSFX = k.click ? click : nullptr;
        // Cleared 10 s into the song, so what the music channel logs from here on was caused by
        // leaving.
        engine().audio().clearPlayLog();
        if (k.home) gm().LoadScene(1);
        else back();
        settle();
        EXPECT_NE(scene(), "SongWithLyrics");
        EXPECT_TRUE(music().isPlaying());
        // The song stopped with its scene and the music started again in its place.
        ASSERT_FALSE(played("AudioManager#0").empty());
        EXPECT_EQ(played("AudioManager#0").back().clip, AudioManager::instance->bgmClip->id);
        AudioManager::instance->clickSFX = click;
        gm().LoadScene(1);
        settle();
    }
}

// The guide's click, a right or wrong sound: none of them ends the song or the activity early.
TEST_F(SongTest, ClicksDuringTheSongNeitherCutItNorEndTheActivity) {
    startLesson(card(false, 1, {"SongWithLyrics"}));
    auto& panel = endPanel({}, {phrase("Magaling!", 1.0)});
    controller({song("long", 24)});
    step();
    const double started = now();
    advance(3);
    AudioManager::instance->ButtonClick();
    advance(1);
    AudioManager::instance->WrongAnswerPlay();
    advance(1);
    // 5 s have passed since the start, with a click at 3 s and a wrong-answer sound at 4 s. The
    // song has 19 s to go, which the limit of 25 below covers.
    EXPECT_FALSE(panel.gameObject().activeSelf());
    const double ended = timeWhen([&] { return panel.gameObject().activeSelf(); }, 25);
    EXPECT_NEAR(ended - started, 24, 2 * kFrame);
}

TEST_F(SongTest, LyricsFollowTheSong) {
    startLesson(card(false, 1, {"SongWithLyrics"}));
    auto& c = controller({song("follow", 10, "one\\ntwo\\nthree", {0.5f, 3, 6})});
    step();
    struct Case {
        double at;  // seconds after the start
        int line;
        const char* shown;
    };
    const Case cases[] = {{0.2, -1, "one\ntwo\nthree"},
                          {0.6, 0, "<color=#D84315>one</color>\ntwo\nthree"},
                          {3.1, 1, "one\n<color=#D84315>two</color>\nthree"},
                          {9.5, 2, "one\ntwo\n<color=#D84315>three</color>"},
                          {10.2, -1, "one\ntwo\nthree"}};  // plain again at the end
    const double started = now();
    for (const Case& k : cases) {
        // Each wait is measured from the start of the song, so frame rounding in one step does not
        // add up over the next ones.
        advance(started + k.at - now());
        EXPECT_EQ(c.highlightedLine(), k.line) << k.at;
        EXPECT_EQ(c.songLyrics->text(), k.shown) << k.at;
    }
}

TEST_F(SongTest, HighlightAndLineLookup) {
    struct Case {
        const char* shown;
        int line;
        const char* out;
    };
    // A line number past the end changes nothing, and an empty line gets no colour tags. A tab
    // belongs to its line, so "a\tb" is coloured as a whole.
    for (Case k : {Case{"a\nb", 5, "a\nb"}, Case{"a\n\nb", 1, "a\n\nb"}, Case{"solo", 0, "<color=#D84315>solo</color>"},
                   Case{"a\tb\nc", 0, "<color=#D84315>a\tb</color>\nc"}})
        EXPECT_EQ(songLyricsHighlighted(k.shown, k.line), k.out) << k.shown << " " << k.line;
    const std::vector<float> starts = {1, 2, 2, 5};
    struct At {
        double t;
        int line;
    };
    for (At k : {At{0.5, -1}, At{1, 0}, At{2, 2}, At{4.9, 2}, At{100, 3}}) EXPECT_EQ(songLineAt(starts, k.t), k.line) << k.t;
    EXPECT_EQ(songLineAt({}, 3), -1);
}

TEST_F(SongTest, SongByLanguageAndMissingSongs) {
    struct Case {
        bool fap;
        int language;
        int songs;  // how many of {en, fil} Csp1_1 holds
        const char* title;
    };
    // The third case asks for Filipino with only the English song in the list, and falls back to
    // that song instead of showing nothing.
    const Case cases[] = {{true, 0, 2, "Title en"}, {false, 1, 2, "Title fil"}, {false, 1, 1, "Title en"},
                          {true, 0, 1, "Title en"}};
    for (const Case& k : cases) {
        startLesson(card(k.fap, 25, {"SongWithLyrics"}));
        gm().GameLanguage(k.language);
        std::vector<const ScriptableSong*> songs = {song("en", 2), song("fil", 2)};
        songs.resize(static_cast<std::size_t>(k.songs));
        auto& c = controller(songs);
        step();
        EXPECT_EQ(c.songTitle->text(), k.title) << k.fap << k.language << k.songs;
        gm().LoadScene(1);
        settle();
    }
    // No song, or a song without its clip: skipped at once, with the music untouched.
    for (bool withRecord : {false, true}) {
        startLesson(card(false, 1, {"SongWithLyrics"}));
        auto& panel = endPanel({}, {phrase("Magaling!", 1.0)});
        rt::LogCapture logs;
        // The two ways to have nothing to play: a record whose clip is null, and an empty list.
        // Each has its own error, but both open the end panel within the first step.
        controller(withRecord ? std::vector<const ScriptableSong*>{song("mute", 0)} : std::vector<const ScriptableSong*>{});
        step();
        EXPECT_TRUE(logs.containsError(withRecord ? "song \"songs/mute\" has no clip" : "Csp1_1 names no song")) << withRecord;
        EXPECT_TRUE(music().isPlaying());
        EXPECT_TRUE(panel.gameObject().activeSelf()) << withRecord;
        gm().LoadScene(1);
        settle();
    }
}

TEST_F(SongTest, ValidationReportsSongsOutsideTheirBounds) {
    struct Case {
        double length;
        std::vector<float> starts;
        const char* problem;  // nullptr: none
    };
    const Case cases[] = {
        {10, {}, nullptr},
        {10, {0, 3, 6}, nullptr},
        {0, {}, "Csp1_1[0]: song \"songs/x\" has no clip"},
        {10, {0, 3}, "Csp1_1[0]: song \"songs/x\" gives 2 line start times for 3 lines"},
        {10, {0, 5, 4}, "Csp1_1[0]: song \"songs/x\" line start times go backwards at line 2"},
        {5, {0, 3, 6}, "Csp1_1[0]: song \"songs/x\" starts a line after its clip ends"},
    };
    for (const Case& k : cases) {
        auto& c = controller({song("x", k.length, "one\\ntwo\\nthree", k.starts)});
        std::vector<std::string> problems;
        c.validateContent(problems);
        // The whole list is compared, so a second, unexpected problem fails the case too.
        EXPECT_EQ(problems, k.problem ? std::vector<std::string>{k.problem} : std::vector<std::string>{}) << k.length;
        // The controller is destroyed before the clock moves, so it is not left to start its song
        // in that step or to stand beside the next case's controller.
        engine().destroy(c.gameObject());
        step();
    }
    auto& none = controller({});
    std::vector<std::string> problems;
    none.validateContent(problems);
    EXPECT_EQ(problems, std::vector<std::string>{"Csp1_1 names no song"});
}

TEST_F(SongTest, SongSheetShowsTheSongAndPlaysNothing) {
    startLesson(card(false, 1, {"SongWithLyrics"}));
    auto& sheet = uiObject("Sheet", nullptr, {0, 0}, {10, 10}).addComponent<SongScene>();
    sheet.scriptableSong = song("sheet", 30, "A\\nB\\tC");
    sheet.songTitle = &label("Title", nullptr);
    sheet.songLyrics = &label("Lyrics", nullptr);
    engine().audio().clearPlayLog();
    step();
    // Time enough for a song to start if the sheet played one. The record does have a 30 s clip,
    // yet channel 1 stays empty and the music goes on.
    advance(1);
    EXPECT_EQ(sheet.songTitle->text(), "Title sheet");
    EXPECT_EQ(sheet.songLyrics->text(), "A\nB\tC");
    EXPECT_TRUE(played("AudioManager#1").empty());
    EXPECT_TRUE(music().isPlaying());
}

}  // namespace
}  // namespace dalawa::testing
