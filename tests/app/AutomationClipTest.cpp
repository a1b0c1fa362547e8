// The automation driver's expect-clip: what last started on each of the audio manager's channels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Automation.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/headless/HeadlessBackend.h"

using namespace dalawa;

namespace {

rt::AudioClip clipNamed(const std::string& id) {
    rt::AudioClip c;
    c.id = id;
    c.name = id;
    c.length = 1;
    return c;
}

TEST(AutomationClip, ChecksTheClipLastStartedOnTheNamedChannel) {
    rt::Engine engine;
    rt::HeadlessBackend backend;
    app::AutomationDriver driver{engine, backend,
                                 [&] {
                                     engine.step(1.0 / 60);
                                     return true;
                                 },
                                 ""};
    // The audio manager's sources in their order: music, sfx, voice-over, congratulations, instructions.
    rt::GameObject& manager = engine.createObject("AudioManager");
    std::vector<rt::AudioSource*> channels;
    for (int i = 0; i < 5; ++i) channels.push_back(&manager.addComponent<rt::AudioSource>());
    const rt::AudioClip apple = clipNamed("en/things/apple"), cat = clipNamed("en/things/cat"),
                        wrong = clipNamed("sfx/wrong");
    channels[2]->playOneShot(&apple);
    channels[2]->playOneShot(&cat);
    channels[2]->stop();  // a stop after it does not hide what started last
    channels[1]->setClip(&wrong);
    channels[1]->play();

    struct Case {
        std::string line;
        bool ok;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"expect-clip voice-over en/things/cat", true, ""},
        {"expect-clip voice-over en/things/apple", false, "the last clip started on voice-over is en/things/cat, not en/things/apple"},
        {"expect-clip sfx sfx/wrong", true, ""},
        {"expect-clip instructions en/instructions/00", false, "no clip started on instructions"},
        {"expect-clip voice en/things/cat", false, "no channel voice (music, sfx, voice-over, congratulations, instructions)"},
        {"expect-clip voice-over", false, "usage: expect-clip music|sfx|voice-over|congratulations|instructions NAME"},
    };
    for (const Case& c : cases) {
        const app::AutomationDriver::Result r = driver.execute(c.line);
        EXPECT_EQ(r.ok, c.ok) << c.line;
        EXPECT_EQ(r.message, c.message) << c.line;
    }
}

}  // namespace
