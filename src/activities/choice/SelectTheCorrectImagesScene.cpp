/*
 * Puts pictures on a board of cards and ends the activity once each right card has been found. At
 * the start a content slot is chosen from the table, its first record is laid out over the cards,
 * and every card shown is marked by comparing its picture's name with the record's answers. That
 * pass also counts the right cards, and taps are then counted up to this total. The slot must be
 * chosen before its list is read. The validation walks the same cards and records without changing
 * them and reports problems as text.
 */
#include "activities/choice/SelectTheCorrectImagesScene.h"

#include "core/AudioManager.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "shell/Shuffler.h"
#include "shell/SlotLanguages.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableSelectTheCorrectImagesChoices)
void ScriptableSelectTheCorrectImagesChoices::reflect(rt::TypeBuilder<ScriptableSelectTheCorrectImagesChoices>& t) {
    using R = ScriptableSelectTheCorrectImagesChoices;
    t.field("question", &R::question);
    t.field("questionClip", &R::questionClip);
    t.field("scriptableImageAssets", &R::scriptableImageAssets);
    t.field("anwers", &R::anwers);
}

DALAWA_REGISTER(CardInfo)
void CardInfo::reflect(rt::TypeBuilder<CardInfo>& t) { t.field("isCorrect", &CardInfo::isCorrect); }

namespace {

// Goes from the card to its first child and then to that one's first child. Each step is checked
// for null, so a broken chain gives nullptr and callers need only one test.
rt::Image* pictureOf(rt::GameObject* card) {
    rt::Transform* first = card ? card->transform().child(0) : nullptr;
    rt::Transform* picture = first ? first->child(0) : nullptr;
    return picture ? picture->gameObject().getComponent<rt::Image>() : nullptr;
}

}  // namespace

// The table is a function-local static, built on the first call and then shared by the reflection,
// the choice of slot and the validation. "CSP9_3" stands in two rows, for CSP lesson 9 and for the
// CSP kOtherLesson row, so renaming that slot means changing both.
const SelectTheCorrectImagesScene::Slots& SelectTheCorrectImagesScene::slots() {
    static const Slots table{Slots::aroundFapSubScreenLessons(
        {
            {Track::FAP, 701, kAnyVisit, "FAP7b_3"},
            {Track::FAP, kOtherLesson, kAnyVisit, "FAP7c_4"}
        },
        {
            {Track::FAP, 10, kAnyVisit, "Fap10_2"},
            {Track::FAP, 22, kAnyVisit, "Fap22_3"},
            {Track::FAP, 3003, kAnyVisit, "Fap30c_2"},
            {Track::CSP, 2, kAnyVisit, "CSP2_1"},
            {Track::CSP, 3, kAnyVisit, "CSP3_2"},
            {Track::CSP, 5, kAnyVisit, "CSP5_1"},
            {Track::CSP, 9, kAnyVisit, "CSP9_3"},
            {Track::CSP, 12, kAnyVisit, "CSP12_1"},
            {Track::CSP, 14, kAnyVisit, "CSP14_3"},
            {Track::CSP, 15, kAnyVisit, "CSP15_3"},
            {Track::CSP, 16, kAnyVisit, "CSP16_3"},
            {Track::CSP, 17, kAnyVisit, "CSP17_3"},
            {Track::CSP, 18, kAnyVisit, "CSP18_3"},
            {Track::CSP, 19, kAnyVisit, "CSP19_2"},
            {Track::CSP, 20, kAnyVisit, "CSP20_2"},
            {Track::CSP, 24, kAnyVisit, "CSP24_3"},
            {Track::CSP, 26, kAnyVisit, "CSP26_2"},
            {Track::CSP, 27, kAnyVisit, "CSP27_2"},
            {Track::CSP, 28, kAnyVisit, "CSP28_2"},
            {Track::CSP, 29, kAnyVisit, "CSP29_3"},
            {Track::CSP, 30, kAnyVisit, "CSP30_3"},
            {Track::CSP, 32, kAnyVisit, "CSP32_4"},
            {Track::CSP, 33, kAnyVisit, "CSP33_2"},
            {Track::CSP, 34, kAnyVisit, "CSP34_1"},
            {Track::CSP, 40, kAnyVisit, "CSP40_2"},
            {Track::CSP, 42, kAnyVisit, "CSP42_2"},
            {Track::CSP, kOtherLesson, kAnyVisit, "CSP9_3", "CESP"}
        })};
    return table;
}

