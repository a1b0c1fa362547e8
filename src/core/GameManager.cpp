#include "core/GameManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <random>
#include <sstream>

#include "core/AudioManager.h"
#include "core/LoadingManager.h"
#include "core/SelectionCard.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace dalawa {

rt::Ref<GameManager> GameManager::instance;

const std::vector<std::string>& repeatableSceneNames() {
    static const std::vector<std::string> names = {
        "OrganizeTheItemsGame", "OrganizeTheWordsGame", "ReflectionGame", "MCOneImageThreeChoices",
        "MCOneImageTwoChoices", "MCOneQuestionThreeImages", "MCQuestionnaireThreeChoices", "MCQuestionnaireTwoChoices",
        "StepByStep", "Story", "MatchingWordsToImageGame"};
    return names;
}

DALAWA_REGISTER(GameManager)
void GameManager::reflect(rt::TypeBuilder<GameManager>& t) {
    t.field("gameCategoryIndex", &GameManager::gameCategoryIndex);
    t.field("gameFlowIndex", &GameManager::gameFlowIndex);
    t.field("currentGameSession", &GameManager::currentGameSession);
    t.field("saveLocation", &GameManager::saveLocation);
    t.field("defaultPlayerName", &GameManager::defaultPlayerName);
    t.field("defaultSchoolId", &GameManager::defaultSchoolId);
    t.op("ChangeCategoryToFap", &GameManager::ChangeCategoryToFap);
    t.op("ChangeCategoryToCSP", &GameManager::ChangeCategoryToCSP);
    t.op("SetupFlow", &GameManager::SetupFlow);
    t.op("LoadNextFlow", &GameManager::LoadNextFlow);
    t.op("LoadPreviousFlow", &GameManager::LoadPreviousFlow);
    t.op("LoadScene", static_cast<void (GameManager::*)(int)>(&GameManager::LoadScene));
    t.op("LoadScene", static_cast<void (GameManager::*)(const std::string&)>(&GameManager::LoadScene));
    t.op("IncrementRepeatables", &GameManager::IncrementRepeatables);
    t.op("CountdownStart", &GameManager::CountdownStart);
    t.op("SaveGame", &GameManager::SaveGame);
    t.op("CheckIfSaveFileExists", &GameManager::CheckIfSaveFileExists);
    t.op("LoadSaveFile", &GameManager::LoadSaveFile);
}

GameManager::GameManager() : repeatableScenesList(repeatableSceneNames()) {
    for (const auto& n : repeatableScenesList) repeatableScenesDict[n] = 0;
}

namespace {

std::string newGuid() {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    std::uniform_int_distribution<int> hex(0, 15);
    std::string s = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& c : s) {
        if (c == 'x') c = "0123456789abcdef"[hex(gen)];
        else if (c == 'y') c = "89ab"[hex(gen) & 3];
    }
    return s;
}

std::string localDateTime() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    std::ostringstream out;
    out << std::put_time(&tm, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

}  // namespace

void GameManager::awake() {
    engine().dontDestroyOnLoad(gameObject());
    if (instance) {
        engine().destroy(*this);  // a later copy removes itself; its object stays
        return;
    }
    instance = this;
}

void GameManager::start() {
    if (started_) return;
    started_ = true;
    playerData = std::make_unique<PlayerData>(newGuid(), defaultPlayerName, defaultSchoolId, localDateTime());
}

void GameManager::onDestroy() {
    sessionCountHandle.stop();  // the timer is tied to nothing and counts into this component
    if (instance.get() == this) instance.reset();
}

// ---- scenes ----

void GameManager::LoadScene(int sceneIndex) {
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    engine().tweens().killAll();
    if (LoadingManager::instance) LoadingManager::instance->LoadScene(sceneIndex);
    else {
        rt::log::error("Missing LoadingManager: loading without the overlay");
        engine().scenes().loadSceneAsync(sceneIndex);
    }
}

void GameManager::LoadScene(const std::string& sceneName) {
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    engine().tweens().killAll();
    if (LoadingManager::instance) LoadingManager::instance->LoadScene(sceneName);
    else {
        rt::log::error("Missing LoadingManager: loading without the overlay");
        engine().scenes().loadSceneAsync(sceneName);
    }
}

