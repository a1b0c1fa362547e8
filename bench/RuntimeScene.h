// The runtime side of the window benchmarks: the benchmark screen as canvas objects (Images and
// Texts under a Canvas), drawn through the draw list by the SDL window backend.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Resources.h"

namespace dalawa::rt {
class RectTransform;
}

namespace dalawa::bench {

class RuntimeScene {
public:
    explicit RuntimeScene(const std::string& pictureDir);
    rt::Engine& engine() { return engine_; }
    // Moves picture 0 right by shift canvas pixels.
    void shift(float shift);

private:
    std::vector<std::unique_ptr<rt::Sprite>> sprites_;
    rt::Engine engine_;
    rt::RectTransform* first_ = nullptr;
    float firstX_ = 0;
};

}  // namespace dalawa::bench
