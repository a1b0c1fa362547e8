/*
 * Deals one list of picture records onto the scene's cards, then counts finished views until the
 * finish button may show. start() chooses the list from the slot table, shuffles it and has
 * layOutCards() fill the cards, which also sets how many views are needed. From then on
 * CardClickHandler drives the count: its routine calls ViewCardsHandler() once a card has shrunk
 * back, and MoveToNext() closes the activity. validateContent() looks for the same gaps that the
 * layout reports or hides, but over the whole slot table and without using anything start() sets.
 */
#include "activities/cards/FlashingCardsGM.h"

#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/Shuffler.h"

namespace dalawa {

// In the order the fields are declared; no visit-count variants.
const FlashingCardsGM::Slots& FlashingCardsGM::slots() {
    // Built once, on the first call, and shared by reflect(), start() and validateContent(), so a
    // row changed here reaches all three. Both kOtherLesson rows name the same list, so an edit to
    // its records shows under both tracks.
    static const Slots table{Slots::aroundFapSubScreenLessons(
        {
            {Track::FAP, kOtherLesson, kAnyVisit, "imageAssetsPoolForFAP7d_1"},
            {Track::FAP, 5, kAnyVisit, "Fap5_1"}
        },
        {
            {Track::FAP, 12, kAnyVisit, "Fap12_1"},
            {Track::FAP, 21, kAnyVisit, "Fap21_1"},
            {Track::FAP, 22, kAnyVisit, "Fap22_1"},
            {Track::FAP, 23, kAnyVisit, "Fap23_1"},
            {Track::FAP, 25, kAnyVisit, "Fap25_1"},
            {Track::FAP, 40, kAnyVisit, "Fap40_1"},
            {Track::CSP, 14, kAnyVisit, "Csp14_1"},
            {Track::CSP, 17, kAnyVisit, "Csp17_1"},
            {Track::CSP, 18, kAnyVisit, "Csp18_1"},
            {Track::CSP, 40, kAnyVisit, "Csp40_1"},
            {Track::CSP, kOtherLesson, kAnyVisit, "imageAssetsPoolForFAP7d_1", "CESP"}
        })};
    return table;
}

DALAWA_REGISTER(FlashingCardsGM)
void FlashingCardsGM::reflect(rt::TypeBuilder<FlashingCardsGM>& t) {
    slots().reflect(t);
    t.field("cards", &FlashingCardsGM::cards);
    t.field("finishButton", &FlashingCardsGM::finishButton);
    t.op("ViewCardsHandler", &FlashingCardsGM::ViewCardsHandler);
    t.op("MoveToNext", &FlashingCardsGM::MoveToNext);
}

// The order matters: selectedPool() has its list only after choose(), and the shuffle must precede
// layOutCards(), which takes records from the front. With 10 records and 6 cards, the shuffle thus
// decides which six are seen as well as where they lie.
void FlashingCardsGM::start() {
    end_.hideNext(*this);
    if (finishButton) finishButton->setActive(false);
    else rt::log::error("FlashingCardsGM: finishButton names no object; the activity cannot be finished");
    selectedPool_ = slots().choose(*this, ActivityContext::current());
    Shuffler::Shuffle(selectedPool());
    layOutCards();
}

void FlashingCardsGM::layOutCards() {
    const int language = ActivityContext::current().languageIndex();
    const Slot& pool = selectedPool();
    std::size_t shown = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        CardClickHandler* card = cards[i].get();
        if (!card) {
            rt::log::error("FlashingCardsGM: cards[" + std::to_string(i) + "] names no card");
            continue;
        }
        // Cards and records are paired by index. A list that is too short and a null record inside
        // it both give null here, so either way the card is hidden; records past the last card are
        // left unused.
        const ScriptableImageAssets* content = i < pool.size() ? pool[i] : nullptr;
        if (!content) {
            // A card without content would show an empty face: it is hidden, and the finish
            // button waits only for the cards shown.
            card->gameObject().setActive(false);
            continue;
        }
        ++shown;
        // The result points at the list's entry, so there are two ways to have no sound: no entry
        // at all, or an entry that holds no clip. Both hand the card a null clip, and it then
        // stays large for kHoldWithoutClip plus one second, 2 + 1 = 3 seconds.
        const auto* clip = languageEntry(content->voiceOver, language, content, "voiceOver");
        card->ObjectNameAudioClip(clip ? *clip : nullptr);
        if (clip && !*clip)
            rt::log::error("FlashingCardsGM: record " + quotedRecordId(content) + " of content slot " + selectedPoolName() +
                           " has no voice-over in language " + std::to_string(language) + "; its card stays large in silence");
        rt::Transform* picture = card->transform().child(0);
        if (auto* image = picture ? picture->gameObject().getComponent<rt::Image>() : nullptr) image->sprite = content->imageAsset;
        rt::Transform* word = card->transform().child(1);
        const auto* name = languageEntry(content->objectName, language, content, "objectName");
        if (auto* text = word ? word->gameObject().getComponent<rt::Text>() : nullptr) text->setText(name ? *name : std::string());
    }
    if (shown < cards.size())
        rt::log::error("FlashingCardsGM: content slot " + selectedPoolName() + " holds " + std::to_string(pool.size()) +
                       " records for " + std::to_string(cards.size()) + " cards; " + std::to_string(cards.size() - shown) +
                       " cards are hidden");
    // The target is the number of cards shown, not cards.size(): with 6 cards and 4 usable records
    // it is 4, so hidden cards cannot keep the finish button away. At 0 no view could ever meet
    // it, as the count is already 1 when first compared; hence the separate ending below.
    viewsToFinish_ = static_cast<int>(shown);
    if (shown == 0) end_.cannotPlay(selectedPoolName(), "content slot " + selectedPoolName() + " shows no card");
}

