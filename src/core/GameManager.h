// The flow runner: runs a lesson scene by scene, keeps the visit counts of the repeatable scenes,
// the session log and timer, files a finished lesson in the player record and tells the journal
// what happened. Who plays, their record and its files are PlayerRecords' (core/PlayerRecords.h);
// the manager's player operations are its face for the screens.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/Journal.h"
#include "core/Language.h"
#include "core/PlayerRecords.h"
#include "core/Players.h"
#include "core/ScriptableFlow.h"
#include "core/SessionRecords.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"

namespace dalawa {

class SelectionCard;

class GameManager : public rt::Component {
    DALAWA_TYPE(GameManager, rt::Component)
public:
    static rt::Ref<GameManager> instance;

    GameManager();

    // A saveLocation that would leave the data folder (absolute, "..") is a content problem; the
    // save store refuses it at run time too.
    void validateContent(std::vector<std::string>& problems) const override;

    int GameLanguage() const { return gameLanguage_; }
    // Sets the language by its index; an index that names no language is logged, and the default
    // language is played instead.
    void GameLanguage(int v);
    int GameCategoryIndex() const { return gameCategoryIndex_; }
    void GameCategoryIndex(int v) { gameCategoryIndex_ = v; }
    int GameFlowIndex() const { return gameFlowIndex_; }
    void GameFlowIndex(int v) { gameFlowIndex_ = v; }
    bool GameCategoryFAP() const { return isGameCategoryFAP_; }
    void GameCategoryFAP(bool v) { isGameCategoryFAP_ = v; }

    void ChangeCategoryToFap() { isGameCategoryFAP_ = true; }
    void ChangeCategoryToCSP() { isGameCategoryFAP_ = false; }

    // The lesson being played; null when none runs. Content records live for the run.
    const ScriptableFlow* loadedFlow() const { return loadedFlow_; }

    // Starts the card's lesson at its first scene.
    void SetupFlow(SelectionCard* cardData);
    // Logs the scene left, then goes to the next scene or finishes the lesson.
    void LoadNextFlow();
    // Goes to the previous scene, or leaves the lesson for its selection screen.
    void LoadPreviousFlow();
    // Leaves the lesson without filing it (the Home button): no lesson runs afterwards.
    void LeaveFlow();

    // Ends the voice-over of the scene being left, click sound, kill all tweens, then load the scene.
    void LoadScene(int sceneIndex);
    void LoadScene(const std::string& sceneName);

    void IncrementRepeatables();
    void DecrementRepeatables(const std::string& sceneToLoad);
    void ResetRepeatables();
    std::string GetCurrentSceneName() const;
    // The visit counts themselves, keyed by the repeatable scenes' names.
    std::map<std::string, int>& GetRepeatableDict() { return repeatableScenesDict_; }
    // How often the scene was completed before within this lesson; 0 for a scene without a count.
    int VisitCount(const std::string& sceneName) const;

    // Resets the session counter and starts the timer (ending any earlier timer first).
    void CountdownStart();
    // The activity is complete: the timer ends at its next step, and the counter keeps its value
    // for the visit record Next writes.
    void StopCountdown() { sessionCountStopper_ = false; }
    // The session counter: timer steps of the scene being played, in hundredths.
    float sessionDuration() const { return sessionDuration_; }
    // True once StopCountdown was called for the timer started last.
    bool countdownStopped() const { return !sessionCountStopper_; }
    bool countdownRunning() const { return sessionCountHandle_.running(); }

    // ---- the logs ----
    // The visits of the lesson being (or last) played, one per scene left with Next.
    const std::vector<GameSession>& currentGameSession() const { return currentGameSession_; }
    // The lessons filed in this run, keyed "FAP_" or "CSP_" and the lesson index.
    const std::map<std::string, GameSessions>& gameSessions() const { return gameSessions_; }
    // One log per filed lesson of the track, in the order first filed (the record's lists).
    const std::vector<GameSessions>& fapGameSessions() const { return fapGameSessions_; }
    const std::vector<GameSessions>& cspGameSessions() const { return cspGameSessions_; }
    // The player record in play; null before start (or when a test took it away).
    const PlayerData* playerData() const { return records_.record(); }

    // The player record to "pelkoSave/guest.json" (guest) or "pelkoSave/<documentId>.json", under "data".
    void SaveGame(bool guestModeValue);
    // Loads "pelkoSave/<documentId>.json" when it exists and holds "data"; an id that would leave the
    // folder is refused.
    bool CheckIfSaveFileExists(const std::string& documentId);
    void LoadSaveFile(const std::string& fileName);

