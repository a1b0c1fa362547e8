/*
 * Shows and speaks the instruction of the active scene. At start the scene's name is turned into a
 * position in the record list, the record's entry for the current language fills the text and the
 * clip, and a routine then plays the clip. The button is given the same clip for repeats.
 */
#include "shell/InstructionsManager.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/SceneCatalogue.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "platform/Scene.h"

namespace dalawa {

DALAWA_REGISTER(InstructionsManager)
void InstructionsManager::reflect(rt::TypeBuilder<InstructionsManager>& t) {
    t.field("instructionsButton", &InstructionsManager::instructionsButton);
    t.field("instructionsText", &InstructionsManager::instructionsText);
    t.field("scriptableGameInstructions", &InstructionsManager::scriptableGameInstructions);
}


int InstructionsManager::InstructionPosition(const std::string& sceneName) {
    return SceneCatalogue::builtIn().instructionPosition(sceneName);
}

// The language must be set before HandleInstructions, which picks the text and clip by it. The
// routine starts only if a record was found.
void InstructionsManager::start() {
    currentSceneName = engine().scenes().activeSceneName();
    currentLanguage = ActivityContext::current().languageIndex();
    HandleInstructions(currentSceneName);
    if (!scriptableGameInstruction) return;
    startRoutine(_PlayInstructions());
}

void InstructionsManager::HandleInstructions(const std::string& sceneName) {
    const int position = SceneCatalogue::of(engine().content()).instructionPosition(sceneName);
    // A scene without an instruction ends here quietly. The test comes before the cast, since a
    // negative position would turn into a huge index and be logged as a missing record.
    if (position < 0) return;
    if (static_cast<std::size_t>(position) >= scriptableGameInstructions.size() ||
        !scriptableGameInstructions[static_cast<std::size_t>(position)]) {
        rt::log::error("InstructionsManager: scriptableGameInstructions has no record at position " +
                       std::to_string(position) + " for scene " + sceneName);
        return;
    }
    scriptableGameInstruction = scriptableGameInstructions[static_cast<std::size_t>(position)];
    const auto* r = scriptableGameInstruction;
    // A missing entry does not stop the setup: the clip becomes null or the text empty, each
    // independently of the other.
    const auto* clip = languageEntry(r->vo, currentLanguage, r, "vo");
    instructionClip = clip ? *clip : nullptr;
    const auto* text = languageEntry(r->instruction, currentLanguage, r, "instruction");
    if (instructionsText) instructionsText->setText(text ? *text : std::string());
    if (instructionsButton) {
        // The listener holds the clip itself rather than this component, so it does not depend on
        // the component's lifetime.
        const rt::AudioClip* toRepeat = instructionClip;
        instructionsButton->onClick.addListener([toRepeat] {
            if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(toRepeat, true);
        });
    }
}

rt::Routine InstructionsManager::_PlayInstructions() {
    const double length = instructionClip ? instructionClip->length : 0.0;
    // HoldToHear waits 1.2 seconds before checking whether an instruction is playing, so this
    // delay must stay shorter than that one.
    co_await rt::wait(1.0);
    if (AudioManager::instance) AudioManager::instance->PlayInstructionsClip(instructionClip, true);
    co_await rt::wait(length);
}

// Checks sizes only. An empty slot inside the list passes here and is logged by HandleInstructions
// when its scene starts.
void InstructionsManager::validateContent(std::vector<std::string>& problems) const {
    if (scriptableGameInstructions.size() < static_cast<std::size_t>(kInstructionCount))
        problems.push_back("scriptableGameInstructions holds " + std::to_string(scriptableGameInstructions.size()) +
                           " records; the instruction table needs " + std::to_string(kInstructionCount));
    for (std::size_t i = 0; i < scriptableGameInstructions.size(); ++i) {
        const auto* r = scriptableGameInstructions[i];
        if (!r) continue;  // an unknown id is already reported by the loader
        if (r->instruction.size() < 2 || r->vo.size() < 2)
            problems.push_back("record \"" + r->id + "\" at scriptableGameInstructions[" + std::to_string(i) +
                               "] needs an English and a Filipino entry in instruction and vo");
    }
}

}  // namespace dalawa
