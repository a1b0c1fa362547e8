// The languages a content slot is played in, for the validator: a lesson of the FAP track plays in
// English (0), one of the CSP track in Filipino (1), so a slot named by rows of both tracks is played
// in both. An answer that matches only another language's name is never found at run time.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "shell/ActivityContext.h"

namespace dalawa {

// The language index a track's lessons play in.
inline int trackLanguage(Track track) { return indexOf(languageOf(track)); }

// The language indices of the rows of table (a ContentSlots) that name the slot of where, a
// validator place such as "content slot CSP4_1[2]"; both languages when no row names it. A row with
// a log line ("CESP") borrows another track's slot as its fallback and is left out while the slot has
// rows of its own: a lesson that falls back to it is reported where the lessons are checked.
template <class Table>
std::vector<int> slotLanguages(const Table& table, const std::string& where) {
    const std::string prefix = "content slot ";
    std::string name = where.rfind(prefix, 0) == 0 ? where.substr(prefix.size()) : where;
    name = name.substr(0, name.find('['));
    std::vector<int> out, borrowed;
    for (const auto& row : table.rows()) {
        if (name != row.name) continue;
        std::vector<int>& into = row.log ? borrowed : out;
        const int language = trackLanguage(row.track);
        if (std::find(into.begin(), into.end(), language) == into.end()) into.push_back(language);
    }
    if (out.empty()) out = borrowed;
    if (out.empty()) out = {0, 1};
    std::sort(out.begin(), out.end());
    return out;
}

// "English" or "Filipino", for messages.
inline const char* languageName(int language) { return nameOf(languageAt(language)); }

}  // namespace dalawa