std::string GameManager::GetCurrentSceneName() const { return engine().scenes().activeSceneName(); }

// ---- the flow ----

void GameManager::SetupFlow(SelectionCard* cardData) {
    currentGameSession.clear();
    if (!cardData || !cardData->flowData) {
        rt::log::info("No flow data");
        return;
    }
    const ScriptableFlow* flow = cardData->flowData;
    if (flow->nameOfScenesInFlow.empty()) {
        rt::log::error("Lesson " + std::to_string(flow->gameFlowIndex) + " (" + flow->id + ") has no scenes");
        return;
    }
    loadedFlow = flow;
    isGameCategoryFAP = flow->isFAP;
    gameCategoryIndex = flow->gameFlowIndex;
    // A lesson always starts at its first scene with fresh visit counts, whatever the last one left.
    gameFlowIndex = 0;
    ResetRepeatables();
    CountdownStart();
    LoadScene(flow->nameOfScenesInFlow[0]);
}

void GameManager::LeaveFlow() {
    ResetRepeatables();
    gameFlowIndex = 0;
    loadedFlow = nullptr;
}

void GameManager::LoadNextFlow() {
    if (!loadedFlow || loadedFlow->nameOfScenesInFlow.empty()) {
        rt::log::error("No Flow Loaded return to Selection");
        LoadScene(1);
        return;
    }
    const auto& scenes = loadedFlow->nameOfScenesInFlow;
    if (gameFlowIndex < 0 || gameFlowIndex >= static_cast<int>(scenes.size())) {
        rt::log::error("Flow position " + std::to_string(gameFlowIndex) + " is outside lesson " +
                       std::to_string(loadedFlow->gameFlowIndex));
        gameFlowIndex = static_cast<int>(scenes.size()) - 1;
    }
    currentGameSession.emplace_back(scenes[static_cast<std::size_t>(gameFlowIndex)], sessionDuration);
    ++gameFlowIndex;
    if (gameFlowIndex < static_cast<int>(scenes.size())) {
        CountdownStart();
        LoadScene(scenes[static_cast<std::size_t>(gameFlowIndex)]);
        return;
    }

    const ScriptableFlow* flow = loadedFlow;
    returnToSelection(flow->isFAP, gameCategoryIndex);
    GameSessions record(flow->isFAP, flow->gameFlowIndex, currentGameSession);
    const std::string key = (flow->isFAP ? "FAP_" : "CSP_") + std::to_string(flow->gameFlowIndex);
    auto& list = flow->isFAP ? fapGameSessions : cspGameSessions;
    auto same = std::find_if(list.begin(), list.end(), [&](const GameSessions& g) { return g.sessionIndex == flow->gameFlowIndex; });
    if (same != list.end()) *same = record;
    else list.push_back(record);
    gameSessions[key] = record;
    if (!playerData) {
        // Writing an empty record would wipe the player's file: keep the file as it is.
        rt::log::error("Missing PlayerData");
    } else {
        if (flow->isFAP) playerData->FapSessionUpdate(fapGameSessions);
        else playerData->CSPSessionUpdate(cspGameSessions);
        writePlayerData();
    }
    ResetRepeatables();
    gameFlowIndex = 0;
    loadedFlow = nullptr;
}

void GameManager::LoadPreviousFlow() {
    if (!loadedFlow || loadedFlow->nameOfScenesInFlow.empty()) {
        rt::log::error("No Flow Loaded return to Selection");
        LoadScene(1);
        return;
    }
    --gameFlowIndex;
    if (!currentGameSession.empty()) currentGameSession.pop_back();
    const auto& scenes = loadedFlow->nameOfScenesInFlow;
    if (gameFlowIndex >= 0) {
        if (gameFlowIndex >= static_cast<int>(scenes.size())) gameFlowIndex = static_cast<int>(scenes.size()) - 1;
        const std::string name = scenes[static_cast<std::size_t>(gameFlowIndex)];
        DecrementRepeatables(name);
        LoadScene(name);
        return;
    }
    returnToSelection(loadedFlow->isFAP, gameCategoryIndex);
    ResetRepeatables();
    gameFlowIndex = 0;
    loadedFlow = nullptr;
}

