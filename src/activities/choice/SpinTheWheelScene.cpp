/*
 * Turns a wheel of pictures to a random angle and asks for the name of the one the arrow points
 * at. The start hands each member a place and writes the member's index there; after a spin, a ray
 * finds a place and that index leads back to the member. The order of scriptableImageAssets must
 * therefore stay fixed once the scene has started. A found member fills the question and its
 * labels, a tapped label is compared with the stored name, and a right one starts the timed
 * closing. Flags let the spin, the question and the closing each begin only when allowed.
 */
#include "activities/choice/SpinTheWheelScene.h"

#include <cmath>

#include "activities/choice/HeadLocationsData.h"
#include "core/AudioManager.h"
#include "core/ExtendedLerp.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "shell/ContentSlots.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(SpinTheWheelScene)
void SpinTheWheelScene::reflect(rt::TypeBuilder<SpinTheWheelScene>& t) {
    using C = SpinTheWheelScene;
    t.field("scriptableImageAssets", &C::scriptableImageAssets);
    t.field("headLocations", &C::headLocations);
    t.field("wheelRect", &C::wheelRect);
    t.field("arrow", &C::arrow);
    t.field("questionPanel", &C::questionPanel);
    t.field("questionWindow", &C::questionWindow);
    t.field("congratulatoryWindow", &C::congratulatoryWindow);
    t.field("questionText", &C::questionText);
    t.field("congratulatoryMessage", &C::congratulatoryMessage);
    t.field("questionImage", &C::questionImage);
    t.field("congratulatoryImage", &C::congratulatoryImage);
    t.field("answerButtonTexts", &C::answerButtonTexts);
    t.field("headNames", &C::headNames);
    t.op("SpinTheWheel", &C::SpinTheWheel);
    t.op("CheckIfCorrectAnswer", &C::CheckIfCorrectAnswer);
}

namespace {

constexpr rt::Color kRight{0.3f, 1, 0, 0.5f};
constexpr rt::Color kWrong{0.8f, 0.27f, 0.3f, 1};
// The wheel has stopped when it is less than this short of its target, degrees.
constexpr float kStopShort = 5;

std::string placeName(std::size_t i) { return "headLocations[" + std::to_string(i) + "]"; }

}  // namespace

const std::string* SpinTheWheelScene::nameOf(const ScriptableImageAssets* member) const {
    return member ? languageEntry(member->objectName, currentLanguage, member, "objectName") : nullptr;
}

void SpinTheWheelScene::start() {
    end_.hideNext(*this);
    // The places are shuffled, not the members: index i keeps meaning the same member while its
    // position on the wheel changes from visit to visit.
    Shuffler::Shuffle(headLocations);
    if (scriptableImageAssets.size() > headLocations.size())
        rt::log::error("SpinTheWheelScene: scriptableImageAssets names " + std::to_string(scriptableImageAssets.size()) +
                       " family members for " + std::to_string(headLocations.size()) +
                       " places on the wheel; the members beyond the places are not shown");
    // A member can be asked about when it has a name and sits on a place the ray can find.
    int askable = 0;
    for (std::size_t i = 0; i < scriptableImageAssets.size(); ++i) {
        const ScriptableImageAssets* member = scriptableImageAssets[i];
        if (!member) {
            rt::log::error("SpinTheWheelScene: scriptableImageAssets[" + std::to_string(i) + "] names no record");
            continue;
        }
        const std::string* name = nameOf(member);
        // The name is stored before the place is checked, so a member without a place can still
        // serve as the wrong answer. With 5 members and 4 places, member 4 is never asked about,
        // but its name may be offered.
        if (name) headNames.push_back(*name);
        if (i >= headLocations.size()) continue;
        rt::Image* place = headLocations[i].get();
        if (!place) {
            rt::log::error("SpinTheWheelScene: " + placeName(i) + " names no picture");
            continue;
        }
        place->sprite = member->imageAsset;
        auto* data = place->gameObject().getComponent<HeadLocationsData>();
        if (!data) {
            rt::log::error("SpinTheWheelScene: the place " + place->gameObject().path() + " has no HeadLocationsData");
            continue;
        }
        // This index is what askAbout receives when the ray meets the place, so it must be the
        // member's position in scriptableImageAssets, not the place's original one.
        data->headIndex = static_cast<int>(i);
        if (name) ++askable;
    }
    // Two askable members give a question and a distractor.
    // With fewer a spin could never end in a question, and without a label the child could never answer.
    const bool canAnswer = !answerButtonTexts.empty() && answerButtonTexts[0];
    canSpin_ = askable >= 2 && wheelRect && arrow && canAnswer;
    if (!canSpin_)
        end_.cannotPlay("", "the wheel needs two family members with names on its places, a wheelRect, an arrow "
                            "and an answer label; it has " + std::to_string(askable) + " such members");
}

