// The rules the two organize controllers share. A row of target slots stands in the right order;
// entry i of the record being played goes on the card at position i of the (shuffled) card list and
// keys slot i, so that card fits only that slot. When every card in play is placed, the next record
// is laid out 2 seconds later; after the last record the activity is complete.
//
// At the content's limits the child is never stuck and Back and Home keep working: a visit with no
// chosen slot, or an empty one, hides the cards and slots; a record with fewer entries than cards or
// slots hides the cards and slots it cannot fill, and one with nothing to place is skipped. Each is
// logged as an error naming the slot or record.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "activities/drag/OrganizeHandler.h"
#include "platform/Routine.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"

namespace dalawa {

class OrganizeGame : public rt::Component {
public:
    // The pause between the last card of a record and the next record.
    static constexpr double kNextRecordDelay = 2.0;

    int currentPoolIndex = 0;  // position of the record being played in the chosen slot
    int score = 0;             // cards placed in the record being played

    rt::GameObject* next() const { return end_.next(); }
    // The cards in play for the record being played.
    int cardsToPlace() const { return goal_; }
    // Cards sent back from a wrong slot this visit.
    int wrongDrops() const { return feedback_.wrongAnswers(); }

    // Lays out the record at currentPoolIndex.
    void SetupGame();
    // Told by a card after each right drop: counts it, then moves on to the next record or ends.
    void GameEndChecker();
    // Told by a card after each wrong drop.
    void wrongDrop() { feedback_.wrong(AnswerFeedback::Sound::Silent); }

protected:
    // The start of the scene: hide Next, choose and shuffle the content, lay out the first record.
    void start() override;

    // What the two controllers fill in.
    virtual void chooseContent() = 0;  // chooses the slot for the visit and shuffles it
    virtual std::size_t records() const = 0;
    virtual const std::string& slotName() const = 0;
    // Takes the record at `at` as the one being played; nullptr when the slot names none there.
    virtual const rt::Record* load(std::size_t at) = 0;
    // The entries of the record being played, and entry i's key ("" when the entry is missing).
    virtual std::size_t entryCount() const = 0;
    virtual std::string keyOf(std::size_t i) const = 0;
    // Shows entry i on the card.
    virtual void show(OrganizeHandler& card, std::size_t i) = 0;
    virtual std::vector<OrganizeHandler*> cards() const = 0;
    virtual std::vector<OrganizePair*> slotMarkers() const = 0;
    virtual void shuffleCards() = 0;
    // "picture" or "word", for messages.
    virtual const char* entryNoun() const = 0;

    template <class T>
    static std::vector<T*> raw(const std::vector<rt::Ref<T>>& refs) {
        std::vector<T*> out;
        out.reserve(refs.size());
        for (const auto& r : refs) out.push_back(r.get());
        return out;
    }
    // The scene-side checks both controllers make: cards and slots named, one slot per card, a
    // collider on each slot, and the card child that shows an entry (first child's first child).
    void validateField(std::vector<std::string>& problems, const char* cardsField, const char* slotsField,
                       bool wantsText) const;
    // "has N pictures for C cards and S slots" when a record is too short for the field, else "".
    std::string shortfall(std::size_t entries) const;

private:
    // Lays out one record; returns the cards in play (0: nothing to place).
    int layOut(const rt::Record& r);
    void hideField();
    // The visit is complete: journaled, Next shown, the visit counted; once.
    void finish();
    rt::Routine _DelaySetup();

    ActivityEnd end_;
    int goal_ = 0;
    AnswerFeedback feedback_;
    int played_ = 0;  // records laid out with something to place
    bool ended_ = false;
};

}  // namespace dalawa
