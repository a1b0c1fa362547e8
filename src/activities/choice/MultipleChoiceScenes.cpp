/*
 * Holds the question record shared by two quiz scenes, a validator for lists of such records, and
 * both controllers. Each controller shuffles its list once in start, lays out the record at its
 * current position, and lets a tap handler compare the tapped text with the stored answer. The
 * one-picture scene colours the button and waits before the next layout, while the picture-button
 * scene plays a sound and goes on at once. The validator takes flags for what differs between
 * them: the pictures a record needs and how texts are compared.
 */
#include "activities/choice/MultipleChoiceScenes.h"

#include "core/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Utf8.h"
#include "shell/ContentSlots.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMultipleChoiceIllustrationsItems)
void ScriptableMultipleChoiceIllustrationsItems::reflect(rt::TypeBuilder<ScriptableMultipleChoiceIllustrationsItems>& t) {
    using R = ScriptableMultipleChoiceIllustrationsItems;
    // The two scenes read objects differently: one shows objects[0] as the question's picture, the
    // other puts objects[i] beside choices[i]. The answer is stored as text, not as a position, so
    // it has to match one of the choices.
    t.field("objects", &R::objects);
    t.field("question", &R::question);
    t.field("answer", &R::answer);
    t.field("choices", &R::choices);
}

namespace {

// Appends each problem it finds and goes on, so one run reports the whole list. The flag trimmed
// has to follow the comparison in the scene's tap handler: with it " cat" matches "cat", without
// it the two differ. The argument buttons is the number of answer places in the scene.
template <class List>
void validateRecords(const List& records, const char* field, std::size_t buttons, bool needsPicture, bool trimmed,
                     std::vector<std::string>& problems) {
    if (records.empty()) problems.push_back(std::string(field) + " names no question");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
        const auto* r = records[i];
        if (!r) {
            // The rest of the loop reads through r, so a null entry is reported by its position
            // and left.
            problems.push_back(where + " names no record");
            continue;
        }
        const std::string record = where + ": record " + quotedRecordId(r);
        // A scene with one picture needs a non-null first entry. The other kind needs at least as
        // many entries as choices: 2 pictures for 3 choices is a problem, 4 for 3 is not.
        if (needsPicture && (r->objects.empty() || !r->objects[0])) problems.push_back(record + " has no picture");
        if (!needsPicture && r->objects.size() < r->choices.size())
            problems.push_back(record + " has " + std::to_string(r->objects.size()) + " pictures for " +
                               std::to_string(r->choices.size()) + " choices");
        // Reported in both directions: too few choices leave blank buttons, too many leave choices
        // that are not shown.
        if (r->choices.size() != buttons)
            problems.push_back(record + " has " + std::to_string(r->choices.size()) + " choices for " +
                               std::to_string(buttons) + " answer buttons");
        bool shown = false;
        // Stops at the number of buttons because later choices have no place on screen. With 4
        // choices and 3 buttons, an answer that is the fourth choice is reported as not offered.
        for (std::size_t k = 0; k < r->choices.size() && k < buttons; ++k)
            shown = shown || (trimmed ? rt::utf8::sameWord(r->choices[k], r->answer)
                                      : rt::utf8::equalsIgnoreCase(r->choices[k], r->answer));
        if (!shown) problems.push_back(record + " does not offer its answer \"" + r->answer + "\" among the choices shown");
    }
}

}  // namespace

// ---- MultipleChoiceOneImageScene ----

DALAWA_REGISTER(MultipleChoiceOneImageScene)
void MultipleChoiceOneImageScene::reflect(rt::TypeBuilder<MultipleChoiceOneImageScene>& t) {
    using C = MultipleChoiceOneImageScene;
    // Position, current answer and _choices are left out: they are running state, rebuilt from the
    // records.
    t.field("scriptableMultipleChoiceItems", &C::scriptableMultipleChoiceItems);
    t.field("choicesBox", &C::choicesBox);
    t.field("question", &C::question);
    t.field("questionImage", &C::questionImage);
    t.op("SetupThePlayingField", &C::SetupThePlayingField);
    t.op("CheckClickedButton", &C::CheckClickedButton);
}

void MultipleChoiceOneImageScene::start() {
    end_.hideNext(*this);
    // Done once, before the first layout. The position then walks the shuffled list from front to
    // back, so each entry comes up once and no record of used questions is needed.
    Shuffler::Shuffle(scriptableMultipleChoiceItems);
    if (scriptableMultipleChoiceItems.empty()) {
        rt::log::error("MultipleChoiceOneImageScene: scriptableMultipleChoiceItems names no question");
        // CheckClickedButton has no finished flag to test, so the buttons are what must refuse
        // taps when there is no question.
        for (auto& label : choicesBox)
            if (rt::Button* b = AnswerFeedback::buttonOf(label.get())) b->interactable = false;
        return;
    }
    SetupThePlayingField();
}

