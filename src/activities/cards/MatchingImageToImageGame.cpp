/*
 * Picks the pairs for the line board by track and lesson, and checks the board, the scene's own
 * pairs and the content slots for problems. choosePairs replaces both the list that pairsInPlay
 * hands to the base class and the name that pairsName gives for it, so the two must change
 * together.
 */
#include "activities/cards/MatchingImageToImageGame.h"

#include "shell/ActivityContext.h"

namespace dalawa {

const MatchingImageToImageGame::Slots& MatchingImageToImageGame::slots() {
    static const Slots table({
        {Track::CSP, 1, kAnyVisit, "CSP1_3"},
        {Track::CSP, 6, kAnyVisit, "CSP6_2"},
        {Track::CSP, 8, kAnyVisit, "CSP8_3"},
        {Track::CSP, 15, kAnyVisit, "CSP15_4"},
        {Track::CSP, 40, kAnyVisit, "CSP40_3"},
        {Track::CSP, kOtherLesson, kAnyVisit, "CSP1_3", "CESP"},
    }, {"test"});
    return table;
}

DALAWA_REGISTER(MatchingImageToImageGame)
void MatchingImageToImageGame::reflect(rt::TypeBuilder<MatchingImageToImageGame>& t) {
    slots().reflect(t);
    t.field("scriptableMatchingPairItem", &MatchingImageToImageGame::scriptableMatchingPairItem);
    reflectCommon(t);
}

void MatchingImageToImageGame::choosePairs() {
    const ActivityContext at = ActivityContext::current();
    if (at.fap()) return;  // the FAP track plays the pairs stored with the scene
    ChosenSlot<ScriptableMatchingPairItem> chosen = slots().choose(*this, at);
    chosenName_ = chosen.name();
    // The assignment copies the slot's list, so shuffling the pairs in play leaves the slot's own
    // order as it was.
    scriptableMatchingPairItem = chosen.list();
}

void MatchingImageToImageGame::validateContent(std::vector<std::string>& problems) const {
    validateBoard(problems);
    // The list stored with the scene is checked along with the slots because the FAP track plays
    // it.
    validatePairs(scriptableMatchingPairItem, "scriptableMatchingPairItem", problems);
    slots().forEachSlot(*this, [&](const std::string& name, const Slot& slot) {
        if (slot.empty()) problems.push_back("content slot " + name + " is empty");
        else validatePairs(slot, "content slot " + name, problems);
    });
}

}  // namespace dalawa
