/*
 * Runs a question whose answers are pictures with names. start chooses the content,
 * SetupThePlayingGround fills the buttons, and CheckAnswer compares the tapped name with the
 * stored answer; a right tap locks the board through answered_ and hands over to
 * _PlayCorrectAnswer, which speaks the name and then lays out the next question or finishes. A
 * board that shows no right picture goes through skipQuestion instead. correctAnswers and
 * currentQuestionIndex rise together on both paths, so comparing the first with the question count
 * also tells whether a record is left.
 */
#include "activities/choice/MCOneQuestionImagesGM.h"

#include "core/AudioManager.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCOneQuestionImages)
void ScriptableMCOneQuestionImages::reflect(rt::TypeBuilder<ScriptableMCOneQuestionImages>& t) {
    t.field("question", &ScriptableMCOneQuestionImages::question);
    t.field("questionClip", &ScriptableMCOneQuestionImages::questionClip);
    t.field("answer", &ScriptableMCOneQuestionImages::answer);
    t.field("objects", &ScriptableMCOneQuestionImages::objects);
}

namespace {

constexpr rt::Color kWhite{1, 1, 1, 1};

// The parts of an answer button; any of them may be missing in broken content.
struct AnswerButton {
    rt::Image* tint = nullptr;
    rt::Image* picture = nullptr;
    rt::Text* name = nullptr;
    rt::Button* button = nullptr;
};

// Finds the parts by position: child 0 holds the picture and child 1 the name, so reordering the
// children in the scene breaks the lookup. A null object or a missing child leaves the matching
// pointers null, and callers test each one before use.
AnswerButton partsOf(rt::GameObject* o) {
    AnswerButton b;
    if (!o) return b;
    b.tint = o->getComponent<rt::Image>();
    b.button = o->getComponent<rt::Button>();
    if (rt::Transform* c = o->transform().child(0)) b.picture = c->gameObject().getComponent<rt::Image>();
    if (rt::Transform* c = o->transform().child(1)) b.name = c->gameObject().getComponent<rt::Text>();
    return b;
}

// Null means there is no picture or no name for this language. The result points into the record's
// own list and is not a copy.
const std::string* nameAt(const ScriptableImageAssets* a, int language) {
    return a ? languageEntry(a->objectName, language, a, "objectName") : nullptr;
}

}  // namespace

std::string MCOneQuestionImagesBase::recordName(const ScriptableMCOneQuestionImages* r) const {
    return "record " + quotedRecordId(r) + " of content slot " + chosenSlotName();
}

void MCOneQuestionImagesBase::start() {
    end_.hideNext(*this);
    AssetSetup();
    shuffleChosen();
    if (questionCount() == 0) {
        // Nothing to ask: the buttons stay blank and take no taps, and the activity is skipped.
        const ActivityContext at = ActivityContext::current();
        end_.cannotPlay(chosenSlotName(), "content slot " + chosenSlotName() + " is empty for lesson " + std::to_string(at.lesson) +
                        ", visit " + std::to_string(at.visit));
        // Makes CheckAnswer ignore taps even on a button whose Button part was not found and so
        // could not be disabled below.
        answered_ = true;
        for (auto& o : choices) {
            const AnswerButton b = partsOf(o.get());
            if (b.picture) b.picture->sprite = nullptr;
            if (b.name) b.name->setText("");
            if (b.button) b.button->interactable = false;
        }
        return;
    }
    SetupThePlayingGround();
}

