// Sound mixed on SDL's audio output: the samples of a clip reach the output (the disk driver writes
// them to a file), volume changes reach playing sounds, stop ends them, voices add up and give way,
// every WAV coding a pack may hold is decoded, and a missing device or file is no crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <thread>
#include <vector>

#include "platform/ClipInfo.h"
#include "platform/Log.h"
#include "platform/Speech.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlClipStream.h"
#include "SdlTestSupport.h"

using namespace dalawa;
using namespace dalawa::sdltest;

namespace {

constexpr int kRate = 44100;

// A WAV file of `data` in the given coding (1: integer PCM, 3: float), through the extensible
// format chunk when asked.
void writeWavFile(const fs::path& file, const std::string& data, std::uint16_t coding, std::uint16_t bits,
                  std::uint16_t channels, int rate = kRate, bool extensible = false) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t format = extensible ? 40 : 16;
    const std::uint16_t frameBytes = static_cast<std::uint16_t>(channels * bits / 8);
    out.write("RIFF", 4);
    u32(20 + format + static_cast<std::uint32_t>(data.size()));
    out.write("WAVEfmt ", 8);
    u32(format);
    u16(extensible ? 0xFFFE : coding);
    u16(channels);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * frameBytes);
    u16(frameBytes);
    u16(bits);
    if (extensible) {
        u16(22);
        u16(bits);
        u32(0);
        u16(coding);
        out.write("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    out.write("data", 4);
    u32(static_cast<std::uint32_t>(data.size()));
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

void writeWav(const fs::path& file, const std::vector<std::int16_t>& samples, std::uint16_t channels = 2) {
    writeWavFile(file, std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2), 1, 16, channels);
}

// A 16-bit WAV of pseudo-random samples (a pattern that silence or noise cannot fake), stereo
// unless told otherwise.
std::vector<std::int16_t> writeWav(const fs::path& file, int frames, std::uint32_t seed, std::uint16_t channels = 2) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    std::uint32_t x = seed;
    for (auto& s : samples) {
        x = x * 1664525u + 1013904223u;
        s = static_cast<std::int16_t>(static_cast<int>((x >> 16) % 16000) - 8000);
    }
    writeWav(file, samples, channels);
    return samples;
}

std::vector<std::int16_t> readRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> out(bytes.size() / 2);
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 2);  // nothing written yet: no copy
    return out;
}

// A stretch of the clip's samples from inside it, each scaled as the mixer scales them (volume 0..128).
std::vector<std::int16_t> stretch(const std::vector<std::int16_t>& clip, int mixVolume, std::size_t from = 2000) {
    constexpr std::size_t kLength = 512;
    std::vector<std::int16_t> want(clip.begin() + static_cast<std::ptrdiff_t>(from),
                                   clip.begin() + static_cast<std::ptrdiff_t>(from + kLength));
    for (auto& s : want) s = static_cast<std::int16_t>(s * mixVolume / 128);
    return want;
}

bool has(const std::vector<std::int16_t>& output, const std::vector<std::int16_t>& want) {
    return std::search(output.begin(), output.end(), want.begin(), want.end()) != output.end();
}

bool contains(const std::vector<std::int16_t>& output, const std::vector<std::int16_t>& clip, int mixVolume) {
    return has(output, stretch(clip, mixVolume));
}

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

class SdlAudio : public ::testing::Test {
protected:
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
    fs::path dir_ = tempDir();
};

TEST_F(SdlAudio, ClipSamplesReachTheOutputAtTheSourcesVolumeUntilStopped) {
    const fs::path output = dir_ / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    const auto shortClip = writeWav(dir_ / "short.wav", kRate / 10, 1);
    const auto loopClip = writeWav(dir_ / "loop.wav", kRate / 10, 2);
    const rt::AudioClip shortAudio{"short", "short", (dir_ / "short.wav").string(), rt::ClipLength(0.1)};
    const rt::AudioClip loopAudio{"loop", "loop", (dir_ / "loop.wav").string(), rt::ClipLength(0.1)};
    std::size_t samplesAtStop = 0;
    {
        std::string error;
        auto device = sdl::createAudioDevice(error);
        ASSERT_TRUE(device) << error;
        device->play(1, shortAudio, 1.0f, false, true);
        sleepFor(0.2);
        device->play(2, loopAudio, 1.0f, true, false);
        sleepFor(0.4);
        device->setVolume(2, 0.5f);
        sleepFor(0.4);
        device->stop(2);
        sleepFor(0.1);
        samplesAtStop = readRaw(output).size();
        sleepFor(0.3);
    }
    const auto out = readRaw(output);
    ASSERT_GT(out.size(), samplesAtStop);
    EXPECT_TRUE(contains(out, shortClip, 128)) << "the one-shot's samples are not in the output";
    EXPECT_TRUE(contains(out, loopClip, 128)) << "the looping sound's samples are not in the output";
    EXPECT_TRUE(contains(out, loopClip, 64)) << "the volume change did not reach the playing sound";
    // After stop, silence (the loop would otherwise go on).
    const bool silent = std::all_of(out.begin() + static_cast<std::ptrdiff_t>(samplesAtStop), out.end(),
                                    [](std::int16_t s) { return s == 0; });
    EXPECT_TRUE(silent);
}

