/*
 * Plays one question in which picture cards are dragged into a basket. start() picks the content
 * slot for the current lesson and shuffles its records, then SetupGame deals one record's pictures
 * to the shuffled cards and names the cards whose picture is an answer. That name is what later
 * lets a card fit the basket. SetupGame also fixes goal_, the number of good drops wanted, and
 * GameEndChecker raises score towards it. validateContent tests every slot's records against the
 * same card list without changing the scene.
 */
#include "activities/drag/DragToBasketGM.h"

#include "core/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/AnswerFeedback.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableDragToTheBasketChoices)
void ScriptableDragToTheBasketChoices::reflect(rt::TypeBuilder<ScriptableDragToTheBasketChoices>& t) {
    t.field("question", &ScriptableDragToTheBasketChoices::question);
    t.field("questionClip", &ScriptableDragToTheBasketChoices::questionClip);
    t.field("scriptableImageAssets", &ScriptableDragToTheBasketChoices::scriptableImageAssets);
    t.field("answers", &ScriptableDragToTheBasketChoices::answers);
}

// The table is built once, on the first call, and shared by reflect, AssetSetup and
// validateContent. The last CSP row names the same slot as lesson 4, so editing that slot's
// records changes both.
const DragToBasketGM::Slots& DragToBasketGM::slots() {
    static const Slots table{
        {Track::FAP, 8, kAnyVisit, "FAP8_1"},
        {Track::FAP, 20, kAnyVisit, "FAP20_4"},
        {Track::FAP, 23, kAnyVisit, "FAP23_2"},
        {Track::FAP, kOtherLesson, kAnyVisit, "FAP609"},
        {Track::CSP, 4, kAnyVisit, "CSP4_assetChoices"},
        {Track::CSP, 13, kAnyVisit, "CSP13_1"},
        {Track::CSP, 17, kAnyVisit, "CSP17_2"},
        {Track::CSP, 19, kAnyVisit, "CSP19_3"},
        {Track::CSP, 24, kAnyVisit, "CSP24_4"},
        {Track::CSP, 29, kAnyVisit, "CSP29_4"},
        {Track::CSP, 38, kAnyVisit, "CSP38_2"},
        {Track::CSP, kOtherLesson, kAnyVisit, "CSP4_assetChoices"},
    };
    return table;
}

DALAWA_REGISTER(DragToBasketGM)
void DragToBasketGM::reflect(rt::TypeBuilder<DragToBasketGM>& t) {
    slots().reflect(t);
    t.field("basketChoices", &DragToBasketGM::basketChoices);
    t.field("questionLabel", &DragToBasketGM::questionLabel);
    t.field("questionClip", &DragToBasketGM::questionClip);
    t.op("SetupGame", &DragToBasketGM::SetupGame);
    t.op("GameEndChecker", &DragToBasketGM::GameEndChecker);
    t.op("PlayLabel", &DragToBasketGM::PlayLabel);
}

// The order matters: AssetSetup must fill assetPool_ before the shuffle, and SetupGame needs
// currentLanguage to look up picture names. The pool is shuffled here and not in SetupGame, so the
// order of the records stays put when SetupGame runs again.
void DragToBasketGM::start() {
    end_.hideNext(*this);
    if (!end_.next()) rt::log::error("Missing Next GameObject");
    AssetSetup();
    currentLanguage = ActivityContext::current().track == Track::FAP ? 0 : 1;
    Shuffler::Shuffle(assetPool());
    SetupGame();
}

void DragToBasketGM::AssetSetup() { assetPool_ = slots().choose(*this, ActivityContext::current()); }

void DragToBasketGM::SetupGame() {
    const auto& pool = assetPool();
    // A negative index turns into a huge unsigned number here, so it fails the size test below and
    // ends as "no record", just like an index past the end or an empty entry in the pool.
    const auto at = static_cast<std::size_t>(currentPoolIndex);
    const ScriptableDragToTheBasketChoices* r = at < pool.size() ? pool[at] : nullptr;
    if (!r) {
        hideCards();
        end_.cannotPlay(assetPool_.name(),
                        "content slot " + assetPool_.name() + " has no record at position " + std::to_string(currentPoolIndex));
        return;
    }
    if (questionLabel) questionLabel->setText(r->question);
    // A record without a clip leaves the one already set on the component, which PlayLabel then
    // speaks.
    if (r->questionClip) questionClip = r->questionClip;
    // Pictures are dealt by position, so shuffling the cards is what moves the answers to
    // different places on the screen; the record's own picture list keeps its order.
    Shuffler::Shuffle(basketChoices);
    currentScriptableChoices = r;
    correctAnswers.insert(correctAnswers.end(), r->answers.begin(), r->answers.end());

    int named = 0;
    for (std::size_t i = 0; i < basketChoices.size(); ++i) {
        DragToBasketHandler* card = basketChoices[i].get();
        if (!card) continue;
        // Pictures beyond the number of cards are not dealt: with 4 cards and 6 pictures, the last
        // two stay unseen, and an answer that only they carry cannot be placed.
        const ScriptableImageAssets* picture = i < r->scriptableImageAssets.size() ? r->scriptableImageAssets[i] : nullptr;
        if (!picture) {
            // A card without a picture would be an empty box to drag about: it is left out.
            rt::log::error("DragToBasketGM: record " + quotedRecordId(r) + " has no picture for card " +
                           std::to_string(i + 1) + " of " + std::to_string(basketChoices.size()) + "; the card is hidden");
            card->gameObject().setActive(false);
            continue;
        }
        if (rt::Transform* child = card->transform().child(0))
            if (auto* image = child->gameObject().getComponent<rt::Image>()) image->sprite = picture->imageAsset;
        const std::string* name = languageEntry(picture->objectName, currentLanguage, picture, "objectName");
        if (!name) continue;  // logged; the card is a distractor
        // Exact, case-sensitive comparison. The break makes a card count once even if its name is
        // listed twice: answers "cat", "cat" with one cat card give named 1 against a goal of 2,
        // which is then cut to 1.
        for (const std::string& answer : correctAnswers) {
            if (answer == *name) {
                card->SetHandlerName(answer);
                ++named;
                break;
            }
        }
    }
    goal_ = static_cast<int>(correctAnswers.size());
    if (named < goal_) {
        // An answer no card carries could never go in; the activity ends when the cards' answers are in.
        rt::log::error("DragToBasketGM: record " + quotedRecordId(r) + " has " + std::to_string(goal_) +
                       " answers but only " + std::to_string(named) + " cards carry one");
        goal_ = named;
    }
    // Reached when the record has no answers or when no card matched one. No drop could then end
    // the activity, so the cards go and the end panel's owner is told why.
    if (goal_ == 0) {
        hideCards();
        end_.cannotPlay(assetPool_.name(), "record " + quotedRecordId(r) + " gives no card to put in the basket");
    }
}

