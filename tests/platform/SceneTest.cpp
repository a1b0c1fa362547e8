// Scene loading: progress over frames, activation, the scene-loaded notification, persistent
// objects, and scenes that cannot be loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Frame.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

using namespace dalawa::rt;

namespace {

using dalawa::testing::kFrame;

// Global because the probes are built from scene files and cannot be handed a vector by the test.
// It outlasts each test, so SetUp clears it.
std::vector<std::string> g_calls;  // lifecycle of every SceneProbe, "label:what"

class SceneProbe : public Component {
    DALAWA_TYPE(SceneProbe, Component)
public:
    std::string label;
    Ref<GameObject> friendObject;

    // Stands for an activity's content check, such as an empty content slot.
    void validateContent(std::vector<std::string>& problems) const override {
        // The text ends up in the log behind the scene file's path and the component's place in
        // it, as in "$.objects[0].components[0]: label is empty".
        if (label.empty()) problems.push_back("label is empty");
    }

protected:
    // The label must be read from the scene file before awake runs, otherwise the entry would be
    // just ":awake".
    void awake() override { g_calls.push_back(label + ":awake"); }
    void start() override { g_calls.push_back(label + ":start"); }
    void onDestroy() override { g_calls.push_back(label + ":destroy"); }
};
DALAWA_REGISTER(SceneProbe)
void SceneProbe::reflect(TypeBuilder<SceneProbe>& t) {
    t.field("label", &SceneProbe::label);
    // The scene files use the key "friend", which the member itself cannot be called because it is
    // a C++ keyword.
    t.field("friend", &SceneProbe::friendObject);
}

const std::string kPack = std::string(DALAWA_TEST_DIR) + "/platform/fixtures/packs/scenes";

class Scenes : public testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        std::vector<ContentError> errors;
        pack = ContentPack::load(kPack, errors);
        // Stops the setup here when there is no pack, since the lines below hand its pointer to
        // the engine.
        ASSERT_TRUE(pack);
        ASSERT_TRUE(errors.empty()) << errors[0].str();
        engine.setContent(pack.get());
        engine.scenes().setPack(pack.get());
        // Records each notification as name and build index, such as "Second#1", so a test can
        // check order, repeats and index in one comparison.
        engine.scenes().onSceneLoaded([this](const SceneInfo& s) { loaded.push_back(s.name + "#" + std::to_string(s.buildIndex)); });
    }

    // Members are destroyed in reverse order of declaration, so this has to stay above engine.
    std::unique_ptr<ContentPack> pack;  // outlives the engine, whose objects point into it
    Engine engine;
    std::vector<std::string> loaded;
};

