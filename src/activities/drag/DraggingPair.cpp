/*
 * Registers the drop-target marker with the fields that reflectCommon declares.
 */
#include "activities/drag/DraggingPair.h"

namespace dalawa {

DALAWA_REGISTER(DraggingPair)
void DraggingPair::reflect(rt::TypeBuilder<DraggingPair>& t) { reflectCommon(t); }

}  // namespace dalawa
