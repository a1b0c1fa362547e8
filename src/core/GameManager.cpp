/*
 * Keeps what must outlive a single scene: the current player's record, the loaded lesson and the
 * position in it, the visit counts of repeatable scenes and the time spent in each scene.
 * SetupFlow opens a lesson at its first scene. LoadNextFlow then notes each scene as it is left
 * and, after the last one, files the lesson into the record and returns to a selection screen,
 * while LoadPreviousFlow steps back and LeaveFlow abandons the lesson. Calls that can change the
 * record are followed by followRecord, which refreshes the two working lists of finished lessons.
 * The journal is optional, so its uses are guarded by a null check.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "core/AudioManager.h"
#include "core/Language.h"
#include "core/LoadingManager.h"
#include "core/SceneCatalogue.h"
#include "core/SelectionCard.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/Utf8.h"

namespace dalawa {

// Set by the first copy to awake and cleared only when that same copy is destroyed, so a duplicate
// going away leaves it alone.
rt::Ref<GameManager> GameManager::instance;

DALAWA_REGISTER(GameManager)
void GameManager::reflect(rt::TypeBuilder<GameManager>& t) {
    t.field("gameCategoryIndex", &GameManager::gameCategoryIndex_);
    t.field("gameFlowIndex", &GameManager::gameFlowIndex_);
    t.field("currentGameSession", &GameManager::currentGameSession_);
    t.field("saveLocation", &GameManager::saveLocation_);
    t.field("defaultPlayerName", &GameManager::defaultPlayerName_);
    t.field("defaultSchoolId", &GameManager::defaultSchoolId_);
    t.op("ChangeCategoryToFap", &GameManager::ChangeCategoryToFap);
    t.op("ChangeCategoryToCSP", &GameManager::ChangeCategoryToCSP);
    t.op("SetupFlow", &GameManager::SetupFlow);
    t.op("LoadNextFlow", &GameManager::LoadNextFlow);
    t.op("LoadPreviousFlow", &GameManager::LoadPreviousFlow);
    // Both overloads are registered under one name. The cast is needed because the address of an
    // overloaded method is ambiguous without it.
    t.op("LoadScene", static_cast<void (GameManager::*)(int)>(&GameManager::LoadScene));
    t.op("LoadScene", static_cast<void (GameManager::*)(const std::string&)>(&GameManager::LoadScene));
    t.op("IncrementRepeatables", &GameManager::IncrementRepeatables);
    t.op("CountdownStart", &GameManager::CountdownStart);
    t.op("SaveGame", &GameManager::SaveGame);
    t.op("CheckIfSaveFileExists", &GameManager::CheckIfSaveFileExists);
    t.op("LoadSaveFile", &GameManager::LoadSaveFile);
}

// The built-in names give every count a starting zero before awake has read the pack's own list.
GameManager::GameManager() : repeatableScenesList_(SceneCatalogue::builtIn().repeatableScenes()) {
    for (const auto& n : repeatableScenesList_) repeatableScenesDict_[n] = 0;
}

// The folder is tested by joining a sample file name to it, exactly as written and with no
// separator added: "saves/" gives "saves/guest.json", but "saves" gives "savesguest.json".
void GameManager::validateContent(std::vector<std::string>& problems) const {
    std::string why;
    if (!rt::safeJoin("data", saveLocation_ + "guest.json", why))
        problems.push_back("saveLocation \"" + rt::utf8::shorten(saveLocation_) +
                           "\" must be a folder inside the data folder (a relative path of plain names, no \"..\")");
}

void GameManager::awake() {
    engine().dontDestroyOnLoad(gameObject());
    if (instance) {
        engine().destroy(*this);  // a later copy removes itself; its object stays
        return;
    }
    instance = this;
    // The pack may name repeatable scenes of its own.
    repeatableScenesList_ = SceneCatalogue::of(engine().content()).repeatableScenes();
    // try_emplace adds only the missing names, so a count that already exists is not set back to
    // zero.
    for (const auto& n : repeatableScenesList_) repeatableScenesDict_.try_emplace(n, 0);
    // An activity's real time starts when its scene is entered, after the loading fade.
    sceneSubscription_ = engine().scenes().onSceneLoaded([this](const rt::SceneInfo&) {
        if (journal_ && loadedFlow_) journal_->activityEntered();
    });
}

void GameManager::start() {
    // A second call would replace the records and the journal in the middle of a run.
    if (started_) return;
    started_ = true;
    records_ = PlayerRecords(rt::Application::persistentDataPath(), saveLocation_, defaultPlayerName_, defaultSchoolId_);
    const std::optional<PlayerData> lastRead = records_.continueLast();
    followRecord();
    // Without a data folder journal_ stays null, and lessons are played without being journalled.
    if (!rt::Application::persistentDataPath().empty()) {
        // Opened when first needed: the first screen writes nothing, and SQLite costs memory.
        journal_ = std::make_unique<Journal>(rt::Application::persistentDataPath(), Journal::Opening::WhenNeeded);
        // The journal's durations in the app's own time, as the record's session times are: the
        // wall's in the window, the virtual clock's in a headless run. The journal goes with this
        // manager, before the engine.
        journal_->setClock([&clock = engine().clock()] { return clock.now(); });
        // A run cut short just after a lesson end leaves the lesson in the record but not in the
        // journal; it is added when the journal opens (at the latest when this run ends).
        if (lastRead) journal_->recoverFiledLessons(*lastRead);
        // The record now in use can differ from the one last read, or nothing may have been read
        // at all. Its lessons are then recovered as well; when both have the same documentId, the
        // call above has already covered it.
        if (const PlayerData* record = records_.record();
            record && (!lastRead || lastRead->documentId != record->documentId))
            journal_->recoverFiledLessons(*record);
    }
}

void GameManager::update() {
    if (journal_) journal_->retry();
}

void GameManager::onDestroy() {
    sessionCountHandle_.stop();  // the timer is tied to nothing and counts into this component
    if (instance.get() != this) return;
    // The callback captures this, so it must be removed before the component is gone, or the next
    // scene load would call into a dead object.
    if (sceneSubscription_ >= 0) engine().scenes().unsubscribe(sceneSubscription_);
    instance.reset();
}

// Copies the record's finished lessons into the lists that LessonDone reads and LoadNextFlow
// extends. With no record the lists stay as they were. Call it after anything that may switch or
// reload the record, or the next filed lesson would write one player's list into another's record.
void GameManager::followRecord() {
    if (const PlayerData* record = records_.record()) {
        fapGameSessions_ = record->fapSesh;
        cspGameSessions_ = record->cspSesh;
    }
}

// ---- players ----

std::string GameManager::GuestDocumentId() { return records_.guestDocumentId(); }

std::vector<GameSessions> GameManager::GuestLessons() { return records_.guestLessons(); }

bool GameManager::CarryGuestOver(const std::string& documentId, std::string& error) {
    const bool carried = records_.carryGuestOver(documentId, error);
    // Done on failure too, so the lists match whatever record is in use after the attempt.
    followRecord();
    return carried;
}

bool GameManager::PlayAs(const std::string& documentId) {
    const bool playing = records_.playAs(documentId);
    followRecord();
    return playing;
}

void GameManager::PlayAsGuest() {
    records_.playAsGuest();
    followRecord();
}

std::optional<PlayerEntry> GameManager::AddPlayer(const std::string& name, const std::string& picture, std::string& error) {
    return records_.add(name, picture, error);
}

bool GameManager::RenamePlayer(const std::string& documentId, const std::string& name, const std::string& picture,
                               std::string& error) {
    const std::optional<std::string> newName = records_.rename(documentId, name, picture, error);
    // The journal gets the name that the records return, not the argument, and only when the
    // rename succeeded.
    if (newName && journal_) journal_->playerNamed(documentId, *newName);
    return newName.has_value();
}

std::optional<std::filesystem::path> GameManager::RemovePlayer(const std::string& documentId, std::string& error) {
    std::optional<std::filesystem::path> copy = records_.remove(documentId, error);
    followRecord();
    return copy;
}

const rt::AudioClip* GameManager::PlayerNameClip(const std::string& documentId) {
    return records_.nameClip(documentId);
}

// Lesson numbers are matched within one track, so FAP lesson 4 being done says nothing about CSP
// lesson 4.
bool GameManager::LessonDone(bool isFap, int lessonIndex) const {
    const auto& list = isFap ? fapGameSessions_ : cspGameSessions_;
    return std::any_of(list.begin(), list.end(), [&](const GameSessions& g) { return g.sessionIndex == lessonIndex; });
}

// ---- scenes ----

// Every scene change passes here: a voice-over of the scene being left ends with it.
void GameManager::stopSceneVoiceOver() {
    if (!AudioManager::instance) return;
    if (rt::AudioSource* vo = AudioManager::instance->GetAudioSourceVO(); vo && vo->isPlaying()) vo->stop();
}

namespace {

// The load of both LoadScene forms, by build index or by name.
template <typename Scene>
void loadBehindTheOverlay(rt::Engine& engine, const Scene& scene) {
    // The scene is passed on as an int or a string, so the matching LoadScene or loadSceneAsync
    // overload is picked at compile time.
    if (LoadingManager::instance) {
        LoadingManager::instance->LoadScene(scene);
        return;
    }
    rt::log::error("Missing LoadingManager: loading without the overlay");
    engine.scenes().loadSceneAsync(scene);
}

}  // namespace

// The click plays on the effects channel, so stopping the voice-over does not cut it. All tweens
// are killed before the load is requested, so those that the load itself starts are not affected.
void GameManager::leaveSceneForLoad() {
    stopSceneVoiceOver();
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    engine().tweens().killAll();
}

void GameManager::LoadScene(int sceneIndex) {
    leaveSceneForLoad();
    loadBehindTheOverlay(engine(), sceneIndex);
}

void GameManager::LoadScene(const std::string& sceneName) {
    leaveSceneForLoad();
    loadBehindTheOverlay(engine(), sceneName);
}

std::string GameManager::GetCurrentSceneName() const { return engine().scenes().activeSceneName(); }

// ---- the flow ----

void GameManager::SetupFlow(SelectionCard* cardData) {
    // Cleared before the checks, so even a card without a lesson drops the previous scene times
    // and the just-filed mark.
    currentGameSession_.clear();
    justFiled_ = nullptr;
    if (!cardData || !cardData->flowData) {
        rt::log::info("No flow data");
        return;
    }
    const ScriptableFlow* flow = cardData->flowData;
    // Guards the access to scene 0 at the end of this method.
    if (flow->nameOfScenesInFlow.empty()) {
        rt::log::error("Lesson " + std::to_string(flow->gameFlowIndex) + " (" + flow->id + ") has no scenes");
        return;
    }
    loadedFlow_ = flow;
    isGameCategoryFAP_ = flow->isFAP;
    // Holds the lesson's number, not a track. returnToSelection later uses it to find the
    // selection screen for that lesson.
    gameCategoryIndex_ = flow->gameFlowIndex;
    // A lesson always starts at its first scene with fresh visit counts, whatever the last one left.
    gameFlowIndex_ = 0;
    ResetRepeatables();
    if (journal_)
        journal_->lessonStarted(documentId(), records_.record() ? records_.record()->fullName : std::string(), flow->isFAP,
                                flow->gameFlowIndex);
    // Started before the load is requested, so the first scene's count includes its loading,
    // unlike the journal's activity time.
    CountdownStart();
    LoadScene(flow->nameOfScenesInFlow[0]);
}

void GameManager::LeaveFlow() {
    // Must come first: it depends on loadedFlow_, which is cleared below. No scene is loaded here;
    // that is left to the caller.
    if (journal_ && loadedFlow_) journal_->visitLeft(documentId(), GetCurrentSceneName(), LeftWith::Home, true);
    ResetRepeatables();
    gameFlowIndex_ = 0;
    loadedFlow_ = nullptr;
}

void GameManager::LoadNextFlow() {
    if (!loadedFlow_ || loadedFlow_->nameOfScenesInFlow.empty()) {
        rt::log::error("No Flow Loaded return to Selection");
        LoadScene(1);
        return;
    }
    const auto& scenes = loadedFlow_->nameOfScenesInFlow;
    // A position outside the lesson is treated as its last scene. With three scenes, 5 or -1
    // becomes 2; the step below makes it 3, and the lesson is filed.
    if (gameFlowIndex_ < 0 || gameFlowIndex_ >= static_cast<int>(scenes.size())) {
        rt::log::error("Flow position " + std::to_string(gameFlowIndex_) + " is outside lesson " +
                       std::to_string(loadedFlow_->gameFlowIndex));
        gameFlowIndex_ = static_cast<int>(scenes.size()) - 1;
    }
    // Notes the scene being left before the position moves. With scenes A, B, C at position 0, A
    // is stored with its time, then position 1 loads B.
    currentGameSession_.emplace_back(scenes[static_cast<std::size_t>(gameFlowIndex_)], sessionDuration_);
    ++gameFlowIndex_;
    if (gameFlowIndex_ < static_cast<int>(scenes.size())) {
        CountdownStart();
        LoadScene(scenes[static_cast<std::size_t>(gameFlowIndex_)]);
        return;
    }

    const ScriptableFlow* flow = loadedFlow_;
    // Set before the selection screen is requested, so that TakeLessonJustFiled can already
    // recognise the lesson there.
    justFiled_ = flow;
    returnToSelection(flow->isFAP, gameCategoryIndex_);
    GameSessions record(flow->isFAP, flow->gameFlowIndex, currentGameSession_);
    const std::string key = (flow->isFAP ? "FAP_" : "CSP_") + std::to_string(flow->gameFlowIndex);
    auto& list = flow->isFAP ? fapGameSessions_ : cspGameSessions_;
    // One entry per lesson number: playing lesson 4 again replaces its earlier result instead of
    // adding a second.
    auto same = std::find_if(list.begin(), list.end(), [&](const GameSessions& g) { return g.sessionIndex == flow->gameFlowIndex; });
    if (same != list.end()) *same = record;
    else list.push_back(record);
    gameSessions_[key] = record;
    if (!records_.record()) {
        // Writing an empty record would wipe the player's file: keep the file as it is.
        rt::log::error("Missing PlayerData");
    } else {
        // The record takes the whole list of the track, so it must be updated before the two
        // writes below.
        if (flow->isFAP) records_.record()->FapSessionUpdate(fapGameSessions_);
        else records_.record()->CSPSessionUpdate(cspGameSessions_);
        records_.writePlayerData();
        // The keyed file too: the next player to play rewrites PlayerData.json.
        SaveGame(playingAsGuest());
    }
    // Comes after the record is written: if the run ends in between, the lesson is in the record
    // and start can add it to the journal next time.
    if (journal_) journal_->lessonFiled(documentId());
    ResetRepeatables();
    gameFlowIndex_ = 0;
    loadedFlow_ = nullptr;
}

void GameManager::LoadPreviousFlow() {
    if (!loadedFlow_ || loadedFlow_->nameOfScenesInFlow.empty()) {
        rt::log::error("No Flow Loaded return to Selection");
        LoadScene(1);
        return;
    }
    // Called before the position moves, because the last argument tests the scene being left: true
    // at position 0, where going back leaves the lesson, and false at position 2.
    if (journal_) journal_->visitLeft(documentId(), GetCurrentSceneName(), LeftWith::Back, gameFlowIndex_ <= 0);
    --gameFlowIndex_;
    // Drops the entry of the scene being returned to, since LoadNextFlow adds it again when that
    // scene is left. With A, B, C at position 1 the list holds only A, and going back empties it.
    if (!currentGameSession_.empty()) currentGameSession_.pop_back();
    const auto& scenes = loadedFlow_->nameOfScenesInFlow;
    if (gameFlowIndex_ >= 0) {
        if (gameFlowIndex_ >= static_cast<int>(scenes.size())) gameFlowIndex_ = static_cast<int>(scenes.size()) - 1;
        const std::string name = scenes[static_cast<std::size_t>(gameFlowIndex_)];
        // Takes one visit off the scene being reopened: a count of 1 drops to 0, so its earlier
        // visit is not counted twice. Names outside the repeatable list are ignored.
        DecrementRepeatables(name);
        LoadScene(name);
        return;
    }
    // Going back from the first scene ends the lesson without filing it, so the player's record is
    // unchanged.
    returnToSelection(loadedFlow_->isFAP, gameCategoryIndex_);
    ResetRepeatables();
    gameFlowIndex_ = 0;
    loadedFlow_ = nullptr;
}

// Answers true once per filed lesson, because the mark is cleared on a match. The null check
// matters since justFiled_ is itself null when nothing is waiting, and the two would compare
// equal.
bool GameManager::TakeLessonJustFiled(const ScriptableFlow* flow) {
    if (!flow || flow != justFiled_) return false;
    justFiled_ = nullptr;
    return true;
}

// CSP lessons return to build index 3. FAP lessons return to the sub-selection screen that the
// catalogue names for the lesson, or to build index 2 when it names none.
void GameManager::returnToSelection(bool isFap, int lessonIndex) {
    if (!isFap) return LoadScene(3);
    if (const std::string screen = SceneCatalogue::of(engine().content()).subSelectionFor(lessonIndex); !screen.empty())
        return LoadScene(screen);
    LoadScene(2);
}

// ---- visit counts ----

void GameManager::IncrementRepeatables() {
    // Counts the scene that is active now, so it has to be called before the next scene takes
    // over.
    const std::string scene = GetCurrentSceneName();
    for (const auto& n : repeatableScenesList_)
        if (n == scene) ++repeatableScenesDict_[n];
}

void GameManager::ActivityCompleted(const std::string& slotName, int wrongAnswers) {
    if (journal_) journal_->activityCompleted(documentId(), GetCurrentSceneName(), slotName, wrongAnswers);
}

void GameManager::ActivitySkipped(const std::string& slotName, const std::string& reason) {
    if (journal_) journal_->activitySkipped(documentId(), GetCurrentSceneName(), slotName, reason);
}

int GameManager::VisitCount(const std::string& sceneName) const {
    // Uses find, so asking about an unknown scene gives 0 without adding an entry.
    const auto it = repeatableScenesDict_.find(sceneName);
    return it == repeatableScenesDict_.end() ? 0 : it->second;
}

void GameManager::DecrementRepeatables(const std::string& sceneToLoad) {
    for (const auto& n : repeatableScenesList_)
        if (n == sceneToLoad) --repeatableScenesDict_[n];
}

void GameManager::ResetRepeatables() {
    for (const auto& n : repeatableScenesList_) repeatableScenesDict_[n] = 0;
}

// ---- session timer ----

void GameManager::CountdownStart() {
    sessionDuration_ = 0;
    // Must be true before the routine starts, as its loop tests the flag before the first wait and
    // would end at once.
    sessionCountStopper_ = true;
    // An earlier timer would go on adding to the same counter, so a scene would count twice as fast.
    sessionCountHandle_.stop();
    sessionCountHandle_ = rt::startRoutine(_CountdownStart());
}

rt::Routine GameManager::_CountdownStart() {
    // Counts timer steps of at least two frames each, not seconds.
    for (;;) {
        if (!sessionCountStopper_) co_return;
        co_await rt::wait(0.01);
        // At 60 frames a second there are at most 30 steps, so one real second adds no more than
        // about 0.3.
        sessionDuration_ += 0.01f;
        co_await rt::nextFrame();
    }
}

// ---- files ----

std::string GameManager::playerDataPath() const { return records_.files().playerDataPath(); }

void GameManager::SaveGame(bool guestModeValue) { records_.save(guestModeValue); }

// More than a check: when the file is held it is also loaded and becomes the record in use. The
// result is false if either step fails.
bool GameManager::CheckIfSaveFileExists(const std::string& documentId) {
    return records_.files().holds(documentId) && loadSave(documentId);
}

void GameManager::LoadSaveFile(const std::string& fileName) { loadSave(fileName); }

bool GameManager::loadSave(const std::string& fileName) {
    // A failed load returns before the lists are refreshed, so they keep their contents.
    if (!records_.load(fileName)) return false;
    followRecord();
    return true;
}

void GameManager::GameLanguage(int v) {
    // An index is valid when converting it to a language and back gives the same number; otherwise
    // the default language is used.
    if (v != indexOf(languageAt(v))) {
        rt::log::error("Language index " + std::to_string(v) + " names no language; playing in " +
                       nameOf(kDefaultLanguage));
        v = indexOf(kDefaultLanguage);
    }
    gameLanguage_ = v;
}

}  // namespace dalawa
