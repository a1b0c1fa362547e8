/*
 * Puts a passed text into the scene's label when a bound control calls PassQuestion, keeping no
 * state, so each call replaces the text before it.
 */
#include "activities/narrative/QuestionsScript.h"

#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(QuestionsScript)
void QuestionsScript::reflect(rt::TypeBuilder<QuestionsScript>& t) {
    t.field("questionText", &QuestionsScript::questionText);
    t.op("PassQuestion", &QuestionsScript::PassQuestion);
}

void QuestionsScript::PassQuestion(const std::string& text) {
    // The message carries the question, so the log tells which click found no label.
    if (!questionText) {
        rt::log::error("QuestionsScript: questionText names no text label; the question \"" + text + "\" is not shown");
        return;
    }
    questionText->setText(text);
}

void QuestionsScript::validateContent(std::vector<std::string>& problems) const {
    if (!questionText) problems.push_back("questionText names no text label");
}

}  // namespace dalawa
