// A running app on a small content pack: the three managers booted from its first scene, a fresh
// data folder, and the automation driver for taps that go through the real input path.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "core/SelectionCard.h"
#include "navigation/NavigationManager.h"
#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

namespace dalawa::testing {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("dalawa-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        rt::Application::setPersistentDataPath(dataDir_.string());
        std::vector<rt::ContentError> errors;
        pack_ = rt::ContentPack::load(packDir().string(), errors);
        ASSERT_TRUE(pack_);
        for (auto& e : errors) ADD_FAILURE() << e.str();
        rt::EngineConfig config;
        config.seed = 7;
        engine_ = std::make_unique<rt::Engine>(config);
        installBackRequestAnswer(*engine_);  // as the program does
        engine_->setContent(pack_.get());
        engine_->scenes().setPack(pack_.get());
        ASSERT_TRUE(engine_->scenes().loadSceneNow(0));
        driver_ = std::make_unique<app::AutomationDriver>(
            *engine_, backend_,
            [this] {
                engine_->step(1.0 / 60);
                return true;
            },
            "");
        step(2);
        ASSERT_TRUE(GameManager::instance);
        ASSERT_TRUE(AudioManager::instance);
        ASSERT_TRUE(LoadingManager::instance);
    }

    void TearDown() override {
        driver_.reset();
        engine_.reset();
        std::filesystem::remove_all(dataDir_);
    }

    // The pack the app runs on; a test may hand it a changed copy.
    virtual std::filesystem::path packDir() const { return std::string(DALAWA_TEST_DIR) + "/core/fixtures/flowpack"; }

    rt::Engine& engine() { return *engine_; }
    GameManager& gm() { return *GameManager::instance; }
    std::string scene() { return engine_->scenes().activeSceneName(); }
    std::filesystem::path dataDir() const { return dataDir_; }
    std::filesystem::path playerDataFile() const { return dataDir_ / "PlayerData.json"; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->step(1.0 / 60);
    }
    void advance(double seconds) { engine_->advance(seconds, 60); }
    // Runs until the scene is active and its fade has ended.
    void settle() { advance(0.6); }
    void run(const std::string& command) {
        auto r = driver_->execute(command);
        ASSERT_TRUE(r.ok) << command << ": " << r.message;
    }

    // A lesson record and a card that holds it, as a selection screen would have.
    SelectionCard* card(bool isFap, int index, std::vector<std::string> scenes) {
        auto flow = std::make_unique<ScriptableFlow>();
        flow->isFAP = isFap;
        flow->gameFlowIndex = index;
        flow->nameOfScenesInFlow = std::move(scenes);
        flow->id = "flows/test" + std::to_string(index);
        rt::GameObject& o = engine_->createObject("Card");
        engine_->dontDestroyOnLoad(o);
        auto& c = o.addComponent<SelectionCard>();
        c.flowData = flow.get();
        flows_.push_back(std::move(flow));
        return &c;
    }

    // Starts the lesson and waits until its first scene is shown.
    void startLesson(SelectionCard* c) {
        gm().SetupFlow(c);
        settle();
    }
    void next() {
        gm().LoadNextFlow();
        settle();
    }
    void back() {
        gm().LoadPreviousFlow();
        settle();
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dataDir_;
    std::unique_ptr<rt::ContentPack> pack_;
    rt::HeadlessBackend backend_;
    std::unique_ptr<rt::Engine> engine_;
    std::unique_ptr<app::AutomationDriver> driver_;
    std::vector<std::unique_ptr<ScriptableFlow>> flows_;
};

}  // namespace dalawa::testing