void MCOneQuestionImagesBase::SetupThePlayingGround() {
    const ScriptableMCOneQuestionImages* r = questionAt(static_cast<std::size_t>(currentQuestionIndex));
    if (!r) {
        rt::log::error(typeName() + ": content slot " + chosenSlotName() + " has no record at position " +
                       std::to_string(currentQuestionIndex));
        return;
    }
    // Taps are accepted again only once a record is known to exist; the return above leaves the
    // lock as it was.
    answered_ = false;
    // The buttons are shuffled and the pictures keep the record's order, so objects[i] goes to
    // whichever button now stands at i.
    Shuffler::Shuffle(choices);
    if (question) question->setText(r->question);
    if (r->questionClip) questionClip = r->questionClip;
    answer = r->answer;
    if (r->objects.empty()) {
        skipQuestion(recordName(r) + " has no objects");
        // skipQuestion has by now laid out a later question or finished, so going on would
        // overwrite that board with this record.
        return;
    }
    const int language = ActivityContext::current().languageIndex();
    // Remembers the entry to be spoken after a right tap; if several names match, the last one
    // wins. If none matches, the previous question's entry stays, but rightShown then stays false
    // too and the question is passed over before it could be spoken.
    for (const ScriptableImageAssets* entry : r->objects) {
        const std::string* name = nameAt(entry, language);
        if (name && rt::utf8::sameWord(*name, answer)) answerAssets = entry;
    }
    // A mismatch is logged and play goes on: with 2 pictures for 3 buttons the button at index 2
    // is blanked, and with 4 pictures the one at index 3 is not shown.
    if (r->objects.size() != choices.size())
        rt::log::error(typeName() + ": " + recordName(r) + " has " + std::to_string(r->objects.size()) +
                       " pictures for " + std::to_string(choices.size()) + " answer buttons");
    bool rightShown = false;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const AnswerButton b = partsOf(choices[i].get());
        const ScriptableImageAssets* entry = i < r->objects.size() ? r->objects[i] : nullptr;
        const std::string* name = nameAt(entry, language);
        if (b.picture) b.picture->sprite = entry ? entry->imageAsset : nullptr;
        if (b.name) b.name->setText(name ? *name : std::string());
        // A button without a picture of this question is blank and takes no tap.
        if (b.button) b.button->interactable = entry != nullptr;
        if (b.tint && style().whiteOnLayout) b.tint->color = kWhite;
        // Counts only a name that really stands on a label, since CheckAnswer reads the label's
        // text. A right picture beyond the last button, or on a button without a name label, does
        // not make the question answerable.
        if (name && b.name && rt::utf8::sameWord(*name, answer)) rightShown = true;
    }
    // Has to stay the last step, because skipQuestion may lay out the next question before it
    // returns.
    if (!rightShown) skipQuestion(recordName(r) + " shows no picture named its answer \"" + answer + "\"");
}

void MCOneQuestionImagesBase::skipQuestion(const std::string& why) {
    // The child could never answer this board: it is counted as done so that the activity can end.
    rt::log::error(typeName() + ": " + why + "; the question is passed over");
    // Both counters move, as after a right tap. If the second of 3 questions is passed over they
    // go from 1 to 2, and 2 < 3 lays out the third. Several bad records in a row call back into
    // the layout, at most once for each remaining question.
    ++correctAnswers;
    ++currentQuestionIndex;
    if (static_cast<std::size_t>(correctAnswers) < questionCount()) SetupThePlayingGround();
    else finish();
}

void MCOneQuestionImagesBase::CheckAnswer(rt::Text* answerText) {
    if (!answerText) {
        rt::log::error(typeName() + ": CheckAnswer was given no answer label");
        return;
    }
    // Between a right tap and the next question every tap is ignored, so a repeated tap on the
    // right picture cannot skip a question or end the activity twice.
    if (answered_) return;
    // The search goes upwards from the name label to reach the button's own Image; the picture's
    // Image is on a sibling and must not be tinted.
    rt::Image* tint = answerText->gameObject().getComponentInParent<rt::Image>();
    if (rt::utf8::sameWord(answerText->text(), answer)) {
        answered_ = true;
        AnswerFeedback::playRightSound();
        ++correctAnswers;
        // The index already points at the next record while the name is being spoken; the board
        // itself changes only when the routine ends.
        ++currentQuestionIndex;
        if (tint) tint->color = style().right;
        startRoutine(_PlayCorrectAnswer());
        return;
    }
    if (tint) tint->color = style().wrong;
    // No button is passed, because the tint above already marks it. answered_ stays false, so the
    // child can try the same question again.
    feedback_.wrong();
}

