#include "platform/Audio.h"
namespace dalawa::rt {
AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;
void AudioSystem::update(double) {}
}  // namespace dalawa::rt
