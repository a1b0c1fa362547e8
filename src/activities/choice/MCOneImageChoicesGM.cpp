#include "activities/choice/MCOneImageChoicesGM.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "shell/ActivityEndPanel.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCOneImageChoices)
void ScriptableMCOneImageChoices::reflect(rt::TypeBuilder<ScriptableMCOneImageChoices>& t) {
    t.field("question", &ScriptableMCOneImageChoices::question);
    t.field("questionClip", &ScriptableMCOneImageChoices::questionClip);
    t.field("answer", &ScriptableMCOneImageChoices::answer);
    t.field("objects", &ScriptableMCOneImageChoices::objects);
    t.field("choices", &ScriptableMCOneImageChoices::choices);
}

namespace {

// Changes the disabled colour only, as the button's colour set is read and written back.
void setDisabledColor(rt::Button& b, rt::Color c) { b.disabledColor = c; }

const rt::Color kResetDisabled{0.78f, 0.78f, 0.78f, 0.5f};
const rt::Color kRight{0.3f, 1.0f, 0.0f, 0.5f};
const rt::Color kWrong{0.8f, 0.27f, 0.3f, 1.0f};

rt::Button* buttonOf(const rt::Text* label) {
    if (!label) return nullptr;
    rt::Transform* parent = label->transform().parent();
    return parent ? parent->gameObject().getComponent<rt::Button>() : nullptr;
}

std::string recordName(const rt::Record* r) { return r ? "\"" + r->id + "\"" : std::string("(none)"); }

}  // namespace

int MCOneImageChoicesBase::visitCount() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return 0;
    auto it = gm->repeatableScenesDict.find(gm->GetCurrentSceneName());
    return it == gm->repeatableScenesDict.end() ? 0 : it->second;
}

bool MCOneImageChoicesBase::onFapTrack() { return GameManager::instance && GameManager::instance->isGameCategoryFAP; }

int MCOneImageChoicesBase::lessonIndex() {
    return GameManager::instance ? GameManager::instance->gameCategoryIndex : 0;
}

void MCOneImageChoicesBase::start() {
    nextButton = engine().findWithTag("Next");
    if (nextButton) nextButton->setActive(false);
    AssetSetup();
    shuffleChosen();
    if (questionCount() == 0) {
        // Nothing to ask: the picture and answers stay empty; Back and Home still lead away.
        rt::log::error(typeName() + ": content slot " + (chosenSlotName().empty() ? "(none)" : chosenSlotName()) +
                       " is empty for lesson " + std::to_string(lessonIndex()) + ", visit " +
                       std::to_string(visitCount()));
        for (auto& label : choicesBox) {
            if (!label) continue;
            label->setText("");
            if (rt::Button* b = buttonOf(label.get())) b->interactable = false;
        }
        return;
    }
    SetupThePlayingField();
}

void MCOneImageChoicesBase::SetupThePlayingField() {
    const ScriptableMCOneImageChoices* r = questionAt(static_cast<std::size_t>(currentQuestion));
    if (!r) {
        rt::log::error(typeName() + ": content slot " + chosenSlotName() + " has no record at position " +
                       std::to_string(currentQuestion));
        return;
    }
    Shuffler::Shuffle(choicesBox);
    if (r->objects.empty() || !r->objects[0]) {
        rt::log::error(typeName() + ": record " + recordName(r) + " of content slot " + chosenSlotName() +
                       " has no objects; the picture stays empty");
        scriptableSelectedAsset = nullptr;
    } else {
        scriptableSelectedAsset = r->objects[0];
    }
    _choices = r->choices;
    if (questionImage) questionImage->sprite = scriptableSelectedAsset ? scriptableSelectedAsset->imageAsset : nullptr;
    if (r->questionClip) questionLabelAudioClip = r->questionClip;
    if (question) question->setText(r->question);
    currentAnswer = r->answer;
    if (_choices.size() < choicesBox.size())
        rt::log::error(typeName() + ": record " + recordName(r) + " of content slot " + chosenSlotName() + " has " +
                       std::to_string(_choices.size()) + " choices for " + std::to_string(choicesBox.size()) +
                       " answer buttons; the extra buttons stay blank and cannot be tapped");
    for (std::size_t i = 0; i < choicesBox.size(); ++i) {
        rt::Text* label = choicesBox[i].get();
        if (!label) continue;
        rt::Button* b = buttonOf(label);
        const bool has = i < _choices.size();
        if (b) {
            setDisabledColor(*b, kResetDisabled);
            b->interactable = has;
        }
        label->setText(has ? _choices[i] : std::string());
    }
}

