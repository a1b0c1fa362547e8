/*
 * Quotes a record's id for messages and tolerates a null record.
 */
#include "shell/ContentSlots.h"

namespace dalawa {

std::string quotedRecordId(const rt::Record* r) { return r ? "\"" + r->id + "\"" : std::string("(none)"); }

}  // namespace dalawa
