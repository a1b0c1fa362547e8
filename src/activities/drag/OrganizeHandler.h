// The card and the slot of the two organize activities. A card fits the slot whose name key equals
// its own, ignoring case and surrounding blanks (a blank key never fits). A right drop snaps the card
// onto the slot, tints the card's own picture green and takes it out of play; a wrong one sends it
// back with the wrong-answer sound. Either way the controller hears of it. Before the next record
// the controller calls ResetPosition() and gives the card its white tint back.
#pragma once

#include <string>

#include "activities/drag/DragItemHandler.h"
#include "platform/Math.h"

namespace dalawa {

class OrganizeGame;

// A target slot; the controller writes its name key when it lays out a record.
class OrganizePair : public DropTargetPair {
public:
    void SetPairName(const std::string& _pairName) { pairName = _pairName; }
};

class OrganizeHandler : public DragItemHandler {
public:
    // The tint of a card placed on its slot.
    static constexpr rt::Color kPlacedTint{0.17f, 0.9f, 0.34f, 1};

    // Back to where the last drag began (a card never dragged stays where it stands), and answering
    // the pointer again.
    void ResetPosition();

    void onPointerDown(rt::PointerEvent& e) override;

protected:
    Judgement judge(rt::GameObject& hit) override;
    void fitted(rt::GameObject& target) override;
    void passed() override;
    void failed() override;

    // A child who taps a card to hear or choose it has not put it anywhere.
    bool tapsAreAnswers() const override { return false; }
    // The slot marker this card looks for on a hit object, or nullptr.
    virtual OrganizePair* pairOn(rt::GameObject& hit) const = 0;
    // The controller set in the scene data, if it still exists.
    virtual OrganizeGame* game() const = 0;

private:
    bool pressed_ = false;  // startPosition holds a place only once the card was pressed
};

}  // namespace dalawa