TEST_F(SdlAudio, ANewMainSoundEndsThePreviousOneButOneShotsOverlap) {
    const fs::path output = dir_ / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    const auto first = writeWav(dir_ / "first.wav", kRate, 3);
    const auto second = writeWav(dir_ / "second.wav", kRate / 10, 4);
    const rt::AudioClip firstAudio{"first", "first", (dir_ / "first.wav").string(), rt::ClipLength(1.0)};
    const rt::AudioClip secondAudio{"second", "second", (dir_ / "second.wav").string(), rt::ClipLength(0.1)};
    std::size_t samplesAtSecond = 0;
    {
        std::string error;
        auto device = sdl::createAudioDevice(error);
        ASSERT_TRUE(device) << error;
        // Decoded before, so that the two plays below start in the same mixing pass.
        device->play(9, firstAudio, 0.0f, false, true);
        device->play(9, secondAudio, 0.0f, false, true);
        device->stop(9);
        device->play(1, firstAudio, 1.0f, false, false);
        device->play(1, secondAudio, 1.0f, false, true);  // a one-shot leaves the main sound playing
        sleepFor(0.3);
        samplesAtSecond = readRaw(output).size();
        device->play(1, secondAudio, 0.0f, false, false);  // a silent main sound replaces the first
        sleepFor(0.5);
    }
    const auto out = readRaw(output);
    // Started together, the two sounds add up sample by sample (or a mixing pass of 1024 frames
    // apart, should the mixer have run between the two calls).
    const std::vector<std::int16_t> top = stretch(second, 128);
    bool mixed = false;
    for (std::size_t lag : {0, 2048}) {
        std::vector<std::int16_t> both = stretch(first, 128, 2000 + lag);
        for (std::size_t i = 0; i < both.size(); ++i) both[i] = static_cast<std::int16_t>(both[i] + top[i]);
        mixed = mixed || has(out, both);
    }
    EXPECT_TRUE(mixed) << "the one-shot was not mixed over the main sound";
    // After the one-shot, the main sound goes on alone.
    EXPECT_TRUE(has(out, stretch(first, 128, 2 * kRate / 5))) << "the main sound stopped with the one-shot";
    // Once replaced, nothing of the first sound is heard again.
    const std::size_t settle = 2 * 4096;
    const bool silent = std::all_of(out.begin() + static_cast<std::ptrdiff_t>(samplesAtSecond + settle), out.end(),
                                    [](std::int16_t s) { return s == 0; });
    EXPECT_TRUE(silent);
}

