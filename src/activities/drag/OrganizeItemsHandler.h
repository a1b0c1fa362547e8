// A picture card of the pictures-in-order activity and the slot it is dropped on (see OrganizeHandler.h).
#pragma once

#include "activities/drag/OrganizeHandler.h"

namespace dalawa {

class OrganizeTheItemsGM;

class OrganizeItemsPair : public OrganizePair {
    DALAWA_TYPE(OrganizeItemsPair, rt::Component)
};

class OrganizeItemsHandler : public OrganizeHandler {
    DALAWA_TYPE(OrganizeItemsHandler, rt::Component)
public:
    rt::Ref<OrganizeTheItemsGM> organizeTheItemsGM;

protected:
    OrganizePair* pairOn(rt::GameObject& hit) const override { return hit.getComponent<OrganizeItemsPair>(); }
    OrganizeGame* game() const override;
};

}  // namespace dalawa
