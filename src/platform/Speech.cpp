#include "platform/Speech.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/Files.h"
#include "platform/Utf8.h"

#if DALAWA_HAVE_SPEECH
#include <espeak-ng/espeak_ng.h>
#endif

namespace dalawa::rt {

namespace fs = std::filesystem;

bool detail::spokenText(const std::string& text, std::string& out, std::string& error) {
    if (!utf8::valid(text)) {
        error = "the text to speak is not valid UTF-8";
        return false;
    }
    std::string kept;
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = utf8::next(text, i);
        // A line break or tab between two names still parts them.
        if ((c >= 0x09 && c <= 0x0D) || c == 0x85) {
            kept += ' ';
        } else if (c >= 0x20 && (c < 0x7F || c > 0x9F)) {
            utf8::append(kept, c);
        }
    }
    out = utf8::trim(kept);
    std::size_t chars = 0;
    for (i = 0; i < out.size() && chars < kMaxSpokenCharacters; ++chars) utf8::next(out, i);
    out = utf8::trim(std::string_view(out).substr(0, i));
    if (out.empty()) {
        error = "there is nothing to speak: the text is empty once control characters are removed";
        return false;
    }
    return true;
}

namespace {

// Samples quieter than this (0.5% of full scale) count as silence at the ends of a clip.
constexpr double kSilence = 0.005;
// Kept before the first sound, so its attack is not cut, and after the last, so it can fade.
constexpr double kLeadSeconds = 0.01;
constexpr double kTailSeconds = 0.15;
// The level of the pack's voices (tools/voices/loudness.sh): RMS and the highest peak, in dBFS.
constexpr double kTargetRmsDb = -20.0;
constexpr double kPeakCeilingDb = -1.0;
// The soft limiter leaves samples below this untouched.
constexpr double kLimiterKnee = 0.7;
// A near-silent result is not boosted into noise.
constexpr double kMaxGainDb = 30.0;

double fromDb(double db) { return std::pow(10.0, db / 20.0); }

double rmsOf(const std::vector<double>& x) {
    double sum = 0.0;
    for (double v : x) sum += v * v;
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// Bends samples above the knee smoothly towards the ceiling, which they never reach.
double softLimit(double v, double ceiling) {
    const double a = std::abs(v);
    if (a <= kLimiterKnee) return v;
    const double room = ceiling - kLimiterKnee;
    return std::copysign(kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room), v);
}

}  // namespace

std::vector<std::int16_t> detail::trimmedAndLevelled(const std::vector<std::int16_t>& raw, int rate) {
    if (rate <= 0) return {};
    const auto loud = [](std::int16_t s) { return std::abs(static_cast<int>(s)) > kSilence * 32768.0; };
    const auto first = std::find_if(raw.begin(), raw.end(), loud);
    if (first == raw.end()) return {};
    const auto last = std::find_if(raw.rbegin(), raw.rend(), loud).base();
    const auto lead = static_cast<std::ptrdiff_t>(kLeadSeconds * rate);
    const auto tail = static_cast<std::ptrdiff_t>(kTailSeconds * rate);
    const auto from = first - std::min(lead, first - raw.begin());
    const auto to = last + std::min(tail, raw.end() - last);

    std::vector<double> x;
    x.reserve(static_cast<std::size_t>(to - from));
    for (auto it = from; it != to; ++it) x.push_back(*it / 32768.0);
    double peak = 0.0;
    for (double v : x) peak = std::max(peak, std::abs(v));

    const double target = fromDb(kTargetRmsDb);
    const double ceiling = fromDb(kPeakCeilingDb);
    double gain = std::min(target / rmsOf(x), fromDb(kMaxGainDb));
    std::vector<double> y(x.size());
    for (int pass = 0; pass < 4; ++pass) {
        const bool limit = peak * gain > ceiling;
        for (std::size_t i = 0; i < x.size(); ++i) y[i] = limit ? softLimit(x[i] * gain, ceiling) : x[i] * gain;
        const double level = rmsOf(y);
        if (!limit || level <= 0.0 || std::abs(20.0 * std::log10(level / target)) < 0.2) break;
        gain = std::min(gain * target / level, fromDb(kMaxGainDb));
    }

    std::vector<std::int16_t> out(y.size());
    for (std::size_t i = 0; i < y.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(y[i] * 32768.0), -32768L, 32767L));
    return out;
}

