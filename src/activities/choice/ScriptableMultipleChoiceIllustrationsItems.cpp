/*
 * Registers the fields of a question record and checks a scene's list of such records, adding
 * plain messages to problems. A record that exists goes through all the checks in turn and does
 * not stop at the first failure, so one record can add several messages. Nothing is changed or
 * dropped here; the caller's arguments decide which picture rule and which comparison apply.
 */
#include "activities/choice/ScriptableMultipleChoiceIllustrationsItems.h"

#include "platform/Utf8.h"
#include "shell/ContentSlots.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMultipleChoiceIllustrationsItems)
void ScriptableMultipleChoiceIllustrationsItems::reflect(rt::TypeBuilder<ScriptableMultipleChoiceIllustrationsItems>& t) {
    using R = ScriptableMultipleChoiceIllustrationsItems;
    t.field("objects", &R::objects);
    t.field("question", &R::question);
    t.field("answer", &R::answer);
    t.field("choices", &R::choices);
}

void validateChoiceRecords(const std::vector<const ScriptableMultipleChoiceIllustrationsItems*>& records,
                           const char* field, std::size_t buttons, bool needsPicture, bool trimmed,
                           std::vector<std::string>& problems) {
    if (records.empty()) problems.push_back(std::string(field) + " names no question");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
        const auto* r = records[i];
        if (!r) {
            problems.push_back(where + " names no record");
            continue;
        }
        const std::string record = where + ": record " + quotedRecordId(r);
        if (needsPicture && (r->objects.empty() || !r->objects[0])) problems.push_back(record + " has no picture");
        if (!needsPicture && r->objects.size() < r->choices.size())
            problems.push_back(record + " has " + std::to_string(r->objects.size()) + " pictures for " +
                               std::to_string(r->choices.size()) + " choices");
        if (r->choices.size() != buttons)
            problems.push_back(record + " has " + std::to_string(r->choices.size()) + " choices for " +
                               std::to_string(buttons) + " answer buttons");
        bool shown = false;
        // Looks only at choices that have a button: with four choices and three buttons, an answer
        // held at index 3 is reported as not offered. With no choices or no buttons the loop does
        // not run and the answer is reported too.
        for (std::size_t k = 0; k < r->choices.size() && k < buttons; ++k)
            shown = shown || (trimmed ? rt::utf8::sameWord(r->choices[k], r->answer)
                                      : rt::utf8::equalsIgnoreCase(r->choices[k], r->answer));
        if (!shown) problems.push_back(record + " does not offer its answer \"" + r->answer + "\" among the choices shown");
    }
}

}  // namespace dalawa
