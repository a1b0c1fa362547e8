// Puts a list into random order in place (Fisher-Yates from the end toward the start).
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace dalawa {

class Shuffler {
public:
    // A fresh generator per call, seeded from the engine's frame tick (the clock's millisecond
    // count, see rt::Engine::frameTick) and the run's seed, so two lists of equal length shuffled
    // in the same frame get the same permutation and stay aligned.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::mt19937 gen(tickSeed());
        for (std::size_t n = list.size(); n > 1;) {
            std::uniform_int_distribution<std::size_t> draw(0, n - 1);
            const std::size_t k = draw(gen);
            --n;
            using std::swap;
            swap(list[n], list[k]);
        }
    }

    // The seed of a shuffle started now.
    static std::uint32_t tickSeed();
};

}  // namespace dalawa
