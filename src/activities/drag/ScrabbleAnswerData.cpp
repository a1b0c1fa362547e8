/*
 * Gives the reflection system access to the letter slot's values; the class holds data and decides
 * nothing itself.
 */
#include "activities/drag/ScrabbleAnswerData.h"

namespace dalawa {

DALAWA_REGISTER(ScrabbleAnswerData)
void ScrabbleAnswerData::reflect(rt::TypeBuilder<ScrabbleAnswerData>& t) {
    t.field("letter", &ScrabbleAnswerData::letter);
    t.field("letterClip", &ScrabbleAnswerData::letterClip);
    t.field("spriteDone", &ScrabbleAnswerData::spriteDone);
    t.field("rowLoc", &ScrabbleAnswerData::rowLoc);
}

}  // namespace dalawa
