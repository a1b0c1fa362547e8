// The flow runner: runs a lesson scene by scene, keeps the visit counts of the repeatable scenes,
// the session log and timer, and the player record with its files.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/Journal.h"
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

    const ScriptableFlow* loadedFlow = nullptr;  // the lesson being played; content records live for the run
    int gameCategoryIndex = 0;
    int gameFlowIndex = 0;
    bool isGameCategoryFAP = false;
    int gameLanguage = 1;
    float sessionDuration = 0;
    rt::RoutineHandle sessionCountHandle;
    std::vector<GameSession> currentGameSession;
    bool sessionCountStopper = true;
    std::string saveLocation = "pelkoSave/";
    std::vector<std::string> repeatableScenesList;
    std::map<std::string, GameSessions> gameSessions;
    std::map<std::string, int> repeatableScenesDict;
    std::vector<GameSessions> fapGameSessions;
    std::vector<GameSessions> cspGameSessions;
    std::unique_ptr<PlayerData> playerData;

    // The default player record's fixed name and id, set in the manager's resource.
    std::string defaultPlayerName = "Guest";
    std::string defaultSchoolId = "guest";

    GameManager();

    // A saveLocation that would leave the data folder (absolute, "..") is a content problem; the
    // save store refuses it at run time too.
    void validateContent(std::vector<std::string>& problems) const override;

    int GameLanguage() const { return gameLanguage; }
    // Sets the language by its index; an index that names no language is logged, and the default
    // language is played instead.
    void GameLanguage(int v);
    int GameCategoryIndex() const { return gameCategoryIndex; }
    void GameCategoryIndex(int v) { gameCategoryIndex = v; }
    int GameFlowIndex() const { return gameFlowIndex; }
    void GameFlowIndex(int v) { gameFlowIndex = v; }
    bool GameCategoryFAP() const { return isGameCategoryFAP; }
    void GameCategoryFAP(bool v) { isGameCategoryFAP = v; }

    void ChangeCategoryToFap() { isGameCategoryFAP = true; }
    void ChangeCategoryToCSP() { isGameCategoryFAP = false; }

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
    std::map<std::string, int>& GetRepeatableDict() { return repeatableScenesDict; }

    // Resets the session counter and starts the timer (ending any earlier timer first).
    void CountdownStart();

    // The player record to "pelkoSave/guest.json" (guest) or "pelkoSave/<documentId>.json", under "data".
    void SaveGame(bool guestModeValue);
    // Loads "pelkoSave/<documentId>.json" when it exists and holds "data"; an id that would leave the
    // folder is refused.
    bool CheckIfSaveFileExists(const std::string& documentId);
    void LoadSaveFile(const std::string& fileName);

    // ---- players ----
    // The players of the data folder (empty before start or without a data folder).
    Players& players() { return players_; }
    // The document id of the player playing now; empty while the guest plays.
    const std::string& currentPlayer() const { return currentPlayer_; }
    bool playingAsGuest() const { return currentPlayer_.empty(); }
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
    static void stopSceneVoiceOver();
    rt::Routine _CountdownStart();
    void returnToSelection(bool isFap, int lessonIndex);
    void writePlayerData();
    bool loadSave(const std::string& fileName);
    // The record the last lesson end wrote (PlayerData.json); an unreadable one is moved aside.
    // Null when there is none to continue.
    std::unique_ptr<PlayerData> continuedRecord();
    // True when a player with this document id was removed (their record is kept aside).
    bool wasRemoved(const std::string& documentId) const;
    // The record of the guest save file, or null.
    std::unique_ptr<PlayerData> guestRecord();
    std::unique_ptr<PlayerData> newRecord(const std::string& documentId, const std::string& name) const;
    void useRecord(std::unique_ptr<PlayerData> record);
    std::string documentId() const { return playerData ? playerData->documentId : std::string(); }
    bool started_ = false;
    const ScriptableFlow* justFiled_ = nullptr;
    bool playerDataWriteFailing_ = false;  // the failure was logged
    std::unique_ptr<Journal> journal_;
    Players players_;
    std::string currentPlayer_;
    std::map<std::string, std::unique_ptr<rt::AudioClip>> nameClips_;  // by document id and name tag
    bool nameVoiceFailing_ = false;  // said once
    std::filesystem::path nameVoiceFolder() const;
    // Removes the player's spoken names but keep.
    void forgetNameVoices(const std::string& documentId, const std::filesystem::path& keep) const;
    int sceneSubscription_ = -1;
};

}  // namespace dalawa
