// One question of the simple multiple-choice scenes: the pictures (the first one for the one-picture
// scene, one per choice for the illustrations), the question, the answer and the choices offered.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa {

class ScriptableMultipleChoiceIllustrationsItems : public rt::Record {
    DALAWA_TYPE(ScriptableMultipleChoiceIllustrationsItems, rt::Record)
public:
    std::vector<const rt::Sprite*> objects;
    std::string question;
    std::string answer;
    std::vector<std::string> choices;
};

// What the validators of both scenes say about their list of records (field names the list in
// messages): a list with no question, null entries, a record without the picture it needs
// (needsPicture) or with fewer pictures than choices (otherwise), a record whose choices do not fit
// the buttons, and one whose answer is not among the choices shown (trimmed or exact blanks, letter
// case ignored either way).
void validateChoiceRecords(const std::vector<const ScriptableMultipleChoiceIllustrationsItems*>& records,
                           const char* field, std::size_t buttons, bool needsPicture, bool trimmed,
                           std::vector<std::string>& problems);

}  // namespace dalawa
