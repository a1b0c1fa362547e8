// The boot component, the scene loader's overlay, the audio channels, easing and the shuffle.
#include "AppFixture.h"
#include "core/ExtendedLerp.h"
#include "core/SingletonManager.h"
#include "platform/Audio.h"
#include "platform/UI.h"
#include "shell/Shuffler.h"

namespace dalawa::testing {
namespace {

using ManagersTest = AppFixture;

TEST_F(ManagersTest, BootCreatesTheThreeManagersOnceInOrder) {
    const auto& roots = engine().persistentRoots();
    std::vector<std::string> names;
    for (auto* r : roots) names.push_back(r->name());
    EXPECT_EQ(names, (std::vector<std::string>{"GameManager", "AudioManager", "LoadingManager"}));
    run("tap #Start");
    settle();
    gm().LoadScene(0);  // back to the first scene: its boot component finds the managers
    settle();
    EXPECT_EQ(scene(), "Start");
    EXPECT_EQ(engine().persistentRoots().size(), 3u);
    EXPECT_EQ(engine().findAllWithTag("GameManager").size(), 1u);
}

TEST_F(ManagersTest, ADuplicateManagerRemovesItselfAndDoesNotSubscribeTwice) {
    rt::GameObject& copy = engine().createObject("SecondLoader");
    copy.addComponent<rt::CanvasGroup>();
    copy.addComponent<LoadingManager>();
    step();
    EXPECT_EQ(copy.getComponent<LoadingManager>(), nullptr);
    EXPECT_NE(LoadingManager::instance.get(), nullptr);
    // One subscriber: a load makes exactly one fade-out (ten steps), not two (five).
    gm().LoadScene(1);
    int frames = 0;
    while (scene() != "MainSelection" && frames++ < 120) step();
    auto* group = LoadingManager::instance->canvasGroup.get();
    ASSERT_NE(group, nullptr);
    int fadeSteps = 1;  // the first step ran with the notification
    while (group->alpha > 0 && fadeSteps < 50) {
        step();
        ++fadeSteps;
    }
    EXPECT_EQ(fadeSteps, 10);
}

TEST_F(ManagersTest, FadeOutTakesTenStepsAndUnblocksInput) {
    auto* group = LoadingManager::instance->canvasGroup.get();
    ASSERT_NE(group, nullptr);
    LoadingManager::instance->LoadScene(1);
    EXPECT_TRUE(group->blocksRaycasts);  // the first step ran inside the call
    int frames = 0;
    while (scene() != "MainSelection" && frames++ < 120) step();
    ASSERT_EQ(scene(), "MainSelection");
    // Opaque the moment the scene loaded, and the fade's first step ran with the notification.
    EXPECT_FLOAT_EQ(group->alpha, 0.9f);
    std::vector<float> alphas{group->alpha};
    while (group->alpha > 0 && alphas.size() < 50) {
        step();
        alphas.push_back(group->alpha);
    }
    EXPECT_EQ(alphas.size(), 10u);
    EXPECT_LE(alphas.back(), 0.0f);
    step();
    EXPECT_FALSE(group->blocksRaycasts);
}

TEST_F(ManagersTest, StopAllRightAfterALoadRequestStillChangesTheScene) {
    auto* group = LoadingManager::instance->canvasGroup.get();
    gm().LoadScene(3);
    rt::stopAllRoutines();
    settle();
    EXPECT_EQ(scene(), "CSPSelectionScreen");
    EXPECT_LE(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
}

TEST_F(ManagersTest, UnknownSceneLeavesTheCurrentOneAndUnblocks) {
    rt::LogCapture logs;
    LoadingManager::instance->LoadScene(std::string("NoSuchScene"));
    settle();
    EXPECT_EQ(scene(), "Start");
    EXPECT_FALSE(LoadingManager::instance->canvasGroup->blocksRaycasts);
    EXPECT_FALSE(logs.errors().empty());
}

TEST_F(ManagersTest, AudioChannels) {
    AudioManager& am = *AudioManager::instance;
    const rt::AudioClip* effect = am.correctAnswerSFX;
    const rt::AudioClip* click = am.clickSFX;
    ASSERT_NE(effect, nullptr);
    am.PlaySFXClip(effect, true);
    step();
    am.PlaySFXClip(click, true);  // the second effect stops the first
    const auto& log = engine().audio().playLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].kind, rt::PlayLogEntry::Stop);
    EXPECT_EQ(log[log.size() - 2].source, "AudioManager#1");
    EXPECT_EQ(log.back().kind, rt::PlayLogEntry::OneShot);
    EXPECT_EQ(log.back().clip, click->id);
    am.PlayVoiceOver(effect, true);  // another channel: both sound
    EXPECT_TRUE(am.GetAudioSourceSFX()->isPlaying());
    EXPECT_TRUE(am.GetAudioSourceVO()->isPlaying());
    am.PlaySFXClip(nullptr, true);  // an empty clip does nothing, not even stop
    EXPECT_TRUE(am.GetAudioSourceSFX()->isPlaying());
    // The music channel started once with the manager.
    EXPECT_TRUE(am.GetAudioSourceBGM()->isPlaying());
}

TEST(ExtendedLerp, WeightsAndClamping) {
    struct Case {
        float t, smooth, smoother;
    };
    // smoothstep at t=2 is -4 -> start; smootherstep at t=2 is 32 -> end.
    for (Case c : {Case{0, 0, 0}, Case{0.5f, 5, 5}, Case{1, 10, 10}, Case{2, 0, 10}, Case{-1, 10, 0}}) {
        EXPECT_FLOAT_EQ(ExtendedLerp::Smoothstep(0.0f, 10.0f, c.t), c.smooth) << c.t;
        EXPECT_FLOAT_EQ(ExtendedLerp::Smootherstep(0.0f, 10.0f, c.t), c.smoother) << c.t;
        EXPECT_FLOAT_EQ(ExtendedLerp::Smoothstep(rt::Vec3{0, 0, 0}, rt::Vec3{10, 20, 30}, c.t).y, c.smooth * 2) << c.t;
    }
    // EaseOut at t=3: sin(1.5 pi) = -1, clamped to 0, gives the start.
    EXPECT_FLOAT_EQ(ExtendedLerp::EaseOut({1, 1, 1}, {5, 5, 5}, 3).x, 1);
    EXPECT_NEAR(ExtendedLerp::EaseIn({0, 0, 0}, {10, 0, 0}, 1).x, 10, 1e-5);
    EXPECT_FLOAT_EQ(ExtendedLerp::Smootherstep(rt::Vec4{0, 0, 0, 0}, rt::Vec4{4, 4, 4, 4}, 0.5f).w, 2);
}

TEST(Shuffler, ShortListsAndSameMillisecond) {
    rt::Engine e;
    std::vector<int> none;
    Shuffler::Shuffle(none);
    EXPECT_TRUE(none.empty());
    std::vector<int> one{42};
    Shuffler::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    // Two lists shuffled in the same millisecond stay aligned.
    std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<std::string> b{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    Shuffler::Shuffle(a);
    Shuffler::Shuffle(b);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(std::to_string(a[i]), b[i]);
    // Over many milliseconds every element lands everywhere: it is a real shuffle.
    int moved = 0;
    for (int i = 0; i < 50; ++i) {
        e.step(0.001);
        std::vector<int> c{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        Shuffler::Shuffle(c);
        if (c != std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) ++moved;
    }
    EXPECT_GT(moved, 45);
}

// A seeded run in a window: the frames fall at other times in every run, the shuffles do not.
TEST(Shuffler, ReplayTicksRepeatASeededRunWhateverItsFrameTimes) {
    auto run = [](std::uint64_t seed, const std::vector<double>& frameTimes) {
        rt::EngineConfig config;
        config.seed = seed;
        rt::Engine e(config);
        e.setReplayTicks(true);
        std::vector<std::vector<int>> orders;
        for (double dt : frameTimes) {
            e.step(dt);
            std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
            std::vector<std::string> b{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
            Shuffler::Shuffle(a);
            Shuffler::Shuffle(b);
            for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(std::to_string(a[i]), b[i]);  // still aligned
            orders.push_back(a);
            e.step(dt);  // a frame with no shuffle moves no tick
        }
        return orders;
    };
    const auto first = run(7, {0.016, 0.0171, 0.2, 0.0005, 0.033, 0.016});
    EXPECT_EQ(run(7, {0.0166, 0.004, 0.016, 0.25, 0.0168, 0.1}), first);
    EXPECT_NE(run(8, {0.016, 0.0171, 0.2, 0.0005, 0.033, 0.016}), first);
    // Frame to frame the order still changes.
    EXPECT_NE(first[0], first[1]);
}

}  // namespace
}  // namespace dalawa::testing
