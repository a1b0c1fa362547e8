/*
 * Makes the accepted name and its setter available to the runtime's type system by name.
 */
#include "activities/drag/LineHandlerEnd.h"

namespace dalawa {

DALAWA_REGISTER(LineHandlerEnd)
void LineHandlerEnd::reflect(rt::TypeBuilder<LineHandlerEnd>& t) {
    t.field("answer", &LineHandlerEnd::answer);
    t.op("SetCorrectAnswer", &LineHandlerEnd::SetCorrectAnswer);
}

}  // namespace dalawa
