// The program's start on the demo pack, as a run loads it: the first screen reads only the clips it
// plays and a few of the records, and decodes only the pictures it draws; the rest of the pack is
// read when a later screen asks for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"

namespace dalawa::sdltest {
namespace {

namespace fs = std::filesystem;

TEST(DemoStart, TheFirstScreenReadsOnlyWhatItShowsAndPlays) {
    const fs::path data = fs::temp_directory_path() / ("dalawa-demo-start-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    rt::Application::setPersistentDataPath(data.string());
    const fs::path demo = fs::path(DALAWA_SOURCE_DIR) / "content/demo";
    std::vector<rt::ContentError> errors;
    auto pack = rt::ContentPack::load(demo.string(), errors, rt::ContentPack::Parsing::WhenUsed);
    ASSERT_TRUE(pack);
    EXPECT_TRUE(errors.empty()) << errors.front().str();
    const std::size_t records = pack->unreadRecords();
    ASSERT_GT(records, 100u);
    {
        rt::EngineConfig config;
        config.fixedDeltaTime = pack->settings().fixedDeltaTime;
        config.seed = 3;
        rt::HeadlessBackend backend;
        rt::Engine engine(config);
        engine.setContent(pack.get());
        engine.scenes().setPack(pack.get());
        ASSERT_TRUE(engine.scenes().loadSceneNow(0));
        engine.advance(2.0);

        std::set<std::string> played;
        for (const rt::PlayLogEntry& e : engine.audio().playLog()) played.insert(e.clip);
        std::size_t clips = 0;
        for (const auto& f : fs::recursive_directory_iterator(demo / "clips")) {
            const std::string ext = f.path().extension().string();
            if (!f.is_regular_file() || (ext != ".wav" && ext != ".ogg")) continue;
            ++clips;
            const std::string id = fs::path(f.path()).replace_extension().lexically_relative(demo / "clips").generic_string();
            const rt::AudioClip* clip = pack->clip(id);
            ASSERT_TRUE(clip) << id;
            if (!clip->length.unread()) {
                EXPECT_TRUE(played.count(id)) << id << " was read but not played";
            }
        }
        EXPECT_GT(clips, 100u);
        // The first screen's own records (the lessons it lists) are read; not the lessons' contents.
        EXPECT_LT(records - pack->unreadRecords(), records / 10) << "records read by the first screen";

        const rt::DrawList list = rt::buildDrawList(engine);
        std::set<const rt::Sprite*> drawn;
        for (const rt::DrawItem& item : list.items)
            if (item.kind == rt::DrawItem::Kind::Quad && item.quad.sprite && !item.quad.sprite->path.empty())
                drawn.insert(item.quad.sprite);
        sdl::OffscreenCanvas canvas("");
        std::string why;
        ASSERT_TRUE(canvas.render(list, "", why)) << why;
        std::size_t pictures = 0, texts = 0;
        canvas.cacheSizes(pictures, texts);
        EXPECT_FALSE(drawn.empty());
        EXPECT_EQ(pictures, drawn.size());
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace dalawa::sdltest
