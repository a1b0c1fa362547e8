// The activity browser, a checking scene for content authors: steps through picture records (their
// picture, both names, a counter and both voice-overs) and through the guide records of both tracks
// shown in the scene's guide panel; starts and stops the session timer by hand.
#pragma once

#include <vector>

#include "core/SessionRecords.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ContentRecords.h"

namespace dalawa {

class GuideHandler;

class DebuggingGM : public rt::Component {
    DALAWA_TYPE(DebuggingGM, rt::Component)
public:
    // Left empty in the scene, it is filled with every picture record of the pack, in id order.
    std::vector<const ScriptableImageAssets*> allImageAssets;
    rt::Ref<rt::Text> tagalogText;
    rt::Ref<rt::Text> englishText;
    rt::Ref<rt::Text> numberOfAsset;
    rt::Ref<rt::Image> assetImage;
    int currentInformationIndex = 0;
    int currentAssetIndex = 0;
    int assetCount = 0;
    rt::Ref<GuideHandler> guideHandler;
    std::vector<const ScriptableActivityInformation*> allActivityInformation;
    std::vector<GameSession> gameSessions{{"Kek", 13}, {"Ko", 12}, {"Ka", 11}, {"zee", 15}};

    // Plays the shown asset's English, then its Filipino voice-over (the routine _PlayAsset).
    void PlayAsset();
    // The next asset; at the last one logs "Done" and stays.
    void LoadNextAsset();
    // The previous asset; at the first one logs "Done" and stays.
    void LoadPrevAsset();
    // The next collected guide record, if there is one.
    void LoadNextInfo();
    // The previous collected guide record, if there is one.
    void LoadPrevInfo();
    // Back to the first scene, without click sound.
    void QuitDebugging();
    // Restarts the session timer.
    void StartCount();
    // Stops the session timer at its next check.
    void EndCount();

    // Each voice-over in turn on the voice-over channel, each followed by 0.5 s (0.5 s alone when
    // the asset lacks it). Public so that a caller may hold its handle; PlayAsset starts it.
    rt::Routine _PlayAsset();

protected:
    void start() override;

private:
    // Shows the asset at currentAssetIndex and collects the guide records again.
    void SetupDebugging();
    // Shows the guide record at currentInformationIndex in the guide panel.
    void LoadActivityInformation();
    void showNothing();

    const rt::AudioClip* englishClip = nullptr;
    const rt::AudioClip* tagalogClip = nullptr;
};

}  // namespace dalawa
