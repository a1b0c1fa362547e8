/*
 * Registers the column marker with the fields that reflectCommon declares.
 */
#include "activities/drag/DragToColumnPair.h"

namespace dalawa {

DALAWA_REGISTER(DragToColumnPair)
void DragToColumnPair::reflect(rt::TypeBuilder<DragToColumnPair>& t) { reflectCommon(t); }

}  // namespace dalawa
