// The players' first names, spoken: a clip made from the typed name by the device's speech
// synthesizer, kept as "players/voices/<documentId>-<tag>.wav" in the data folder, where the tag
// follows the name, so a renamed player gets a new clip and the old one is removed.
//
//   PlayerNameVoices voices(dataFolder);
//   const rt::AudioClip* clip = voices.clip(entry.documentId, entry.name);  // made on first call
//   voices.forget(entry.documentId);                                        // a removed player
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/Resources.h"

namespace dalawa {

class PlayerNameVoices {
public:
    PlayerNameVoices() = default;
    explicit PlayerNameVoices(std::filesystem::path dataFolder);

    // The name spoken, made (and kept on disk) the first time it is asked for; the clips of the
    // player's earlier names are removed then. Null without a data folder or when this device
    // cannot speak (said once) or the clip cannot be read (logged; made again next time). The clip
    // lives as long as this object.
    const rt::AudioClip* clip(const std::string& documentId, const std::string& name);
    // Removes the files of the player's spoken names, so they are made again from the name if the
    // player is ever put back.
    void forget(const std::string& documentId) const { forgetExcept(documentId, {}); }

private:
    std::filesystem::path folder() const { return dataFolder_ / "players" / "voices"; }
    void forgetExcept(const std::string& documentId, const std::filesystem::path& keep) const;
    std::filesystem::path dataFolder_;
    std::map<std::string, std::unique_ptr<rt::AudioClip>> clips_;  // by document id and name tag
    bool failing_ = false;  // said once
};

}  // namespace dalawa