void MultipleChoiceOneImageScene::SetupThePlayingField() {
    // As an unsigned value a negative position is larger than any list, so the bounds test catches
    // it too.
    const std::size_t at = static_cast<std::size_t>(currentQuestion);
    const ScriptableMultipleChoiceIllustrationsItems* r =
        at < scriptableMultipleChoiceItems.size() ? scriptableMultipleChoiceItems[at] : nullptr;
    if (!r) {
        rt::log::error("MultipleChoiceOneImageScene: scriptableMultipleChoiceItems has no record at position " +
                       std::to_string(currentQuestion));
        return;
    }
    // Moves the labels, not the words: _choices[0] goes to whichever label is first after the
    // shuffle. A label stays with its button, which is found through its parent.
    Shuffler::Shuffle(choicesBox);
    _choices = r->choices;
    if (r->objects.empty())
        rt::log::error("MultipleChoiceOneImageScene: record " + quotedRecordId(r) + " has no picture");
    if (questionImage) questionImage->sprite = r->objects.empty() ? nullptr : r->objects[0];
    if (question) question->setText(r->question);
    currentAnswer = r->answer;
    // Only a shortage is logged here. Surplus choices are dropped by the loop below and reported
    // by validateContent.
    if (_choices.size() < choicesBox.size())
        rt::log::error("MultipleChoiceOneImageScene: record " + quotedRecordId(r) + " has " +
                       std::to_string(_choices.size()) + " choices for " + std::to_string(choicesBox.size()) +
                       " answer buttons; the extra buttons stay blank and cannot be tapped");
    for (std::size_t i = 0; i < choicesBox.size(); ++i) {
        rt::Text* label = choicesBox[i].get();
        if (!label) continue;
        const bool has = i < _choices.size();
        // Each button is reset for every question, since a tap on the previous one may have left
        // it coloured and closed to taps. Passing has keeps a button without a choice closed: with
        // 2 choices and 3 labels, the third is blank and inactive.
        if (rt::Button* b = AnswerFeedback::buttonOf(label)) AnswerFeedback::reset(*b, has);
        label->setText(has ? _choices[i] : std::string());
    }
}

void MultipleChoiceOneImageScene::CheckClickedButton(rt::Text* _text) {
    if (!_text) {
        rt::log::error("MultipleChoiceOneImageScene: CheckClickedButton was given no answer label");
        return;
    }
    rt::Button* b = AnswerFeedback::buttonOf(_text);
    // Compares with the answer stored at layout time, not with the record at currentQuestion.
    // Blanks are not trimmed, which is why validateContent passes false for trimmed.
    if (!rt::utf8::equalsIgnoreCase(_text->text(), currentAnswer)) {
        feedback_.wrong(b, AnswerFeedback::Sound::Silent);
        return;
    }
    feedback_.right(b, AnswerFeedback::Sound::Silent);
    ++currentQuestion;
    // The position has already moved on, so with 5 records the fifth right answer gives 5 == 5 and
    // opens the end panel. An earlier one starts the delay, and the old layout stays up meanwhile.
    if (static_cast<std::size_t>(currentQuestion) == scriptableMultipleChoiceItems.size()) end_.showEndPanel();
    else startRoutine(_SetupDelay());
}

rt::Routine MultipleChoiceOneImageScene::_SetupDelay() {
    co_await rt::wait(0.8);
    // Reads currentQuestion after the wait, so the increment made by CheckClickedButton is what
    // selects the new record.
    SetupThePlayingField();
}

void MultipleChoiceOneImageScene::validateContent(std::vector<std::string>& problems) const {
    if (choicesBox.empty()) problems.push_back("choicesBox names no answer label");
    for (std::size_t i = 0; i < choicesBox.size(); ++i)
        if (choicesBox[i] && !AnswerFeedback::buttonOf(choicesBox[i].get()))
            problems.push_back("choicesBox[" + std::to_string(i) + "]: the label's parent has no Button");
    // The flags ask for a first picture and an untrimmed comparison, as the layout and
    // CheckClickedButton above use them.
    validateRecords(scriptableMultipleChoiceItems, "scriptableMultipleChoiceItems", choicesBox.size(), true, false,
                    problems);
}

// ---- MultipleChoiceIllustrationsScene ----

DALAWA_REGISTER(MultipleChoiceIllustrationsScene)
void MultipleChoiceIllustrationsScene::reflect(rt::TypeBuilder<MultipleChoiceIllustrationsScene>& t) {
    using C = MultipleChoiceIllustrationsScene;
    t.field("scriptableMultipleChoiceIllustrationsItems", &C::scriptableMultipleChoiceIllustrationsItems);
    t.field("choices", &C::choices);
    t.field("question", &C::question);
    t.op("SetupThePlayingGround", &C::SetupThePlayingGround);
    t.op("CheckAnswer", &C::CheckAnswer);
}

void MultipleChoiceIllustrationsScene::start() {
    end_.hideNext(*this);
    Shuffler::Shuffle(scriptableMultipleChoiceIllustrationsItems);
    if (scriptableMultipleChoiceIllustrationsItems.empty()) {
        rt::log::error("MultipleChoiceIllustrationsScene: scriptableMultipleChoiceIllustrationsItems names no question");
        // Makes CheckAnswer ignore taps; the buttons themselves are not touched on this path.
        done_ = true;
        return;
    }
    SetupThePlayingGround();
}

