/*
 * Mixes the engine clock's milliseconds with the run's seed into a 32-bit shuffle seed, or gives 0
 * without an engine.
 */
#include "shell/Shuffler.h"

#include <cmath>

#include "platform/Engine.h"

namespace dalawa {

std::uint32_t Shuffler::tickSeed() {
    rt::Engine* e = rt::Engine::tryCurrent();
    if (!e) return 0;
    // The small addend keeps a product like 16.9999999999 from flooring to 16.
    const auto ms = static_cast<std::uint64_t>(std::floor(e->clock().now() * 1000.0 + 1e-6));
    const std::uint64_t s = ms * 0x9E3779B97F4A7C15ull ^ e->seed();
    return static_cast<std::uint32_t>(s ^ (s >> 32));
}

}  // namespace dalawa
