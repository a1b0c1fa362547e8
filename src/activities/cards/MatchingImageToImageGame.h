// Matching image to image with lines: the controller of the scene "MatchingImageToImageGame". A CSP
// lesson plays the pairs of its content slot; a FAP lesson plays the pairs stored with the scene.
#pragma once

#include <string>
#include <vector>

#include "activities/cards/ImageMatchingBoard.h"
#include "shell/ContentSlots.h"

namespace dalawa {

class MatchingImageToImageGame : public ImageMatchingBoard {
    DALAWA_TYPE(MatchingImageToImageGame, rt::Component)
public:
    using Slots = ContentSlots<MatchingImageToImageGame, ScriptableMatchingPairItem>;
    using Slot = Slots::Slot;
    Slots::Data slotData;  // the slots' lists and the scene's own rows
    // The pairs in play: stored with the scene, replaced on the CSP track by the chosen slot.
    Pairs scriptableMatchingPairItem;

    static const Slots& slots();
    // The chosen slot's name, or "scriptableMatchingPairItem" on the FAP track.
    const std::string& chosenSlotName() const { return chosenName_; }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    Pairs& pairsInPlay() override { return scriptableMatchingPairItem; }
    std::string pairsName() const override { return chosenName_; }
    void choosePairs() override;

private:
    std::string chosenName_ = "scriptableMatchingPairItem";
};

}  // namespace dalawa
