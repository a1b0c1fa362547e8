// The demo pack played by a monkey: random taps and drags on the active objects of every scene of
// the build list, half an hour of virtual time, with a fixed seed so a failure replays. Nothing may
// crash (the sanitizer build runs this too), no frame may throw, and the player record is whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "core/SessionRecords.h"
#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

using namespace dalawa;
namespace fs = std::filesystem;

namespace {

constexpr double kVirtualSeconds = 30 * 60;
constexpr std::uint64_t kSeed = 20240606;

// The objects a finger can meet: active, with something drawn or a control on them, by path.
std::vector<std::string> touchable(const app::AutomationDriver& driver) {
    std::vector<std::string> out;
    std::istringstream lines(driver.dump());
    std::string line;
    std::getline(lines, line);  // "scene NAME INDEX"
    while (std::getline(lines, line)) {
        std::vector<std::string> cols;
        std::istringstream fields(line);
        for (std::string c; std::getline(fields, c, '\t');) cols.push_back(c);
        if (cols.size() < 5 || cols[2] != "1" || cols[0].find('"') != std::string::npos) continue;
        const std::string& components = cols[4];
        for (const char* kind : {"Image", "Text", "Button", "Slider", "Collider"})
            if (components.find(kind) != std::string::npos) {
                out.push_back(cols[0]);
                break;
            }
    }
    return out;
}

TEST(Monkey, PlaysEveryDemoSceneWithRandomTapsAndDragsForHalfAnHour) {
    const fs::path data = fs::temp_directory_path() / ("dalawa-monkey-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    rt::Application::setPersistentDataPath(data.string());

    std::vector<rt::ContentError> errors;
    std::unique_ptr<rt::ContentPack> pack = rt::ContentPack::load(std::string(DALAWA_SOURCE_DIR) + "/content/demo", errors);
    ASSERT_TRUE(pack);
    rt::EngineConfig config;
    config.fixedDeltaTime = pack->settings().fixedDeltaTime;
    config.seed = kSeed;
    rt::HeadlessBackend backend;
    rt::Engine engine(config);
    engine.setContent(pack.get());
    engine.scenes().setPack(pack.get());
    ASSERT_TRUE(engine.scenes().loadSceneNow(0));
    // 20 frames a second: the app times everything by the virtual clock, and fewer frames keep the
    // sanitizer build's run within a minute.
    app::AutomationDriver driver(
        engine, backend,
        [&] {
            engine.step(1.0 / 20);
            return true;
        },
        "");

    std::mt19937_64 rng(kSeed);
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    auto quoted = [](const std::string& path) { return "\"" + path + "\""; };
    const std::vector<rt::SceneEntry>& scenes = pack->buildList();
    const double perScene = kVirtualSeconds / static_cast<double>(scenes.size());
    std::size_t taps = 0, drags = 0;
    for (const rt::SceneEntry& entry : scenes) {
        SCOPED_TRACE(entry.name);
        // Each scene of the build list is entered once, as a lesson or a button would; where the
        // monkey's taps lead from there is up to them.
        ASSERT_TRUE(engine.scenes().loadSceneNow(entry.buildIndex));
        const double until = engine.clock().now() + perScene;
        while (engine.clock().now() < until) {
            const std::vector<std::string> targets = touchable(driver);
            if (!targets.empty()) {
                if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
                    driver.execute("drag " + quoted(pick(targets)) + " " + quoted(pick(targets)));
                    ++drags;
                } else {
                    driver.execute("tap " + quoted(pick(targets)));
                    ++taps;
                }
            }
            driver.execute("wait " + std::to_string(std::uniform_real_distribution<double>(0.05, 1.5)(rng)));
        }
    }
    EXPECT_GT(taps, 1000u);
    EXPECT_GT(drags, 300u);

    // The player record (half an hour of play finishes lessons) reads back whole; so does every
    // save file.
    const fs::path record = data / "PlayerData.json";
    ASSERT_TRUE(fs::exists(record)) << "the monkey finished no lesson: give it more time or other seeds";
    {
        std::string text, why;
        ASSERT_TRUE(rt::readFile(record, text, why)) << why;
        const rt::Json j = rt::Json::parse(text, nullptr, false);
        ASSERT_TRUE(j.is_object()) << text;
        const rt::Json members = rt::toJson(PlayerData{});
        for (auto it = members.begin(); it != members.end(); ++it) EXPECT_TRUE(j.contains(it.key())) << it.key();
        PlayerData back;
        std::vector<rt::ContentError> problems;
        EXPECT_TRUE(rt::fromJson(j, back, problems, record.string())) << (problems.empty() ? "" : problems[0].str());
    }
    for (const auto& f : fs::recursive_directory_iterator(data)) {
        if (!f.is_regular_file() || f.path().extension() != ".json") continue;
        std::string text, why;
        ASSERT_TRUE(rt::readFile(f.path(), text, why)) << why;
        EXPECT_TRUE(rt::Json::accept(text)) << f.path();
    }
    fs::remove_all(data);
}

}  // namespace