TEST_F(Scenes, LoadsOverSeveralFramesThenNotifiesOnce) {
    EXPECT_EQ(engine.scenes().activeSceneBuildIndex(), -1);
    // The whole load happens inside this call: the notification is already in loaded before any
    // step.
    ASSERT_TRUE(engine.scenes().loadSceneNow(0));
    EXPECT_EQ(loaded, (std::vector<std::string>{"First#0"}));
    GameObject& keeper = engine.createObject("Keeper");
    engine.dontDestroyOnLoad(keeper);
    engine.step(kFrame);
    // Drops what the first scene's probe logged while waking and starting, so the later comparison
    // holds only the calls made by the switch.
    g_calls.clear();

    auto op = engine.scenes().loadSceneAsync("Second");
    ASSERT_TRUE(op);
    EXPECT_EQ(op->progress(), 0.0f);
    EXPECT_TRUE(engine.scenes().loading());
    EXPECT_TRUE(g_calls.empty());  // built asleep
    std::vector<float> progress;
    // The checks run before each step, so they cover every frame up to the activation. The limit
    // of 10 turns a load that never finishes into a failure instead of a hang.
    for (int frame = 0; frame < 10 && !op->isDone(); ++frame) {
        // The old scene runs until the activation frame; the new one stays out of sight.
        EXPECT_NE(engine.findByPath("FirstRoot"), nullptr);
        EXPECT_EQ(engine.findByPath("SecondRoot"), nullptr);
        EXPECT_EQ(engine.scenes().activeSceneName(), "First");
        engine.step(kFrame);
        progress.push_back(op->progress());
    }
    // Three steps in all. The loop ends as soon as the operation is done, so 1.0 belongs to the
    // activation frame.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 0.9f, 1.0f}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"First#0", "Second#1"}));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Second");
    EXPECT_EQ(engine.scenes().activeSceneBuildIndex(), 1);
    EXPECT_FALSE(engine.scenes().loading());
    EXPECT_EQ(engine.findByPath("FirstRoot"), nullptr);
    // Compares addresses: the kept object must be the same one, not a copy made for the new scene.
    EXPECT_EQ(engine.findByPath("Keeper"), &keeper);
    // The old scene is destroyed before the new one wakes. There is no "second:start" yet, because
    // start comes in a later frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first:destroy", "second:awake"}));
    GameObject* second = engine.findByPath("SecondRoot");
    ASSERT_TRUE(second);
    // The reference written in the scene file must point at the child built by this same load.
    EXPECT_EQ(second->getComponent<SceneProbe>()->friendObject.get(), engine.findByPath("SecondRoot/Child"));

    engine.advance(0.2);
    EXPECT_EQ(loaded.size(), 2u);  // once
    EXPECT_EQ(g_calls.back(), "second:start");
}

TEST_F(Scenes, LoadsRequestedTogetherActivateInOrder) {
    ASSERT_TRUE(engine.scenes().loadSceneNow(0));
    auto toSecond = engine.scenes().loadSceneAsync(1);
    // Requested while the load of Second is still pending, and for the scene that is active now.
    // It must neither overtake the first request nor be skipped because First is already loaded.
    auto backToFirst = engine.scenes().loadSceneAsync("First");
    ASSERT_TRUE(toSecond && backToFirst);
    std::vector<std::string> doneOrder;
    for (int frame = 0; frame < 20 && doneOrder.size() < 2; ++frame) {
        engine.step(kFrame);
        // Second is looked at first, so if both finish in one step they are still recorded in the
        // order of the requests. The assertion below catches the reverse case, where only the
        // later request is done.
        if (toSecond->isDone() && doneOrder.empty()) doneOrder.push_back("Second");
        if (backToFirst->isDone() && doneOrder.size() == 1) doneOrder.push_back("First");
        ASSERT_FALSE(backToFirst->isDone() && !toSecond->isDone());
    }
    EXPECT_EQ(doneOrder, (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"First#0", "Second#1", "First#0"}));
    EXPECT_EQ(engine.scenes().activeSceneName(), "First");
    // A single root shows that Second and the earlier copy of First are both gone.
    ASSERT_EQ(engine.sceneRoots().size(), 1u);
    EXPECT_EQ(engine.sceneRoots()[0]->name(), "FirstRoot");
}

TEST_F(Scenes, BrokenSceneIsRefusedAndTheCurrentOneStays) {
    ASSERT_TRUE(engine.scenes().loadSceneNow("First"));
    engine.step(kFrame);
    g_calls.clear();
    loaded.clear();
    LogCapture log;
    EXPECT_EQ(engine.scenes().loadSceneAsync("Broken"), nullptr);
    // Index 2 is the same broken scene, so both ways of loading and both ways of naming a scene
    // are refused.
    EXPECT_FALSE(engine.scenes().loadSceneNow(2));
    EXPECT_TRUE(log.containsError(pack->pathOf("scenes/Broken.json") +
                                  ": $.objects[0].components[1].type: unknown component type \"NoSuchThing\""))
        << (log.errors().empty() ? "" : log.errors()[0]);
    // Each refused request logs its own message, so two requests give two.
    EXPECT_EQ(log.count("Scene 'Broken' was not loaded because its file has errors"), 2u);
    EXPECT_FALSE(engine.scenes().loading());
    // Lets frames pass, so that a load wrongly left pending would get the chance to activate
    // before the checks below.
    engine.advance(0.1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "First");
    EXPECT_NE(engine.findByPath("FirstRoot"), nullptr);
    EXPECT_EQ(engine.findByPath("BrokenRoot"), nullptr);
    EXPECT_TRUE(g_calls.empty());  // the broken scene's probe never woke, the first scene's never died
    EXPECT_TRUE(loaded.empty());
}

