// The settings panel over the audio channels and the guest save file, and the version label.
#include <fstream>
#include <nlohmann/json.hpp>

#include "../app/ProgramRunner.h"
#include "AppFixture.h"
#include "app/Version.h"
#include "core/PelkoGameSettings.h"
#include "core/VersionManager.h"
#include "platform/Audio.h"
#include "platform/Event.h"
#include "platform/UI.h"

namespace dalawa::testing {
namespace {

// The operation of target's type named op that takes a component, bound with arg as content binds it.
rt::PersistentCall bound(rt::Component& target, const char* op, rt::Component* arg) {
    rt::PersistentCall call;
    call.target = &target;
    // Operations can share a name and differ in the kind of argument, so the name alone is not
    // enough to choose one. If several took a component, the last would win.
    for (const rt::OperationInfo* o : target.typeInfo().operationsNamed(op))
        if (o->arg == rt::ArgKind::Component) call.operation = o;
    call.argument = rt::Ref<rt::Component>(arg);
    // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which a
    // function returning a call cannot do.
    EXPECT_NE(call.operation, nullptr) << op << " is not bindable with a component";
    return call;
}

class SettingsTest : public AppFixture {
protected:
    // A hidden panel with the two sliders, each bound to its operation with itself as the argument.
    PelkoGameSettings& settings() {
        rt::GameObject& canvas = engine().createObject("SettingsCanvas", nullptr, true);
        canvas.addComponent<rt::Canvas>();
        rt::GameObject& root = engine().createObject("Settings", &canvas.transform(), true);
        // The component sits on the parent of the panel, so hiding the panel leaves the
        // component's own object active.
        auto& s = root.addComponent<PelkoGameSettings>();
        rt::GameObject& panel = engine().createObject("Panel", &root.transform(), true);
        // The panel starts hidden so that a test can see ShowSettings activate it.
        panel.setActive(false);
        s.audioPanel = &panel;
        auto slider = [&](const char* name, const char* op) {
            rt::GameObject& o = engine().createObject(name, &panel.transform(), true);
            auto& sl = o.addComponent<rt::Slider>();
            sl.onValueChanged.persistentCalls.push_back(bound(s, op, &sl));
            return &sl;
        };
        s.bgmSlider = slider("MusicSlider", "BGMSlider");
        s.voSlider = slider("VoiceSlider", "VOSlider");
        return s;
    }
    AudioManager& audio() { return *AudioManager::instance; }
    // The order is relied on by the tests: music is at index 0, and the four channels that the
    // second slider drives are at 1 to 4.
    std::vector<rt::AudioSource*> channels() {
        return {audio().GetAudioSourceBGM(), audio().GetAudioSourceSFX(), audio().GetAudioSourceVO(),
                audio().GetAudioSourceCongratulatory(), audio().GetAudioSourceInstructions()};
    }
    std::filesystem::path guestFile() const { return dataDir() / "pelkoSave" / "guest.json"; }
};

TEST_F(SettingsTest, ShowingTakesTheMusicAndEffectVolumesAndTheSecondSliderSetsAllFourOthers) {
    auto& s = settings();
    for (rt::AudioSource* c : channels()) ASSERT_NE(c, nullptr);
    // The four volumes differ so that each slider's source can be told: 0.6 on the second slider
    // can only be the effects volume, not the voice's 0.9 or the instructions' 0.1.
    audio().GetAudioSourceBGM()->setVolume(0.25f);
    audio().GetAudioSourceSFX()->setVolume(0.6f);
    audio().GetAudioSourceVO()->setVolume(0.9f);
    audio().GetAudioSourceInstructions()->setVolume(0.1f);
    s.ShowSettings();
    EXPECT_TRUE(s.audioPanel->activeSelf());
    EXPECT_FLOAT_EQ(s.bgmSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(s.voSlider->value(), 0.6f);
    // Setting the second slider fired its operation: the other channels follow the effects channel.
    std::vector<float> volumes;
    for (rt::AudioSource* c : channels()) volumes.push_back(c->volume);
    EXPECT_EQ(volumes, (std::vector<float>{0.25f, 0.6f, 0.6f, 0.6f, 0.6f}));

    // Moving the music slider must leave the effects channel at 0.6, which shows that the two
    // bindings are separate.
    s.bgmSlider->setValue(0.8f);
    EXPECT_FLOAT_EQ(audio().GetAudioSourceBGM()->volume, 0.8f);
    EXPECT_FLOAT_EQ(audio().GetAudioSourceSFX()->volume, 0.6f);
}

TEST_F(SettingsTest, SecondSliderAtZeroSilencesEverythingButTheMusic) {
    auto& s = settings();
    s.ShowSettings();
    // Read after the panel is shown, so that any change made by showing it is not blamed on the
    // second slider.
    const float music = audio().GetAudioSourceBGM()->volume;
    s.voSlider->setValue(0);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_FLOAT_EQ(channels()[i]->volume, 0) << "channel " << i;
    EXPECT_FLOAT_EQ(audio().GetAudioSourceBGM()->volume, music);
    // Without this, a music channel that was silent from the start would pass the check for being
    // unchanged.
    EXPECT_GT(music, 0);

    // What plays next starts silent on the four channels.
    rt::AudioClip clip;
    clip.id = "voice";
    clip.length = 0.5;
    // Earlier plays are dropped so that the count below covers just the four calls that follow.
    engine().audio().clearPlayLog();
    audio().PlaySFXClip(&clip, true);
    audio().PlayVoiceOver(&clip, true);
    audio().PlayCongratulatoryClip(&clip, true);
    audio().PlayInstructionsClip(&clip, true);
    int plays = 0;
    for (const auto& e : engine().audio().playLog()) {
        // The log also records stops, which are not plays and must not be counted.
        if (e.kind == rt::PlayLogEntry::Stop) continue;
        ++plays;
        EXPECT_FLOAT_EQ(e.volume, 0) << e.source;
    }
    // The volume check in the loop would pass on an empty log, so the number of plays is checked
    // too.
    EXPECT_EQ(plays, 4);
    step(30);  // the sliders' values last: nothing resets the channels
    EXPECT_FLOAT_EQ(audio().GetAudioSourceVO()->volume, 0);
}

TEST_F(SettingsTest, ClosingWritesTheGuestSaveFileEvenWithNoChange) {
    auto& s = settings();
    s.ShowSettings();
    // Showing the panel must not have written the file already, or its presence after closing
    // would prove nothing.
    ASSERT_FALSE(std::filesystem::exists(guestFile()));
    s.HideSettings();
    EXPECT_FALSE(s.audioPanel->activeSelf());
    ASSERT_TRUE(std::filesystem::exists(guestFile()));
    std::ifstream in(guestFile());
    // With exceptions turned off, a damaged file gives a discarded value that is not an object, so
    // the next line fails the test instead of a throw.
    const auto saved = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(saved.is_object());
    ASSERT_TRUE(saved.contains("data"));
    EXPECT_EQ(saved["data"]["documentId"], gm().playerData()->documentId);
}

TEST_F(SettingsTest, VersionLabelIsTheLetterVAndTheVersionWithNoBlank) {
    // The version belongs to the whole process, so it is put back at the end for later tests. The
    // check in the loop is not fatal, so a mismatch still reaches that line.
    const std::string kept = rt::Application::version();
    for (const std::string version : {"0.1.0", "2.0.0-rc.1"}) {
        rt::Application::setVersion(version);
        rt::GameObject& o = engine().createObject("Version", nullptr, true);
        auto& label = o.addComponent<rt::Text>();
        // The starting text matches neither expected label, so a label left untouched is noticed.
        label.setText("v?");
        // The Text has to be on the object first: the label is read right after this line with no
        // frame in between, so it is filled in while the component is being added.
        o.addComponent<VersionManager>();
        EXPECT_EQ(label.text(), "v" + version);
    }
    rt::Application::setVersion(kept);
}

TEST_F(SettingsTest, VersionManagerWithoutALabelLogsAndChangesNothing) {
    // The capture must exist before the component is added, since the error is logged during that
    // call.
    rt::LogCapture log;
    rt::GameObject& o = engine().createObject("Version", nullptr, true);
    o.addComponent<VersionManager>();
    EXPECT_TRUE(log.containsError("VersionManager on Version has no Text"));
}

TEST(VersionLabelInTheProgram, FirstSceneShowsTheBuildVersion) {
    const auto dir = std::filesystem::temp_directory_path() / ("dalawa-version-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // DALAWA_VERSION is a string literal joined to its neighbours when compiled, so the expected
    // text follows the build. For a version 1.2.3 the script line would end in "v1.2.3".
    auto r = runProgram({"--headless", "--content", std::string(DALAWA_SOURCE_DIR) + "/content/demo", "--data-dir",
                         dir.string(), "--script", "-"},
                        "expect-text Canvas/Version \"v" DALAWA_VERSION "\"\n");
    // The folder goes before the checks, which need only the exit code and output held in r.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The script must also have reported success in its output; an exit code of zero is not taken
    // as enough.
    EXPECT_NE(r.out.find("ok"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace dalawa::testing