void SpinTheWheelScene::SpinTheWheel(rt::GameObject* thePanel) {
    if (!canSpin_) {
        rt::log::error("SpinTheWheelScene: the wheel cannot spin (see the error at the start of the scene)");
        return;
    }
    // One spin per activity: a second tap on a spin control while the wheel turns or asks does nothing.
    if (spin_.running() || listening_) return;
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    // The panel is hidden only after both guards have passed, so a refused spin leaves it on the
    // screen.
    if (thePanel) thePanel->setActive(false);
    startSpin();
}

// Also called at the end of a spin that found nothing. Storing the new handle each time makes
// running() cover the repeated spin, so SpinTheWheel goes on refusing taps.
void SpinTheWheelScene::startSpin() { spin_ = startRoutine(_RotateTheWheel()); }

rt::Routine SpinTheWheelScene::_RotateTheWheel() {
    rt::RectTransform* wheel = wheelRect.get();
    if (!wheel) co_return;
    // Folds the angle into 0 up to 360: -90 becomes 270, and 725 becomes 5. Since the target is
    // -360 or lower, the wheel then has at least a full turn ahead of it.
    float z = std::fmod(wheel->localEulerAngles().z, 360.0f);
    if (z < 0) z += 360;
    // The drawn angle is negated to give the target. From z = 90 with 500 drawn, the target is
    // -500 and the way there is 590 degrees.
    finalRotation_ = rt::Random::range(360.0f, 2000.0f);
    const float target = -finalRotation_;
    // Each step covers the same share of what remains, so the wheel starts fast and slows down.
    const float share = static_cast<float>(5 * rt::Time::fixedDeltaTime());
    // For a target of -500 the loop ends once z is below -495. Steps that cover a share of the
    // rest keep shrinking, so waiting for the exact target would drag on; the wheel stays where it
    // stopped.
    do {
        // z is carried in a local and runs below zero. An angle read back from the wheel and
        // folded into 0 to 360 could never come near a target such as -500.
        z = ExtendedLerp::Smootherstep(z, target, share);
        // The reference is tested on each pass because the wheel may have gone during the wait;
        // the raw pointer taken above is used only before the first wait.
        if (wheelRect) wheelRect->setLocalEulerAngles({0, 0, z});
        co_await rt::wait(0.005);
    } while (z - target >= kStopShort);

    if (!arrow) co_return;
    const rt::Vec3 from = arrow->position();
    const rt::RaycastHit2D hit = engine().physics().raycast({from.x, from.y}, {0, 2});
    // Only a question that was really set up leaves the routine here. No hit, a place without data
    // and a member that cannot be asked about all fall through to another spin.
    if (hit) {
        rt::GameObject& place = hit.collider->gameObject();
        const auto* data = place.getComponent<HeadLocationsData>();
        if (!data)
            rt::log::error("SpinTheWheelScene: the ray met " + place.path() + ", which has no HeadLocationsData");
        else if (askAbout(data->headIndex, place.path()))
            co_return;
    }
    // Nothing to ask (the arrow points between places): the wheel spins again from where it stands.
    ++respins_;
    startSpin();
}

