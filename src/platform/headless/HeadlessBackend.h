// The headless backend: no window, the virtual clock, pictures only through the offscreen renderer.
#pragma once

#include <memory>

#include "platform/Audio.h"
#include "platform/Backend.h"

namespace dalawa::rt {

class HeadlessBackend : public Backend {
public:
    // device: optional sound output (nullptr: silent; the play log is kept either way).
    explicit HeadlessBackend(std::unique_ptr<AudioDevice> device = nullptr) : device_(std::move(device)) {}
    std::string name() const override { return "headless"; }
    bool pollEvents(Engine&) override { return true; }
    void present(Engine&) override {}
    // Draws the frame with the offscreen renderer, when one is installed.
    bool screenshot(Engine& engine, const std::string& file, std::string& error) override;
    AudioDevice* audioDevice() override { return device_.get(); }
    bool realTime() const override { return false; }

private:
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace dalawa::rt
