// Audio sources on the virtual clock: one-shots, stops, replacement of the main sound, volumes,
// the play log; clip lengths read from WAV and Ogg Vorbis files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../Frame.h"
#include "platform/Audio.h"
#include "platform/ClipInfo.h"
#include "platform/Engine.h"

using namespace dalawa::rt;
namespace fs = std::filesystem;

namespace {

using dalawa::testing::kFrame;

// Records what the audio system asks of a backend.
class FakeDevice : public AudioDevice {
public:
    // Calls in order of arrival, one text each, so a test can compare a whole sequence in a single
    // EXPECT_EQ, order included.
    std::vector<std::string> calls;
    void play(std::uint32_t source, const AudioClip& clip, float volume, bool loop, bool oneShot) override {
        // std::to_string prints six decimals and the first four characters are kept, so 0.25 is
        // "0.250000" and becomes "0.25", and 1 becomes "1.00". The cut drops digits without
        // rounding. " loop" is added only for looping plays, so a one-shot that looped by mistake
        // would fail the comparison.
        calls.push_back((oneShot ? "oneShot " : "play ") + std::to_string(source) + " " + clip.id + " " +
                        std::to_string(volume).substr(0, 4) + (loop ? " loop" : ""));
    }
    void stop(std::uint32_t source) override { calls.push_back("stop " + std::to_string(source)); }
    void setVolume(std::uint32_t source, float volume) override {
        calls.push_back("volume " + std::to_string(source) + " " + std::to_string(volume).substr(0, 4));
    }
};

// No path is set, so tests need no sound file: the length alone decides when a sound ends on the
// virtual clock. For an id without a slash, rfind gives npos, and npos + 1 wraps to 0, so the
// whole id becomes the name: "sfx/click" gives "click", "c12" gives "c12".
AudioClip makeClip(const std::string& id, double length) {
    AudioClip c;
    c.id = id;
    c.name = id.substr(id.rfind('/') + 1);
    c.length = length;
    return c;
}

// The audio manager's object: five sources (music, effects, voice-over, congratulation, instructions).
struct Channels {
    Engine engine;
    FakeDevice device;
    // Borrowed pointers: the components belong to the engine's object and are valid only while
    // that object lives.
    std::vector<AudioSource*> sources;
    // The three lengths differ so that the tests can move the clock between one sound's end and
    // the next. The sources are given pointers to these clips, so a test must keep its Channels
    // alive while they sound.
    AudioClip click = makeClip("sfx/click", 0.5);
    AudioClip correct = makeClip("sfx/correct", 1.0);
    AudioClip voice = makeClip("en/apple", 2.0);