// Both ways to return false come before anything on the screen is changed, so the caller can
// simply spin again. The index is tested for being negative before the cast, since -1 would turn
// into a huge unsigned value.
bool SpinTheWheelScene::askAbout(int i, const std::string& where) {
    const ScriptableImageAssets* member =
        i >= 0 && static_cast<std::size_t>(i) < scriptableImageAssets.size() ? scriptableImageAssets[static_cast<std::size_t>(i)]
                                                                            : nullptr;
    if (!member) {
        rt::log::error("SpinTheWheelScene: the place " + where + " names member " + std::to_string(i) +
                       ", which scriptableImageAssets does not hold");
        return false;
    }
    const std::string* found = nameOf(member);
    if (!found) return false;
    const std::string name = *found;
    rt::log::info(name);
    if (questionText) questionText->setText(kQuestion);
    if (questionImage) questionImage->sprite = member->imageAsset;
    if (questionPanel) questionPanel->setActive(true);
    // The right name goes to entry 0 and the other one to entry 1, so shuffling the labels first
    // is what varies where the right answer appears.
    Shuffler::Shuffle(answerButtonTexts);
    if (answerButtonTexts.size() < 2)
        rt::log::error("SpinTheWheelScene: answerButtonTexts has " + std::to_string(answerButtonTexts.size()) +
                       " labels; a question needs two");
    if (!answerButtonTexts.empty() && answerButtonTexts[0]) answerButtonTexts[0]->setText(name);
    if (congratulatoryMessage)
        congratulatoryMessage->setText("You're correct! That is the <color=#05A461>" + name + "</color>");
    if (congratulatoryImage) congratulatoryImage->sprite = member->imageAsset;
    // The tapped label's text is compared with this string, so it must be exactly what was written
    // on the label above.
    correctAnswer = name;
    // The right name is taken out of the pool before the other answer is drawn. From "Mother",
    // "Father" and "Sister" with "Father" asked, the second label gets "Mother" or "Sister". If
    // the pool is empty, that label keeps its text.
    for (auto it = headNames.begin(); it != headNames.end(); ++it)
        if (*it == name) {
            headNames.erase(it);
            break;
        }
    if (answerButtonTexts.size() >= 2 && answerButtonTexts[1] && !headNames.empty())
        answerButtonTexts[1]->setText(headNames[static_cast<std::size_t>(rt::Random::range(0, static_cast<int>(headNames.size())))]);
    // Once set, this flag also makes SpinTheWheel return early, so no new spin can replace a
    // question that is being asked.
    if (!listening_) {
        listening_ = true;
        // The listener keeps references and tests them at the tap instead of holding raw pointers,
        // as the button may outlive this component or the label.
        rt::Ref<SpinTheWheelScene> self = this;
        for (auto& l : answerButtonTexts) {
            rt::Text* label = l.get();
            rt::Button* button = label ? label->gameObject().getComponentInParent<rt::Button>() : nullptr;
            if (!button) {
                if (label) rt::log::error("SpinTheWheelScene: the answer label " + label->gameObject().path() + " has no Button");
                continue;
            }
            rt::Ref<rt::Text> labelRef = label;
            button->onClick.addListener([self, labelRef] {
                if (self && labelRef) self->CheckIfCorrectAnswer(labelRef.get());
            });
        }
    }
    return true;
}

void SpinTheWheelScene::CheckIfCorrectAnswer(rt::Text* answerText) {
    if (!answerText) {
        rt::log::error("SpinTheWheelScene: CheckIfCorrectAnswer was given no answer label");
        return;
    }
    // After the right answer every tap is ignored, so the closing sequence runs once.
    if (answered_) return;
    rt::Image* picture = answerText->gameObject().getComponentInParent<rt::Image>();
    // The comparison is exact, letter case included.
    if (answerText->text() == correctAnswer) {
        // Set before the closing routine starts, so a second tap during its waits can neither
        // start it again nor add a wrong answer.
        answered_ = true;
        if (picture) picture->color = kRight;
        AnswerFeedback::playRightSound();
        if (questionPanel) questionPanel->setActive(true);
        startRoutine(_ShowCongratulatory());
        return;
    }
    // The question stays open after a wrong answer: only the colour and the count change, and the
    // child can tap again.
    if (picture) picture->color = kWrong;
    feedback_.wrong();
}

