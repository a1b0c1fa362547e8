/*
 * Deals pairs of pictures onto shuffled cards and judges the cards two at a time until the pairs
 * laid out are matched. start chooses and shuffles the content, and layOutPairs gives both cards
 * of a pair the same key and returns the number of pairs to find. During play a card asks MayTurn,
 * announces itself with CardTurned and is later handed to CheckAnswers. The count of face-up
 * unjudged cards links these three: CardTurned raises it, CheckAnswers lowers it by two, and
 * MayTurn refuses a third card in between.
 */
#include "activities/cards/MatchingPairGame.h"

#include <algorithm>

#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/Shuffler.h"

namespace dalawa {

// In the order the fields are declared; no visit-count variants.
const MatchingPairGame::Slots& MatchingPairGame::slots() {
    static const Slots table{
        {Track::FAP, 704, kAnyVisit, "FAP7d_4"},
        {Track::FAP, 12, kAnyVisit, "FAP12_2"},
        {Track::FAP, 24, kAnyVisit, "FAP24_3"},
        {Track::FAP, 39, kAnyVisit, "FAP39_3"},
        {Track::FAP, 40, kAnyVisit, "FAP40_2"},
        {Track::FAP, 42, kAnyVisit, "FAP42_2"},
        {Track::CSP, 2, kAnyVisit, "CSP2_2"},
        {Track::CSP, 7, kAnyVisit, "CSP7_3"},
        {Track::CSP, 12, kAnyVisit, "CSP12_3"},
        {Track::CSP, 41, kAnyVisit, "CSP41_3"},
        {Track::FAP, kOtherLesson, kAnyVisit, "CSP7_3"},
        {Track::CSP, kOtherLesson, kAnyVisit, "CSP7_3", "CESP"},
    };
    return table;
}

DALAWA_REGISTER(MatchingPairGame)
void MatchingPairGame::reflect(rt::TypeBuilder<MatchingPairGame>& t) {
    slots().reflect(t);
    t.field("cardImages", &MatchingPairGame::cardImages);
}

CardObjectManager* MatchingPairGame::cardOf(const rt::Image* face) {
    if (!face) return nullptr;
    // Both steps up the hierarchy are checked, so a face with no parent or no grandparent gives
    // nullptr instead of a crash; callers treat that as an entry without a card.
    rt::Transform* parent = face->transform().parent();
    rt::Transform* card = parent ? parent->parent() : nullptr;
    return card ? card->gameObject().getComponent<CardObjectManager>() : nullptr;
}

void MatchingPairGame::start() {
    end_.hideNext(*this);
    // The language and the slot must be set before layOutPairs runs: voiceOf reads the language
    // and usableItems reads the slot.
    currentLanguage = ActivityContext::current().languageIndex();
    pairItems_ = slots().choose(*this, ActivityContext::current());
    // Shuffling the faces decides where a pair lies; shuffling the items decides which of them are
    // played when the slot holds more than the cards can take.
    Shuffler::Shuffle(cardImages);
    Shuffler::Shuffle(pairItems());
    maxCorrectAnswers = layOutPairs();
    // With no pair laid out, MayTurn stays false (0 < 0) and no match could ever end the activity,
    // so that case is reported here.
    if (maxCorrectAnswers <= 0) end_.cannotPlay(pairItemsName(), "content slot " + pairItemsName() + " lays out no pair");
}

std::vector<const ScriptableMatchingPairItem*> MatchingPairGame::usableItems() {
    std::vector<const ScriptableMatchingPairItem*> out;
    for (const ScriptableMatchingPairItem* item : pairItems()) {
        if (!item) {
            rt::log::error("MatchingPairGame: content slot " + pairItemsName() + " has an entry that names no record");
            continue;
        }
        const auto& assets = item->scriptableImageAssets;
        // The size test comes first so that entries 0 and 1 exist when they are read. Pictures
        // after the second are not looked at.
        const bool twoFaces = assets.size() >= 2 && assets[0] && assets[1] && assets[0]->imageAsset && assets[1]->imageAsset;
        if (!twoFaces) {
            // Half a pair, or a card without a face, could never be matched: the item is left out.
            rt::log::error("MatchingPairGame: record " + quotedRecordId(item) + " of content slot " + pairItemsName() +
                           " has no two pictures for its pair of cards; it is left out");
            continue;
        }
        out.push_back(item);
    }
    return out;
}

// Expects assets to be non-null, which usableItems has ensured for both sides. A missing clip
// gives nullptr and does not stop the pair from being laid out; the message here covers an entry
// that exists but holds no clip.
const rt::AudioClip* MatchingPairGame::voiceOf(const ScriptableImageAssets* assets, const ScriptableMatchingPairItem* item) {
    const auto* entry = languageEntry(assets->voiceOver, currentLanguage, assets, "voiceOver");
    if (entry && *entry) return *entry;
    if (entry)
        rt::log::error("MatchingPairGame: record " + quotedRecordId(assets) + " of pair " + quotedRecordId(item) +
                       " has no voice-over in language " + std::to_string(currentLanguage) + "; its card turns silently");
    return nullptr;
}

int MatchingPairGame::layOutPairs() {
    // The two lists run in parallel: cards[i] is the card that carries faces[i]. An entry without
    // a card is skipped in both, which keeps the indices aligned.
    std::vector<CardObjectManager*> cards;
    std::vector<rt::Image*> faces;
    for (std::size_t i = 0; i < cardImages.size(); ++i) {
        rt::Image* face = cardImages[i].get();
        CardObjectManager* card = cardOf(face);
        if (!card) {
            rt::log::error("MatchingPairGame: cardImages has an entry without a card (a CardObjectManager on the parent of "
                           "the face's parent); it is not played");
            continue;
        }
        faces.push_back(face);
        cards.push_back(card);
    }
    if (faces.size() % 2 != 0) {
        // The faces are shuffled, so the card left over lies anywhere; hidden, it cannot wait for a partner.
        rt::log::error("MatchingPairGame: cardImages holds " + std::to_string(faces.size()) +
                       " cards, an odd number; the card " + cards.back()->gameObject().path() + " has no partner and is hidden");
    }
    // Integer division drops an odd card: 5 faces want 2 pairs, which fill indices 0 to 3, and the
    // loop at the end hides index 4.
    const std::size_t wanted = faces.size() / 2;
    const std::vector<const ScriptableMatchingPairItem*> items = usableItems();
    const std::size_t pairs = std::min(wanted, items.size());
    if (pairs < wanted)
        rt::log::error("MatchingPairGame: content slot " + pairItemsName() + " holds " + std::to_string(items.size()) +
                       " pairs that can be played for " + std::to_string(faces.size()) + " cards; " +
                       std::to_string(2 * (wanted - pairs)) + " cards are hidden");
    // Pair p fills indices 2p and 2p + 1, so pair 1 takes cards 2 and 3. Both get the item's
    // reference as their key, which is what makes them match, while picture and voice-over come
    // from their own side.
    for (std::size_t p = 0; p < pairs; ++p) {
        const ScriptableMatchingPairItem* item = items[p];
        for (std::size_t side = 0; side < 2; ++side) {
            const ScriptableImageAssets* assets = item->scriptableImageAssets[side];
            faces[2 * p + side]->sprite = assets->imageAsset;
            cards[2 * p + side]->CorrectAnswer(item->reference);
            cards[2 * p + side]->ObjectVO(voiceOf(assets, item));
        }
    }
    // Hides the cards that got no pair, whether from an odd count or too few items: with 6 cards
    // and 2 usable items, cards 4 and 5 go.
    for (std::size_t i = 2 * pairs; i < cards.size(); ++i) cards[i]->gameObject().setActive(false);
    return static_cast<int>(pairs);
}

// With one card waiting a second may still turn; at two the board is closed until CheckAnswers has
// judged them. After the last match the second condition keeps it closed.
bool MatchingPairGame::MayTurn() const { return faceUpUnjudged_ < 2 && currentCorrectAnswers < maxCorrectAnswers; }

void MatchingPairGame::CheckAnswers(CardObjectManager* _cardObject) {
    if (!_cardObject) return;
    cardObjects.push_back(_cardObject);
    // The first card of a pair just waits in cardObjects; judging starts when the second arrives.
    if (cardObjects.size() != 2) return;
    CardObjectManager* first = cardObjects[0].get();
    CardObjectManager* second = cardObjects[1].get();
    // The hand is emptied before judging, and after both pointers are read, so the next card
    // handed in starts a new pair whichever way this one ends.
    cardObjects.clear();
    // The floor of 0 covers cards handed in without a CardTurned call: a count of 1 becomes 0 and
    // not -1, which would let too many cards turn later.
    faceUpUnjudged_ = std::max(0, faceUpUnjudged_ - 2);
    if (!first || !second) return;
    // Keys are compared, not items, so cards from two items with the same reference also match
    // each other.
    if (first->answer == second->answer) {
        for (CardObjectManager* card : {first, second}) {
            if (auto* body = card->gameObject().getComponent<rt::Image>()) body->color = kMatched;
            card->Lock();
        }
        ++currentCorrectAnswers;
        feedback_.right(nullptr);
        // The count is raised before this test, so with 3 pairs the third match completes the
        // activity, and equality keeps it from completing again.
        if (currentCorrectAnswers == maxCorrectAnswers)
            end_.complete(pairItemsName(), wrongPairs(), ActivityEnd::Visit::NotCounted);
        return;
    }
    feedback_.wrong(nullptr);
    first->TurnFaceDown();
    second->TurnFaceDown();
}

void MatchingPairGame::validateContent(std::vector<std::string>& problems) const {
    // Counts the entries that lead to a card, as layOutPairs does, so the checks below measure the
    // slots against the cards that can be played.
    std::size_t cards = 0;
    if (cardImages.empty()) problems.push_back("cardImages names no card face");
    for (std::size_t i = 0; i < cardImages.size(); ++i) {
        const std::string where = "cardImages[" + std::to_string(i) + "]";
        if (!cardImages[i]) problems.push_back(where + " names no picture");
        else if (!cardOf(cardImages[i].get()))
            problems.push_back(where + ": the parent of the face's parent has no CardObjectManager");
        else ++cards;
    }
    if (cards % 2 != 0)
        problems.push_back("cardImages holds " + std::to_string(cards) + " cards, an odd number: one would have no partner");
    slots().forEachSlot(*this, [&](const std::string& name, const Slot& slot) {
        // A slot needs one item for every two cards, so 6 cards call for 3. An empty slot is
        // passed over by this length check.
        if (!slot.empty() && slot.size() < cards / 2)
            problems.push_back("content slot " + name + " holds " + std::to_string(slot.size()) + " pairs for " +
                               std::to_string(cards) + " cards");
    });
    slots().validate(*this, problems, [](const ScriptableMatchingPairItem& r, const std::string& where, auto& out) {
        const std::string record = where + ": record " + quotedRecordId(&r);
        if (r.scriptableImageAssets.size() < 2) {
            out.push_back(record + " has " + std::to_string(r.scriptableImageAssets.size()) +
                          " pictures; a pair of cards needs 2");
            // Stops here because the loop below reads entries 0 and 1.
            return;
        }
        // The first problem found on a side is the one reported for it. Both languages are
        // required here, although play reads the clip of the current language alone.
        for (std::size_t side = 0; side < 2; ++side) {
            const ScriptableImageAssets* a = r.scriptableImageAssets[side];
            const std::string entry = record + ": scriptableImageAssets[" + std::to_string(side) + "]";
            if (!a) out.push_back(entry + " names no record");
            else if (!a->imageAsset) out.push_back(entry + " " + quotedRecordId(a) + " has no picture");
            else if (a->voiceOver.size() < 2 || !a->voiceOver[0] || !a->voiceOver[1])
                out.push_back(entry + " " + quotedRecordId(a) + " has no voice-over in both languages");
        }
    });
}

}  // namespace dalawa