void MultipleChoiceIllustrationsScene::SetupThePlayingGround() {
    const auto& items = scriptableMultipleChoiceIllustrationsItems;
    const std::size_t at = static_cast<std::size_t>(currentQuestionIndex);
    // A position past the end and a null entry both end up as null here. The early return then
    // keeps the old question on screen instead of half replacing it.
    const ScriptableMultipleChoiceIllustrationsItems* r = at < items.size() ? items[at] : nullptr;
    if (!r) {
        rt::log::error("MultipleChoiceIllustrationsScene: scriptableMultipleChoiceIllustrationsItems has no record at "
                       "position " + std::to_string(currentQuestionIndex));
        return;
    }
    // A record's captions and pictures are matched by index, so the buttons are reordered and the
    // record is left alone.
    Shuffler::Shuffle(choices);
    if (question) question->setText(r->question);
    answer = r->answer;
    // Fewer choices than buttons is not logged, as the loop blanks the rest. Too many choices, or
    // too few pictures, is logged and the layout still goes ahead with what fits.
    if (r->choices.size() > choices.size() || r->choices.size() > r->objects.size())
        rt::log::error("MultipleChoiceIllustrationsScene: record " + quotedRecordId(r) + " has " +
                       std::to_string(r->choices.size()) + " choices for " + std::to_string(r->objects.size()) +
                       " pictures and " + std::to_string(choices.size()) + " answer buttons");
    for (std::size_t i = 0; i < choices.size(); ++i) {
        rt::GameObject* o = choices[i].get();
        if (!o) continue;
        const bool has = i < r->choices.size();
        // Each part is optional: an absent child or component is skipped, and the rest of the
        // button is still filled in.
        if (rt::Transform* c = o->transform().child(0))
            if (auto* picture = c->gameObject().getComponent<rt::Image>())
                picture->sprite = has && i < r->objects.size() ? r->objects[i] : nullptr;
        if (rt::Transform* c = o->transform().child(1))
            if (auto* caption = c->gameObject().getComponent<rt::Text>()) caption->setText(has ? r->choices[i] : "");
        // A button beyond the record's choices is blank and takes no tap.
        if (auto* b = o->getComponent<rt::Button>()) b->interactable = has;
    }
}

void MultipleChoiceIllustrationsScene::CheckAnswer(rt::Text* answerText) {
    if (!answerText) {
        rt::log::error("MultipleChoiceIllustrationsScene: CheckAnswer was given no answer label");
        return;
    }
    if (done_) return;
    // A wrong tap changes no state, so the same question stays open for another try.
    if (!rt::utf8::sameWord(answerText->text(), answer)) {
        if (AudioManager::instance) AudioManager::instance->WrongAnswerPlay();
        return;
    }
    // The sound is optional: without an AudioManager the quiz still advances.
    if (AudioManager::instance) AudioManager::instance->CorrectAnswerPlay();
    ++correctAnswers;
    ++currentQuestionIndex;
    // Both counters have just gone up, so the position is valid for as long as this test holds.
    // With 2 records, the first right answer gives 1 < 2 and a new layout, the second gives 2 < 2
    // and the finish.
    if (static_cast<std::size_t>(correctAnswers) < scriptableMultipleChoiceIllustrationsItems.size())
        SetupThePlayingGround();
    else
        finish();
}

void MultipleChoiceIllustrationsScene::finish() {
    done_ = true;  // a second tap on the last right picture must not open the panels twice
    // The name of the active scene picks the panel: "Fap4_2_Play" goes straight to the end panel,
    // others open the feedback panel.
    if (engine().scenes().activeSceneName() == "Fap4_2_Play") end_.showEndPanel();
    else end_.openFeedbackPanel();
}

void MultipleChoiceIllustrationsScene::validateContent(std::vector<std::string>& problems) const {
    if (choices.empty()) problems.push_back("choices names no answer button");
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const rt::GameObject* o = choices[i].get();
        const std::string where = "choices[" + std::to_string(i) + "]";
        if (!o) {
            problems.push_back(where + " names no object");
            continue;
        }
        const rt::Transform* p = o->transform().child(0);
        const rt::Transform* c = o->transform().child(1);
        // The tests run from left to right, so a missing child is caught before its gameObject is
        // read. One message covers whichever part is absent.
        if (!o->getComponent<rt::Button>() || !p || !p->gameObject().getComponent<rt::Image>() || !c ||
            !c->gameObject().getComponent<rt::Text>())
            problems.push_back(where + ": the answer button needs a Button, a first child with an Image and a second "
                                       "with a Text");
    }
    // The flags ask for one picture per choice and a trimmed comparison, to agree with sameWord in
    // CheckAnswer.
    validateRecords(scriptableMultipleChoiceIllustrationsItems, "scriptableMultipleChoiceIllustrationsItems",
                    choices.size(), false, true, problems);
}

}  // namespace dalawa
