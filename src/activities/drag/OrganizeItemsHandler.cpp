/*
 * Makes the picture card and its slot known to the reflection system; what happens on a drop is
 * inherited.
 */
#include "activities/drag/OrganizeItemsHandler.h"

#include "activities/drag/OrganizeTheItemsGM.h"

namespace dalawa {

DALAWA_REGISTER(OrganizeItemsPair)
void OrganizeItemsPair::reflect(rt::TypeBuilder<OrganizeItemsPair>& t) {
    reflectCommon(t);
    // The cast is needed because &OrganizePair::SetPairName is a pointer to a member of the base
    // class.
    t.op("SetPairName", static_cast<void (OrganizeItemsPair::*)(const std::string&)>(&OrganizePair::SetPairName));
}

DALAWA_REGISTER(OrganizeItemsHandler)
void OrganizeItemsHandler::reflect(rt::TypeBuilder<OrganizeItemsHandler>& t) {
    reflectCommon(t);
    t.field("organizeTheItemsGM", &OrganizeItemsHandler::organizeTheItemsGM);
    t.op("ResetPosition", static_cast<void (OrganizeItemsHandler::*)()>(&OrganizeHandler::ResetPosition));
}

OrganizeGame* OrganizeItemsHandler::game() const { return organizeTheItemsGM.get(); }

}  // namespace dalawa
