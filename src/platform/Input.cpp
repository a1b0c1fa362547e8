#include "platform/Input.h"
namespace dalawa::rt {
EventSystem::EventSystem(Engine& e) : engine_(e) {}
void EventSystem::process() {}
}  // namespace dalawa::rt
