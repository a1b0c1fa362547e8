/*
 * Registers the wheel place and binds its four fields to their names; the values are neither
 * checked nor changed here.
 */
#include "activities/choice/HeadLocationsData.h"

namespace dalawa {

DALAWA_REGISTER(HeadLocationsData)
void HeadLocationsData::reflect(rt::TypeBuilder<HeadLocationsData>& t) {
    t.field("objectName", &HeadLocationsData::objectName);
    t.field("imageAsset", &HeadLocationsData::imageAsset);
    t.field("voiceOver", &HeadLocationsData::voiceOver);
    t.field("headIndex", &HeadLocationsData::headIndex);
}

}  // namespace dalawa
