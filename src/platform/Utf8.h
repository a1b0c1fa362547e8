// UTF-8 text: decoding, validity, case folding and trimming, in one place.
//
// Every comparison of words the app makes (an answer against the tapped label, a name against a
// record's) and the text renderer's decoding go through here, so "Ñ" and "ñ" or "É" and "é" are
// the same letter everywhere, and a broken byte never reads past its string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dalawa::rt::utf8 {

// U+FFFD, which decoding puts in place of each byte that does not start a whole, valid sequence.
inline constexpr char32_t kReplacement = 0xFFFD;

// True when s is well-formed UTF-8 (no cut or overlong sequences, no surrogates).
bool valid(std::string_view s);
// The byte offset of the first ill-formed sequence, or npos when s is valid.
std::size_t firstInvalid(std::string_view s);

// Decodes the code point at s[i] and advances i past it; an ill-formed byte yields kReplacement
// and advances by one. Requires i < s.size().
char32_t next(std::string_view s, std::size_t& i);
std::u32string decode(std::string_view s);
// s with each ill-formed byte replaced by U+FFFD (s itself when it is valid).
std::string repaired(std::string_view s);
// s as one line of typed text: each ill-formed byte dropped, and the control characters (tabs, line
// breaks and the other C0 and C1 controls, DEL) and the line and paragraph separators removed.
std::string singleLine(std::string_view s);
void append(std::string& out, char32_t c);
std::string encode(std::u32string_view s);

// The number of characters (code points).
std::size_t length(std::string_view s);
// s when it has at most maxChars characters; else its first maxChars - 1 characters and "…", cut
// between whole sequences. For echoing outside text in messages at a readable length.
std::string shorten(std::string_view s, std::size_t maxChars = 80);

// Case folded and composed (NFC), for comparing words without regard to case; ill-formed input
// is decoded with replacements first.
std::string fold(std::string_view s);
// Composed (NFC): "n" followed by a combining tilde becomes "ñ"; ill-formed input is decoded with
// replacements first.
std::string composed(std::string_view s);
// Leading and trailing white space (Unicode's separators and the ASCII controls) removed.
std::string trim(std::string_view s);
// fold(a) == fold(b).
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Both trimmed, then compared ignoring case: how typed or authored answers are judged.
bool sameWord(std::string_view a, std::string_view b);

// Lower and upper case of one character (simple mapping: one character to one).
char32_t toLower(char32_t c);
char32_t toUpper(char32_t c);
bool isLetter(char32_t c);
bool isSpace(char32_t c);
// A combining mark (categories Mn, Mc, Me): it belongs to the character before it.
bool isMark(char32_t c);

}  // namespace dalawa::rt::utf8
