// Two answer words for one picture: the controller of the scene "MCOneImageTwoChoices".
#pragma once

#include <vector>

#include "activities/choice/MCOneImageChoicesGM.h"

namespace dalawa {

// One question of "MCOneImageTwoChoices": the picture, the question and the answer words.
class ScriptableMCOneImageTwoChoices : public ScriptableMCOneImageChoices {
    DALAWA_TYPE(ScriptableMCOneImageTwoChoices, ScriptableMCOneImageChoices)
};

class MCOneImageTwoChoicesGM : public MCOneImageChoicesBase {
    DALAWA_TYPE(MCOneImageTwoChoicesGM, rt::Component)
public:
    using Slot = std::vector<const ScriptableMCOneImageTwoChoices*>;
    Slot FAP5_2, FAP5_3, FAP612, FAP615, FAP8_2, FAP11_1;
    Slot FAP15_2, CSP3_1, CSP8_2, CSP9_4, CSP15_2, CSP32_3;
    Slot CSP36_4;
    // The content slot chosen for this visit: the slot itself, shuffled in place.
    Slot* scriptableSelected = &noSlot_;

    std::size_t questionCount() const override { return scriptableSelected->size(); }

protected:
    void AssetSetup() override;
    void shuffleChosen() override;
    const ScriptableMCOneImageChoices* questionAt(std::size_t i) const override;
    std::string chosenSlotName() const override { return chosenName_; }
    MCOneImageSlots slotTable() const override;

private:
    void choose(Slot& slot, const char* name) {
        scriptableSelected = &slot;
        chosenName_ = name;
    }
    Slot noSlot_;  // chosen when the table lists no slot for the visit: stays empty
    std::string chosenName_;
};

}  // namespace dalawa