namespace {

#if DALAWA_HAVE_SPEECH

struct Voice {
    const char* name;
    int wordsPerMinute;
};

// The voices and speeds the demo pack's clips are made with (tools/voices/make_voices.sh).
bool voiceFor(const std::string& language, Voice& voice, std::string& error) {
    if (language == "en") {
        voice = {"en-us", 140};
    } else if (language == "fil") {
        voice = {"es-419", 135};
    } else {
        error = "no voice for the language \"" + utf8::shorten(utf8::repaired(language), 16) +
                "\": speech knows \"en\" and \"fil\"";
        return false;
    }
    return true;
}

void putLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// A mono 16-bit PCM WAV file of samples.
std::string wavFile(const std::vector<std::int16_t>& samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);                                     // format chunk size
    putLe(out, 1, 2);                                      // PCM
    putLe(out, 1, 2);                                      // mono
    putLe(out, static_cast<std::uint32_t>(rate), 4);       // frames per second
    putLe(out, static_cast<std::uint32_t>(rate) * 2, 4);   // bytes per second
    putLe(out, 2, 2);                                      // bytes per frame
    putLe(out, 16, 2);                                     // bits per sample
    out += "data";
    putLe(out, dataBytes, 4);
    for (std::int16_t s : samples) putLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

// The synthesizer is one global state: started once, used by one call at a time.
struct Synthesizer {
    std::mutex mutex;
    bool started = false;
    bool ready = false;
    std::string failure;
    int rate = 0;
    // Where the callback puts the samples of the running call (null between calls).
    std::vector<std::int16_t>* sink = nullptr;
    std::size_t maxSamples = 0;
    bool overflowed = false;
};

Synthesizer& synthesizer() {
    static Synthesizer s;
    return s;
}

std::string statusText(espeak_ng_STATUS status) {
    char buffer[256] = {};
    espeak_ng_GetStatusCodeMessage(status, buffer, sizeof buffer);
    return buffer[0] != '\0' ? std::string(buffer) : "error " + std::to_string(static_cast<long>(status));
}

// Runs inside the synthesis call, on its thread, with the mutex held.
int collectSamples(short* wav, int count, espeak_EVENT*) {
    Synthesizer& s = synthesizer();
    if (s.sink == nullptr) return 1;
    if (wav == nullptr || count <= 0) return 0;
    if (s.sink->size() + static_cast<std::size_t>(count) > s.maxSamples) {
        s.overflowed = true;
        return 1;
    }
    s.sink->insert(s.sink->end(), wav, wav + count);
    return 0;
}

// Starts the synthesizer on first use; the outcome (and a failure's reason) is kept. The mutex is held.
bool start(Synthesizer& s) {
    if (s.started) return s.ready;
    s.started = true;
    // The same steps as espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, ...), which exits the process or
    // hides the failure when the voice data cannot be read; these report it.
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK) {
        s.failure = "the speech synthesizer could not start (" + statusText(status) +
                    "); is espeak-ng-data installed, or ESPEAK_DATA_PATH set to its folder?";
        return false;
    }
    status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status != ENS_OK) {
        s.failure = "the speech synthesizer could not start its output (" + statusText(status) + ")";
        return false;
    }
    s.rate = espeak_ng_GetSampleRate();
    if (s.rate <= 0) {
        s.failure = "the speech synthesizer reports no sample rate";
        return false;
    }
    espeak_SetSynthCallback(collectSamples);
    s.ready = true;
    return true;
}

// The raw samples of text in voice; false with a reason. The mutex is held and s is ready.
bool synthesize(Synthesizer& s, const std::string& text, const Voice& voice, std::vector<std::int16_t>& samples,
                std::string& error) {
    espeak_ng_STATUS status = espeak_ng_SetVoiceByName(voice.name);
    if (status != ENS_OK) {
        error = std::string("the speech voice ") + voice.name + " is not available (" + statusText(status) +
                "); is espeak-ng-data complete?";
        return false;
    }
    espeak_ng_SetParameter(espeakRATE, voice.wordsPerMinute, 0);
    espeak_ng_SetParameter(espeakPITCH, 50, 0);
    // Far more than 64 characters take to say; a guard against a runaway, not a limit on names.
    s.maxSamples = static_cast<std::size_t>(s.rate) * 30;
    s.overflowed = false;
    s.sink = &samples;
    // Plain UTF-8 text only: without espeakSSML and espeakPHONEMES, "<...>" and "[[...]]" are read as
    // text, so a name cannot carry markup or phoneme codes into the synthesizer.
    status = espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                                  nullptr);
    s.sink = nullptr;
    if (s.overflowed) {
        error = "the speech synthesizer made more than 30 seconds of sound for a short text";
        return false;
    }
    if (status != ENS_OK) {
        error = "the speech synthesizer failed (" + statusText(status) + ")";
        return false;
    }
    return true;
}

#endif  // DALAWA_HAVE_SPEECH

}  // namespace

bool speechAvailable() {
#if DALAWA_HAVE_SPEECH
    Synthesizer& s = synthesizer();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return start(s);
#else
    return false;
#endif
}

bool synthesizeToWav(const std::string& text, const std::string& language, const fs::path& file,
                     std::string& error) {
#if DALAWA_HAVE_SPEECH
    Voice voice{};
    if (!voiceFor(language, voice, error)) return false;
    std::string spoken;
    if (!detail::spokenText(text, spoken, error)) return false;
    if (file.empty() || !file.has_filename()) {
        error = "no file name to write the speech to";
        return false;
    }
    // The caller owns the folder; a clip is never the reason a folder appears.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "cannot write the speech to " + file.string() + ": the folder " + folder.string() + " does not exist";
        return false;
    }

    std::vector<std::int16_t> raw;
    int rate = 0;
    {
        Synthesizer& s = synthesizer();
        const std::lock_guard<std::mutex> lock(s.mutex);
        if (!start(s)) {
            error = s.failure;
            return false;
        }
        if (!synthesize(s, spoken, voice, raw, error)) return false;
        rate = s.rate;
    }
    const std::vector<std::int16_t> clip = detail::trimmedAndLevelled(raw, rate);
    if (clip.empty()) {
        error = "the speech synthesizer made no sound for \"" + utf8::shorten(spoken) + "\"";
        return false;
    }
    std::string writeError;
    if (!writeFileAtomic(file, wavFile(clip, rate), writeError)) {
        error = "cannot write the speech to " + file.string() + ": " + writeError;
        return false;
    }
    return true;
#else
    (void)text;
    (void)language;
    (void)file;
    error = "speech synthesis is not built in";
    return false;
#endif
}

std::string spokenFileTag(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    char out[9];
    std::snprintf(out, sizeof out, "%08x", h);
    return out;
}

}  // namespace dalawa::rt
