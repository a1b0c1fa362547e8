// The states of GameManager that tests set up directly because no operation of the app reaches them
// (a counter at an exact value, a record taken away or given a hostile id, a resource's field).
#pragma once

#include <string>

#include "core/GameManager.h"

namespace dalawa {

struct GameManagerTestAccess {
    static void setSessionDuration(GameManager& gm, float value) { gm.sessionDuration_ = value; }
    // The record in play, to change as a loaded save file might have it.
    static PlayerData& playerData(GameManager& gm) { return *gm.records_.record(); }
    static void dropPlayerData(GameManager& gm) { gm.records_.use(nullptr); }
    // As the manager's resource would set it.
    static void setSaveLocation(GameManager& gm, std::string value) { gm.saveLocation_ = std::move(value); }
};

}  // namespace dalawa
