/*
 * Pairs a record's words with shuffled labels and blanks, then counts right drops until all pairs
 * are made. start picks the record for the lesson's language, writes one shared index into a
 * label's drag handler and its blank's pair, and counts the usable pairs in goal_. CorrectAnswers
 * then advances toward goal_, and finish hands the result and the wrong-drop count to the
 * ActivityEnd. done_ closes the activity, both after the last word and when nothing could be laid
 * out. validateContent applies the same pairing conditions to the scene's data and changes
 * nothing.
 */
#include "activities/narrative/CompleteTheSentenceScene.h"

#include "activities/narrative/RecordForLanguage.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "shell/ActivityContext.h"
#include "shell/Shuffler.h"

namespace dalawa {

namespace {

// Matched as text at run time: if a type is renamed without changing these names, the code still
// compiles, but no label or blank is found and start hides them all.
constexpr const char* kHandlerType = "DraggingHandler";
constexpr const char* kPairType = "DraggingPair";

// Returns nullptr both for a type name the registry doesn't know and for an object without that
// component; the callers treat the two alike.
rt::Component* componentOfType(const rt::GameObject& o, const char* type) {
    const rt::TypeInfo* t = rt::Registry::get().find(type);
    return t ? o.getComponent(*t) : nullptr;
}

// The drag handler on the label's object or its nearest parent that has one.
rt::Component* handlerOf(const rt::Text& label) {
    // The walk begins at the label's own transform, so a handler there wins over one on a parent.
    for (const rt::Transform* t = &label.transform(); t; t = t->parent())
        if (rt::Component* c = componentOfType(t->gameObject(), kHandlerType)) return c;
    return nullptr;
}

// Unlike handlerOf, this doesn't climb to the parents: the blank itself must carry the pair. An
// empty reference gives nullptr.
rt::Component* pairOf(const rt::GameObject* blank) { return blank ? componentOfType(*blank, kPairType) : nullptr; }

// Writes an integer key the drag protocol reads; false when the type has no such integer field.
bool setKey(rt::Component& c, const char* field, int value) {
    const rt::FieldInfo* f = c.typeInfo().field(field);
    // The type check must come before the cast below, which would otherwise write an int over a
    // field of another type.
    if (!f || f->type != &rt::fieldTypeOf<int>()) return false;
    *static_cast<int*>(f->at(static_cast<void*>(&c))) = value;
    return true;
}

}  // namespace

DALAWA_REGISTER(ScriptableCompleteTheSentence)
void ScriptableCompleteTheSentence::reflect(rt::TypeBuilder<ScriptableCompleteTheSentence>& t) {
    t.field("answers", &ScriptableCompleteTheSentence::answers);
    t.field("sentence", &ScriptableCompleteTheSentence::sentence);
}

DALAWA_REGISTER(CompleteTheSentenceScene)
void CompleteTheSentenceScene::reflect(rt::TypeBuilder<CompleteTheSentenceScene>& t) {
    using C = CompleteTheSentenceScene;
    t.field("scriptableCompleteTheSentence", &C::scriptableCompleteTheSentence);
    t.field("choices", &C::choices);
    t.field("answerLocations", &C::answerLocations);
    t.field("sentenceByLanguage", &C::sentenceByLanguage);
    t.field("sentenceParts", &C::sentenceParts);
    t.op("CorrectAnswers", static_cast<void (C::*)()>(&C::CorrectAnswers));
}

// The order matters here: the labels are shuffled before any index is written, and the words are
// laid out before the blanks are checked, because only then is it known which blanks got one.
void CompleteTheSentenceScene::start() {
    end_.hideNext(*this);
    nextButton = end_.next();
    // Only the labels change order; the record's words and the blanks keep theirs. If labels A, B,
    // C become C, A, B, word 0 is shown on label C and still belongs to blank 0.
    Shuffler::Shuffle(choices);
    shown_ = recordForLanguage(sentenceByLanguage, "sentenceByLanguage", scriptableCompleteTheSentence,
                               "scriptableCompleteTheSentence", ActivityContext::current().languageIndex(), typeName(), field_);
    // Stands in for both lists when there is no record. It is static so the references below stay
    // valid; with no words every label is hidden, goal_ stays 0 and the activity ends through
    // cannotPlay.
    static const std::vector<std::string> kNone;
    const std::vector<std::string>& answers = shown_ ? shown_->answers : kNone;
    const std::vector<std::string>& sentence = shown_ ? shown_->sentence : kNone;
    const std::string record = "record " + quotedRecordId(shown_);

    // Labels beyond the record's text are emptied, so no text from the scene stays visible: with 2
    // elements and 3 labels, the third shows nothing.
    for (std::size_t i = 0; i < sentenceParts.size(); ++i)
        if (rt::Text* part = sentenceParts[i].get()) part->setText(i < sentence.size() ? sentence[i] : std::string());
    if (sentence.size() > sentenceParts.size())
        rt::log::error(typeName() + ": " + record + " has " + std::to_string(sentence.size()) + " sentence parts for " +
                       std::to_string(sentenceParts.size()) + " labels; the rest is not shown");
    if (answers.size() > choices.size())
        rt::log::error(typeName() + ": " + record + " has " + std::to_string(answers.size()) + " words for " +
                       std::to_string(choices.size()) + " labels; the rest is not shown");

    // Word i goes on label i (in shuffled order) and belongs to blank i. A word without a label, a
    // draggable label or a blank could never be placed: its label is hidden and not waited for.
    goal_ = 0;
    // Element i turns true only when blank i got a word with both keys written; the loop over the
    // blanks hides those still false.
    std::vector<bool> filled(answerLocations.size(), false);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        rt::Text* label = choices[i].get();
        if (!label) continue;
        rt::Component* handler = handlerOf(*label);
        rt::Component* pair = i < answerLocations.size() ? pairOf(answerLocations[i].get()) : nullptr;
        // The first failing condition is the one logged. With 4 labels, 3 words and 3 blanks,
        // label 4 is reported as having no word, not as lacking a blank. Getting past this test
        // also guarantees that answers[i] and filled[i] are in range.
        const char* missing = i >= answers.size() ? "no word"
                              : !handler          ? "no DraggingHandler on the label or a parent"
                              : !pair             ? "no blank with a DraggingPair"
                                                  : nullptr;
        if (missing) {
            rt::log::error(typeName() + ": label " + std::to_string(i + 1) + " of " + std::to_string(choices.size()) +
                           " (" + record + ") has " + missing + "; it is hidden");
            label->setText("");
            (handler ? handler->gameObject() : label->gameObject()).setActive(false);
            continue;
        }
        label->setText(answers[i]);
        // Both keys must hold the same i, since that match is what makes a drop right. If either
        // write fails the pair isn't counted, and the blank stays unfilled and is hidden below.
        if (!setKey(*handler, "handlerIndex", static_cast<int>(i)) || !setKey(*pair, "pairIndex", static_cast<int>(i))) {
            rt::log::error(typeName() + ": the drag handler or drop place has no integer key field; label " +
                           std::to_string(i + 1) + " is hidden");
            handler->gameObject().setActive(false);
            continue;
        }
        filled[i] = true;
        ++goal_;
    }
    for (std::size_t i = 0; i < answerLocations.size(); ++i) {
        rt::GameObject* blank = answerLocations[i].get();
        if (!blank || filled[i]) continue;
        rt::log::error(typeName() + ": blank " + std::to_string(i + 1) + " of " + std::to_string(answerLocations.size()) +
                       " (" + record + ") gets no word; it is hidden");
        blank->setActive(false);
    }
    // Without this the scene could never end: CorrectAnswers increments before it compares, so its
    // count would start at 1 and never equal a goal of 0.
    if (goal_ == 0) {
        done_ = true;
        end_.cannotPlay(field_, record + " lays out no word");
    }
}

