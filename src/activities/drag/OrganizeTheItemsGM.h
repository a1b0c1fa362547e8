// Pictures in order: the controller of the scene "OrganizeTheItemsGame". Each card shows a picture
// on its first child's first child and is keyed by the picture record's own name, so it fits the slot
// of its place in the record (the rules are OrganizeGame's).
#pragma once

#include <string>
#include <vector>

#include "activities/drag/OrganizeGame.h"
#include "activities/drag/OrganizeItemsHandler.h"
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"

namespace dalawa {

class ScriptableOrganizeTheItemsChoices : public rt::Record {
    DALAWA_TYPE(ScriptableOrganizeTheItemsChoices, rt::Record)
public:
    std::string question;                                             // not read
    std::vector<const ScriptableImageAssets*> scriptableImageAssets;  // in their right order
    std::vector<std::string> answers;                                 // not read
};

class OrganizeTheItemsGM : public OrganizeGame {
    DALAWA_TYPE(OrganizeTheItemsGM, rt::Component)
public:
    using Slots = ContentSlots<OrganizeTheItemsGM, ScriptableOrganizeTheItemsChoices>;
    using Slot = Slots::Slot;
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    const ScriptableOrganizeTheItemsChoices* currentLoaded = nullptr;
    std::vector<rt::Ref<OrganizeItemsHandler>> choicesHandlers;
    std::vector<rt::Ref<OrganizeItemsPair>> pairHandlers;  // in their right order

    static const Slots& slots();
    // The chosen content slot (the slot's own list; empty when none was chosen).
    Slot& assetPool() { return assetPool_.list(); }
    // Chooses the content slot for the track, lesson and visit.
    void AssetSetup();

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void chooseContent() override;
    std::size_t records() const override { return assetPool_.list().size(); }
    const std::string& slotName() const override { return assetPool_.name(); }
    const rt::Record* load(std::size_t at) override;
    std::size_t entryCount() const override;
    std::string keyOf(std::size_t i) const override;
    void show(OrganizeHandler& card, std::size_t i) override;
    std::vector<OrganizeHandler*> cards() const override;
    std::vector<OrganizePair*> slotMarkers() const override;
    void shuffleCards() override;
    const char* entryNoun() const override { return "picture"; }

private:
    ChosenSlot<ScriptableOrganizeTheItemsChoices> assetPool_;
};

}  // namespace dalawa
