#include "platform/Scene.h"
namespace dalawa::rt {
SceneManager::SceneManager(Engine& e) : engine_(e) {}
void SceneManager::update() {}
}  // namespace dalawa::rt