// The decoded clips kept for playing again stay within their budget: the least recently played
// go, a sounding clip is never cut, and a clip let go plays again from its file.
TEST_F(SdlAudio, DecodedClipsKeptStayWithinTheBudgetAndASoundingOneIsNotCut) {
    const fs::path output = dir_ / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    const auto loop = writeWav(dir_ / "loop.wav", kRate / 10, 11);
    const rt::AudioClip loopAudio{"loop", "loop", (dir_ / "loop.wav").string(), rt::ClipLength(0.1)};
    std::vector<rt::AudioClip> words;
    std::vector<std::vector<std::int16_t>> wordSamples;
    for (int i = 0; i < 5; ++i) {
        const fs::path file = dir_ / ("word" + std::to_string(i) + ".wav");
        wordSamples.push_back(writeWav(file, kRate / 10, 20 + static_cast<std::uint32_t>(i)));
        words.push_back({"w", "w", file.string(), rt::ClipLength(0.1)});
    }
    const std::size_t clipBytes = static_cast<std::size_t>(kRate / 10) * 4;  // stereo 16-bit at the output's rate
    rt::LogCapture log;
    std::size_t samplesAfterTrims = 0;
    std::vector<std::size_t> kept;
    {
        std::string error;
        auto device = sdl::createAudioDevice(error);
        ASSERT_TRUE(device) << error;
        auto* mixer = dynamic_cast<sdl::detail::MixerDevice*>(device.get());
        ASSERT_NE(mixer, nullptr);
        mixer->setClipCacheBudget(clipBytes * 5 / 2);  // the loop and one word, not two
        mixer->play(1, loopAudio, 1.0f, true, false);
        for (const rt::AudioClip& word : words) {
            mixer->play(2, word, 1.0f, false, false);
            mixer->stop(2);
            kept.push_back(mixer->cachedClipBytes());
        }
        samplesAfterTrims = readRaw(output).size();
        sleepFor(0.4);
        mixer->stop(1);
        sleepFor(0.1);
        mixer->play(2, words[0], 1.0f, false, false);  // let go above: decoded again
        sleepFor(0.3);
    }
    for (std::size_t bytes : kept) EXPECT_LE(bytes, clipBytes * 5 / 2);
    EXPECT_GE(kept.back(), clipBytes) << "the sounding loop was let go";
    const auto out = readRaw(output);
    ASSERT_GT(out.size(), samplesAfterTrims);
    const std::vector<std::int16_t> after(out.begin() + static_cast<std::ptrdiff_t>(samplesAfterTrims), out.end());
    EXPECT_TRUE(contains(after, loop, 128)) << "the loop stopped when the cache let clips go";
    EXPECT_TRUE(contains(after, wordSamples[0], 128)) << "the clip let go did not play again";
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SdlAudio, OggVorbisClipsAreDecodedAndHeard) {
    const fs::path output = dir_ / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    const rt::AudioClip tone{"tone", "tone", fixture("tone.ogg"), rt::ClipLength(0.3)};  // a 440 Hz sine at half scale
    {
        std::string error;
        auto device = sdl::createAudioDevice(error);
        ASSERT_TRUE(device) << error;
        device->play(1, tone, 1.0f, false, false);
        sleepFor(0.6);
    }
    const auto out = readRaw(output);
    // About 0.3 s of the tone, peaking near half of full scale, with silence around it.
    std::size_t loud = 0;
    int peak = 0;
    for (std::int16_t s : out) {
        loud += std::abs(s) > 4000;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_GT(peak, 14000);
    EXPECT_LT(peak, 18000);
    EXPECT_GT(loud, static_cast<std::size_t>(2 * kRate * 0.3 * 0.5));
    EXPECT_LT(loud, static_cast<std::size_t>(2 * kRate * 0.3));
}

// A spoken name (mono at the synthesizer's rate) is loaded whole by the mixer, as short clips are, and
// heard whole at its level.
TEST_F(SdlAudio, ASynthesizedNameIsHeardWhole) {
    if (!rt::speechAvailable()) GTEST_SKIP() << "built without speech synthesis, or it could not start";
    const fs::path output = dir_ / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    const fs::path file = dir_ / "name.wav";
    std::string error;
    ASSERT_TRUE(rt::synthesizeToWav("Maria Clara", "fil", file, error)) << error;
    double seconds = 0;
    ASSERT_TRUE(rt::readClipInfo(file.string(), seconds, error)) << error;
    {
        auto device = sdl::createAudioDevice(error);
        ASSERT_TRUE(device) << error;
        device->play(1, rt::AudioClip{"name", "name", file.string(), rt::ClipLength(seconds)}, 1.0f, false, false);
        sleepFor(seconds + 0.4);
    }
    const auto out = readRaw(output);
    const auto loud = [](std::int16_t v) { return std::abs(static_cast<int>(v)) > 1000; };
    const auto first = std::find_if(out.begin(), out.end(), loud);
    ASSERT_NE(first, out.end()) << "the spoken name is not heard";
    const auto last = std::find_if(out.rbegin(), out.rend(), loud).base();
    // Stereo frames at 44.1 kHz from the first to the last loud sample: most of the clip, which
    // holds at most 10 ms before its sound and 150 ms after it.
    const double heard = static_cast<double>(last - first) / 2 / kRate;
    EXPECT_GT(heard, seconds - 0.3);
    EXPECT_LE(heard, seconds);
    int peak = 0;
    for (std::int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000);   // about -12 dBFS
    EXPECT_LT(peak, 29300);  // -1 dBFS
}

TEST_F(SdlAudio, WithTheDummyDriverPlayingWorksAndAMissingFileIsLoggedOnce) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::LogCapture log;
    std::string error;
    auto device = sdl::createAudioDevice(error);
    ASSERT_TRUE(device) << error;
    writeWav(dir_ / "a.wav", kRate / 20, 5);
    const rt::AudioClip clip{"a", "a", (dir_ / "a.wav").string(), rt::ClipLength(0.05)};
    const rt::AudioClip missing{"gone", "gone", (dir_ / "gone.ogg").string(), rt::ClipLength(1)};
    for (int i = 0; i < 40; ++i) device->play(static_cast<std::uint32_t>(i % 3), clip, 0.7f, false, true);
    device->play(5, missing, 1, false, false);
    device->play(5, missing, 1, true, false);
    device->setVolume(0, 0.2f);
    device->stop(0);
    device->stop(99);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.containsError("gone.ogg"));
}

