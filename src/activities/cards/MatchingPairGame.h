// The memory game: the controller of the scene "MemoryGame". Six cards lie face-down, two of each
// pair; a turned card stays face-up for its clip and half a second and is then handed in, and every
// two cards handed in are judged: equal keys stay open, tinted green; different keys turn back.
// After the last pair the end-of-activity panel shows. The visit count is not changed.
#pragma once

#include <string>
#include <vector>

#include "activities/cards/CardObjectManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"

namespace dalawa {

class MatchingPairGame : public rt::Component {
    DALAWA_TYPE(MatchingPairGame, rt::Component)
public:
    // The tint of a matched card's body.
    static constexpr rt::Color kMatched{0.3f, 1.0f, 0.0f, 0.5f};

    using Slots = ContentSlots<MatchingPairGame, ScriptableMatchingPairItem>;
    using Slot = Slots::Slot;
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    std::vector<rt::Ref<rt::Image>> cardImages;
    int currentLanguage = 0;
    std::vector<rt::Ref<CardObjectManager>> cardObjects;
    // Pairs needed to finish: one for every two cards, 3 in the six-card scene, fewer when the
    // chosen slot cannot fill every card.
    int maxCorrectAnswers = 0;
    int currentCorrectAnswers = 0;

    static const Slots& slots();
    // The content slot chosen for this visit, shuffled in place.
    Slot& pairItems() { return pairItems_.list(); }
    const std::string& pairItemsName() const { return pairItems_.name(); }
    rt::GameObject* next() const { return end_.next(); }
    // Pairs turned over with different keys in this visit.
    int wrongPairs() const { return feedback_.wrongAnswers(); }

    // Hands in a card whose wait after turning has ended; judges a pair whenever two are in hand.
    void CheckAnswers(CardObjectManager* _cardObject);

    // Whether a card may be turned now: fewer than two cards lie face-up unjudged, and pairs remain.
    bool MayTurn() const;
    // A card began to turn face-up; it counts as face-up unjudged until its pair is judged.
    void CardTurned() { ++faceUpUnjudged_; }

    // The card a face belongs to (the parent of the face's parent), or nullptr.
    static CardObjectManager* cardOf(const rt::Image* face);

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    // Lays out the pairs on the shuffled faces; returns how many pairs were laid out.
    int layOutPairs();
    // The items of the chosen slot that can fill two cards, in their shuffled order.
    std::vector<const ScriptableMatchingPairItem*> usableItems();
    const rt::AudioClip* voiceOf(const ScriptableImageAssets* assets, const ScriptableMatchingPairItem* item);

    ChosenSlot<ScriptableMatchingPairItem> pairItems_;
    ActivityEnd end_;
    AnswerFeedback feedback_;
    int faceUpUnjudged_ = 0;
};

}  // namespace dalawa
