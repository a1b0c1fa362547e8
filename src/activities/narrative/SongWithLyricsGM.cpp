/*
 * Plays one song with its lyrics in place of the background music, then ends the activity.
 * SongWithLyricsGM::start() picks the record, fills the labels and starts _GameEnd(), which plays
 * the clip, starts _FollowLyrics() beside it and waits out the clip's length. The two routines
 * share shownLyrics_, line_ and finished_. musicPaused_ records that the background music still
 * has to be brought back, and whichever of _GameEnd() and onDisable() comes first clears it
 * through resumeMusic(). SongScene shows the same kind of record as a still sheet and plays
 * nothing.
 */
#include "activities/narrative/SongWithLyricsGM.h"

#include <algorithm>

#include "activities/narrative/StoryScene.h"
#include "core/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/ContentSlots.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableSong)
void ScriptableSong::reflect(rt::TypeBuilder<ScriptableSong>& t) {
    t.field("titleText", &ScriptableSong::titleText);
    t.field("lyricsText", &ScriptableSong::lyricsText);
    t.field("songFile", &ScriptableSong::songFile);
    t.field("lineStartTimes", &ScriptableSong::lineStartTimes);
}

namespace {

constexpr const char* kHighlight = "#D84315";

}  // namespace

std::string songLyricsShown(const std::string& lyrics) { return storyTextShown(lyrics); }

std::string songLyricsHighlighted(const std::string& shown, int line) {
    if (line < 0) return shown;
    std::size_t begin = 0;
    for (int i = 0; i < line; ++i) {
        begin = shown.find('\n', begin);
        if (begin == std::string::npos) return shown;
        ++begin;
    }
    // The last line has no break after it, so find() gives npos, the largest size_t, and min()
    // turns that into the end of the text.
    const std::size_t end = std::min(shown.find('\n', begin), shown.size());
    if (begin == end) return shown;  // an empty line has nothing to colour
    return shown.substr(0, begin) + "<color=" + kHighlight + ">" + shown.substr(begin, end - begin) + "</color>" +
           shown.substr(end);
}

int songLineAt(const std::vector<float>& starts, double t) {
    int line = -1;
    for (std::size_t i = 0; i < starts.size() && starts[i] <= t; ++i) line = static_cast<int>(i);
    return line;
}

DALAWA_REGISTER(SongWithLyricsGM)
void SongWithLyricsGM::reflect(rt::TypeBuilder<SongWithLyricsGM>& t) {
    t.field("test", &SongWithLyricsGM::test);
    t.field("Csp1_1", &SongWithLyricsGM::Csp1_1);
    t.field("Csp25_1", &SongWithLyricsGM::Csp25_1);
    t.field("Csp31_1", &SongWithLyricsGM::Csp31_1);
    t.field("scriptableSong", &SongWithLyricsGM::scriptableSong);
    t.field("songTitle", &SongWithLyricsGM::songTitle);
    t.field("songLyrics", &SongWithLyricsGM::songLyrics);
}

void SongWithLyricsGM::start() {
    end_.hideNext(*this);
    const int language = ActivityContext::current().languageIndex();
    // A language outside the list, or one whose entry is null, falls back to the first entry. If
    // that is missing too, scriptableSong keeps the value it already had.
    if (language >= 0 && static_cast<std::size_t>(language) < Csp1_1.size() && Csp1_1[static_cast<std::size_t>(language)])
        scriptableSong = Csp1_1[static_cast<std::size_t>(language)];
    else if (!Csp1_1.empty() && Csp1_1.front())
        scriptableSong = Csp1_1.front();
    // Kept without highlight, because _FollowLyrics() colours a fresh copy of it for each line and
    // _GameEnd() puts it back at the end.
    shownLyrics_ = scriptableSong ? songLyricsShown(scriptableSong->lyricsText) : std::string();
    if (songTitle) songTitle->setText(scriptableSong ? scriptableSong->titleText : std::string());
    if (songLyrics) songLyrics->setText(shownLyrics_);
    // Without its clip there is no song to sing along to, only words.
    if (!scriptableSong || !scriptableSong->songFile) {
        // This path returns before the music channel is touched, so musicPaused_ stays false and
        // onDisable() has nothing to bring back.
        finished_ = true;
        end_.cannotPlay("Csp1_1", scriptableSong ? "song " + quotedRecordId(scriptableSong) + " has no clip"
                                                 : std::string("Csp1_1 names no song"));
        return;
    }
    startSingleRoutine(playing_, _GameEnd());
}

