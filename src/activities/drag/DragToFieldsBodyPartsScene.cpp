/*
 * Runs a drag activity: start() deals shuffled names to the cards, giving each card a key for
 * matching, a label to show and an optional voice clip. It also fills unplaced_ and goal_, which
 * CorrectAnswers() uses up as DraggingHandler reports placed cards, so start() has to run before
 * the first drop. The last counted card completes the activity, while wrong drops only raise a
 * counter passed along at the end. validateContent() checks the same lists beforehand and changes
 * nothing.
 */
#include "activities/drag/DragToFieldsBodyPartsScene.h"

#include "activities/drag/DraggingPair.h"
#include "core/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "shell/ActivityContext.h"
#include "shell/ContentSlots.h"
#include "shell/Shuffler.h"

namespace dalawa {

namespace {

// The handler sits on the label's parent, not on the label. A null label or a label without a
// parent gives nullptr.
DraggingHandler* handlerOf(const rt::Text* label) {
    rt::Transform* parent = label ? label->transform().parent() : nullptr;
    return parent ? parent->gameObject().getComponent<DraggingHandler>() : nullptr;
}

// A key may equal any of the record's names, so it need not be in the language that is shown.
bool names(const ScriptableImageAssets& r, const std::string& key) {
    for (const std::string& n : r.objectName)
        if (rt::utf8::sameWord(n, key)) return true;
    return false;
}

}  // namespace

DALAWA_REGISTER(DragToFieldsBodyPartsScene)
void DragToFieldsBodyPartsScene::reflect(rt::TypeBuilder<DragToFieldsBodyPartsScene>& t) {
    t.field("scriptableImageAssets", &DragToFieldsBodyPartsScene::scriptableImageAssets);
    t.field("choices", &DragToFieldsBodyPartsScene::choices);
    t.field("partsName", &DragToFieldsBodyPartsScene::partsName);
    t.op("CorrectAnswers", static_cast<void (DragToFieldsBodyPartsScene::*)()>(&DragToFieldsBodyPartsScene::CorrectAnswers));
}

// Null entries are skipped and the first match wins, so a later record with the same name is not
// reached.
const ScriptableImageAssets* DragToFieldsBodyPartsScene::recordOf(const std::string& key) const {
    for (const ScriptableImageAssets* r : scriptableImageAssets)
        if (r && names(*r, key)) return r;
    return nullptr;
}

void DragToFieldsBodyPartsScene::start() {
    end_.hideNext(*this);
    // Used as the index into each record's objectName and voiceOver.
    currentLanguage = ActivityContext::current().track == Track::FAP ? 0 : 1;
    // Only the names are shuffled. Card i takes partsName[i], so the cards keep their places while
    // the names move among them.
    Shuffler::Shuffle(partsName);
    if (choices.size() < partsName.size())
        rt::log::error("DragToFieldsBodyPartsScene: " + std::to_string(choices.size()) + " cards for " +
                       std::to_string(partsName.size()) + " part names; the activity ends when the cards are placed");
    goal_ = 0;
    unplaced_.clear();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        rt::Text* label = choices[i].get();
        // An empty entry still uses up its index: the name at that index goes to no card and is
        // not counted in goal_.
        if (!label) continue;
        DraggingHandler* card = handlerOf(label);
        if (i >= partsName.size()) {
            // A card without a name fits no field: it is left out of the activity.
            rt::log::error("DragToFieldsBodyPartsScene: no part name for card " + std::to_string(i + 1) + " of " +
                           std::to_string(choices.size()) + "; the card is hidden");
            label->transform().parent() ? label->transform().parent()->gameObject().setActive(false)
                                        : label->gameObject().setActive(false);
            continue;
        }
        // Key and label may differ. On the FAP track (index 0), a record with the names "Hand" and
        // "Kamay" makes the card of key "Kamay" show "Hand", yet the card is still matched as
        // "Kamay".
        const std::string& key = partsName[i];
        std::string shown = key;
        const rt::AudioClip* voice = nullptr;
        if (const ScriptableImageAssets* r = recordOf(key)) {
            // Without its name in this language the card shows the key, so it can still be placed.
            if (const std::string* name = languageEntry(r->objectName, currentLanguage, r, "objectName"))
                shown = rt::utf8::trim(*name);
            // Without a clip voice stays null, and the card is later placed without speech.
            if (const auto* clip = languageEntry(r->voiceOver, currentLanguage, r, "voiceOver")) voice = *clip;
        } else if (!scriptableImageAssets.empty()) {
            rt::log::error("DragToFieldsBodyPartsScene: no picture record is named \"" + key + "\"; its card shows the name as it is");
        }
        label->setText(shown);
        if (card) {
            // DraggingHandler::judge() compares this key with the field's pairName, so it must be
            // the key and not the translated label.
            card->SetHandlerName(key);
            unplaced_.push_back({card, voice});
            // Counted only for cards with a handler, because a card without one could not report a
            // drop and the goal would stay out of reach.
            ++goal_;
        } else {
            rt::log::error("DragToFieldsBodyPartsScene: the card of label " + label->gameObject().path() +
                           " has no DraggingHandler");
        }
    }
}

