// Speaking typed names: clips of a sensible length at the voices' level with no long silence at
// their ends, outside text cleaned, cut and read as plain text, refusals that leave no file, and
// calls from two threads at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/ClipInfo.h"
#include "platform/Files.h"
#include "platform/Speech.h"

using namespace dalawa::rt;
namespace fs = std::filesystem;

namespace {

class Speech : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("dalawa-speech-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// The tests that need the synthesizer; CI installs it, so they run there.
class SpeechSynthesis : public Speech {
protected:
    void SetUp() override {
        if (!speechAvailable()) GTEST_SKIP() << "built without speech synthesis, or it could not start";
        Speech::SetUp();
    }
};

struct Wav {
    int rate = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// The samples of a mono 16-bit PCM WAV with the plain 44-byte header; fails the test otherwise.
Wav readWav(const fs::path& file) {
    std::string bytes, error;
    Wav wav;
    EXPECT_TRUE(readFile(file, bytes, error)) << error;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0) {
        ADD_FAILURE() << file << " is not a plain WAV file";
        return wav;
    }
    EXPECT_EQ(le(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(le(bytes, 20, 2), 1u) << "not PCM";
    EXPECT_EQ(le(bytes, 22, 2), 1u) << "not mono";
    EXPECT_EQ(le(bytes, 34, 2), 16u) << "not 16-bit";
    EXPECT_EQ(le(bytes, 40, 4), bytes.size() - 44);
    wav.rate = static_cast<int>(le(bytes, 24, 4));
    EXPECT_EQ(le(bytes, 28, 4), static_cast<std::uint32_t>(wav.rate) * 2);
    wav.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
    return wav;
}

double dbfs(double linear) { return 20.0 * std::log10(linear / 32768.0); }

double rmsDb(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (std::int16_t v : s) sum += static_cast<double>(v) * v;
    return dbfs(std::sqrt(sum / static_cast<double>(s.size())));
}

double clipSeconds(const fs::path& file) {
    double seconds = -1;
    std::string error;
    EXPECT_TRUE(readClipInfo(file.string(), seconds, error)) << error;
    return seconds;
}

TEST_F(SpeechSynthesis, ANameInEitherLanguageIsAShortClipAtTheVoicesLevel) {
    const struct {
        const char* text;
        const char* language;
    } cases[] = {{"Ana", "en"}, {"Oliver", "en"}, {"Maria", "fil"}, {"Juan dela Cruz", "fil"}, {"Niño", "fil"},
                 {". . . Ana . . .", "fil"}};  // pauses the synthesizer leaves silent at the end
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.language);
        const fs::path file = dir_ / "name.wav";
        std::string error;
        ASSERT_TRUE(synthesizeToWav(c.text, c.language, file, error)) << error;
        const double seconds = clipSeconds(file);
        EXPECT_GE(seconds, 0.2);
        EXPECT_LE(seconds, 3.0);
        const Wav wav = readWav(file);
        ASSERT_GT(wav.rate, 0);
        EXPECT_NEAR(static_cast<double>(wav.samples.size()) / wav.rate, seconds, 0.001);
        EXPECT_NEAR(rmsDb(wav.samples), -20.0, 0.5);
        int peak = 0;
        for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(dbfs(peak), -1.0);
        // Sound starts within 50 ms and ends within 200 ms of the clip's ends.
        const auto loud = [](std::int16_t s) { return std::abs(static_cast<int>(s)) > 164; };
        const auto first = std::find_if(wav.samples.begin(), wav.samples.end(), loud) - wav.samples.begin();
        const auto last = wav.samples.rend() - std::find_if(wav.samples.rbegin(), wav.samples.rend(), loud);
        EXPECT_LE(static_cast<double>(first) / wav.rate, 0.05);
        EXPECT_LE(static_cast<double>(static_cast<std::ptrdiff_t>(wav.samples.size()) - last) / wav.rate, 0.2);
    }
}

double peakDb(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return dbfs(peak);
}

// A 200 Hz tone of amplitude (of full scale) for seconds, between stretches of silence.
std::vector<std::int16_t> tone(double amplitude, double seconds, double silenceBefore, double silenceAfter,
                               int rate = 22050) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(silenceBefore * rate), 0);
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
        s.push_back(static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2 * M_PI * 200.0 * i / rate))));
    s.resize(s.size() + static_cast<std::size_t>(silenceAfter * rate), 0);
    return s;
}

