/*
 * Binds the scene's fixed pair list and checks it together with the board; the common fields and
 * both checks come from ImageMatchingBoard, which can reach the list through pairsInPlay().
 */
#include "activities/cards/MatchingTypeIllustrationsScene.h"

namespace dalawa {

DALAWA_REGISTER(MatchingTypeIllustrationsScene)
void MatchingTypeIllustrationsScene::reflect(rt::TypeBuilder<MatchingTypeIllustrationsScene>& t) {
    t.field("scriptableMatchingPairItem", &MatchingTypeIllustrationsScene::scriptableMatchingPairItem);
    reflectCommon(t);
}

void MatchingTypeIllustrationsScene::validateContent(std::vector<std::string>& problems) const {
    validateBoard(problems);
    validatePairs(scriptableMatchingPairItem, "scriptableMatchingPairItem", problems);
}

}  // namespace dalawa