rt::Routine SongWithLyricsGM::_GameEnd() {
    AudioManager* audio = AudioManager::instance.get();
    const rt::AudioClip* song = scriptableSong->songFile;  // start() plays no song without its clip
    if (audio) {
        audio->PlaySongClip(song);
        // Set only when the song really took the channel. Without an audio manager the routine
        // still waits out the song's length and ends the activity.
        musicPaused_ = true;
    }
    // The time is taken just after the song starts, so the record's start times count from there.
    // A song without them keeps its plain lyrics throughout.
    if (!scriptableSong->lineStartTimes.empty()) startSingleRoutine(following_, _FollowLyrics(rt::Time::now()));
    // Only the song's own end ends the activity: it has the music channel to itself.
    co_await rt::wait(song->length);
    // Clears musicPaused_ before the activity is completed, so a later onDisable() returns at once
    // instead of stopping the music that has just come back.
    resumeMusic();
    line_ = -1;
    if (songLyrics) songLyrics->setText(shownLyrics_);
    finished_ = true;
    end_.complete("Csp1_1", 0, ActivityEnd::Visit::NotCounted);  // nothing to answer wrongly
}

rt::Routine SongWithLyricsGM::_FollowLyrics(double startedAt) {
    const std::vector<float>& starts = scriptableSong->lineStartTimes;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const double at = startedAt + static_cast<double>(starts[i]);
        // Each wait aims at a fixed moment counted from the song's start, so late wake-ups do not
        // add up. With starts 2 and 5, waking at 2.1 makes the next wait 2.9 seconds, not 3. A
        // start already past is taken without waiting.
        if (rt::Time::now() < at) co_await rt::wait(at - rt::Time::now());
        // A start time beyond the clip's end would otherwise colour a line again after _GameEnd()
        // has restored the plain lyrics.
        if (finished_) co_return;
        line_ = static_cast<int>(i);
        if (songLyrics) songLyrics->setText(songLyricsHighlighted(shownLyrics_, line_));
    }
}

void SongWithLyricsGM::resumeMusic() {
    if (!musicPaused_) return;
    musicPaused_ = false;
    if (AudioManager* audio = AudioManager::instance.get())
        if (rt::AudioSource* music = audio->GetAudioSourceBGM()) music->play();
}

// Leaving with Back or Home while the song plays: the song stops with its scene and the music
// comes back.
void SongWithLyricsGM::onDisable() {
    // The flag is false before the song starts and after it has ended, so only leaving in the
    // middle of the song goes further.
    if (!musicPaused_) return;
    if (AudioManager* audio = AudioManager::instance.get())
        if (rt::AudioSource* music = audio->GetAudioSourceBGM()) music->stop();
    rt::log::info(typeName() + ": left during the song; the music resumes");
    resumeMusic();
}

// Looks only at Csp1_1, the list start() chooses from.
void SongWithLyricsGM::validateContent(std::vector<std::string>& problems) const {
    if (Csp1_1.empty()) problems.push_back("Csp1_1 names no song");
    for (std::size_t i = 0; i < Csp1_1.size(); ++i) {
        const ScriptableSong* s = Csp1_1[i];
        const std::string where = "Csp1_1[" + std::to_string(i) + "]";
        if (!s) {
            problems.push_back(where + " names no song");
            continue;
        }
        if (!s->songFile) problems.push_back(where + ": song " + quotedRecordId(s) + " has no clip");
        const std::string shown = songLyricsShown(s->lyricsText);
        // Lines are breaks plus one, so empty lyrics count as one line, and a break at the very
        // end adds an empty line that needs a start time of its own.
        const std::size_t lines = 1 + static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n'));
        if (!s->lineStartTimes.empty() && s->lineStartTimes.size() != lines)
            problems.push_back(where + ": song " + quotedRecordId(s) + " gives " + std::to_string(s->lineStartTimes.size()) +
                               " line start times for " + std::to_string(lines) + " lines");
        for (std::size_t k = 1; k < s->lineStartTimes.size(); ++k)
            if (s->lineStartTimes[k] < s->lineStartTimes[k - 1])
                problems.push_back(where + ": song " + quotedRecordId(s) + " line start times go backwards at line " + std::to_string(k));
        if (s->songFile && !s->lineStartTimes.empty() && s->lineStartTimes.back() > s->songFile->length)
            problems.push_back(where + ": song " + quotedRecordId(s) + " starts a line after its clip ends");
    }
}

DALAWA_REGISTER(SongScene)
void SongScene::reflect(rt::TypeBuilder<SongScene>& t) {
    t.field("scriptableSong", &SongScene::scriptableSong);
    t.field("songTitle", &SongScene::songTitle);
    t.field("songLyrics", &SongScene::songLyrics);
}

void SongScene::start() {
    // The frame's end panel belongs to activities that end; the sheet is left by its scene's own button.
    ActivityEnd().hideNext(*this);
    if (!scriptableSong) rt::log::error(typeName() + ": scriptableSong names no song; the sheet stays empty");
    // Both labels are written even without a song, so text already in them does not stay on show.
    if (songTitle) songTitle->setText(scriptableSong ? scriptableSong->titleText : std::string());
    if (songLyrics) songLyrics->setText(scriptableSong ? songLyricsShown(scriptableSong->lyricsText) : std::string());
}

void SongScene::validateContent(std::vector<std::string>& problems) const {
    if (!scriptableSong) problems.push_back("scriptableSong names no song");
}

}  // namespace dalawa