// The call doesn't say which word was placed, so the count relies on one report per placed word.
// With goal_ at 3, the third report finishes and later ones are ignored.
void CompleteTheSentenceScene::CorrectAnswers() {
    if (done_) return;
    ++correctAnswers;
    if (correctAnswers == goal_) finish();
}

void CompleteTheSentenceScene::finish() {
    // Set before the end is reported, so a drop reported during that call can't complete the
    // activity twice.
    done_ = true;
    end_.complete(field_, feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
}

void CompleteTheSentenceScene::validateContent(std::vector<std::string>& problems) const {
    if (choices.empty()) problems.push_back("choices names no word label");
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] && !handlerOf(*choices[i]))
            problems.push_back("choices[" + std::to_string(i) + "]: no DraggingHandler on the label or a parent");
    // Only too few blanks are a problem here; surplus blanks pass, and start hides them.
    if (answerLocations.size() < choices.size())
        problems.push_back(std::to_string(answerLocations.size()) + " blanks (answerLocations) for " +
                           std::to_string(choices.size()) + " word labels");
    for (std::size_t i = 0; i < answerLocations.size(); ++i)
        if (answerLocations[i] && !pairOf(answerLocations[i].get()))
            problems.push_back("answerLocations[" + std::to_string(i) + "] has no DraggingPair");
    if (!scriptableCompleteTheSentence && sentenceByLanguage.empty())
        problems.push_back("neither scriptableCompleteTheSentence nor sentenceByLanguage names a record");
    if (sentenceByLanguage.size() == 1)
        problems.push_back("sentenceByLanguage holds 1 record; a lesson in Filipino (language index 1) needs a second");
    // Shared by the single record and the list. A null single record is passed over because the
    // check above already reports the case where neither source is set; a null list element is
    // reported, as its language would have no record.
    auto check = [&](const ScriptableCompleteTheSentence* r, const std::string& where) {
        if (!r) {
            if (where != "scriptableCompleteTheSentence") problems.push_back(where + " names no record");
            return;
        }
        const std::string record = where + ": record " + quotedRecordId(r);
        // A difference either way is reported, although start would still play with the pairs it
        // can make.
        if (r->answers.size() != choices.size())
            problems.push_back(record + " has " + std::to_string(r->answers.size()) + " words for " +
                               std::to_string(choices.size()) + " word labels");
        for (std::size_t i = 0; i < r->answers.size(); ++i)
            if (rt::utf8::trim(r->answers[i]).empty())
                problems.push_back(record + ": word " + std::to_string(i + 1) + " is blank");
        if (r->sentence.size() > sentenceParts.size())
            problems.push_back(record + " has " + std::to_string(r->sentence.size()) + " sentence parts for " +
                               std::to_string(sentenceParts.size()) + " labels (sentenceParts)");
    };
    check(scriptableCompleteTheSentence, "scriptableCompleteTheSentence");
    for (std::size_t i = 0; i < sentenceByLanguage.size(); ++i)
        check(sentenceByLanguage[i], "sentenceByLanguage[" + std::to_string(i) + "]");
}

}  // namespace dalawa
