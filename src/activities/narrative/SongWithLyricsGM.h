// Songs: the record, the song that plays with its lyrics (scene "SongWithLyrics") and the song sheet
// that only shows them.
//
// SongWithLyricsGM plays the song on the music channel in place of the background music (so a click
// or an answer sound never cuts it off), with its lyrics on screen (the line being sung highlighted when the record gives the lines' start times),
// and when the song has ended resumes the music and ends the activity. Leaving the scene early
// (Back, Home) stops the song and resumes the music too, so the music channel is never left silent.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"

namespace dalawa {

class ScriptableSong : public rt::Record {
    DALAWA_TYPE(ScriptableSong, rt::Record)
public:
    std::string titleText;
    // May hold the escapes \t and \n, shown as a tab and a line break.
    std::string lyricsText;
    const rt::AudioClip* songFile = nullptr;
    // Optional: the second of the song at which each line of the shown lyrics starts, in order.
    std::vector<float> lineStartTimes;
};

// The lyrics as shown: every backslash-t becomes a tab, then every backslash-n a line break.
std::string songLyricsShown(const std::string& lyrics);
// The shown lyrics with line `line` (0-based) in the highlight colour; the lyrics unchanged for a
// line outside them.
std::string songLyricsHighlighted(const std::string& shown, int line);
// The line being sung at second t of a song whose lines start at `starts`; -1 before the first.
int songLineAt(const std::vector<float>& starts, double t);

class SongWithLyricsGM : public rt::Component {
    DALAWA_TYPE(SongWithLyricsGM, rt::Component)
public:
    using Songs = std::vector<const ScriptableSong*>;
    // Csp1_1 holds the song by language (entry 0 English, 1 Filipino); with one entry it is the song
    // of every lesson. The others are kept for content that lists songs by lesson.
    Songs test, Csp1_1, Csp25_1, Csp31_1;
    const ScriptableSong* scriptableSong = nullptr;
    rt::Ref<rt::Text> songTitle;
    rt::Ref<rt::Text> songLyrics;

    bool musicPaused() const { return musicPaused_; }
    bool finished() const { return finished_; }
    // The lyrics line highlighted now, -1 for none.
    int highlightedLine() const { return line_; }
    rt::GameObject* next() const { return end_.next(); }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;
    void onDisable() override;

private:
    rt::Routine _GameEnd();
    rt::Routine _FollowLyrics(double startedAt);
    void resumeMusic();

    ActivityEnd end_;
    rt::RoutineHandle playing_;
    rt::RoutineHandle following_;
    std::string shownLyrics_;
    int line_ = -1;
    bool musicPaused_ = false;
    bool finished_ = false;
};

// The song sheet: the title and lyrics of a song, nothing played; the frame's end panel stays hidden
// and the scene's own buttons lead on.
class SongScene : public rt::Component {
    DALAWA_TYPE(SongScene, rt::Component)
public:
    const ScriptableSong* scriptableSong = nullptr;
    rt::Ref<rt::Text> songTitle;
    rt::Ref<rt::Text> songLyrics;

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;
};

}  // namespace dalawa
