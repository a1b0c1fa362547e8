// A word card of the words-in-order activity and the slot it is dropped on (see OrganizeHandler.h).
#pragma once

#include "activities/drag/OrganizeHandler.h"

namespace dalawa {

class OrganizeTheWordsGM;

class OrganizeWordsPair : public OrganizePair {
    DALAWA_TYPE(OrganizeWordsPair, rt::Component)
};

class OrganizeWordsHandler : public OrganizeHandler {
    DALAWA_TYPE(OrganizeWordsHandler, rt::Component)
public:
    rt::Ref<OrganizeTheWordsGM> organizeTheWordsGM;

protected:
    OrganizePair* pairOn(rt::GameObject& hit) const override { return hit.getComponent<OrganizeWordsPair>(); }
    OrganizeGame* game() const override;
};

}  // namespace dalawa
