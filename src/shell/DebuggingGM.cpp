/*
 * Lets an author step through picture records and guide records with two separate indices. start
 * fills the asset list if the scene gave none, finds the guide panel and calls SetupDebugging,
 * which the asset buttons call again after moving currentAssetIndex. SetupDebugging puts the
 * names, picture and counter on screen and keeps the two voice clips for _PlayAsset to speak
 * later. The info buttons move only currentInformationIndex and refresh the guide panel alone.
 */
#include "shell/DebuggingGM.h"

#include <charconv>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/GrownUpsCorner.h"
#include "shell/GuideHandler.h"
#include "platform/Charconv.h"

namespace dalawa {

DALAWA_REGISTER(DebuggingGM)
void DebuggingGM::reflect(rt::TypeBuilder<DebuggingGM>& t) {
    // Both indices and guideHandler are left out here: browsing starts at index 0, and start looks
    // the guide up itself.
    t.field("allImageAssets", &DebuggingGM::allImageAssets);
    t.field("tagalogText", &DebuggingGM::tagalogText);
    t.field("englishText", &DebuggingGM::englishText);
    t.field("numberOfAsset", &DebuggingGM::numberOfAsset);
    t.field("assetImage", &DebuggingGM::assetImage);
    t.op("PlayAsset", &DebuggingGM::PlayAsset);
    t.op("LoadNextAsset", &DebuggingGM::LoadNextAsset);
    t.op("LoadPrevAsset", &DebuggingGM::LoadPrevAsset);
    t.op("LoadNextInfo", &DebuggingGM::LoadNextInfo);
    t.op("LoadPrevInfo", &DebuggingGM::LoadPrevInfo);
    t.op("QuitDebugging", &DebuggingGM::QuitDebugging);
    t.op("StartCount", &DebuggingGM::StartCount);
    t.op("EndCount", &DebuggingGM::EndCount);
}

namespace {

// The shortest text that reads back as the same number: 13 is "13", 0.25 is "0.25".
std::string decimal(float value) {
    char buf[32];
    auto r = rt::toChars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// The tags colour only the position, not the total: counter(3, 12) gives
// "<color=#05A461>3</color>/12".
std::string counter(int shown, int total) {
    return "<color=#05A461>" + std::to_string(shown) + "</color>/" + std::to_string(total);
}

}  // namespace

void DebuggingGM::start() {
    // A list set in the scene wins. Otherwise each pack id is asked for as a picture record, and
    // ids that yield none are passed over.
    if (allImageAssets.empty()) {
        // An author checks a whole pack: with no list in the scene, every picture record is browsed.
        if (const rt::ContentPack* pack = engine().content())
            for (const std::string& id : pack->recordIds())
                if (const auto* asset = pack->record<ScriptableImageAssets>(id)) allImageAssets.push_back(asset);
        if (allImageAssets.empty())
            rt::log::error("DebuggingGM on " + gameObject().path() +
                           ": no ScriptableImageAssets to show (allImageAssets is empty and the pack has none)");
    }
    // Counted after the list is filled, since LoadNextAsset stops by this number and not by the
    // vector's size.
    assetCount = static_cast<int>(allImageAssets.size());
    // Must come before SetupDebugging, which collects the guide records through this reference.
    guideHandler = engine().findFirstOfType<GuideHandler>();
    SetupDebugging();
    for (const GameSession& s : gameSessions) rt::log::info(s.sessionName + " " + decimal(s.sessionDuration));
}

// The clips are cleared with the texts, so PlayAsset cannot speak the asset shown before.
void DebuggingGM::showNothing() {
    englishClip = nullptr;
    tagalogClip = nullptr;
    if (englishText) englishText->setText("");
    if (tagalogText) tagalogText->setText("");
    if (assetImage) assetImage->sprite = nullptr;
}

void DebuggingGM::SetupDebugging() {
    const ScriptableImageAssets* asset = nullptr;
    // Both bounds are tested because assetCount is a number taken in start, while the list is
    // public and could have changed size since.
    if (currentAssetIndex >= 0 && currentAssetIndex < assetCount &&
        static_cast<std::size_t>(currentAssetIndex) < allImageAssets.size()) {
        asset = allImageAssets[static_cast<std::size_t>(currentAssetIndex)];
        if (!asset)
            rt::log::error("DebuggingGM on " + gameObject().path() + ": allImageAssets entry " +
                           std::to_string(currentAssetIndex) + " names no record");
    }
    // An entry without a record still gets its position, such as 3/12 for index 2 of 12, so the
    // author can tell which one is empty. An empty list shows 0/0.
    if (numberOfAsset) numberOfAsset->setText(counter(assetCount > 0 ? currentAssetIndex + 1 : 0, assetCount));
    if (!asset) {
        showNothing();
    } else {
        if (assetImage) assetImage->sprite = asset->imageAsset;
        if (!asset->imageAsset) rt::log::error("Record \"" + asset->id + "\": imageAsset names no picture");
        // Entry 0 is English and entry 1 Filipino. A name that is absent blanks its text, so the
        // previous asset's name does not linger.
        const std::string* english = languageEntry(asset->objectName, 0, asset, "objectName");
        const std::string* filipino = languageEntry(asset->objectName, 1, asset, "objectName");
        if (englishText) englishText->setText(english ? *english : std::string());
        if (tagalogText) tagalogText->setText(filipino ? *filipino : std::string());
        const rt::AudioClip* const* englishVO = languageEntry(asset->voiceOver, 0, asset, "voiceOver");
        const rt::AudioClip* const* filipinoVO = languageEntry(asset->voiceOver, 1, asset, "voiceOver");
        // Two nulls are possible: the record may have no entry for the language, or the entry may
        // hold no clip. Both end as a null clip, which _PlayAsset replaces with a short pause.
        englishClip = englishVO ? *englishVO : nullptr;
        tagalogClip = filipinoVO ? *filipinoVO : nullptr;
    }
    // Collected again at every asset shown, so the list holds the records once per call.
    if (GuideHandler* guide = guideHandler.get()) {
        // FAP records go in before CSP ones: with 4 and 3 of them, index 4 is the first CSP
        // record. Appending leaves earlier positions alone, so currentInformationIndex still
        // points at the same record after an asset change.
        allActivityInformation.insert(allActivityInformation.end(), guide->scriptableActivitiesFAP.begin(),
                                      guide->scriptableActivitiesFAP.end());
        allActivityInformation.insert(allActivityInformation.end(), guide->scriptableActivitiesCSP.begin(),
                                      guide->scriptableActivitiesCSP.end());
    }
    LoadActivityInformation();
}

void DebuggingGM::LoadActivityInformation() {
    // Without a guide panel, or with an index outside the list, the call does nothing, so a scene
    // with no GuideHandler can still browse pictures.
    GuideHandler* guide = guideHandler.get();
    if (!guide || currentInformationIndex < 0 ||
        static_cast<std::size_t>(currentInformationIndex) >= allActivityInformation.size())
        return;
    guide->LoadActivityInformation(allActivityInformation[static_cast<std::size_t>(currentInformationIndex)]);
}

void DebuggingGM::LoadNextAsset() {
    // With 12 assets index 11 is the last, as 11 + 1 reaches the count. With none, index 0 stops
    // here too.
    if (currentAssetIndex + 1 >= assetCount) {
        rt::log::info("Done");
        return;
    }
    ++currentAssetIndex;
    SetupDebugging();
}

void DebuggingGM::LoadPrevAsset() {
    if (currentAssetIndex <= 0) {
        rt::log::info("Done");
        return;
    }
    --currentAssetIndex;
    SetupDebugging();
}

void DebuggingGM::LoadNextInfo() {
    // Compared as index + 1 rather than size - 1, which would wrap round to a huge unsigned value
    // on an empty list.
    if (static_cast<std::size_t>(currentInformationIndex) + 1 < allActivityInformation.size()) {
        ++currentInformationIndex;
        LoadActivityInformation();
    }
}

void DebuggingGM::LoadPrevInfo() {
    if (currentInformationIndex - 1 >= 0) {
        --currentInformationIndex;
        LoadActivityInformation();
    }
}

void DebuggingGM::PlayAsset() { startRoutine(_PlayAsset()); }

// The waits follow the clip lengths, not the audio channel: clips of 1.2 s and 0.8 s take 1.7 s
// and 1.3 s, 3 s in all. The timing is the same without an AudioManager.
rt::Routine DebuggingGM::_PlayAsset() {
    if (englishClip) {
        if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(englishClip, true);
        co_await rt::wait(englishClip->length + 0.5);
    } else {
        co_await rt::wait(0.5);
    }
    if (tagalogClip) {
        if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(tagalogClip, true);
        co_await rt::wait(tagalogClip->length + 0.5);
    } else {
        co_await rt::wait(0.5);
    }
}

void DebuggingGM::QuitDebugging() {
    // Back where it was opened: the grown-ups' corner, or the first scene.
    if (GrownUpsCorner::ReturnFromBrowser()) return;
    if (!LoadingManager::instance) {
        rt::log::error("Missing LoadingManager");
        return;
    }
    LoadingManager::instance->LoadScene(0);
}

// Without a GameManager, as when the scene runs by itself, the timer buttons do nothing.
void DebuggingGM::StartCount() {
    if (GameManager::instance) GameManager::instance->CountdownStart();
}

void DebuggingGM::EndCount() {
    if (GameManager::instance) GameManager::instance->StopCountdown();
}

}  // namespace dalawa