// The level of the pack's voices by a plain gain, up or down; where that gain would clip the
// peaks, a soft limit holds them under -1 dBFS and the level still comes out at the target.
TEST(SpeechLevel, SoundIsTrimmedAndLevelledWithPeaksUnderTheCeiling) {
    const int rate = 22050;
    // Clicks of 0.6 of full scale every 0.1 s over a tone at -29 dBFS: the gain the level needs
    // would put them past full scale.
    std::vector<std::int16_t> clicks = tone(0.05, 1.0, 0.0, 0.0);
    for (std::size_t i = 1000; i + 5 < clicks.size(); i += 2205)
        for (std::size_t k = 0; k < 5; ++k) clicks[i + k] = static_cast<std::int16_t>(k % 2 ? -19660 : 19660);
    const struct {
        const char* name;
        std::vector<std::int16_t> raw;
        double toneSeconds, seconds;  // the result holds the sound, 10 ms before it and 150 ms after it
        bool plainGain;
    } cases[] = {
        {"quiet tone in silence", tone(0.01, 0.5, 0.5, 0.8), 0.5, 0.66, true},
        {"loud tone", tone(0.9, 0.5, 0.0, 0.05), 0.5, 0.55, true},
        {"quiet tone with loud clicks", clicks, 1.0, 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::int16_t> out = detail::trimmedAndLevelled(c.raw, rate);
        EXPECT_NEAR(static_cast<double>(out.size()) / rate, c.seconds, 0.002);
        EXPECT_NEAR(rmsDb(out), -20.0, 0.2);
        EXPECT_LT(peakDb(out), -1.0);
        if (c.plainGain) {
            // A sine's peak stands 3 dB over its RMS (and the kept silence lowers the RMS of the
            // whole): nothing has bent it.
            EXPECT_NEAR(peakDb(out), -20.0 + 3.01 + 10.0 * std::log10(c.seconds / c.toneSeconds), 0.1);
        }
    }
    EXPECT_TRUE(detail::trimmedAndLevelled(tone(0.004, 0.5, 0.1, 0.1), rate).empty());
    EXPECT_TRUE(detail::trimmedAndLevelled({}, rate).empty());
}

// Control characters and surrounding space are removed, and only the first 64 characters (not bytes)
// are kept; markup stays plain text for the synthesizer to read as text.
TEST(SpokenText, OutsideTextIsCleanedBeforeItIsSpoken) {
    const std::string sixtyFour = "Ana Maria Luisa Teresa Josefina Carmela Rosario Dolores Pilar Lu";
    ASSERT_EQ(sixtyFour.size(), kMaxSpokenCharacters);
    std::string enye;
    for (int i = 0; i < 70; ++i) enye += "\xC3\xB1";
    const struct {
        std::string text, spoken;
    } cases[] = {
        {"  Ana\t\n", "Ana"},
        {"Ana\tMaria\r\nCruz", "Ana Maria  Cruz"},
        {"A\x01n\x1b[31ma\x7f", "An[31ma"},
        {"\xC2\x85" "Ana\xC2\x9F" "Cruz\xC2\x85" "x", "AnaCruz x"},  // C1 controls: NEL parts words
        {"Ni\xC3\xB1o", "Ni\xC3\xB1o"},
        {sixtyFour + "cia dela Cruz", sixtyFour},
        {sixtyFour.substr(0, 63) + " dela Cruz", sixtyFour.substr(0, 63)},
        {enye, enye.substr(0, 128)},
        {"<speak>[[a]]</speak>", "<speak>[[a]]</speak>"},
    };
    for (const auto& c : cases) {
        std::string spoken, error;
        EXPECT_TRUE(detail::spokenText(c.text, spoken, error)) << c.text << ": " << error;
        EXPECT_EQ(spoken, c.spoken);
    }
    for (const std::string& text : {std::string(), std::string(" \x01\t\n\x7f\xC2\x9B "), std::string("An\xFF"),
                                    std::string("\xC0\x80", 2)}) {
        std::string spoken, error;
        EXPECT_FALSE(detail::spokenText(text, spoken, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// A long text is cut, not spoken whole (the whole of this one takes over fifteen seconds).
TEST_F(SpeechSynthesis, ALongTextIsCutToASayableLength) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += "Maria Clara de los Santos ";
    std::string error;
    ASSERT_TRUE(synthesizeToWav(text, "fil", dir_ / "long.wav", error)) << error;
    ASSERT_TRUE(synthesizeToWav(text.substr(0, kMaxSpokenCharacters), "fil", dir_ / "cut.wav", error)) << error;
    EXPECT_NEAR(clipSeconds(dir_ / "long.wav"), clipSeconds(dir_ / "cut.wav"), 0.1);
    EXPECT_LT(clipSeconds(dir_ / "long.wav"), 6.0);
}

// Markup and phoneme codes in a name are read as text or dropped, never obeyed: as markup, the break
// would last twenty seconds, the phonemes would say "hello" in under half a second, and the audio
// element would have the synthesizer open the file.
TEST_F(SpeechSynthesis, MarkupInTheTextIsNotObeyed) {
    const struct {
        const char* text;
        double minSeconds;
    } cases[] = {
        {"<speak>Ana</speak>", 0.2},
        {"Ana<break time=\"20s\"/>Ana", 0.2},
        {"[[h@'loU]]", 0.7},
        {"[[a]]", 0.2},
        {"<audio src=\"/etc/passwd\">Ana</audio>", 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const fs::path file = dir_ / "markup.wav";
        ASSERT_TRUE(synthesizeToWav(c.text, "en", file, error)) << error;
        EXPECT_GE(clipSeconds(file), c.minSeconds);
        EXPECT_LE(clipSeconds(file), 6.0);
    }
}

// Refusals say why and write nothing (in a build without speech too, for its own reason).
TEST_F(Speech, TextLanguageOrFolderThatCannotBeSpokenLeavesNoFile) {
    const struct {
        std::string text, language;
        fs::path file;
        const char* reason;
    } cases[] = {
        {"", "en", "a.wav", "nothing to speak"},
        {"\x01\x02\t\n \x7f", "fil", "b.wav", "nothing to speak"},
        {"Ana", "de", "c.wav", "no voice for the language \"de\""},
        {"Ana", "", "d.wav", "no voice for the language"},
        {"Ana", "en", "missing/e.wav", "does not exist"},
        {"An\xFF", "en", "f.wav", "not valid UTF-8"},
    };
    const bool available = speechAvailable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const fs::path file = dir_ / c.file;
        std::string error;
        EXPECT_FALSE(synthesizeToWav(c.text, c.language, file, error));
        if (available) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(file.parent_path()) && file.parent_path() != dir_);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
}

// The synthesizer's noise differs from call to call, so the clips are compared by length and level.
TEST_F(SpeechSynthesis, CallsFromTwoThreadsAtOnceBothSucceedLikeCallsOneAtATime) {
    std::string error;
    ASSERT_TRUE(synthesizeToWav("Ana", "en", dir_ / "ana.wav", error)) << error;
    ASSERT_TRUE(synthesizeToWav("Maria Josefina", "fil", dir_ / "maria.wav", error)) << error;
    bool ok[2] = {true, true};
    std::string errors[2];
    std::thread a([&] {
        for (int i = 0; i < 4; ++i) ok[0] = synthesizeToWav("Ana", "en", dir_ / "ana2.wav", errors[0]) && ok[0];
    });
    std::thread b([&] {
        for (int i = 0; i < 4; ++i)
            ok[1] = synthesizeToWav("Maria Josefina", "fil", dir_ / "maria2.wav", errors[1]) && ok[1];
    });
    a.join();
    b.join();
    ASSERT_TRUE(ok[0]) << errors[0];
    ASSERT_TRUE(ok[1]) << errors[1];
    for (const char* name : {"ana", "maria"}) {
        SCOPED_TRACE(name);
        const fs::path alone = dir_ / (std::string(name) + ".wav");
        const fs::path together = dir_ / (std::string(name) + "2.wav");
        EXPECT_NEAR(clipSeconds(together), clipSeconds(alone), 0.05);
        EXPECT_NEAR(rmsDb(readWav(together).samples), -20.0, 0.5);
    }
}

}  // namespace
