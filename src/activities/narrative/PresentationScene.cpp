/*
 * Deals shuffled picture records onto the scene's cards and ends the activity when enough taps
 * have been counted. start() pairs record i with picture i, stores the word on the card's handler
 * and adds a listener to the card's button. A tap runs PlayAudioClip(), which plays the word and
 * raises clickedObjects, and then switches that button off. When the count reaches the number of
 * cards, _PlayClip() waits for the last word and reports the completion through end_.
 */
#include "activities/narrative/PresentationScene.h"

#include "core/AudioManager.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/ContentSlots.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(PresentationAudioHandler)
void PresentationAudioHandler::reflect(rt::TypeBuilder<PresentationAudioHandler>& t) {
    t.field("imageAudioClip", &PresentationAudioHandler::imageAudioClip);
}

DALAWA_REGISTER(PresentationScene)
void PresentationScene::reflect(rt::TypeBuilder<PresentationScene>& t) {
    t.field("Fap4_1", &PresentationScene::Fap4_1);
    t.field("test", &PresentationScene::test);
    t.field("scriptableImageAssets", &PresentationScene::scriptableImageAssets);
    t.field("imageCards", &PresentationScene::imageCards);
}

namespace {

// The card object of a card picture: its grandparent (the picture itself when it has none).
rt::GameObject& cardOf(rt::Image& picture) {
    rt::Transform* t = &picture.transform();
    // The climb stops early at the root, so a picture with a single ancestor yields that ancestor.
    for (int up = 0; up < 2 && t->parent(); ++up) t = t->parent();
    return t->gameObject();
}

}  // namespace

void PresentationScene::start() {
    end_.hideNext(*this);
    currentLanguage = ActivityContext::current().languageIndex();
    // Has to come before the pairing by index below. With five records and three pictures, the
    // first three after the shuffle are shown and the other two are left out.
    Shuffler::Shuffle(scriptableImageAssets);
    if (scriptableImageAssets.size() < imageCards.size())
        rt::log::error(typeName() + ": scriptableImageAssets holds " + std::to_string(scriptableImageAssets.size()) +
                       " cards for " + std::to_string(imageCards.size()) + " pictures; the others stay blank and silent");
    rt::Ref<PresentationScene> self = this;
    for (std::size_t i = 0; i < imageCards.size(); ++i) {
        rt::Image* picture = imageCards[i].get();
        // PlayAudioClip() leaves out the same null entries when it counts the cards, so a missing
        // picture does not hold up the end.
        if (!picture) continue;
        const ScriptableImageAssets* content = i < scriptableImageAssets.size() ? scriptableImageAssets[i] : nullptr;
        rt::GameObject& card = cardOf(*picture);
        // Overwrites whatever the scene had set, so a card without a record goes blank instead of
        // showing a picture that has no word.
        picture->sprite = content ? content->imageAsset : nullptr;
        const rt::AudioClip* word = nullptr;
        if (content) {
            // word stays null both when the lookup finds no entry and when the entry names no
            // clip; either way the error below is logged.
            if (const rt::AudioClip* const* c = languageEntry(content->voiceOver, currentLanguage, content, "voiceOver")) word = *c;
            if (!word)
                rt::log::error(typeName() + ": card " + quotedRecordId(content) + " has no word clip at language " +
                               std::to_string(currentLanguage) + "; its tap stays silent");
        }
        auto* handler = card.getComponent<PresentationAudioHandler>();
        if (handler) handler->ImageAudioClip(word);
        rt::Button* button = card.getComponent<rt::Button>();
        if (!button) {
            rt::log::error(typeName() + ": card " + card.name() + " has no button; it cannot be tapped");
            continue;
        }
        rt::Ref<rt::Button> b = button;
        rt::Ref<PresentationAudioHandler> h = handler;
        // The handler is asked at the time of the tap, so a word changed on it after start() is
        // the one spoken. The captured word serves cards that have no handler, or whose handler
        // has gone. The handles keep the listener from touching destroyed objects.
        button->onClick.addListener([self, b, h, word] {
            if (!self || !b || !b->interactable) return;
            self->PlayAudioClip(h ? h->ImageAudioClip() : word);
            b->interactable = false;  // each card speaks once
        });
    }
}

void PresentationScene::PlayAudioClip(const rt::AudioClip* audio) {
    if (finished_) return;
    // Counts calls, not distinct cards. The total is right because the listener switches a card's
    // button off after its first tap; another caller of this method would have to keep to one call
    // per card.
    ++clickedObjects;
    if (AudioManager::instance) {
        AudioManager::instance->ButtonClick();
        AudioManager::instance->PlayVoiceOver(audio, true);
    }
    int cards = 0;
    for (const auto& c : imageCards)
        if (c) ++cards;
    // With four entries of which one is null, cards is 3 and the third tap starts the ending. A
    // last word of 1.2 s then gives a wait of 1.7 s; a silent last card waits 0.5 s.
    if (clickedObjects >= cards) startSingleRoutine(ending_, _PlayClip(audio ? audio->length : 0));
}

// Takes the length by value, which the coroutine keeps across the wait, so the clip itself is not
// needed afterwards.
rt::Routine PresentationScene::_PlayClip(double length) {
    co_await rt::wait(length + kPauseAfterLastWord);
    finished_ = true;
    end_.complete("scriptableImageAssets", 0, ActivityEnd::Visit::NotCounted);
}

void PresentationScene::validateContent(std::vector<std::string>& problems) const {
    if (scriptableImageAssets.size() < imageCards.size())
        problems.push_back("scriptableImageAssets holds " + std::to_string(scriptableImageAssets.size()) + " cards for " +
                           std::to_string(imageCards.size()) + " pictures");
    // Checks every record, even those beyond the number of pictures, because the shuffle can bring
    // any of them onto a card.
    for (std::size_t i = 0; i < scriptableImageAssets.size(); ++i) {
        const ScriptableImageAssets* r = scriptableImageAssets[i];
        const std::string where = "scriptableImageAssets[" + std::to_string(i) + "]";
        if (!r) {
            problems.push_back(where + " names no record");
            continue;
        }
        // An empty voiceOver list is reported here alone, since the loop below has nothing to
        // visit; a list with one null entry gives both messages.
        if (r->voiceOver.size() < 2) problems.push_back(where + ": card " + quotedRecordId(r) + " has no word in both languages");
        for (std::size_t k = 0; k < r->voiceOver.size(); ++k)
            if (!r->voiceOver[k]) problems.push_back(where + ": card " + quotedRecordId(r) + " names no word clip at language " + std::to_string(k));
        if (!r->imageAsset) problems.push_back(where + ": card " + quotedRecordId(r) + " has no picture");
    }
}

}  // namespace dalawa
