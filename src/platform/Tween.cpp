#include "platform/Tween.h"
namespace dalawa::rt {
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
void TweenManager::update(double) {}
void TweenManager::killAll() {}
}  // namespace dalawa::rt
