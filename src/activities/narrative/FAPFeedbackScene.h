// The feeling check: a question with a happy and an unhappy face. Either face completes the activity
// the same way; the answer is not kept. The visit is not counted.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/ContentRecords.h"

namespace dalawa {

class ScriptableFAPFeedbackScene : public rt::Record {
    DALAWA_TYPE(ScriptableFAPFeedbackScene, rt::Record)
public:
    std::string question;
    std::vector<const ScriptableImageAssets*> scriptableImageAssets;  // not read
};

class FAPFeedbackScene : public rt::Component {
    DALAWA_TYPE(FAPFeedbackScene, rt::Component)
public:
    const ScriptableFAPFeedbackScene* scriptableFAPFeedbackScene = nullptr;  // may be empty
    rt::Ref<rt::Text> question;
    rt::Ref<rt::GameObject> nextButton;  // tag "Next", looked up when the scene starts
    rt::Ref<rt::GameObject> yesEmoji;    // tag "EmojiYes"
    rt::Ref<rt::GameObject> noEmoji;     // tag "EmojiNo"
    // One record per language index, for a scene played in lessons of both tracks; when set, the
    // lesson's language chooses among them instead of scriptableFAPFeedbackScene.
    std::vector<const ScriptableFAPFeedbackScene*> feedbackByLanguage;

    // A face was tapped: the click sound, "True" in the log for the happy face, then the end panel.
    // Only the first tap ends the activity.
    void Feedback(bool isHappy);

    // The record shown, or nullptr.
    const ScriptableFAPFeedbackScene* shownRecord() const { return shown_; }
    bool answered() const { return answered_; }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    ActivityEnd end_;
    const ScriptableFAPFeedbackScene* shown_ = nullptr;
    std::string field_;
    bool answered_ = false;
};

}  // namespace dalawa