    // ---- players ----
    // The players of the data folder (empty before start or without a data folder).
    Players& players() { return records_.players(); }
    // The document id of the player playing now; empty while the guest plays.
    const std::string& currentPlayer() const { return records_.currentPlayer(); }
    bool playingAsGuest() const { return records_.playingAsGuest(); }
    // The document id of the guest's record (the one playing now, else the guest save file's);
    // empty when the guest has none.
    std::string GuestDocumentId();
    // The lessons the guest's record has filed, in its order (empty when it has none).
    std::vector<GameSessions> GuestLessons();
    // Copies the guest's filed lessons into the player's record (their save file, and the record in
    // play when it is theirs), so the ticks the guest earned are the player's too; the guest keeps
    // theirs. False, with the reason, when the player is unknown or the file cannot be written.
    bool CarryGuestOver(const std::string& documentId, std::string& error);
    // Plays as a player of the players file: their keyed save file, or a new record when they have
    // none yet (saved at once). False (logged) for an id the file does not hold.
    bool PlayAs(const std::string& documentId);
    // Plays as the guest: the record the guest played before (the guest save file), or a new one.
    void PlayAsGuest();
    // A grown-up adds, renames or removes a player: the players file and the player's save file
    // change together. Removing the player playing now makes the guest play.
    std::optional<PlayerEntry> AddPlayer(const std::string& name, const std::string& picture, std::string& error);
    bool RenamePlayer(const std::string& documentId, const std::string& name, const std::string& picture,
                      std::string& error);
    // The player's first name spoken, made from the typed name; null when this device cannot make it.
    const rt::AudioClip* PlayerNameClip(const std::string& documentId);
    std::optional<std::filesystem::path> RemovePlayer(const std::string& documentId, std::string& error);
    // True when the current record holds a filed log of the lesson.
    bool LessonDone(bool isFap, int lessonIndex) const;
    // True once for the lesson the last lesson end filed: its card on the selection screen the child
    // returns to celebrates it. Starting a lesson forgets it.
    bool TakeLessonJustFiled(const ScriptableFlow* flow);

    // The path "PlayerData.json" is written to.
    std::string playerDataPath() const;

    // An activity's end panel came up: journals the activity's real time, its wrong answers and the
    // content slot it played. Activities call it once, when they complete.
    void ActivityCompleted(const std::string& slotName, int wrongAnswers);
    // An activity's content could not be played: journals it as skipped with the content slot and
    // the reason, never as completed.
    void ActivitySkipped(const std::string& slotName, const std::string& reason);
    // The journal of the data folder; null before start or without a data folder.
    Journal* journal() { return journal_.get(); }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    friend struct GameManagerTestAccess;  // tests set up states no operation reaches

    const ScriptableFlow* loadedFlow_ = nullptr;
    int gameCategoryIndex_ = 0;
    int gameFlowIndex_ = 0;
    bool isGameCategoryFAP_ = false;
    int gameLanguage_ = indexOf(kDefaultLanguage);
    float sessionDuration_ = 0;
    rt::RoutineHandle sessionCountHandle_;
    std::vector<GameSession> currentGameSession_;
    bool sessionCountStopper_ = true;
    std::string saveLocation_ = "pelkoSave/";
    std::vector<std::string> repeatableScenesList_;
    std::map<std::string, GameSessions> gameSessions_;
    std::map<std::string, int> repeatableScenesDict_;
    std::vector<GameSessions> fapGameSessions_;
    std::vector<GameSessions> cspGameSessions_;
    // The default player record's fixed name and id, set in the manager's resource.
    std::string defaultPlayerName_ = "Guest";
    std::string defaultSchoolId_ = "guest";

    static void stopSceneVoiceOver();
    // What every scene change does first: the voice-over ends, the click sounds, tweens die.
    void leaveSceneForLoad();
    rt::Routine _CountdownStart();
    void returnToSelection(bool isFap, int lessonIndex);
    bool loadSave(const std::string& fileName);
    // The track lists follow the record in play whenever it may have been replaced.
    void followRecord();
    std::string documentId() const { return records_.documentId(); }
    bool started_ = false;
    const ScriptableFlow* justFiled_ = nullptr;
    std::unique_ptr<Journal> journal_;
    PlayerRecords records_;
    int sceneSubscription_ = -1;
};

}  // namespace dalawa
