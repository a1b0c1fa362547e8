/*
 * Creates the manager prefabs in a fixed order when it awakes, skipping each one whose tag is
 * already found in the engine.
 */
#include "core/SingletonManager.h"

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(SingletonManager)
void SingletonManager::reflect(rt::TypeBuilder<SingletonManager>&) {}

void SingletonManager::awake() {
    static const char* const kManagers[][2] = {
        {"GameManager", "Prefabs/Managers/GameManager"},
        {"AudioManager", "Prefabs/Managers/AudioManager"},
        {"LoadingManager", "Prefabs/Managers/LoadingManager"},
    };
    const rt::ContentPack* pack = engine().content();
    for (const auto& [tag, path] : kManagers) {
        if (engine().findWithTag(tag)) continue;
        // A missing pack or a failed instantiate is logged, and the loop goes on to the next
        // manager.
        if (!pack || !pack->instantiate(engine(), path)) rt::log::error(std::string("Missing manager resource ") + path);
    }
}

}  // namespace dalawa