    Channels() {
        engine.audio().setDevice(&device);
        GameObject& o = engine.createObject("AudioManager");
        // The order of adding matters: the play log names a source by its object and its
        // zero-based place there, so sources[1] is "AudioManager#1".
        for (int i = 0; i < 5; ++i) sources.push_back(&o.addComponent<AudioSource>());
        // Drops whatever the setup above sent to the device, so every test starts with an empty
        // list and can compare it whole.
        device.calls.clear();
    }
    // Members are destroyed in reverse order, so the device goes before the engine. Detaching it
    // first means that sources stopped during the engine's teardown have no device to call.
    ~Channels() { engine.audio().setDevice(nullptr); }
    AudioSource& sfx() { return *sources[1]; }
    AudioSource& vo() { return *sources[2]; }
    // The device is told the source's numeric id(), not its place on the object, so expected
    // device calls are built from the id at run time while expected log entries use
    // "AudioManager#1".
    std::string id(int i) { return std::to_string(sources[static_cast<std::size_t>(i)]->id()); }
};

TEST(Audio, StopThenOneShotEndsTheFirstAndLogsStopThenPlay) {
    Channels a;
    a.engine.advance(0.5);
    a.sfx().playOneShot(&a.click);
    a.engine.advance(0.1);
    // Read before the stop and the second one-shot. Neither call moves the clock, so both log
    // entries must carry exactly this value, about 0.6.
    const double second = a.engine.clock().now();
    a.sfx().stop();
    a.sfx().playOneShot(&a.correct);

    const auto& log = a.engine.audio().playLog();
    // ASSERT rather than EXPECT: the lines below index the log and would read past its end if
    // entries were missing.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, PlayLogEntry::OneShot);
    EXPECT_EQ(log[0].clip, "sfx/click");
    EXPECT_EQ(log[0].source, "AudioManager#1");
    EXPECT_NEAR(log[0].time, 0.5, 1e-9);
    EXPECT_EQ(log[1].kind, PlayLogEntry::Stop);
    // A stop applies to the source as a whole, so its entry names no clip, even though only the
    // click was sounding.
    EXPECT_EQ(log[1].clip, "");
    EXPECT_DOUBLE_EQ(log[1].time, second);
    EXPECT_EQ(log[2].kind, PlayLogEntry::OneShot);
    EXPECT_EQ(log[2].clip, "sfx/correct");
    EXPECT_DOUBLE_EQ(log[2].time, second);
    EXPECT_EQ(a.device.calls, (std::vector<std::string>{"oneShot " + a.id(1) + " sfx/click 1.00",
                                                        "stop " + a.id(1),
                                                        "oneShot " + a.id(1) + " sfx/correct 1.00"}));

    // The click would have sounded until 1.0; only the second sound is left, until second + 1.0.
    a.engine.advance(0.95);
    // The second sound began at about 0.6 and lasts 1.0, so it ends near 1.6. The clock stands at
    // 1.55 here and at 1.65 after the next advance, which brackets the end from both sides.
    EXPECT_TRUE(a.sfx().isPlaying());
    a.engine.advance(0.1);
    EXPECT_FALSE(a.sfx().isPlaying());
}

TEST(Audio, OneShotsOverlapOnOneSourceAndAcrossSources) {
    Channels a;
    a.vo().playOneShot(&a.voice);  // 2 s
    a.sfx().playOneShot(&a.click);  // 0.5 s, same moment
    a.sfx().playOneShot(&a.correct);  // 1 s, over the click
    EXPECT_TRUE(a.vo().isPlaying());
    EXPECT_TRUE(a.sfx().isPlaying());
    // rfind with start position 0 can match only at the very beginning, so this asks whether the
    // text starts with "stop". A one-shot must not cut off another, on its own source or on a
    // different one.
    for (const auto& c : a.device.calls) EXPECT_NE(c.rfind("stop", 0), 0u) << c;

    const auto& log = a.engine.audio().playLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].source, "AudioManager#2");
    EXPECT_EQ(log[1].source, "AudioManager#1");
    EXPECT_EQ(log[2].source, "AudioManager#1");

    a.engine.advance(0.75);  // the click is over, the second effect is not
    EXPECT_TRUE(a.sfx().isPlaying());
    a.engine.advance(0.5);
    // All three sounds began at time 0. At 1.25 the click (0.5) and the second effect (1.0) are
    // over, while the voice runs until 2.0; the last advance takes the clock to 2.25, past that
    // end too.
    EXPECT_FALSE(a.sfx().isPlaying());
    EXPECT_TRUE(a.vo().isPlaying());
    a.engine.advance(1.0);
    EXPECT_FALSE(a.vo().isPlaying());
}

TEST(Audio, IsPlayingFollowsTheClipLengthOnTheVirtualClock) {
    Channels a;
    AudioSource& s = a.sfx();
    s.setClip(&a.click);  // 0.5 s = 30 frames
    s.play();
    // Pins the end to one frame: after 29 steps the clip still sounds and the 30th step finishes
    // it, so reaching the full length already counts as over.
    for (int frame = 1; frame <= 29; ++frame) {
        a.engine.step(kFrame);
        EXPECT_TRUE(s.isPlaying()) << "frame " << frame;
    }
    a.engine.step(kFrame);
    EXPECT_FALSE(s.isPlaying());

    // A new main play replaces the one before: the long clip is gone with its length.
    s.setClip(&a.voice);
    // The voice alone would sound for 2 s from here. The click replaces it 0.1 s later and ends
    // 0.5 s after that, so 0.7 s from here the source is silent. Had the old length survived, it
    // would still report playing for another 1.3 s.
    s.play();
    a.engine.advance(0.1);
    s.setClip(&a.click);
    s.play();
    a.engine.advance(0.6);
    EXPECT_FALSE(s.isPlaying());

    // A looping main sound goes on until it is stopped.
    s.loop = true;
    // The loop flag is set before play() because the device receives it as an argument of that
    // call. The clip is still the half-second click, so the 5 s advance below covers ten of its
    // lengths.
    s.play();
    a.engine.advance(5);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    // Only the last two calls are checked, since the list still holds the plays from earlier in
    // this test.
    EXPECT_EQ(a.device.calls.back(), "stop " + a.id(1));
    EXPECT_EQ(a.device.calls[a.device.calls.size() - 2], "play " + a.id(1) + " sfx/click 1.00 loop");
}