void DragToFieldsBodyPartsScene::CorrectAnswers() {
    ++correctAnswers;
    // The card just placed is the one whose handler has turned itself off.
    for (auto it = unplaced_.begin(); it != unplaced_.end(); ++it) {
        DraggingHandler* h = it->handler.get();
        // DraggingHandler::passed() disables itself before it calls here, and cards placed earlier
        // are already erased, so the first entry that is not enabled is the new one. A handler
        // that no longer exists is taken the same way.
        if (h && h->enabled()) continue;
        if (it->voice) startRoutine(_SayPart(it->voice));
        // Erasing invalidates the iterator, so the voice is read before and the loop is left right
        // after.
        unplaced_.erase(it);
        break;
    }
    if (correctAnswers == goal_) end_.complete("", feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
}

rt::Routine DragToFieldsBodyPartsScene::_SayPart(const rt::AudioClip* clip) {
    // After the right-answer sound, so the two are not heard over each other.
    const AudioManager* am = AudioManager::instance.get();
    // Without a manager or a right-answer clip the wait is 0 seconds.
    co_await rt::wait(am && am->correctAnswerSFX ? am->correctAnswerSFX->length : 0.0);
    // The manager is looked up again because it may have gone during the wait.
    if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(clip, true);
}

void DragToFieldsBodyPartsScene::validateContent(std::vector<std::string>& problems) const {
    if (choices.size() != partsName.size())
        problems.push_back(std::to_string(choices.size()) + " cards for " + std::to_string(partsName.size()) +
                           " part names; they must be as many");
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] && !handlerOf(choices[i].get()))
            problems.push_back("choices[" + std::to_string(i) + "]: the label's parent has no DraggingHandler");
    for (std::size_t i = 0; i < scriptableImageAssets.size(); ++i)
        if (!scriptableImageAssets[i]) problems.push_back("scriptableImageAssets[" + std::to_string(i) + "] names no record");
    // A name the records do not carry is shown as it is, in either language (the records' own
    // languages are checked with the records).
    if (!scriptableImageAssets.empty())
        for (const std::string& key : partsName)
            if (!recordOf(key)) problems.push_back("no picture record in scriptableImageAssets is named \"" + key + "\"");
    // Every name needs a field of the same name, in the playing field that holds the cards.
    const rt::Text* first = nullptr;
    // Keeps the first label that is set; it serves only as the starting point for the climb to the
    // root.
    for (const auto& c : choices) first = first ? first : c.get();
    if (!first) return;
    rt::Transform* root = &first->transform();
    while (root->parent()) root = root->parent();
    // The search starts at the topmost parent, since the fields need not lie under the cards.
    const auto pairs = root->gameObject().getComponentsInChildren<DraggingPair>(true);
    for (const std::string& name : partsName) {
        bool found = false;
        // The comparison is the one judge() uses for names, so a difference in case or outer
        // blanks is not reported here.
        for (const DraggingPair* p : pairs) found = found || rt::utf8::sameWord(p->pairName, name);
        if (!found) problems.push_back("no field (DraggingPair) is named \"" + name + "\"");
    }
}

}  // namespace dalawa
