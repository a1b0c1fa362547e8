/*
 * Seeds a shuffle by mixing the frame tick with the run's seed and folding both halves into 32
 * bits; 0 without an engine.
 */
#include "shell/Shuffler.h"

#include "platform/Engine.h"

namespace dalawa {

std::uint32_t Shuffler::tickSeed() {
    rt::Engine* e = rt::Engine::tryCurrent();
    if (!e) return 0;
    const std::uint64_t s = e->frameTick() * 0x9E3779B97F4A7C15ull ^ e->seed();
    return static_cast<std::uint32_t>(s ^ (s >> 32));
}

}  // namespace dalawa
