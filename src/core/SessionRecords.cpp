/*
 * Lists the members of the three session records for reflection, each under a fixed string. The
 * records nest: a player holds two lists of finished lessons, and each lesson a list of scene
 * visits. The strings have to keep matching the files already written.
 */
#include "core/SessionRecords.h"

namespace dalawa {

DALAWA_REGISTER(GameSession)
void GameSession::reflect(rt::TypeBuilder<GameSession>& t) {
    t.field("sessionName", &GameSession::sessionName);
    t.field("sessionDuration", &GameSession::sessionDuration);
    t.keepUnknown(&GameSession::unknownMembers);
}

DALAWA_REGISTER(GameSessions)
void GameSessions::reflect(rt::TypeBuilder<GameSessions>& t) {
    t.field("isFap", &GameSessions::isFap);
    t.field("sessionIndex", &GameSessions::sessionIndex);
    t.field("sessions", &GameSessions::sessions);
    // Each level keeps its own unknown members, so they stay with the record they were found in.
    t.keepUnknown(&GameSessions::unknownMembers);
}

DALAWA_REGISTER(PlayerData)
void PlayerData::reflect(rt::TypeBuilder<PlayerData>& t) {
    t.field("fapSesh", &PlayerData::fapSesh);
    t.field("cspSesh", &PlayerData::cspSesh);
    t.field("documentId", &PlayerData::documentId);
    t.field("fullName", &PlayerData::fullName);
    t.field("id", &PlayerData::id);
    t.field("dateJoined", &PlayerData::dateJoined);
    t.field("lastSync", &PlayerData::lastSync);
    t.field("studentPhoto", &PlayerData::studentPhoto);
    t.keepUnknown(&PlayerData::unknownMembers);
}

}  // namespace dalawa
