// What an activity reads of the lesson it runs in: the track, the lesson index, the visit count of
// its scene and the language, all from GameManager.instance.
#pragma once

#include "core/Language.h"

namespace dalawa {

enum class Track { FAP, CSP };

// The language a track's lessons play in.
constexpr Language languageOf(Track track) { return track == Track::FAP ? Language::English : Language::Filipino; }

struct ActivityContext {
    Track track = Track::CSP;
    int lesson = 0;
    // How often the active scene was completed before within this lesson (repeatable scenes).
    int visit = 0;
    Language language = kDefaultLanguage;

    // The values now; without a GameManager, the CSP track, lesson 0, visit 0 and the default language.
    static ActivityContext current();
    bool fap() const { return track == Track::FAP; }
    // The language's index in every per-language list of a record.
    int languageIndex() const { return indexOf(language); }
};

}  // namespace dalawa
