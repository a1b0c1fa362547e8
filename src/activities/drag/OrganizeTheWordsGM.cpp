/*
 * Supplies the word side of the ordering game: which slot a visit plays, and how a sentence's
 * words reach the cards. chooseContent() picks and shuffles the slot, then load() copies the words
 * of one record into working lists that show() reads. The base class calls load() before it lays
 * out cards, and those lists stay valid until the next load().
 */
#include "activities/drag/OrganizeTheWordsGM.h"

#include "platform/UI.h"
#include "platform/Utf8.h"
#include "shell/ActivityContext.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableOrganizeTheWordsChoices)
void ScriptableOrganizeTheWordsChoices::reflect(rt::TypeBuilder<ScriptableOrganizeTheWordsChoices>& t) {
    using R = ScriptableOrganizeTheWordsChoices;
    t.field("choices", &R::choices);
    t.field("properSequence", &R::properSequence);
}

// A lesson with rows of its own does not reach the kOtherLesson row: FAP lesson 26 plays
// "assetPoolFap26_1", while FAP lesson 30 plays "assetPoolFap21".
const OrganizeTheWordsGM::Slots& OrganizeTheWordsGM::slots() {
    // Lesson 22 lists its first two visits only: a later visit chooses no slot. Every CSP lesson
    // plays the fallback slot, so it holds Filipino sentences.
    static const Slots table{
        {Track::FAP, 22, 0, "assetPoolFap22_2"},
        {Track::FAP, 22, 1, "assetPoolFap22_3"},
        {Track::FAP, 26, kAnyVisit, "assetPoolFap26_1"},
        {Track::FAP, 42, kAnyVisit, "assetPoolFap42_2"},
        {Track::FAP, 703, kAnyVisit, "assetPoolFap7c"},
        {Track::FAP, 704, kAnyVisit, "assetPoolFap7d"},
        {Track::FAP, kOtherLesson, kAnyVisit, "assetPoolFap21"},
        {Track::CSP, kOtherLesson, kAnyVisit, "assetPoolFap21"},
    };
    return table;
}

DALAWA_REGISTER(OrganizeTheWordsGM)
void OrganizeTheWordsGM::reflect(rt::TypeBuilder<OrganizeTheWordsGM>& t) {
    slots().reflect(t);
    t.field("wordsPair", &OrganizeTheWordsGM::wordsPair);
    t.field("wordsHandler", &OrganizeTheWordsGM::wordsHandler);
    t.op("SetupGame", static_cast<void (OrganizeTheWordsGM::*)()>(&OrganizeGame::SetupGame));
    t.op("GameEndChecker", static_cast<void (OrganizeTheWordsGM::*)()>(&OrganizeGame::GameEndChecker));
}

// Chooses as if the lesson were gameCatIndex, keeping the current track and visit: on FAP with
// visit 1, 22 gives "assetPoolFap22_3". It only returns the choice; the caller has to store it in
// assetPool_.
ChosenSlot<ScriptableOrganizeTheWordsChoices> OrganizeTheWordsGM::AssetPoolManager(int gameCatIndex) {
    ActivityContext at = ActivityContext::current();
    at.lesson = gameCatIndex;
    return slots().choose(*this, at);
}

void OrganizeTheWordsGM::chooseContent() {
    assetPool_ = AssetPoolManager(ActivityContext::current().lesson);
    // Only the sentences change places here. The words within a sentence must keep their order,
    // since that order is the answer.
    Shuffler::Shuffle(assetPool());
}

// Both lists are copies, so changing them leaves the content record untouched. A missing record
// empties them, and no word of the previous sentence remains.
const rt::Record* OrganizeTheWordsGM::load(std::size_t at) {
    selectedAsset = at < assetPool().size() ? assetPool()[at] : nullptr;
    properSequence = selectedAsset ? selectedAsset->properSequence : std::vector<std::string>{};
    choicesList = properSequence;
    return selectedAsset;
}

// choicesList[i] is not range-checked, so load() must have run and i must lie below the list's
// size. A card without a label is left as it is.
void OrganizeTheWordsGM::show(OrganizeHandler& card, std::size_t i) {
    rt::Transform* first = card.transform().child(0);
    rt::Transform* face = first ? first->child(0) : nullptr;
    if (auto* label = face ? face->gameObject().getComponent<rt::Text>() : nullptr) label->setText(choicesList[i]);
}

// Follows the current order of wordsHandler, so the result is out of date after the next
// shuffleCards(). Null references keep their positions.
std::vector<OrganizeHandler*> OrganizeTheWordsGM::cards() const {
    std::vector<OrganizeHandler*> out;
    for (OrganizeWordsHandler* h : raw(wordsHandler)) out.push_back(h);
    return out;
}

std::vector<OrganizePair*> OrganizeTheWordsGM::slotMarkers() const {
    std::vector<OrganizePair*> out;
    for (OrganizeWordsPair* p : raw(wordsPair)) out.push_back(p);
    return out;
}

// Only the cards are shuffled; wordsPair keeps the sentence order, so slot 0 always takes the
// first word.
void OrganizeTheWordsGM::shuffleCards() { Shuffler::Shuffle(wordsHandler); }

// Passes true so that the field check looks for a text label on each card rather than an image.
void OrganizeTheWordsGM::validateContent(std::vector<std::string>& problems) const {
    validateField(problems, "wordsHandler", "wordsPair", true);
    slots().validate(*this, problems, [&](const ScriptableOrganizeTheWordsChoices& r, const std::string& where,
                                          std::vector<std::string>& out) {
        const std::string record = where + ": record " + quotedRecordId(&r);
        // Uses the same shortfall() as layOut(), so a sentence of 3 words for 4 cards is reported
        // here in the words the game would log.
        if (const std::string s = shortfall(r.properSequence.size()); !s.empty()) out.push_back(record + " " + s);
        for (std::size_t i = 0; i < r.properSequence.size(); ++i)
            if (rt::utf8::trim(r.properSequence[i]).empty())
                out.push_back(record + ": word " + std::to_string(i + 1) + " is blank");
    });
}

}  // namespace dalawa
