#include "core/PlayerNameVoices.h"

#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/ClipInfo.h"
#include "platform/Log.h"
#include "platform/Speech.h"

namespace dalawa {

PlayerNameVoices::PlayerNameVoices(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

void PlayerNameVoices::forgetExcept(const std::string& documentId, const std::filesystem::path& keep) const {
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(folder(), ec))
        if (f.path().filename().string().starts_with(documentId + "-") && f.path() != keep)
            std::filesystem::remove(f.path(), ec);
}

const rt::AudioClip* PlayerNameVoices::clip(const std::string& documentId, const std::string& name) {
    if (dataFolder_.empty()) return nullptr;
    // A renamed player's voice is a new file (the mixer keeps sounds by path), told apart from the old.
    const std::string key = documentId + "-" + rt::spokenFileTag(name);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
    const std::filesystem::path file = folder() / (key + ".wav");
    std::error_code ec;
    std::string error;
    // The typed name is spoken by the Filipino voice, which reads a name as it is spelled.
    if (!std::filesystem::exists(file, ec)) std::filesystem::create_directories(file.parent_path(), ec);
    if (!std::filesystem::exists(file, ec) && !rt::synthesizeToWav(name, "fil", file, error)) {
        if (!failing_) rt::log::error("The names of players cannot be spoken: " + error);
        failing_ = true;
        return nullptr;
    }
    auto made = rt::clipOfFile("players/" + key, key, file.string(), error);
    if (!made) {
        rt::log::error("The spoken name " + file.string() + " cannot be read: " + error);
        std::filesystem::remove(file, ec);  // made again next time
        return nullptr;
    }
    forgetExcept(documentId, file);  // the voices of earlier names are not needed any more
    return clips_.emplace(key, std::move(made)).first->second.get();
}

}  // namespace dalawa