DALAWA_REGISTER(SelectTheCorrectImagesScene)
void SelectTheCorrectImagesScene::reflect(rt::TypeBuilder<SelectTheCorrectImagesScene>& t) {
    using C = SelectTheCorrectImagesScene;
    t.field("instructions", &C::instructions);
    slots().reflect(t);
    t.field("cards", &C::cards);
    t.op("AssetSetup", &C::AssetSetup);
    t.op("CheckClickedButton", &C::CheckClickedButton);
    t.op("PlayLabelVO", &C::PlayLabelVO);
}

void SelectTheCorrectImagesScene::AssetSetup() { chosen_ = slots().choose(*this, ActivityContext::current()); }

void SelectTheCorrectImagesScene::start() {
    end_.hideNext(*this);
    AssetSetup();
    // An empty list and a null first record both end up as nullptr and take the same way out
    // below.
    const ScriptableSelectTheCorrectImagesChoices* r = choices().empty() ? nullptr : choices()[0];
    if (!r) {
        const ActivityContext at = ActivityContext::current();
        // Without a record no card gets a picture or a name, so the buttons are switched off and
        // taps cannot be judged against an empty board.
        for (auto& card : cards)
            if (auto* b = card ? card->getComponent<rt::Button>() : nullptr) b->interactable = false;
        end_.cannotPlay(chosen_.name(), "content slot " + chosen_.name() + " has no board for lesson " + std::to_string(at.lesson));
        return;
    }
    layOut(*r);
}

void SelectTheCorrectImagesScene::layOut(const ScriptableSelectTheCorrectImagesChoices& r) {
    if (instructions) instructions->setText(r.question);
    // A record without a clip leaves instructClip as it was; PlayLabelVO reads that field later.
    if (r.questionClip) instructClip = r.questionClip;
    // This appends, as does the loop below, and nothing here clears the lists or the counters.
    // layOut therefore expects to run once per scene object, as start() does it.
    correctAnswers.insert(correctAnswers.end(), r.anwers.begin(), r.anwers.end());
    // Null entries are dropped before the pictures are counted, so the size check below sees only
    // pictures that can really be placed.
    for (const ScriptableImageAssets* a : r.scriptableImageAssets)
        if (a) imageAssets.push_back(a);
    // Pictures meet cards by index after this line. With 6 pictures and 4 cards, the two left at
    // positions 4 and 5 are not shown, and a right one among them is not counted.
    Shuffler::Shuffle(imageAssets);
    const std::string board = "SelectTheCorrectImagesScene: record " + quotedRecordId(&r) + " of content slot " + chosen_.name();
    if (imageAssets.size() < cards.size())
        rt::log::error(board + " has " + std::to_string(imageAssets.size()) + " pictures for " +
                       std::to_string(cards.size()) + " cards; the extra cards are hidden");
    const int language = ActivityContext::current().languageIndex();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        rt::GameObject* card = cards[i].get();
        if (!card) continue;
        CardInfo* info = card->getComponent<CardInfo>();
        // Indexes past the last picture have nothing to show: with 3 pictures for 5 cards, cards 3
        // and 4 are hidden.
        if (i >= imageAssets.size()) {
            card->setActive(false);
            continue;
        }
        const ScriptableImageAssets* p = imageAssets[i];
        // A record without an image is only logged. Its card keeps the sprite it had and is still
        // judged by name.
        if (p->imageAsset) {
            if (rt::Image* picture = pictureOf(card)) picture->sprite = p->imageAsset;
        } else {
            rt::log::info(p->name());
        }
        const std::string* name = languageEntry(p->objectName, language, p, "objectName");
        // A card without a CardInfo could never be tapped as right, so it is left out of the
        // count; counting it would keep the board from ending.
        if (!info) continue;
        info->cardName = name ? *name : std::string();
        // Letter case is ignored. With the answers "dog" and "Cat" and the cards "cat", "sun",
        // "Dog" and "cup", two cards are marked and maxCorrectChoices becomes 2. A card whose name
        // was not found matches nothing.
        for (const std::string& s : correctAnswers)
            if (name && rt::utf8::equalsIgnoreCase(*name, s)) {
                info->isCorrect = true;
                ++maxCorrectChoices;
            }
    }
    if (maxCorrectChoices == 0) {
        // Nothing on the board could be found: the child would be left with only red cards.
        rt::log::error(board + " shows no right picture; the activity is complete");
        complete_ = true;
        end_.complete(chosen_.name(), feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
    }
}

