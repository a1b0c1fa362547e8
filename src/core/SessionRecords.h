// The session log and the player record: plain records written to "PlayerData.json" and the save files.
#pragma once

#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace dalawa {

// One visit of one activity scene.
struct GameSession {
    DALAWA_PLAIN(GameSession)
    std::string sessionName;
    float sessionDuration = 0;  // the session counter when Next was pressed: timer steps, not seconds
    rt::Json unknownMembers;    // written by a newer version: kept and written back as they were

    GameSession() = default;
    GameSession(std::string _sessionName, float _sessionDuration)
        : sessionName(std::move(_sessionName)), sessionDuration(_sessionDuration) {}
};

// The log of one finished lesson.
struct GameSessions {
    DALAWA_PLAIN(GameSessions)
    bool isFap = false;
    int sessionIndex = 0;
    std::vector<GameSession> sessions;
    rt::Json unknownMembers;

    GameSessions() = default;
    GameSessions(bool _isFap, int _sessionIndex, const std::vector<GameSession>& _sessions)
        : isFap(_isFap), sessionIndex(_sessionIndex), sessions(_sessions) {}
};

// The player record.
struct PlayerData {
    DALAWA_PLAIN(PlayerData)
    std::vector<GameSessions> fapSesh;
    std::vector<GameSessions> cspSesh;
    std::string documentId;
    std::string fullName;
    std::string id;
    std::string dateJoined;
    std::string lastSync;
    std::string studentPhoto;
    rt::Json unknownMembers;

    PlayerData() = default;
    PlayerData(std::string docId, std::string name, std::string schoolId, std::string dateJoin)
        : documentId(std::move(docId)), fullName(std::move(name)), id(std::move(schoolId)), dateJoined(std::move(dateJoin)) {}

    void SyncData(const std::string& syncDate) { lastSync = syncDate; }
    void FapSessionUpdate(const std::vector<GameSessions>& sessionList) { fapSesh = sessionList; }
    void CSPSessionUpdate(const std::vector<GameSessions>& sessionList) { cspSesh = sessionList; }
};

}  // namespace dalawa