// The objects are tested again after each wait, since they may be gone by then. The number of
// wrong answers is read at the very end and can no longer change, because answered_ blocks further
// taps.
rt::Routine SpinTheWheelScene::_ShowCongratulatory() {
    if (questionWindow) questionWindow->setActive(true);
    co_await rt::wait(1);
    if (questionWindow) questionWindow->setActive(false);
    if (congratulatoryWindow) congratulatoryWindow->setActive(true);
    co_await rt::wait(1);
    if (questionPanel) questionPanel->setActive(false);
    // The wheel chooses no content slot: the journal row carries none.
    end_.complete("", feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
}

void SpinTheWheelScene::validateContent(std::vector<std::string>& problems) const {
    std::size_t named = 0;
    for (std::size_t i = 0; i < scriptableImageAssets.size(); ++i) {
        const ScriptableImageAssets* m = scriptableImageAssets[i];
        const std::string where = "scriptableImageAssets[" + std::to_string(i) + "]";
        if (!m) {
            problems.push_back(where + " names no record");
            continue;
        }
        // Only entry 0 matters here, as currentLanguage is 0; a member without it does not count
        // towards the two that a question needs.
        if (m->objectName.empty()) problems.push_back(where + ": record " + quotedRecordId(m) + " has no name at entry 0");
        else ++named;
        if (!m->imageAsset) problems.push_back(where + ": record " + quotedRecordId(m) + " has no picture");
    }
    if (named < 2)
        problems.push_back("scriptableImageAssets names " + std::to_string(named) +
                           " family members with names; the wheel needs two (the right name and another)");
    if (scriptableImageAssets.size() > headLocations.size())
        problems.push_back("scriptableImageAssets names " + std::to_string(scriptableImageAssets.size()) +
                           " family members for " + std::to_string(headLocations.size()) + " places on the wheel");
    // With 4 members and 6 places, the start writes headIndex on four places only; the other two
    // keep the value the scene gave them.
    if (headLocations.size() > scriptableImageAssets.size())
        problems.push_back("headLocations has " + std::to_string(headLocations.size()) + " places for " +
                           std::to_string(scriptableImageAssets.size()) +
                           " family members; a spin landing on an extra place would ask about the wrong member");
    for (std::size_t i = 0; i < headLocations.size(); ++i) {
        const rt::Image* place = headLocations[i].get();
        if (!place) {
            problems.push_back(placeName(i) + " names no picture");
            continue;
        }
        // The ray can only meet a place through its collider, and the HeadLocationsData then tells
        // which member sits there.
        if (!place->gameObject().getComponent<HeadLocationsData>() || !place->gameObject().getComponent<rt::Collider2D>())
            problems.push_back(placeName(i) + ": the place needs a HeadLocationsData and a collider");
        // Tested only when there is a wheel, so a missing wheel is reported once below and not
        // again for every place.
        if (wheelRect && !place->transform().isChildOf(*wheelRect))
            problems.push_back(placeName(i) + ": the place is not on the wheel (it would not turn with it)");
    }
    if (!wheelRect) problems.push_back("wheelRect names no wheel");
    if (!arrow) problems.push_back("arrow names no pointer");
    if (answerButtonTexts.size() < 2)
        problems.push_back("answerButtonTexts has " + std::to_string(answerButtonTexts.size()) +
                           " labels; a question needs two");
    for (std::size_t i = 0; i < answerButtonTexts.size(); ++i) {
        const rt::Text* l = answerButtonTexts[i].get();
        const std::string where = "answerButtonTexts[" + std::to_string(i) + "]";
        if (!l) problems.push_back(where + " names no label");
        else if (!l->gameObject().getComponentInParent<rt::Button>())
            problems.push_back(where + ": the label has no Button on it or a parent");
    }
    // The play code skips a missing panel or window without logging it, so this check is what
    // makes the gap known.
    if (!questionPanel || !questionWindow || !congratulatoryWindow)
        problems.push_back("questionPanel, questionWindow and congratulatoryWindow must each name an object");
}

}  // namespace dalawa
