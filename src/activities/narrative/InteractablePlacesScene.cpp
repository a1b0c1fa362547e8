/*
 * Speaks a place each time its index is passed to ExplorePlace() and completes the activity once
 * every place with a record has been visited. start() builds explored_ in step with
 * interactableSound and fills in missing pictures; ExplorePlace() marks entries there and, when
 * none is left, starts _EndAfter(), which waits out the clip and calls finish(). done_ and ending_
 * together ensure that the end is started and reported once, however many taps follow.
 */
#include "activities/narrative/InteractablePlacesScene.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/ContentRecords.h"
#include "shell/ContentSlots.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableInteractablePlaces)
void ScriptableInteractablePlaces::reflect(rt::TypeBuilder<ScriptableInteractablePlaces>& t) {
    t.field("locationImage", &ScriptableInteractablePlaces::locationImage);
    t.field("voiceOver", &ScriptableInteractablePlaces::voiceOver);
}

DALAWA_REGISTER(InteractablePlacesScene)
void InteractablePlacesScene::reflect(rt::TypeBuilder<InteractablePlacesScene>& t) {
    using C = InteractablePlacesScene;
    t.field("locationImageContainer", &C::locationImageContainer);
    t.field("interactableSound", &C::interactableSound);
    t.op("ExplorePlace", &C::ExplorePlace);
}

void InteractablePlacesScene::start() {
    end_.hideNext(*this);
    language_ = ActivityContext::current().languageIndex();
    // One flag per entry of interactableSound, at the same index; ExplorePlace() relies on that
    // pairing.
    explored_.assign(interactableSound.size(), false);
    goal_ = 0;
    for (std::size_t i = 0; i < interactableSound.size(); ++i) {
        const ScriptableInteractablePlaces* place = interactableSound[i];
        if (!place) {
            // Nothing to hear there: it is not waited for.
            rt::log::error(typeName() + ": interactableSound[" + std::to_string(i) + "] names no place");
            // Marked in advance because ExplorePlace() turns away an index without a record, so
            // this flag could never be set later. With three entries and the middle one null,
            // explored_ starts as false, true, false and goal_ ends at 2.
            explored_[i] = true;
            continue;
        }
        ++goal_;
        rt::Image* picture = i < locationImageContainer.size() ? locationImageContainer[i].get() : nullptr;
        // A sprite already set in the scene wins over the record's picture.
        if (picture && !picture->sprite) picture->sprite = place->locationImage;
    }
    if (interactableSound.size() > locationImageContainer.size())
        rt::log::error(typeName() + ": " + std::to_string(interactableSound.size()) + " places for " +
                       std::to_string(locationImageContainer.size()) + " pictures");
    // Reached with an empty list or one of nulls alone. No tap can lead to the end then, so the
    // activity is closed here, with done_ set first so that complete() already answers true.
    if (goal_ == 0) {
        done_ = true;
        end_.cannotPlay("interactableSound", "interactableSound names no place");
    }
}

void InteractablePlacesScene::ExplorePlace(int index) {
    const std::size_t at = static_cast<std::size_t>(index);
    // A negative index turns into a huge value in at, but index >= 0 is tested first, so at is
    // used only when it is in range.
    const ScriptableInteractablePlaces* place =
        index >= 0 && at < interactableSound.size() ? interactableSound[at] : nullptr;
    if (!place) {
        rt::log::error(typeName() + ": ExplorePlace(" + std::to_string(index) + ") names no place of " +
                       std::to_string(interactableSound.size()));
        return;
    }
    // Two separate gaps: entry is null when the lookup yields nothing for the language, while
    // *entry is null when the slot exists but names no clip. The message below covers the second
    // case alone.
    const rt::AudioClip* const* entry = languageEntry(place->voiceOver, language_, place, "voiceOver");
    const rt::AudioClip* clip = entry ? *entry : nullptr;
    if (!clip && entry) rt::log::error(typeName() + ": place " + quotedRecordId(place) + " has no voice-over clip");
    if (clip && AudioManager::instance) AudioManager::instance->PlayVoiceOver(clip, true);
    // Brings the flags back in step if the list's size differs from what start() saw, or start()
    // has not run yet. Marks already made are kept and new entries count as unexplored.
    if (explored_.size() != interactableSound.size()) explored_.resize(interactableSound.size(), false);
    explored_[at] = true;
    // These two checks come after the speech and the marking, so a tap during the closing pause or
    // after the end is still heard but cannot start a second ending.
    if (done_) return;
    if (ending_.running()) return;
    // The pause is taken from the clip of the tap that completes the set: a clip of 2.0 s gives
    // 2.5 s, a missing one 1.0 s.
    if (std::all_of(explored_.begin(), explored_.end(), [](bool e) { return e; })) {
        // The activity ends once the last new place has been heard. A later tap still speaks but never
        // puts the end off, so a child who keeps tapping reaches it too.
        ending_ = startRoutine(_EndAfter(clip ? clip->length + kPauseAfterClip : kPauseWithoutClip));
    }
}

rt::Routine InteractablePlacesScene::_EndAfter(double seconds) {
    co_await rt::wait(seconds);
    finish();
}

void InteractablePlacesScene::finish() {
    if (done_) return;
    // Set before the completion is reported, so a repeated call returns at the check above.
    done_ = true;
    end_.complete("interactableSound", 0, ActivityEnd::Visit::NotCounted);
}

void InteractablePlacesScene::validateContent(std::vector<std::string>& problems) const {
    if (interactableSound.empty()) problems.push_back("interactableSound names no place");
    if (locationImageContainer.size() < interactableSound.size())
        problems.push_back(std::to_string(locationImageContainer.size()) + " pictures (locationImageContainer) for " +
                           std::to_string(interactableSound.size()) + " places");
    for (std::size_t i = 0; i < interactableSound.size(); ++i) {
        const ScriptableInteractablePlaces* p = interactableSound[i];
        const std::string where = "interactableSound[" + std::to_string(i) + "]";
        if (!p) {
            problems.push_back(where + " names no record");
            continue;
        }
        if (!p->locationImage) problems.push_back(where + ": place " + quotedRecordId(p) + " has no picture");
        // Counts slots, not clips: two null entries pass here and are reported one by one in the
        // loop below.
        if (p->voiceOver.size() < 2)
            problems.push_back(where + ": place " + quotedRecordId(p) + " needs an English and a Filipino voice-over");
        for (std::size_t k = 0; k < p->voiceOver.size(); ++k)
            if (!p->voiceOver[k])
                problems.push_back(where + ": place " + quotedRecordId(p) + " voiceOver[" + std::to_string(k) +
                                   "] names no clip");
    }
}

}  // namespace dalawa