void GameManager::returnToSelection(bool isFap, int lessonIndex) {
    if (!isFap) return LoadScene(3);
    if (lessonIndex >= 601 && lessonIndex <= 628) return LoadScene(std::string("FAP6SelectionScreen"));
    if (lessonIndex >= 701 && lessonIndex <= 704) return LoadScene(std::string("FAP7SelectionScreen"));
    if (lessonIndex >= 3001 && lessonIndex <= 3005) return LoadScene(std::string("FAP30SelectionScreen"));
    LoadScene(2);
}

// ---- visit counts ----

void GameManager::IncrementRepeatables() {
    const std::string scene = GetCurrentSceneName();
    for (const auto& n : repeatableScenesList)
        if (n == scene) ++repeatableScenesDict[n];
}

void GameManager::DecrementRepeatables(const std::string& sceneToLoad) {
    for (const auto& n : repeatableScenesList)
        if (n == sceneToLoad) --repeatableScenesDict[n];
}

void GameManager::ResetRepeatables() {
    for (const auto& n : repeatableScenesList) repeatableScenesDict[n] = 0;
}

// ---- session timer ----

void GameManager::CountdownStart() {
    sessionDuration = 0;
    sessionCountStopper = true;
    // An earlier timer would go on adding to the same counter, so a scene would count twice as fast.
    sessionCountHandle.stop();
    sessionCountHandle = rt::startRoutine(_CountdownStart());
}

rt::Routine GameManager::_CountdownStart() {
    // Counts timer steps of at least two frames each, not seconds.
    for (;;) {
        if (!sessionCountStopper) co_return;
        co_await rt::wait(0.01);
        sessionDuration += 0.01f;
        co_await rt::nextFrame();
    }
}

// ---- files ----

std::string GameManager::playerDataPath() const { return rt::Application::persistentDataPath() + "/PlayerData.json"; }

void GameManager::writePlayerData() {
    const std::string text = rt::writeJson(rt::toJson(*playerData));
    std::string error;
    if (!rt::writeFileAtomic(playerDataPath(), text, error)) {
        // The record stays in memory and is written again at the next lesson end.
        rt::log::error("Could not write " + playerDataPath() + ": " + error);
        return;
    }
    rt::log::info("Wrote " + playerDataPath());
}

void GameManager::SaveGame(bool guestModeValue) {
    if (!playerData) {
        rt::log::error("Missing PlayerData");
        return;
    }
    const std::string id = guestModeValue ? std::string("guest") : playerData->documentId;
    if (!rt::isSafeName(id)) {
        rt::log::error("Refused save file id \"" + id + "\": it must be a plain file name");
        return;
    }
    rt::SaveStore store(rt::Application::persistentDataPath());
    store.saveRecord(saveLocation + id + ".json", "data", *playerData);
}

bool GameManager::CheckIfSaveFileExists(const std::string& documentId) {
    if (!rt::isSafeName(documentId)) {
        rt::log::error("Refused save file id \"" + documentId + "\": it must be a plain file name");
        return false;
    }
    rt::SaveStore store(rt::Application::persistentDataPath());
    const std::string path = saveLocation + documentId + ".json";
    if (!store.exists(path) || !store.hasKey(path, "data")) return false;
    return loadSave(documentId);
}

void GameManager::LoadSaveFile(const std::string& fileName) { loadSave(fileName); }

bool GameManager::loadSave(const std::string& fileName) {
    if (!rt::isSafeName(fileName)) {
        rt::log::error("Refused save file id \"" + fileName + "\": it must be a plain file name");
        return false;
    }
    rt::SaveStore store(rt::Application::persistentDataPath());
    PlayerData loaded;
    if (!store.loadRecord(saveLocation + fileName + ".json", "data", loaded)) return false;  // logged by the store
    playerData = std::make_unique<PlayerData>(std::move(loaded));
    fapGameSessions = playerData->fapSesh;
    cspGameSessions = playerData->cspSesh;
    return true;
}

}  // namespace dalawa