void MCOneImageChoicesBase::CheckClickedButton(rt::Text* _text) {
    if (!_text) {
        rt::log::error(typeName() + ": CheckClickedButton was given no answer label");
        return;
    }
    const bool right = rt::utf8::equalsIgnoreCase(_text->text(), currentAnswer);
    rt::Button* b = buttonOf(_text);
    if (right) {
        if (b) {
            setDisabledColor(*b, kRight);
            b->interactable = false;
        }
        ++currentQuestion;
        if (AudioManager::instance) AudioManager::instance->PlaySFXClip(AudioManager::instance->correctAnswerSFX, true);
        if (static_cast<std::size_t>(currentQuestion) == questionCount()) complete();
        else startRoutine(_SetupDelay(), &gameObject());
    } else {
        ++wrongAnswers;
        if (b) {
            setDisabledColor(*b, kWrong);
            b->interactable = false;
        }
        if (AudioManager::instance) AudioManager::instance->PlaySFXClip(AudioManager::instance->wrongAnswerSFX, true);
    }
}

void MCOneImageChoicesBase::complete() {
    if (rt::GameObject* next = nextButton.get()) {
        next->setActive(true);
        if (auto* panel = next->getComponent<ActivityEndPanel>()) panel->ShowCongratulatory();
        else rt::log::error(typeName() + ": the Next object " + next->path() + " has no ActivityEndPanel");
    } else {
        rt::log::error("Missing Next GameObject");
    }
    if (GameManager::instance) GameManager::instance->ActivityCompleted(chosenSlotName(), wrongAnswers);
    if (GameManager::instance) GameManager::instance->IncrementRepeatables();
}

rt::Routine MCOneImageChoicesBase::_SetupDelay() {
    co_await rt::wait(0.8);
    SetupThePlayingField();
}

void MCOneImageChoicesBase::PlayLabelVO() {
    if (questionLabelAudioClip && AudioManager::instance)
        AudioManager::instance->PlayInstructionsClip(questionLabelAudioClip, true);
}

void MCOneImageChoicesBase::PlayAssetsVO() {
    if (!scriptableSelectedAsset || !AudioManager::instance) return;
    const int language = GameManager::instance ? GameManager::instance->gameLanguage : 0;
    const auto* clip = languageEntry(scriptableSelectedAsset->voiceOver, language, scriptableSelectedAsset, "voiceOver");
    if (clip) AudioManager::instance->PlayVoiceOver(*clip, true);
}

void MCOneImageChoicesBase::validateContent(std::vector<std::string>& problems) const {
    if (choicesBox.empty()) problems.push_back("choicesBox names no answer label");
    for (std::size_t i = 0; i < choicesBox.size(); ++i)
        if (choicesBox[i] && !buttonOf(choicesBox[i].get()))
            problems.push_back("choicesBox[" + std::to_string(i) + "]: the label's parent has no Button");
    for (const auto& [name, records] : slotTable()) {
        if (records.empty()) {
            problems.push_back("content slot " + name + " is empty");
            continue;
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            const ScriptableMCOneImageChoices* r = records[i];
            const std::string where = "content slot " + name + "[" + std::to_string(i) + "]";
            if (!r) {
                problems.push_back(where + " names no record");
                continue;
            }
            if (r->objects.empty() || !r->objects[0])
                problems.push_back(where + ": record " + recordName(r) + " has no objects");
            else if (r->objects[0]->voiceOver.size() < 2)
                problems.push_back(where + ": record " + recordName(r) + " has a picture without voice-overs in both languages");
            if (r->choices.size() < choicesBox.size())
                problems.push_back(where + ": record " + recordName(r) + " has " + std::to_string(r->choices.size()) +
                                   " choices for " + std::to_string(choicesBox.size()) + " answer buttons");
            bool answerShown = false;
            for (std::size_t k = 0; k < r->choices.size() && k < choicesBox.size(); ++k)
                if (rt::utf8::equalsIgnoreCase(r->choices[k], r->answer)) answerShown = true;
            if (!answerShown)
                problems.push_back(where + ": record " + recordName(r) + " does not offer its answer \"" + r->answer +
                                   "\" among the choices shown");
        }
    }
}

}  // namespace dalawa
