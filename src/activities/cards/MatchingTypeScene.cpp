/*
 * Sets up a drag-and-drop matching scene and counts right drops until the heads in play are
 * placed. start gives head i and place i the same index key, hides heads that cannot be played and
 * stores the number left in goal_. CorrectAnswers then counts up to that number, so goal_ has to
 * agree with the heads that were given keys.
 */
#include "activities/cards/MatchingTypeScene.h"

#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/ContentSlots.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(MatchingTypeScene)
void MatchingTypeScene::reflect(rt::TypeBuilder<MatchingTypeScene>& t) {
    t.field("scriptableImageAssets", &MatchingTypeScene::scriptableImageAssets);
    t.field("headChoices", &MatchingTypeScene::headChoices);
    t.field("currentLanguage", &MatchingTypeScene::currentLanguage);
    t.field("correctAnswers", &MatchingTypeScene::correctAnswers);
    t.field("headEndLocations", &MatchingTypeScene::headEndLocations);
    t.op("CorrectAnswers", static_cast<void (MatchingTypeScene::*)()>(&MatchingTypeScene::CorrectAnswers));
}

void MatchingTypeScene::start() {
    end_.hideNext(*this);
    // The lesson number alone decides this, whatever the track. It controls both the shuffle and
    // whether the records' pictures replace those of the scene.
    const bool fromRecords = ActivityContext::current().lesson == kRecordsLesson;
    if (fromRecords) {
        rt::log::info("Index 2");
        // The shuffle has to come before the loop, which hands out records and keys by list
        // position: the head that lands at index 2 shows record 2 and fits place 2.
        Shuffler::Shuffle(headChoices);
    }
    const std::size_t n = scriptableImageAssets.size();
    if (headChoices.size() < n || headEndLocations.size() < n)
        rt::log::error("MatchingTypeScene: " + std::to_string(headChoices.size()) + " pictures and " +
                       std::to_string(headEndLocations.size()) + " places for " + std::to_string(n) +
                       " records; the records beyond them are left out");
    goal_ = 0;
    // The loop runs over the heads, not the records, so that surplus heads are hidden too. Indices
    // past the end of the other two lists give nullptr.
    for (std::size_t i = 0; i < headChoices.size(); ++i) {
        rt::Image* head = headChoices[i].get();
        if (!head) continue;
        DragIndexKey* item = keyOn<DragIndexKey>(&head->gameObject());
        DragIndexKey* place = i < headEndLocations.size() ? keyOn<DragIndexKey>(headEndLocations[i].get()) : nullptr;
        const ScriptableImageAssets* r = i < n ? scriptableImageAssets[i] : nullptr;
        std::string problem;
        // The first reason that applies is the one logged. The index test precedes the null test
        // because r is null in both cases, and a missing picture counts only when the records'
        // pictures are shown.
        if (i >= n) problem = "has no record";
        else if (!r) problem = "has a record entry that names no record";
        else if (fromRecords && !r->imageAsset) problem = "has a record " + quotedRecordId(r) + " without a picture";
        else if (!item) problem = "carries no drag handler";
        else if (!place) problem = "has no drop place (headEndLocations[" + std::to_string(i) + "])";
        if (!problem.empty()) {
            // A head that cannot be placed is left out, so the others still end the activity.
            rt::log::error("MatchingTypeScene: picture " + head->gameObject().path() + " " + problem + "; it is hidden");
            head->gameObject().setActive(false);
            continue;
        }
        if (fromRecords) head->sprite = r->imageAsset;
        // Equal keys tie the head to its place. They are set only after the checks above, together
        // with the count, so a hidden head adds nothing to goal_.
        item->setIndexKey(static_cast<int>(i));
        place->setIndexKey(static_cast<int>(i));
        ++goal_;
    }
    // CorrectAnswers compares after adding one, so a goal of 0 would never be met; the end panel
    // has to be shown from here.
    if (goal_ == 0) {
        rt::log::error("MatchingTypeScene: no picture can be placed; the end panel shows");
        end_.showEndPanel();
    }
}

void MatchingTypeScene::CorrectAnswers() {
    ++correctAnswers;
    // Equality makes the activity complete once: with 3 heads in play, on the third right drop.
    if (correctAnswers == goal_) end_.complete("scriptableImageAssets", feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
}

void MatchingTypeScene::validateContent(std::vector<std::string>& problems) const {
    const std::size_t n = scriptableImageAssets.size();
    if (n == 0) problems.push_back("scriptableImageAssets names no record");
    if (headChoices.size() < n)
        problems.push_back(std::to_string(headChoices.size()) + " pictures (headChoices) for " + std::to_string(n) + " records");
    if (headEndLocations.size() < n)
        problems.push_back(std::to_string(headEndLocations.size()) + " places (headEndLocations) for " + std::to_string(n) +
                           " records");
    // A record without a picture is reported whatever the lesson, although start needs the picture
    // only in kRecordsLesson.
    for (std::size_t i = 0; i < n; ++i) {
        const ScriptableImageAssets* r = scriptableImageAssets[i];
        const std::string where = "scriptableImageAssets[" + std::to_string(i) + "]";
        if (!r) problems.push_back(where + " names no record");
        else if (!r->imageAsset) problems.push_back(where + ": record " + quotedRecordId(r) + " has no picture");
    }
    for (std::size_t i = 0; i < headChoices.size(); ++i) {
        const rt::Image* head = headChoices[i].get();
        // Empty entries in headChoices are passed over, just as start skips them without counting
        // them.
        if (head && !keyOn<DragIndexKey>(&head->gameObject()))
            problems.push_back("headChoices[" + std::to_string(i) + "] carries no drag handler");
    }
    for (std::size_t i = 0; i < headEndLocations.size(); ++i)
        if (!keyOn<DragIndexKey>(headEndLocations[i].get()))
            problems.push_back("headEndLocations[" + std::to_string(i) + "] carries no drop place");
}

}  // namespace dalawa
