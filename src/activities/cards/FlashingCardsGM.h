// Flashing cards: the controller of the scene "FlashingCards". Each card shows a picture and its
// word once tapped, swelling while the word is spoken; once as many views have ended as there are
// cards, the finish button appears, and it shows the end-of-activity panel. No answer is right or
// wrong, and the visit count is not changed.
#pragma once

#include <string>
#include <vector>

#include "activities/cards/CardClickHandler.h"
#include "platform/GameObject.h"
#include "shell/ActivityEnd.h"
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"

namespace dalawa {

class FlashingCardsGM : public rt::Component {
    DALAWA_TYPE(FlashingCardsGM, rt::Component)
public:
    using Slots = ContentSlots<FlashingCardsGM, ScriptableImageAssets>;
    using Slot = Slots::Slot;
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    std::vector<rt::Ref<CardClickHandler>> cards;
    int clickedCards = 0;
    rt::Ref<rt::GameObject> finishButton;

    static const Slots& slots();
    // The content slot chosen for this visit, shuffled in place.
    Slot& selectedPool() { return selectedPool_.list(); }
    const std::string& selectedPoolName() const { return selectedPool_.name(); }
    rt::GameObject* next() const { return end_.next(); }
    // The views that show the finish button: one per card that has content.
    int viewsToFinish() const { return viewsToFinish_; }

    // Counts a finished card view; shows the finish button at the last one needed.
    void ViewCardsHandler();
    // The finish button's action: shows the end-of-activity panel.
    void MoveToNext();

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    void layOutCards();

    ChosenSlot<ScriptableImageAssets> selectedPool_;
    ActivityEnd end_;
    int viewsToFinish_ = 0;
};

}  // namespace dalawa