// Waits for the clip's length plus 1 second, then, if the style asks for it, clears the tints and
// waits the length plus 0.25 seconds. A clip of 1.5 seconds gives 2.5 and then 1.75, 4.25 in all;
// without a clip the length is 0 and the waits are 1 and 0.25.
rt::Routine MCOneQuestionImagesBase::_PlayCorrectAnswer() {
    const int language = ActivityContext::current().languageIndex();
    const rt::AudioClip* clip = nullptr;
    if (answerAssets)
        if (const auto* c = languageEntry(answerAssets->voiceOver, language, answerAssets, "voiceOver")) clip = *c;
    const double length = clip ? clip->length : 0.0;
    if (clip && AudioManager::instance) AudioManager::instance->PlayVoiceOver(clip, true);
    co_await rt::wait(length + 1.0);
    if (style().clearAfterName) {
        for (auto& o : choices)
            if (rt::Image* tint = partsOf(o.get()).tint) tint->color = kWhite;
        co_await rt::wait(length + 0.25);
    }
    if (static_cast<std::size_t>(correctAnswers) < questionCount()) SetupThePlayingGround();
    else finish();
}

// Reached after the last right answer and also when the last question is passed over, so the
// activity ends on either path.
void MCOneQuestionImagesBase::finish() {
    answered_ = true;  // complete: no tap does anything more
    end_.complete(chosenSlotName(), wrongAnswers(),
                  style().countVisit ? ActivityEnd::Visit::Counted : ActivityEnd::Visit::NotCounted);
}

void MCOneQuestionImagesBase::PlayLabelVO() {
    if (questionClip && AudioManager::instance) AudioManager::instance->PlayInstructionsClip(questionClip, true);
}

// Looks the parts up with the same partsOf as the layout, so it reports what play would fail to
// find. One button can add several messages.
void MCOneQuestionImagesBase::validateLayout(std::vector<std::string>& problems) const {
    if (choices.empty()) problems.push_back("choices names no answer button");
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const std::string where = "choices[" + std::to_string(i) + "]";
        if (!choices[i]) {
            problems.push_back(where + " names no object");
            continue;
        }
        const AnswerButton b = partsOf(choices[i].get());
        if (!b.tint || !b.button) problems.push_back(where + ": the answer button needs an Image and a Button");
        if (!b.picture) problems.push_back(where + ": the first child needs an Image (the picture)");
        if (!b.name) problems.push_back(where + ": the second child needs a Text (the name)");
    }
}

void MCOneQuestionImagesBase::validateRecord(const ScriptableMCOneQuestionImages& r, const std::string& where,
                                             const std::vector<int>& languages, std::vector<std::string>& problems) const {
    const std::string record = where + ": record " + quotedRecordId(&r);
    if (r.objects.size() != choices.size())
        problems.push_back(record + " has " + std::to_string(r.objects.size()) + " pictures for " +
                           std::to_string(choices.size()) + " answer buttons");
    // One flag per language, because the record has a single answer text while the names differ by
    // language. With the answer cat, the names cat and gato and both languages in use, the second
    // flag stays false and that language is reported.
    std::vector<bool> answerShown(languages.size(), false);
    for (std::size_t k = 0; k < r.objects.size(); ++k) {
        const ScriptableImageAssets* a = r.objects[k];
        if (!a) {
            problems.push_back(record + ": objects[" + std::to_string(k) + "] names no record");
            continue;
        }
        if (a->objectName.size() < 2 || a->voiceOver.size() < 2)
            problems.push_back(record + ": " + quotedRecordId(a) + " is not named and spoken in both languages");
        // Entries past the last button are still checked for names and voices, but they are not
        // shown and so cannot supply the answer.
        if (k >= choices.size()) continue;
        for (std::size_t l = 0; l < languages.size(); ++l) {
            const auto at = static_cast<std::size_t>(languages[l]);
            // The bound is tested first because a record with too few names, reported above, still
            // reaches this line.
            if (at < a->objectName.size() && rt::utf8::sameWord(a->objectName[at], r.answer)) answerShown[l] = true;
        }
    }
    for (std::size_t l = 0; l < languages.size(); ++l)
        if (!answerShown[l])
            problems.push_back(record + " shows no picture named its answer \"" + r.answer + "\" in " +
                               languageName(languages[l]));
}

}  // namespace dalawa