void DragToBasketGM::hideCards() {
    for (auto& card : basketChoices)
        if (card) card->gameObject().setActive(false);
}

// Counts good drops only; wrong ones go to feedback_ through wrongDrop() and leave score alone.
// With a goal of 3, the third call reports completion, and the equality test keeps a fourth from
// reporting it again.
void DragToBasketGM::GameEndChecker() {
    ++score;
    AnswerFeedback::playRightSound();
    if (goal_ > 0 && score == goal_) end_.complete(assetPool_.name(), feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
}

void DragToBasketGM::PlayLabel() { startRoutine(_PlayLabel()); }

rt::Routine DragToBasketGM::_PlayLabel() {
    double pause = 0.75;
    // The wait covers the clip plus 0.75 seconds: a 2-second clip gives 2.75, no clip gives 0.75.
    // Without an AudioManager nothing is spoken, but the wait is the same.
    if (questionClip) {
        pause = questionClip->length + 0.75;
        if (AudioManager::instance) AudioManager::instance->PlayInstructionsClip(questionClip, true);
    }
    co_await rt::wait(pause);
}

void DragToBasketGM::validateContent(std::vector<std::string>& problems) const {
    if (basketChoices.empty()) problems.push_back("basketChoices names no card");
    for (std::size_t i = 0; i < basketChoices.size(); ++i)
        if (basketChoices[i] && !basketChoices[i]->transform().child(0))
            problems.push_back("basketChoices[" + std::to_string(i) + "]: the card has no picture child");
    slots().forEachSlot(*this, [&](const std::string& name, const Slot& slot) {
        // The language comes from the slot name's prefix, since no lesson is being played:
        // "FAP8_1" gives 0, "CSP13_1" gives 1. This must agree with the choice by track in
        // start(), so a new slot's name has to begin with its track.
        const int language = name.rfind("FAP", 0) == 0 ? 0 : 1;
        if (slot.empty()) {
            problems.push_back("content slot " + name + " is empty");
            return;
        }
        for (std::size_t k = 0; k < slot.size(); ++k) {
            const std::string where = "content slot " + name + "[" + std::to_string(k) + "]";
            const ScriptableDragToTheBasketChoices* r = slot[k];
            if (!r) {
                problems.push_back(where + " names no record");
                continue;
            }
            const std::string record = where + ": record " + quotedRecordId(r);
            if (r->scriptableImageAssets.size() < basketChoices.size())
                problems.push_back(record + " has " + std::to_string(r->scriptableImageAssets.size()) + " pictures for " +
                                   std::to_string(basketChoices.size()) + " cards");
            if (r->answers.empty()) problems.push_back(record + " has no answers");
            // Only pictures that SetupGame would deal are searched, so an answer found solely on a
            // surplus picture is reported as missing.
            const std::size_t shown = std::min(r->scriptableImageAssets.size(), basketChoices.size());
            for (const std::string& answer : r->answers) {
                bool carried = false;
                for (std::size_t i = 0; i < shown; ++i) {
                    const ScriptableImageAssets* p = r->scriptableImageAssets[i];
                    // The size test must come before the indexing, as a picture may have fewer
                    // names than languages. Such a picture carries no answer here and is reported
                    // by the loop below.
                    if (p && static_cast<std::size_t>(language) < p->objectName.size() &&
                        p->objectName[static_cast<std::size_t>(language)] == answer)
                        carried = true;
                }
                if (!carried) problems.push_back(record + ": no picture shown is named \"" + answer + "\"");
            }
            // Picture positions in these messages count from 0, whereas the card numbers SetupGame
            // logs count from 1.
            for (std::size_t i = 0; i < shown; ++i) {
                const ScriptableImageAssets* p = r->scriptableImageAssets[i];
                if (!p) problems.push_back(record + ": picture " + std::to_string(i) + " names no record");
                else if (p->objectName.size() <= static_cast<std::size_t>(language))
                    problems.push_back(record + ": picture " + quotedRecordId(p) + " has no name in language " +
                                       std::to_string(language));
            }
        }
    });
}

}  // namespace dalawa
