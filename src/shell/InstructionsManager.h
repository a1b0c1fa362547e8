// Shows the instruction of the activity scene and speaks it one second after the scene starts; the
// instructions button repeats it on the voice-over channel.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ContentRecords.h"

namespace dalawa {

class InstructionsManager : public rt::Component {
    DALAWA_TYPE(InstructionsManager, rt::Component)
public:
    rt::Ref<rt::Button> instructionsButton;
    rt::Ref<rt::Text> instructionsText;
    std::vector<const ScriptableGameInstruction*> scriptableGameInstructions;
    int currentLanguage = 0;
    std::string currentSceneName;
    const rt::AudioClip* instructionClip = nullptr;

    // The number of records the instruction table expects in scriptableGameInstructions.
    static constexpr int kInstructionCount = 26;
    // The built-in position for a scene name (exact, case-sensitive), or -1 when the scene has none;
    // a pack's build list may give its scenes positions of their own (core/SceneCatalogue.h).
    static int InstructionPosition(const std::string& sceneName);

    // Chooses the record for the scene, shows its text and wires the instructions button.
    void HandleInstructions(const std::string& currentSceneName);
    // The record chosen for this scene; nullptr when the scene has none.
    const ScriptableGameInstruction* chosenInstruction() const { return scriptableGameInstruction; }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    rt::Routine _PlayInstructions();
    const ScriptableGameInstruction* scriptableGameInstruction = nullptr;
};

}  // namespace dalawa