TEST(Audio, VolumeAppliesToPlayingSoundsAndScalesOneShots) {
    Channels a;
    AudioSource& s = a.vo();
    s.setVolume(0.5f);
    // The second argument is a scale on the source's volume: 0.5 * 0.5 = 0.25. The device and the
    // play log both receive this product, not the bare scale.
    s.playOneShot(&a.voice, 0.5f);
    // The clamped value is what gets stored and also what the device hears, so the expected call
    // says 1.00 and not 3.00.
    s.setVolume(3.0f);  // clamped
    EXPECT_FLOAT_EQ(s.volume, 1.0f);
    EXPECT_EQ(a.device.calls, (std::vector<std::string>{"volume " + a.id(2) + " 0.50",
                                                        "oneShot " + a.id(2) + " en/apple 0.25",
                                                        "volume " + a.id(2) + " 1.00"}));
    EXPECT_FLOAT_EQ(a.engine.audio().playLog().back().volume, 0.25f);

    // A volume written straight into the field reaches the device before the next one-shot, which
    // the device scales against it.
    a.device.calls.clear();
    s.volume = 0.2f;
    // Without a scale argument the one-shot carries the source's volume alone, hence 0.20 in both
    // expected calls.
    s.playOneShot(&a.click);
    EXPECT_EQ(a.device.calls, (std::vector<std::string>{"volume " + a.id(2) + " 0.20",
                                                        "oneShot " + a.id(2) + " sfx/click 0.20"}));
}

TEST(Audio, DisableDestroyNullClipAndPlayOnAwake) {
    Channels a;
    AudioSource& s = a.sfx();
    // Playing without a clip is allowed and has no effect: neither this call nor the null one-shot
    // below leaves a log entry.
    s.play();  // no clip
    s.playOneShot(nullptr);
    EXPECT_TRUE(a.engine.audio().playLog().empty());

    s.playOneShot(&a.voice);
    // Disabling cuts the 2 s voice off at once and logs a stop, the same as an explicit stop()
    // would.
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(a.engine.audio().playLog().back().kind, PlayLogEntry::Stop);
    // Counted after the stop entry, so the two size checks below can notice any extra entry from
    // the silent one-shot or from enabling again.
    const std::size_t entries = a.engine.audio().playLog().size();
    s.playOneShot(&a.click);  // a disabled source stays silent
    EXPECT_EQ(a.engine.audio().playLog().size(), entries);
    s.setEnabled(true);  // nothing to stop or start: no entries
    EXPECT_EQ(a.engine.audio().playLog().size(), entries);

    // playOnAwake starts the main clip whenever the source is enabled.
    GameObject& o = a.engine.createObject("Music");
    // The object is put to sleep before the component is added. The clip and both flags are then
    // in place when setActive(true) wakes the source, which is the moment playOnAwake is acted on.
    o.setActive(false);
    auto& music = o.addComponent<AudioSource>();
    music.clip = &a.voice;
    music.loop = true;
    music.playOnAwake = true;
    o.setActive(true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(a.engine.audio().playLog().back().source, "Music#0");
    EXPECT_EQ(a.engine.audio().playLog().back().kind, PlayLogEntry::Play);

    a.device.calls.clear();
    // Taken before the destruction, because the component must not be touched once the step below
    // has run.
    const std::string musicId = std::to_string(music.id());
    a.engine.destroy(o);
    a.engine.step(kFrame);
    EXPECT_EQ(a.device.calls, (std::vector<std::string>{"stop " + musicId}));
    EXPECT_EQ(a.engine.audio().playLog().back().kind, PlayLogEntry::Stop);
    // The entry still names the source after its object is gone.
    EXPECT_EQ(a.engine.audio().playLog().back().source, "Music#0");
}

TEST(Audio, PlayLogIsKeptWithoutADeviceOrAfterItIsGone) {
    Engine e;
    AudioClip clip = makeClip("en/ball", 1.0);
    auto& s = e.createObject("Voice").addComponent<AudioSource>();
    e.advance(0.25);
    s.playOneShot(&clip);
    ASSERT_EQ(e.audio().playLog().size(), 1u);
    EXPECT_NEAR(e.audio().playLog()[0].time, 0.25, 1e-9);
    // Playing follows the clock and the clip's length, so it works with no device attached.
    EXPECT_TRUE(s.isPlaying());
    e.audio().clearPlayLog();
    EXPECT_TRUE(e.audio().playLog().empty());

    // A backend freed before the engine (the program's locals go in reverse order) is not called
    // when the engine's sources stop.
    auto device = std::make_unique<FakeDevice>();
    e.audio().setDevice(device.get());
    // Looping keeps the sound alive until stop(), so there is surely something left to stop after
    // the device has been freed.
    s.loop = true;
    s.setClip(&clip);
    s.play();
    EXPECT_EQ(device->calls.back(), "play " + std::to_string(s.id()) + " en/ball 1.00 loop");
    device.reset();
    // No setDevice(nullptr) was called here: freeing the device is enough for the audio system to
    // forget it. Without that the stop() below would call through a dangling pointer.
    EXPECT_EQ(e.audio().device(), nullptr);
    s.stop();
    EXPECT_EQ(e.audio().playLog().back().kind, PlayLogEntry::Stop);
}

TEST(Audio, PlayLogIsARingOfTheNewestEntries) {
    Engine e;
    auto& s = e.createObject("Voice").addComponent<AudioSource>();
    // Goes round the limit three times and ends five entries further on, so the newest entry does
    // not fall on a round multiple of the limit, where a wrong start position could go unnoticed.
    const std::size_t total = AudioSystem::kPlayLogLimit * 3 + 5;
    std::vector<AudioClip> clips;
    // The source is handed pointers into this vector. Without the reserve, push_back could move
    // the clips while earlier one-shots still refer to them.
    clips.reserve(total);
    for (std::size_t i = 0; i < total; ++i) {
        clips.push_back(makeClip("c" + std::to_string(i), 0.1));
        s.playOneShot(&clips.back());
    }
    const auto& log = e.audio().playLog();
    ASSERT_EQ(log.size(), AudioSystem::kPlayLogLimit);
    // With a limit of L, 3L + 5 sounds were played, c0 to c(3L+4). The log keeps the last L of
    // them, so it starts at c(2L+5) and reads from oldest to newest.
    EXPECT_EQ(log.front().clip, "c" + std::to_string(total - AudioSystem::kPlayLogLimit));
    EXPECT_EQ(log.back().clip, "c" + std::to_string(total - 1));
}

// ---- clip lengths ----

std::string fixture(const std::string& name) { return std::string(DALAWA_TEST_DIR) + "/platform/fixtures/clips/" + name; }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so callers check the size themselves.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ClipInfo, LengthsOfTheFixtures) {
    const struct {
        const char* file;
        double seconds;
    } cases[] = {
        {"tone-pcm16.wav", 0.25},          // 16-bit PCM, 8000 Hz mono
        {"tone-float-stereo.wav", 0.125},  // 32-bit float, stereo, with a fact chunk before the data
        {"tone.ogg", 0.5},                 // Vorbis, 16000 Hz
    };
    for (const auto& c : cases) {
        // No real length is negative, so a reader that reported success without setting the value
        // would fail the comparison below.
        double seconds = -1;
        std::string error;
        EXPECT_TRUE(readClipInfo(fixture(c.file), seconds, error)) << c.file << ": " << error;
        EXPECT_NEAR(seconds, c.seconds, 1e-9) << c.file;
    }
}