void SelectTheCorrectImagesScene::CheckClickedButton(CardInfo* cardInfo) {
    if (!cardInfo) {
        rt::log::error("SelectTheCorrectImagesScene: CheckClickedButton was given no card");
        return;
    }
    if (AudioManager::instance && cardInfo->cardClip) AudioManager::instance->PlayVoiceOver(cardInfo->cardClip, true);
    rt::Button* b = cardInfo->gameObject().getComponent<rt::Button>();
    if (!cardInfo->isCorrect) {
        // A wrong tap leaves currentCorrect alone; feedback_ keeps the number of wrong answers
        // that is handed to end_.complete.
        feedback_.wrong(b);
        return;
    }
    // A right card takes no second tap; the guard keeps a card wired twice from ending the board twice.
    if (b && !b->interactable) return;
    feedback_.right(b);
    ++currentCorrect;
    // The count rises by one per right card, so equality is enough: with a maximum of 2, the first
    // right tap gives 1 and the second ends the board.
    if (currentCorrect == maxCorrectChoices && !complete_) {
        complete_ = true;
        end_.complete(chosen_.name(), feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
    }
}

void SelectTheCorrectImagesScene::PlayLabelVO() {
    if (instructClip && AudioManager::instance) AudioManager::instance->PlayInstructionsClip(instructClip, true);
}

// Problems are appended and the checks go on, so one run reports everything it finds.
void SelectTheCorrectImagesScene::validateContent(std::vector<std::string>& problems) const {
    if (cards.empty()) problems.push_back("cards names no card");
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::string where = "cards[" + std::to_string(i) + "]";
        rt::GameObject* card = cards[i].get();
        if (!card) {
            problems.push_back(where + " names no object");
            continue;
        }
        if (!card->getComponent<rt::Button>() || !card->getComponent<CardInfo>())
            problems.push_back(where + ": the card needs a Button and a CardInfo");
        if (!pictureOf(card)) problems.push_back(where + ": the first child of its first child needs an Image");
    }
    slots().validate(*this, problems, [this](const ScriptableSelectTheCorrectImagesChoices& r, const std::string& where,
                                             std::vector<std::string>& out) {
        const std::string record = where + ": record " + quotedRecordId(&r);
        if (r.scriptableImageAssets.size() < cards.size())
            out.push_back(record + " has " + std::to_string(r.scriptableImageAssets.size()) + " pictures for " +
                          std::to_string(cards.size()) + " cards");
        // The board is played in the languages of the slot's tracks, and only the pictures on cards count.
        const std::vector<int> languages = slotLanguages(slots(), where);
        // Runs parallel to languages: any[l] becomes true once a picture matches an answer in
        // languages[l]. For languages 0 and 1, a picture named "dog" and "aso" with the single
        // answer "dog" sets only any[0], so the second language is reported.
        std::vector<bool> any(languages.size(), false);
        for (std::size_t k = 0; k < r.scriptableImageAssets.size(); ++k) {
            const ScriptableImageAssets* a = r.scriptableImageAssets[k];
            if (!a) continue;
            // This stands before the test on k, so pictures beyond the number of cards are checked
            // for their names too.
            if (a->objectName.size() < 2) out.push_back(record + ": " + quotedRecordId(a) + " is not named in both languages");
            if (k >= cards.size()) continue;
            for (std::size_t l = 0; l < languages.size(); ++l) {
                const auto at = static_cast<std::size_t>(languages[l]);
                // A picture with no entry for this language cannot match in it, and skipping it
                // keeps the index below inside the list.
                if (at >= a->objectName.size()) continue;
                for (const std::string& s : r.anwers) any[l] = any[l] || rt::utf8::equalsIgnoreCase(a->objectName[at], s);
            }
        }
        for (std::size_t l = 0; l < languages.size(); ++l)
            if (!any[l]) out.push_back(record + " names no right picture among its pictures in " + languageName(languages[l]));
    });
}

}  // namespace dalawa
