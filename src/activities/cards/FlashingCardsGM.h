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
    Slot imageAssetsPoolForFAP7d_1, Fap5_1;
    Slot Fap601, Fap602, Fap603, Fap604, Fap605, Fap606, Fap607, Fap608, Fap609, Fap610, Fap611, Fap612, Fap613;
    Slot Fap614, Fap615, Fap616, Fap617, Fap618, Fap619, Fap620, Fap621, Fap622, Fap623, Fap624, Fap625, Fap626;
    Slot Fap12_1, Fap21_1, Fap22_1, Fap23_1, Fap25_1, Fap40_1, Csp14_1, Csp17_1, Csp18_1, Csp40_1;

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
