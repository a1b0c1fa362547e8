// Every scene of the demo pack's build list as a child first meets it, for the scene-wide checks: a
// private engine on the pack and a fresh data folder; fn(entry, engine, language) runs once the
// scene's fade is over, in each language asked for (0 English, 1 Filipino). With lessons, every
// scene of every lesson is visited again as that lesson plays it (its track, index and language),
// so the content a lesson chooses is seen too.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ScriptableFlow.h"
#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

namespace dalawa::testing {

inline void forEachDemoScene(const std::vector<int>& languages,
                             const std::function<void(const rt::SceneEntry&, rt::Engine&, int language)>& fn,
                             bool lessons = false) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() /
                          ("dalawa-scenes-" + std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data);
    fs::create_directories(data);
    rt::Application::setPersistentDataPath(data.string());
    std::vector<rt::ContentError> errors;
    std::unique_ptr<rt::ContentPack> pack = rt::ContentPack::load(std::string(DALAWA_SOURCE_DIR) + "/content/demo", errors);
    ASSERT_TRUE(pack);
    rt::EngineConfig config;
    config.fixedDeltaTime = pack->settings().fixedDeltaTime;
    config.seed = 3;
    rt::HeadlessBackend backend;
    rt::Engine engine(config);
    engine.setContent(pack.get());
    engine.scenes().setPack(pack.get());
    ASSERT_TRUE(engine.scenes().loadSceneNow(0));
    for (int language : languages)
        for (const rt::SceneEntry& entry : pack->buildList()) {
            SCOPED_TRACE(entry.name + (language == 0 ? " (English)" : " (Filipino)"));
            if (GameManager::instance) GameManager::instance->GameLanguage(language);
            ASSERT_TRUE(engine.scenes().loadSceneNow(entry.buildIndex));
            engine.advance(1.0, 20);  // the scene as the child first sees it, its fade over
            fn(entry, engine, language);
        }
    if (lessons)
        for (const std::string& id : pack->recordIds()) {
            const auto* flow = pack->record<ScriptableFlow>(id);
            if (!flow) continue;
            const int language = flow->isFAP ? 0 : 1;
            for (const std::string& name : flow->nameOfScenesInFlow) {
                const rt::SceneEntry* entry = pack->sceneNamed(name);
                if (!entry) continue;
                SCOPED_TRACE(id + ": " + name);
                GameManager& gm = *GameManager::instance;
                gm.GameCategoryFAP(flow->isFAP);
                gm.GameCategoryIndex(flow->gameFlowIndex);
                gm.GameLanguage(language);
                gm.ResetRepeatables();
                ASSERT_TRUE(engine.scenes().loadSceneNow(entry->buildIndex));
                engine.advance(1.0, 20);
                fn(*entry, engine, language);
            }
        }
    fs::remove_all(data);
}

}  // namespace dalawa::testing
