// Building scenes and resources apart from the running scene, then entering or dropping them: the
// machinery under SceneManager and ContentPack::instantiate. For the runtime's loaders, the
// program's validator and tests; the app loads scenes through SceneManager.
#pragma once

#include <string>
#include <vector>

#include "platform/Content.h"
#include "platform/Engine.h"

namespace dalawa::rt::detail {

class Staging {
public:
    // Objects created while staging are not woken and are invisible to finds and frames, so that a
    // scene can be built and checked before it is entered.
    static void begin(Engine& e) { e.beginStaging(); }
    // The staged roots, still asleep.
    static std::vector<GameObject*> end(Engine& e) { return e.endStaging(); }
    static bool active(const Engine& e) { return e.staging(); }
    // Makes staged roots the roots of the scene, waking them in hierarchy order.
    static void enterRoots(Engine& e, const std::vector<GameObject*>& roots) { e.enterRoots(roots); }
    // Destroys staged roots immediately (a scene that failed to load, a checked one).
    static void discardRoots(Engine& e, const std::vector<GameObject*>& roots) { e.discardRoots(roots); }
    // Destroys every non-persistent object now (before a new scene enters).
    static void clearScene(Engine& e) { e.clearScene(); }

    // Builds the objects of a scene file asleep. On success roots holds the scene's roots, to be
    // entered or discarded; on any error the objects are discarded, roots is empty and the result
    // is false.
    static bool stageScene(const ContentPack& pack, Engine& e, const std::string& file,
                           std::vector<GameObject*>& roots, std::vector<ContentError>& errors) {
        return pack.stageScene(e, file, roots, errors);
    }
    // Builds a resource asleep, like stageScene; nullptr (and nothing left behind) on any error.
    static GameObject* stageResource(const ContentPack& pack, Engine& e, const std::string& id,
                                     std::vector<ContentError>& errors) {
        return pack.stageResource(e, id, errors);
    }
};

}  // namespace dalawa::rt::detail
