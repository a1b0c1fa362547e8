// Words in order: the controller of the scene "OrganizeTheWordsGame". The cards show the words of a
// sentence in the text label on their first child's first child and are keyed by the word, so a
// word that occurs twice fits both of its slots (the rules are OrganizeGame's).
#pragma once

#include <string>
#include <vector>

#include "activities/drag/OrganizeGame.h"
#include "activities/drag/OrganizeWordsHandler.h"
#include "shell/ContentSlots.h"

namespace dalawa {

class ScriptableOrganizeTheWordsChoices : public rt::Record {
    DALAWA_TYPE(ScriptableOrganizeTheWordsChoices, rt::Record)
public:
    std::vector<std::string> choices;         // not read
    std::vector<std::string> properSequence;  // the words in their right order
};

class OrganizeTheWordsGM : public OrganizeGame {
    DALAWA_TYPE(OrganizeTheWordsGM, rt::Component)
public:
    using Slots = ContentSlots<OrganizeTheWordsGM, ScriptableOrganizeTheWordsChoices>;
    using Slot = Slots::Slot;
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    const ScriptableOrganizeTheWordsChoices* selectedAsset = nullptr;
    std::vector<rt::Ref<OrganizeWordsPair>> wordsPair;  // in their right order
    std::vector<rt::Ref<OrganizeWordsHandler>> wordsHandler;
    // Both the played record's properSequence: the cards show choicesList, the slots are keyed by
    // properSequence.
    std::vector<std::string> properSequence, choicesList;

    static const Slots& slots();
    // The chosen content slot (the slot's own list; empty when none was chosen).
    Slot& assetPool() { return assetPool_.list(); }
    // Chooses the content slot for lesson gameCatIndex of the track, at this visit.
    ChosenSlot<ScriptableOrganizeTheWordsChoices> AssetPoolManager(int gameCatIndex);

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void chooseContent() override;
    std::size_t records() const override { return assetPool_.list().size(); }
    const std::string& slotName() const override { return assetPool_.name(); }
    const rt::Record* load(std::size_t at) override;
    std::size_t entryCount() const override { return properSequence.size(); }
    std::string keyOf(std::size_t i) const override { return i < properSequence.size() ? properSequence[i] : std::string(); }
    void show(OrganizeHandler& card, std::size_t i) override;
    std::vector<OrganizeHandler*> cards() const override;
    std::vector<OrganizePair*> slotMarkers() const override;
    void shuffleCards() override;
    const char* entryNoun() const override { return "word"; }

private:
    ChosenSlot<ScriptableOrganizeTheWordsChoices> assetPool_;
};

}  // namespace dalawa
