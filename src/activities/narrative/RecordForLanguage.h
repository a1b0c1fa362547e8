// The record of a small response scene for the language of the lesson: a scene played in lessons of
// both tracks holds one record per language index beside its single record.
#pragma once

#include <string>
#include <vector>

#include "platform/Log.h"
#include "shell/ContentSlots.h"

namespace dalawa {


// byLanguage[language] when the list has it; otherwise (logged, naming the list) single, or the first
// record of the list. An empty list means the scene is monolingual: single.
template <class R>
const R* recordForLanguage(const std::vector<const R*>& byLanguage, const char* listField, const R* single,
                           const char* singleField, int language, const std::string& owner, std::string& field) {
    field = singleField;
    if (byLanguage.empty()) return single;
    const std::size_t at = static_cast<std::size_t>(language);
    if (language >= 0 && at < byLanguage.size() && byLanguage[at]) {
        field = std::string(listField) + "[" + std::to_string(language) + "]";
        return byLanguage[at];
    }
    std::string fallback = single ? std::string(singleField) : std::string();
    const R* chosen = single;
    for (std::size_t i = 0; !chosen && i < byLanguage.size(); ++i)
        if (byLanguage[i]) {
            chosen = byLanguage[i];
            fallback = std::string(listField) + "[" + std::to_string(i) + "]";
        }
    rt::log::error(owner + ": " + listField + " has no record for language index " + std::to_string(language) + " (" +
                   std::to_string(byLanguage.size()) + " entries); " +
                   (chosen ? "it shows " + quotedRecordId(chosen) + " of " + fallback : std::string("nothing to show")));
    if (chosen) field = fallback;
    return chosen;
}

}  // namespace dalawa
