// The family wheel, the controller of the scene "SpinTheWheel": the pictures of a family sit around a
// wheel; the spin control turns it through a random angle, slowing down until it stops; the picture
// the arrow's upward ray meets becomes the question, with that member's name and one other as the
// answers. A right answer closes with a 2 s sequence (question, then congratulation) and the end
// panel. The content is the one list of members set in the scene: no lesson, track or visit count is
// read, and the visit is not counted. Names are always entry 0 (English) of the members' names.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/SceneNeeds.h"
#include "shell/ContentRecords.h"

namespace dalawa {

class HeadLocationsData;

class SpinTheWheelScene : public rt::Component, public NeedsEndPanel {
    DALAWA_TYPE(SpinTheWheelScene, rt::Component)
public:
    // The question of every spin, in every language.
    static constexpr const char* kQuestion = "Can you identify this family member?";

    std::vector<const ScriptableImageAssets*> scriptableImageAssets;
    // The picture places on the wheel; each place's object carries a HeadLocationsData and a collider.
    std::vector<rt::Ref<rt::Image>> headLocations;
    rt::Ref<rt::RectTransform> wheelRect;
    // The pointer: the selection ray starts at its position and goes straight up.
    rt::Ref<rt::RectTransform> arrow;
    rt::Ref<rt::GameObject> questionPanel;
    rt::Ref<rt::GameObject> questionWindow;
    rt::Ref<rt::GameObject> congratulatoryWindow;
    rt::Ref<rt::Text> questionText;
    rt::Ref<rt::Text> congratulatoryMessage;
    rt::Ref<rt::Image> questionImage;
    rt::Ref<rt::Image> congratulatoryImage;
    // The answer labels; each label's button is on the label's object or a parent.
    std::vector<rt::Ref<rt::Text>> answerButtonTexts;
    int currentLanguage = 0;  // never changed: the names are English
    // The members' names; the start appends to what the scene data holds.
    std::vector<std::string> headNames;
    std::string correctAnswer;

    // The spin control: plays the click, hides thePanel and starts a spin.
    void SpinTheWheel(rt::GameObject* thePanel);
    // An answer button's action, handed the button's own label.
    void CheckIfCorrectAnswer(rt::Text* answerText);

    // The object tagged "Next", found when the scene starts.
    rt::GameObject* nextButton() const { return end_.next(); }
    bool spinning() const { return spin_.running(); }
    // The angle the running (or last) spin aims at, degrees: minus its finalRotation.
    float targetAngle() const { return -finalRotation_; }
    int wrongAnswers() const { return feedback_.wrongAnswers(); }
    // How many spins stopped with nothing usable under the ray and were spun again.
    int respins() const { return respins_; }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    rt::Routine _RotateTheWheel();
    rt::Routine _ShowCongratulatory();
    // Sets up the question for member i; false when the member cannot be asked (logged).
    bool askAbout(int i, const std::string& where);
    // The member's name in currentLanguage, or nullptr (logged naming the record).
    const std::string* nameOf(const ScriptableImageAssets* member) const;
    void startSpin();

    ActivityEnd end_;
    rt::RoutineHandle spin_;
    float finalRotation_ = 0;
    AnswerFeedback feedback_;
    int respins_ = 0;
    bool canSpin_ = false;
    bool listening_ = false;  // the answer buttons' actions are added once
    bool answered_ = false;   // a right answer was given: later taps do nothing
};

}  // namespace dalawa
