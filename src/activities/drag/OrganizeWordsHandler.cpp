/*
 * Makes the word card and its slot known to the reflection system; what happens on a drop is
 * inherited.
 */
#include "activities/drag/OrganizeWordsHandler.h"

#include "activities/drag/OrganizeTheWordsGM.h"

namespace dalawa {

DALAWA_REGISTER(OrganizeWordsPair)
void OrganizeWordsPair::reflect(rt::TypeBuilder<OrganizeWordsPair>& t) {
    reflectCommon(t);
    t.op("SetPairName", static_cast<void (OrganizeWordsPair::*)(const std::string&)>(&OrganizePair::SetPairName));
}

DALAWA_REGISTER(OrganizeWordsHandler)
void OrganizeWordsHandler::reflect(rt::TypeBuilder<OrganizeWordsHandler>& t) {
    reflectCommon(t);
    t.field("organizeTheWordsGM", &OrganizeWordsHandler::organizeTheWordsGM);
    t.op("ResetPosition", static_cast<void (OrganizeWordsHandler::*)()>(&OrganizeHandler::ResetPosition));
}

// Defined here because converting to OrganizeGame* needs the full controller class, which the
// header only declares.
OrganizeGame* OrganizeWordsHandler::game() const { return organizeTheWordsGM.get(); }

}  // namespace dalawa
