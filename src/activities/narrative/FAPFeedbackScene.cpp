/*
 * Asks one question and ends the activity on the first tap of either of two tagged face buttons.
 * start() picks the record for the lesson's language, writes its text into the label and binds
 * each face to Feedback() with its own flag. The name of the content field that supplied the
 * record stays in field_ and goes to end_ with the completion, so start() has to run before
 * Feedback(). answered_ closes the activity after the first call, and a scene without usable faces
 * goes through the same path at once.
 */
#include "activities/narrative/FAPFeedbackScene.h"

#include "activities/narrative/RecordForLanguage.h"
#include "core/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableFAPFeedbackScene)
void ScriptableFAPFeedbackScene::reflect(rt::TypeBuilder<ScriptableFAPFeedbackScene>& t) {
    t.field("question", &ScriptableFAPFeedbackScene::question);
    t.field("scriptableImageAssets", &ScriptableFAPFeedbackScene::scriptableImageAssets);
}

DALAWA_REGISTER(FAPFeedbackScene)
void FAPFeedbackScene::reflect(rt::TypeBuilder<FAPFeedbackScene>& t) {
    using C = FAPFeedbackScene;
    t.field("scriptableFAPFeedbackScene", &C::scriptableFAPFeedbackScene);
    t.field("question", &C::question);
    t.field("feedbackByLanguage", &C::feedbackByLanguage);
    t.op("Feedback", &C::Feedback);
}

void FAPFeedbackScene::start() {
    end_.hideNext(*this);
    nextButton = end_.next();
    yesEmoji = engine().findWithTag("EmojiYes");
    noEmoji = engine().findWithTag("EmojiNo");

    // field_ is an output: it names the source even when no record is found. With two entries and
    // language 1 it becomes "feedbackByLanguage[1]"; if that entry is null, the single record is
    // used, then the first entry that is set.
    shown_ = recordForLanguage(feedbackByLanguage, "feedbackByLanguage", scriptableFAPFeedbackScene,
                               "scriptableFAPFeedbackScene", ActivityContext::current().languageIndex(), typeName(), field_);
    if (!shown_ && feedbackByLanguage.empty())  // a list without a usable entry was reported by the lookup
        rt::log::error(typeName() + ": neither scriptableFAPFeedbackScene nor feedbackByLanguage names a record; the "
                                    "question stays as the scene shows it");
    if (shown_ && question) question->setText(shown_->question);

    // The faces may outlive this component: their actions reach it through a handle.
    rt::Ref<FAPFeedbackScene> self = this;
    // Counts the faces that really got a listener; a missing object or one without a button is
    // skipped and does not count.
    int faces = 0;
    for (auto [face, happy] : {std::pair{yesEmoji.get(), true}, std::pair{noEmoji.get(), false}}) {
        rt::Button* button = face ? face->getComponent<rt::Button>() : nullptr;
        if (!button) continue;
        // happy is a structured binding, which C++17 lambdas cannot capture by name, so it is
        // copied into isHappy.
        button->onClick.addListener([self, isHappy = happy] {
            if (self) self->Feedback(isHappy);
        });
        ++faces;
    }
    if (faces == 0) {
        // Nothing to tap: the activity is over at once, so that Next still leads on.
        rt::log::error(typeName() + ": no button tagged \"EmojiYes\" or \"EmojiNo\"; the end panel shows at once");
        // false merely keeps "True" out of the log; the completion is the same as for a tap, click
        // sound included.
        Feedback(false);
    } else if (faces == 1) {
        rt::log::error(typeName() + ": only one face button (tags \"EmojiYes\", \"EmojiNo\"); that face ends the activity");
    }
}

void FAPFeedbackScene::Feedback(bool isHappy) {
    if (answered_) return;  // a second tap must not journal the activity twice
    // Set before the completion below, so a call made from within it already stops at the guard.
    answered_ = true;
    if (AudioManager::instance) AudioManager::instance->PlaySFXClip(AudioManager::instance->clickSFX, true);
    if (isHappy) rt::log::info("True");
    // The answer itself is not kept: both faces end the activity the same way.
    end_.complete(field_, 0, ActivityEnd::Visit::NotCounted);
}

void FAPFeedbackScene::validateContent(std::vector<std::string>& problems) const {
    if (!question) problems.push_back("question names no text label");
    if (!scriptableFAPFeedbackScene && feedbackByLanguage.empty())
        problems.push_back("neither scriptableFAPFeedbackScene nor feedbackByLanguage names a record");
    // A null entry is reported even when start() could fall back to another record, since that
    // lesson would then see a question in the wrong language.
    for (std::size_t i = 0; i < feedbackByLanguage.size(); ++i)
        if (!feedbackByLanguage[i]) problems.push_back("feedbackByLanguage[" + std::to_string(i) + "] names no record");
    // Only a list of exactly one entry gets here, hence the singular "record" in the message.
    if (!feedbackByLanguage.empty() && feedbackByLanguage.size() < 2)
        problems.push_back("feedbackByLanguage holds " + std::to_string(feedbackByLanguage.size()) +
                           " record; a lesson in Filipino (language index 1) needs a second");
    // Null records are passed over because the checks above have already named them.
    auto check = [&](const ScriptableFAPFeedbackScene* r, const std::string& where) {
        if (r && r->question.empty()) problems.push_back(where + ": record " + quotedRecordId(r) + " has no question");
    };
    check(scriptableFAPFeedbackScene, "scriptableFAPFeedbackScene");
    for (std::size_t i = 0; i < feedbackByLanguage.size(); ++i)
        check(feedbackByLanguage[i], "feedbackByLanguage[" + std::to_string(i) + "]");
}

}  // namespace dalawa
