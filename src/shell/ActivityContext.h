// What an activity reads of the lesson it runs in: the track, the lesson index, the visit count of
// its scene and the language index, all from GameManager.instance.
#pragma once

namespace dalawa {

enum class Track { FAP, CSP };

struct ActivityContext {
    Track track = Track::CSP;
    int lesson = 0;
    // How often the active scene was completed before within this lesson (repeatable scenes).
    int visit = 0;
    // 0 = English, 1 = Filipino: the index of every per-language list of a record.
    int language = 0;

    // The values now; without a GameManager, the CSP track, lesson 0, visit 0 and language 0.
    static ActivityContext current();
    bool fap() const { return track == Track::FAP; }
};

}  // namespace dalawa
