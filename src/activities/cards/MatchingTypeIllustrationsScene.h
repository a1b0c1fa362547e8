// Matching image to image with lines and fixed pairs: the controller of the scene "Csp1_2_Explore".
// The pairs are set with the scene; no lesson chooses others.
#pragma once

#include <string>
#include <vector>

#include "activities/cards/ImageMatchingBoard.h"

namespace dalawa {

class MatchingTypeIllustrationsScene : public ImageMatchingBoard {
    DALAWA_TYPE(MatchingTypeIllustrationsScene, rt::Component)
public:
    Pairs scriptableMatchingPairItem;

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    Pairs& pairsInPlay() override { return scriptableMatchingPairItem; }
    std::string pairsName() const override { return "scriptableMatchingPairItem"; }
};

}  // namespace dalawa
