/*
 * Plays the chosen slot's records one after another. start() picks the content and SetupGame()
 * lays out the first playable record; after that each right drop arrives through GameEndChecker()
 * until score reaches goal_. Then either _DelaySetup() puts the cards back and calls SetupGame()
 * again, or finish() closes the visit. currentPoolIndex, score and goal_ carry the progress
 * between these calls. load() has to run before layOut(), because the entries, keys and faces that
 * layOut() asks for belong to the record load() took last.
 */
#include "activities/drag/OrganizeGame.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"
#include "platform/Utf8.h"
#include "shell/ActivityContext.h"
#include "shell/ContentSlots.h"

namespace dalawa {

void OrganizeGame::start() {
    end_.hideNext(*this);
    if (!end_.next()) rt::log::error("Missing Next GameObject");
    chooseContent();
    SetupGame();
}

// Steps forward from currentPoolIndex until a record puts at least one card in play, and leaves
// the index on that record. If record 0 is missing, record 1 has only blank entries and record 2
// fills four cards, it returns with currentPoolIndex 2 and goal_ 4.
void OrganizeGame::SetupGame() {
    for (;;) {
        const auto at = static_cast<std::size_t>(std::max(currentPoolIndex, 0));
        if (at >= records()) break;
        const rt::Record* r = load(at);
        if (!r) {
            rt::log::error(typeName() + ": content slot " + slotName() + " names no record at position " +
                           std::to_string(at) + "; it is skipped");
        } else if (const int inPlay = layOut(*r); inPlay > 0) {
            // The goal is the number of cards in play, not of entries, so a hidden card is never
            // waited for.
            goal_ = inPlay;
            score = 0;
            ++played_;
            return;
        }
        ++currentPoolIndex;
    }
    if (played_ > 0) {
        // The records after the last one played had nothing to place.
        finish();
        return;
    }
    const ActivityContext at = ActivityContext::current();
    const std::string visit = std::string(at.fap() ? "FAP" : "CSP") + " lesson " + std::to_string(at.lesson) +
                              ", visit " + std::to_string(at.visit);
    // With an empty slot layOut() never ran, so the cards and slots would still stand as the scene
    // placed them.
    hideField();
    if (slotName() == "(none)") end_.cannotPlay("", "no content slot for " + visit + "; the cards and slots are hidden");
    else if (records() == 0)
        end_.cannotPlay(slotName(), "content slot " + slotName() + " is empty for " + visit + "; the cards and slots are hidden");
    else
        end_.cannotPlay(slotName(), "content slot " + slotName() + " has nothing to put in order; the cards and slots are hidden");
}

// Pairs entry i with card i and slot i. With 4 cards, 4 slots and 3 entries, the pass at i = 3
// gets an empty key, hides that card and slot, and the result is 3.
int OrganizeGame::layOut(const rt::Record& r) {
    // Shuffle first: cards() returns a copy of the list, so a later shuffle would not change the
    // pairing below.
    shuffleCards();
    const std::vector<OrganizeHandler*> cs = cards();
    const std::vector<OrganizePair*> ss = slotMarkers();
    const std::size_t n = entryCount();
    const std::string record = typeName() + ": record " + quotedRecordId(&r);
    int inPlay = 0;
    // Runs to the longer list so that a surplus card or slot is reached and hidden too. Entries
    // beyond both lists are left out: 5 entries on 4 cards and 4 slots play the first 4.
    for (std::size_t i = 0; i < std::max(cs.size(), ss.size()); ++i) {
        const std::string key = i < n ? keyOf(i) : std::string();
        const bool blank = rt::utf8::trim(key).empty();
        if (i < n && blank)
            rt::log::error(record + ": " + entryNoun() + " " + std::to_string(i + 1) +
                           " names nothing; its card and slot are hidden");
        OrganizeHandler* card = i < cs.size() ? cs[i] : nullptr;
        OrganizePair* slot = i < ss.size() ? ss[i] : nullptr;
        // A card needs its slot and the slot its card, or one of them could never be filled.
        const bool used = card && slot && !blank;
        if (card) {
            card->gameObject().setActive(used);
            // Hidden cards lose their key as well, so none keeps a word or name from the record
            // before.
            card->SetHandlerName(used ? key : std::string());
            if (used) {
                show(*card, i);
                ++inPlay;
            }
        }
        if (slot) {
            slot->gameObject().setActive(used);
            slot->SetPairName(used ? key : std::string());
        }
    }
    if (const std::string s = shortfall(n); !s.empty())
        rt::log::error(record + " " + s + "; the cards and slots it cannot fill are hidden");
    if (inPlay == 0) rt::log::error(record + " has nothing to put in order; it is skipped");
    return inPlay;
}

void OrganizeGame::hideField() {
    for (OrganizeHandler* card : cards())
        if (card) card->gameObject().setActive(false);
    for (OrganizePair* slot : slotMarkers())
        if (slot) slot->gameObject().setActive(false);
}

// Compares score with goal_ after each count: with a goal of 3, the first two drops only count and
// the third moves on. The last record finishes at once, without the pause.
void OrganizeGame::GameEndChecker() {
    AnswerFeedback::playRightSound();
    // Past the last record there is nothing to count, so such a call only plays the sound.
    if (currentPoolIndex < 0 || static_cast<std::size_t>(currentPoolIndex) >= records()) return;
    ++score;
    if (score != goal_) return;
    // Advance before the pause, because SetupGame() starts from this index when the routine
    // resumes.
    ++currentPoolIndex;
    score = 0;
    if (static_cast<std::size_t>(currentPoolIndex) == records()) finish();
    else startRoutine(_DelaySetup());
}

void OrganizeGame::finish() {
    // SetupGame is bindable: called again after the end, it must not journal the visit twice.
    if (ended_) return;
    ended_ = true;
    end_.complete(slotName(), feedback_.wrongAnswers());
}

// Undoes what OrganizeHandler::passed() and the drops did to the cards, after the child has had
// time to see the finished row. This comes before SetupGame(), which changes keys, faces and
// visibility but neither positions nor tint.
rt::Routine OrganizeGame::_DelaySetup() {
    co_await rt::wait(kNextRecordDelay);
    for (OrganizeHandler* card : cards()) {
        if (!card) continue;
        card->ResetPosition();
        if (auto* plate = card->gameObject().getComponent<rt::Image>()) plate->color = rt::Color::white();
    }
    SetupGame();
}

// Compares the entries with both lists, so 3 pictures for 4 cards and 4 slots give "has 3 pictures
// for 4 cards and 4 slots". Extra entries are no shortfall.
std::string OrganizeGame::shortfall(std::size_t entries) const {
    const std::size_t cs = cards().size(), ss = slotMarkers().size();
    if (entries >= cs && entries >= ss) return {};
    return "has " + std::to_string(entries) + " " + entryNoun() + "s for " + std::to_string(cs) + " cards and " +
           std::to_string(ss) + " slots";
}

void OrganizeGame::validateField(std::vector<std::string>& problems, const char* cardsField, const char* slotsField,
                                 bool wantsText) const {
    const std::vector<OrganizeHandler*> cs = cards();
    const std::vector<OrganizePair*> ss = slotMarkers();
    if (cs.empty()) problems.push_back(std::string(cardsField) + " names no card");
    if (ss.empty()) problems.push_back(std::string(slotsField) + " names no slot");
    if (cs.size() != ss.size())
        problems.push_back(std::string(cardsField) + " names " + std::to_string(cs.size()) + " cards but " + slotsField +
                           " " + std::to_string(ss.size()) + " slots; a card needs its slot and a slot its card");
    // Null references are passed over but keep their place, so the index in a message is the
    // position in the scene's list.
    for (std::size_t i = 0; i < cs.size(); ++i) {
        if (!cs[i]) continue;
        rt::Transform* first = cs[i]->transform().child(0);
        rt::Transform* face = first ? first->child(0) : nullptr;
        const bool shows = face && (wantsText ? face->gameObject().getComponent<rt::Text>() != nullptr
                                              : face->gameObject().getComponent<rt::Image>() != nullptr);
        if (!shows)
            problems.push_back(std::string(cardsField) + "[" + std::to_string(i) + "]: the card has no " +
                               (wantsText ? "text label" : "picture") + " on its first child's first child");
    }
    for (std::size_t k = 0; k < ss.size(); ++k)
        if (ss[k] && !ss[k]->gameObject().getComponent<rt::Collider2D>())
            problems.push_back(std::string(slotsField) + "[" + std::to_string(k) +
                               "]: the slot has no 2D collider, so no card can be dropped on it");
}

}  // namespace dalawa