TEST_F(SdlAudio, StreamedClipsReachTheOutputSampleForSampleAndStop) {
    const fs::path output = dir_ / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    const auto song = writeWav(dir_ / "song.wav", kRate / 2, 6);
    const auto loop = writeWav(dir_ / "loop.wav", kRate / 10, 7);
    const rt::AudioClip songAudio{"song", "song", (dir_ / "song.wav").string(), rt::ClipLength(0.5)};
    const rt::AudioClip loopAudio{"loop", "loop", (dir_ / "loop.wav").string(), rt::ClipLength(0.1)};
    const rt::AudioClip tone{"tone", "tone", fixture("tone.ogg"), rt::ClipLength(0.3)};
    std::size_t samplesAtStop = 0;
    int streamsWhilePlaying = 0, streamsAfterStop = 0;
    {
        std::string error;
        auto device = sdl::createAudioDevice(error);
        ASSERT_TRUE(device) << error;
        auto* mixer = dynamic_cast<sdl::detail::MixerDevice*>(device.get());
        ASSERT_NE(mixer, nullptr);
        mixer->setStreamThreshold(0);  // every clip streamed
        mixer->play(1, songAudio, 1.0f, false, true);
        sleepFor(0.7);
        mixer->play(3, tone, 1.0f, false, false);  // after the song, so that each is heard alone
        sleepFor(0.5);
        mixer->play(2, loopAudio, 1.0f, true, false);
        sleepFor(0.4);
        streamsWhilePlaying = mixer->streamsPlaying();  // the loop; the song and the tone are over
        mixer->stop(2);
        streamsAfterStop = mixer->streamsPlaying();
        sleepFor(0.1);
        samplesAtStop = readRaw(output).size();
        sleepFor(0.3);
    }
    const auto out = readRaw(output);
    EXPECT_TRUE(contains(out, song, 128)) << "the streamed clip's samples are not in the output";
    EXPECT_TRUE(has(out, stretch(song, 128, song.size() - 600))) << "the streamed clip lost its end";
    EXPECT_TRUE(has(out, stretch(loop, 128, 100))) << "the streamed loop is not heard";
    EXPECT_EQ(streamsWhilePlaying, 1);
    EXPECT_EQ(streamsAfterStop, 0);
    int peak = 0;
    for (std::int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 14000) << "the streamed Ogg tone is not heard";
    const bool silent = std::all_of(out.begin() + static_cast<std::ptrdiff_t>(samplesAtStop), out.end(),
                                    [](std::int16_t v) { return v == 0; });
    EXPECT_TRUE(silent);
}

