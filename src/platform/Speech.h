// Speech synthesis to a clip file: a name a person typed, spoken in the voice of the demo pack's clips.
//
// The synthesizer (espeak-ng) is optional at build time. Without it, or when it cannot start (its
// voice data missing), speechAvailable() is false and every synthesis fails with a reason, so the
// caller shows the name without a voice. The clip is a mono 16-bit PCM WAV at the synthesizer's
// rate, levelled like the pack's voices (about -20 dBFS RMS, peaks under -1 dBFS), written
// atomically; the app plays it like any other clip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dalawa::rt {

// The most characters (code points) of a text that are spoken; the rest is cut off.
inline constexpr std::size_t kMaxSpokenCharacters = 64;

// True when the program was built with the synthesizer and it started. The first call starts it.
bool speechAvailable();

// Speaks text in language ("en": the en-us voice; "fil": the es-419 voice, which reads Filipino
// spelling closely) into file, replacing it. The text is outside input: control characters are
// removed, it is cut to kMaxSpokenCharacters and it is read as plain text (markup and phoneme
// codes in it are not obeyed). file's folder must exist. False with a reason a person can act on
// (empty text, unknown language, missing folder, synthesizer unavailable or failing), and then
// file is left as it was. Safe to call from any thread; calls run one at a time.
bool synthesizeToWav(const std::string& text, const std::string& language, const std::filesystem::path& file,
                     std::string& error);

// A short, stable tag of a text (8 hex digits of its FNV-1a hash) to name the file its speech is
// kept in: the same text finds its file again, and a changed text gets a new file.
std::string spokenFileTag(const std::string& text);

namespace detail {
// What synthesizeToWav speaks of text: valid UTF-8 without control characters (C0, DEL, C1; those
// that break lines or tabulate become spaces), trimmed, at most kMaxSpokenCharacters long. False with a reason when the text is not UTF-8 or nothing is left.
bool spokenText(const std::string& text, std::string& out, std::string& error);
// The synthesizer's samples (at rate per second) without the silence at either end beyond a short
// lead and tail, levelled to about -20 dBFS RMS with the peaks under -1 dBFS: a plain gain, and a
// soft limit only where the gain would push the peaks past that. Empty when there is no sound.
std::vector<std::int16_t> trimmedAndLevelled(const std::vector<std::int16_t>& raw, int rate);
}  // namespace detail

}  // namespace dalawa::rt