TEST(ClipInfo, DamagedFilesReturnFalseWithAReason) {
    const std::string wav = bytesOf(fixture("tone-pcm16.wav"));
    const std::string ogg = bytesOf(fixture("tone.ogg"));
    // These sizes guard the cuts below: size() - 100 and size() - 200 are unsigned and would wrap
    // to huge numbers for a short file, leaving a "cut" copy that is not cut at all.
    ASSERT_GT(wav.size(), 100u);
    ASSERT_GT(ogg.size(), 1000u);
    std::string oggOpus = ogg;
    // The replacement is also six bytes long, so no offset or size in the page shifts and only its
    // content changes.
    oggOpus.replace(oggOpus.find("vorbis"), 6, "opusxx");  // the first page's checksum no longer matches
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"wav cut in its data", wav.substr(0, wav.size() - 100), "truncated"},
        {"wav cut in its header", wav.substr(0, 30), "truncated"},
        {"ogg without its last page", ogg.substr(0, ogg.size() - 200), "truncated"},
        {"ogg cut after the first page", ogg.substr(0, 100), "truncated"},
        {"ogg with a damaged first page", oggOpus, "Ogg"},
        {"text", "this is not a sound file at all", "not a WAV or Ogg Vorbis"},
        {"empty", "", "too short"},
    };
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("dalawa-clipinfo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& c : cases) {
        // The name has no extension, so the reader can tell the format only from the bytes. All
        // cases reuse this one file.
        const fs::path file = dir / "clip";
        // The stream is a temporary and closes at the end of the statement, so the bytes are on
        // disk before the reader opens the file. Truncating drops what a longer earlier case left
        // behind.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        double seconds = -1;
        std::string error;
        EXPECT_FALSE(readClipInfo(file.string(), seconds, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    double seconds = 0;
    std::string error;
    // A file that cannot be opened fails in the same way as a damaged one: false and some reason,
    // whose wording is left open here.
    EXPECT_FALSE(readClipInfo((dir / "missing.wav").string(), seconds, error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(dir);
}

}  // namespace