// A component's own content check is an error for the validator, but the scene still loads: the
// component copes with it at run time, and the child can still leave the scene.
TEST_F(Scenes, ContentCheckIsLoggedAndTheSceneStillLoads) {
    LogCapture log;
    // Unlike the unknown component type in the broken scene, a failed content check does not make
    // the load return false.
    ASSERT_TRUE(engine.scenes().loadSceneNow("Unlabelled"));
    EXPECT_TRUE(log.containsError(pack->pathOf("scenes/Unlabelled.json") + ": $.objects[0].components[0]: label is empty"));
    EXPECT_NE(engine.findByPath("UnlabelledRoot"), nullptr);
}

TEST_F(Scenes, UnknownScenesMakeNoLoad) {
    LogCapture log;
    EXPECT_EQ(engine.scenes().loadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(engine.scenes().loadSceneAsync("first"), nullptr);  // names are exact
    EXPECT_EQ(engine.scenes().loadSceneAsync(7), nullptr);
    // -1 is also what buildIndexOf returns for an unknown name, so passing that result straight on
    // is refused like any other bad index.
    EXPECT_FALSE(engine.scenes().loadSceneNow(-1));
    // The whole list is compared, so each request must log exactly one error and nothing else. A
    // request by index is reported by its number.
    EXPECT_EQ(log.errors(), (std::vector<std::string>{
                                "Scene 'Nowhere' couldn't be loaded because it is not in the build list",
                                "Scene 'first' couldn't be loaded because it is not in the build list",
                                "Scene '7' couldn't be loaded because it is not in the build list",
                                "Scene '-1' couldn't be loaded because it is not in the build list",
                            }));
    EXPECT_FALSE(engine.scenes().loading());
    // This test loads no scene, and a refused request must not set a name either.
    EXPECT_EQ(engine.scenes().activeSceneName(), "");
    EXPECT_TRUE(loaded.empty());

    EXPECT_EQ(engine.scenes().buildIndexOf("Second"), 1);
    EXPECT_EQ(engine.scenes().buildIndexOf("Nowhere"), -1);
    EXPECT_EQ(engine.scenes().sceneNameOf(2), "Broken");
    EXPECT_EQ(engine.scenes().sceneNameOf(9), "");

    Engine bare;  // no pack at all
    EXPECT_EQ(bare.scenes().loadSceneAsync(0), nullptr);
    EXPECT_TRUE(log.containsError("Scene '0' couldn't be loaded because it is not in the build list"));
}

TEST_F(Scenes, SubscribersCanLeave) {
    std::vector<std::string> second;
    // The callback refers to a local vector while the engine belongs to the fixture and outlives
    // it, so no load may run after the test body with this still subscribed.
    const int id = engine.scenes().onSceneLoaded([&](const SceneInfo& s) { second.push_back(s.name); });
    ASSERT_TRUE(engine.scenes().loadSceneNow(0));
    engine.scenes().unsubscribe(id);
    ASSERT_TRUE(engine.scenes().loadSceneNow(1));
    EXPECT_EQ(second, (std::vector<std::string>{"First"}));
    // The fixture's own subscriber still hears the second load, so unsubscribe removes only the
    // one with the given id.
    EXPECT_EQ(loaded, (std::vector<std::string>{"First#0", "Second#1"}));
}

}  // namespace