// The stream without a device: the samples of a file in any piece size, converted to the output's
// rate and channels, and a buffer that stays small however long the clip plays.
TEST_F(SdlAudio, ClipStreamReadsPiecesAndKeepsItsBufferSmall) {
    const auto stereo = writeWav(dir_ / "stereo.wav", kRate, 8);
    const auto mono = writeWav(dir_ / "mono.wav", kRate / 4, 9, 1);
    std::string error;
    // Same format: a copy, whatever the piece size.
    for (std::size_t piece : {std::size_t{1}, std::size_t{333}, std::size_t{4096}}) {
        auto s = sdl::detail::ClipStream::open((dir_ / "stereo.wav").string(), kRate, 2, error);
        ASSERT_TRUE(s) << error;
        std::vector<std::int16_t> got, buf(piece * 2);
        while (std::size_t n = s->read(buf.data(), piece)) got.insert(got.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n * 2));
        EXPECT_EQ(got, stereo) << piece;
    }
    // Mono to stereo: each sample on both sides.
    auto m = sdl::detail::ClipStream::open((dir_ / "mono.wav").string(), kRate, 2, error);
    ASSERT_TRUE(m) << error;
    std::vector<std::int16_t> two(mono.size() * 2 + 20);
    ASSERT_EQ(m->read(two.data(), mono.size() + 10), mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) ASSERT_TRUE(two[2 * i] == mono[i] && two[2 * i + 1] == mono[i]) << i;
    // Ogg at half the rate: half as many frames, the tone's 0.3 s.
    struct Rate {
        int rate;
        std::size_t frames;
    };
    for (Rate r : {Rate{44100, 13230}, Rate{22050, 6615}, Rate{48000, 14400}}) {
        auto t = sdl::detail::ClipStream::open(fixture("tone.ogg"), r.rate, 2, error);
        ASSERT_TRUE(t) << error;
        std::vector<std::int16_t> buf(2 * 1000);
        std::size_t frames = 0;
        while (std::size_t n = t->read(buf.data(), 1000)) frames += n;
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(r.frames), 2) << r.rate;
    }
    // Ten minutes of a looped clip through a stream: its buffer does not grow.
    auto l = sdl::detail::ClipStream::open(fixture("tone.ogg"), kRate, 2, error);
    ASSERT_TRUE(l) << error;
    l->loop = true;
    std::vector<std::int16_t> buf(2 * 1024);
    const std::size_t early = (l->read(buf.data(), 1024), l->bufferedSamples());
    for (int i = 0; i < 600 * kRate / 1024; ++i) ASSERT_EQ(l->read(buf.data(), 1024), 1024u);
    EXPECT_LE(l->bufferedSamples(), std::max<std::size_t>(early, 3 * sdl::detail::ClipStream::kPieceFrames * 2));
    // Not a clip: no stream, and why.
    for (const fs::path& bad : {dir_ / "none.ogg", fs::path(fixture("white.png")), dir_ / "none.wav"}) {
        error.clear();
        EXPECT_EQ(sdl::detail::ClipStream::open(bad.string(), kRate, 2, error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Every uncompressed WAV coding a pack may hold decodes to the same 16-bit samples.
TEST_F(SdlAudio, ClipStreamDecodesEveryUncompressedWavCoding) {
    const std::vector<std::int16_t> want{-32768, -256, 0, 256, 12800, 32512};  // exact in 8 bits too
    auto bytesOf = [&](int bits, bool isFloat) {
        std::string data;
        for (std::int16_t v : want) {
            if (isFloat && bits == 32) {
                const float f = static_cast<float>(v) / 32768.0f;
                data.append(reinterpret_cast<const char*>(&f), 4);
            } else if (isFloat) {
                const double f = v / 32768.0;
                data.append(reinterpret_cast<const char*>(&f), 8);
            } else if (bits == 8) {
                data += static_cast<char>(v / 256 + 128);
            } else {
                const std::int32_t wide = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << (bits - 16));
                data.append(reinterpret_cast<const char*>(&wide), static_cast<std::size_t>(bits / 8));
            }
        }
        return data;
    };
    struct Coding {
        std::uint16_t code, bits;
        bool extensible;
    };
    for (Coding c : {Coding{1, 8, false}, Coding{1, 16, false}, Coding{1, 24, false}, Coding{1, 32, false},
                     Coding{3, 32, false}, Coding{3, 64, false}, Coding{1, 16, true}, Coding{3, 32, true}}) {
        const fs::path file = dir_ / "coded.wav";
        writeWavFile(file, bytesOf(c.bits, c.code == 3), c.code, c.bits, 1, 8000, c.extensible);
        std::string error;
        auto s = sdl::detail::ClipStream::open(file.string(), 8000, 1, error);
        ASSERT_TRUE(s) << c.code << "/" << c.bits << ": " << error;
        std::vector<std::int16_t> got(want.size() + 4);
        got.resize(s->read(got.data(), got.size()));
        EXPECT_EQ(got, want) << c.code << "/" << c.bits << (c.extensible ? " extensible" : "");
    }
    // A compressed coding (ADPCM), and a header claiming a thousand channels, are refused with the reason.
    writeWavFile(dir_ / "adpcm.wav", std::string(64, '\0'), 2, 4, 1, 8000);
    writeWavFile(dir_ / "wide.wav", std::string(4000, '\0'), 1, 16, 1000, 8000);
    for (auto [file, reason] : {std::pair{"adpcm.wav", "coding 2"}, std::pair{"wide.wav", "1000 channels"}}) {
        std::string error;
        EXPECT_EQ(sdl::detail::ClipStream::open((dir_ / file).string(), 8000, 1, error), nullptr) << file;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

// The mixing itself, on a device that pulls no samples by itself: voices add up and clamp at full
// scale, an ended voice frees its slot, and with every voice busy the oldest sound gives way.
TEST_F(SdlAudio, VoicesAddUpClampAndGiveWayOldestFirst) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = sdl::detail::MixerDevice::open(error, sdl::detail::MixerDevice::Start::Paused);
    ASSERT_TRUE(mixer) << error;
    ASSERT_EQ(mixer->rate(), kRate);
    ASSERT_EQ(mixer->channels(), 2);
    // A stereo clip of one level throughout.
    std::map<std::pair<int, int>, rt::AudioClip> clips;
    auto level = [&](int value, int frames = kRate / 10) -> const rt::AudioClip& {
        const std::pair key{value, frames};
        if (!clips.count(key)) {
            const fs::path file = dir_ / ("level" + std::to_string(value) + "-" + std::to_string(frames) + ".wav");
            writeWav(file, std::vector<std::int16_t>(static_cast<std::size_t>(frames) * 2, static_cast<std::int16_t>(value)));
            clips[key] = {"l", "l", file.string(), rt::ClipLength(static_cast<double>(frames) / kRate)};
        }
        return clips[key];
    };
    std::vector<std::int16_t> out(2 * 256);
    auto mixed = [&](std::size_t frames = 256) {
        mixer->mix(out.data(), frames);
        const bool even = std::all_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(frames * 2),
                                      [&](std::int16_t v) { return v == out[0]; });
        return even ? out[0] : std::numeric_limits<std::int16_t>::min() + 1;  // no level any voice makes alone
    };
    struct Sum {
        std::vector<std::pair<int, float>> voices;  // level, volume
        int heard;
    };
    for (const Sum& sum : {Sum{{{10000, 1.0f}, {3000, 0.5f}}, 11500}, Sum{{{20000, 1.0f}, {-20000, 1.0f}}, 0},
                           Sum{{{30000, 1.0f}, {20000, 1.0f}}, 32767}, Sum{{{-30000, 1.0f}, {-20000, 1.0f}, {-100, 1.0f}}, -32768}}) {
        std::uint32_t source = 1;
        for (auto [value, volume] : sum.voices) mixer->play(source++, level(value), volume, false, false);
        EXPECT_EQ(mixed(), sum.heard) << sum.voices.size() << " voices from " << sum.voices[0].first;
        for (std::uint32_t s = 1; s < source; ++s) mixer->stop(s);
    }
    EXPECT_EQ(mixer->voicesSounding(), 0);
    EXPECT_EQ(mixed(), 0);

    // A clip of 100 frames ends within the pass that reaches its end, and its slot is free again.
    mixer->play(1, level(100), 1.0f, false, true);
    mixer->play(2, level(5, 100), 1.0f, false, true);
    for (int i = 0; i < sdl::detail::MixerDevice::kMaxVoices - 3; ++i) mixer->play(3, level(1), 1.0f, false, true);
    EXPECT_EQ(mixer->voicesSounding(), sdl::detail::MixerDevice::kMaxVoices - 1);
    mixer->mix(out.data(), 100);
    EXPECT_EQ(out[2 * 99], 100 + 5 + 61);
    EXPECT_EQ(mixer->voicesSounding(), sdl::detail::MixerDevice::kMaxVoices - 2);
    mixer->play(4, level(7), 1.0f, false, true);  // takes the free slot: all still sound
    mixer->play(4, level(7), 1.0f, false, true);  // the last free one
    EXPECT_EQ(mixer->voicesSounding(), sdl::detail::MixerDevice::kMaxVoices);
    EXPECT_EQ(mixed(), 100 + 61 + 14);
    mixer->play(5, level(1000), 1.0f, false, true);  // all busy: the first sound (100) gives way
    EXPECT_EQ(mixer->voicesSounding(), sdl::detail::MixerDevice::kMaxVoices);
    mixer->stop(3);
    EXPECT_EQ(mixed(), 14 + 1000);
}

TEST_F(SdlAudio, WithNoDeviceThereIsNoOutputAndAReason) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(sdl::createAudioDevice(error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