// The comparison is for equality, so the button is shown at one view only. A card still animating
// when MoveToNext() hides the button may report later, and that extra view does not bring the
// button back.
void FlashingCardsGM::ViewCardsHandler() {
    ++clickedCards;
    // Every finished view counts, the same card's again too.
    if (clickedCards == viewsToFinish_ && finishButton) finishButton->setActive(true);
}

// The 0 is the count of wrong answers, which this activity never has. The button is hidden first,
// so it is gone by the time the activity is completed.
void FlashingCardsGM::MoveToNext() {
    if (finishButton) finishButton->setActive(false);
    end_.complete(selectedPoolName(), 0, ActivityEnd::Visit::NotCounted);
}

void FlashingCardsGM::validateContent(std::vector<std::string>& problems) const {
    if (cards.empty()) problems.push_back("cards names no card");
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::string where = "cards[" + std::to_string(i) + "]";
        const CardClickHandler* card = cards[i].get();
        if (!card) {
            problems.push_back(where + " names no card");
            continue;
        }
        rt::Transform* picture = card->transform().child(0);
        rt::Transform* word = card->transform().child(1);
        if (!picture || !picture->gameObject().getComponent<rt::Image>())
            problems.push_back(where + ": the card has no picture at child 0");
        if (!word || !word->gameObject().getComponent<rt::Text>())
            problems.push_back(where + ": the card has no word label at child 1");
    }
    if (!finishButton) problems.push_back("finishButton names no object");
    // Unlike start(), this goes through the slots without choosing one. An empty slot is passed
    // over by this count check; one with 4 records for 6 cards is reported, since two cards would
    // be hidden.
    slots().forEachSlot(*this, [&](const std::string& name, const Slot& slot) {
        if (!slot.empty() && slot.size() < cards.size())
            problems.push_back("content slot " + name + " holds " + std::to_string(slot.size()) + " records for " +
                               std::to_string(cards.size()) + " cards");
    });
    slots().validate(*this, problems, [](const ScriptableImageAssets& r, const std::string& where, auto& out) {
        const std::string record = where + ": record " + quotedRecordId(&r);
        if (!r.imageAsset) out.push_back(record + " has no picture");
        if (r.objectName.size() < 2) out.push_back(record + " has no name in both languages");
        if (r.voiceOver.size() < 2 || !r.voiceOver[0] || !r.voiceOver[1])
            out.push_back(record + " has no voice-over in both languages");
    });
}

}  // namespace dalawa
