/*
 * Handles UTF-8 text on top of utf8proc: checking and repairing it, stepping through it, and
 * folding or composing it for comparison. Most loops share next, which moves at least one byte
 * even over ill-formed input, so they end; append is the way back from code points to bytes. Case
 * folding and composition pass through mapped, which repairs its input first, and the comparisons
 * rest on fold. The functions share no state.
 */
#include "platform/Utf8.h"

#include <cstdlib>
#include <memory>

#include <utf8proc.h>

namespace dalawa::rt::utf8 {
namespace {

// A string_view need not end in a zero byte, so callers pass its size along with this pointer.
const utf8proc_uint8_t* bytes(std::string_view s) { return reinterpret_cast<const utf8proc_uint8_t*>(s.data()); }

// utf8proc_map with the given options; ill-formed input is made well-formed first.
std::string mapped(std::string_view s, int options) {
    // utf8proc_map fails on ill-formed UTF-8, so without the repair one bad byte would leave the
    // whole text unmapped.
    std::string input = repaired(s);
    utf8proc_uint8_t* out = nullptr;
    const utf8proc_ssize_t n = utf8proc_map(bytes(input), static_cast<utf8proc_ssize_t>(input.size()), &out,
                                            static_cast<utf8proc_option_t>(options));
    // utf8proc_map allocates the result with malloc and the caller must free it. Taking ownership
    // before the error test covers both returns.
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
    if (n < 0) return input;  // only for out-of-memory: the text stays as it was
    return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
}

}  // namespace

// Calls utf8proc_iterate itself instead of next, because next gives the same U+FFFD for a bad byte
// and for one really in the text.
std::size_t firstInvalid(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t n =
            utf8proc_iterate(bytes(s.substr(i)), static_cast<utf8proc_ssize_t>(s.size() - i), &c);
        if (n <= 0) return i;
        i += static_cast<std::size_t>(n);
    }
    return std::string_view::npos;
}

bool valid(std::string_view s) { return firstInvalid(s) == std::string_view::npos; }

char32_t next(std::string_view s, std::size_t& i) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(bytes(s.substr(i)), static_cast<utf8proc_ssize_t>(s.size() - i), &c);
    if (n <= 0) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(n);
    return static_cast<char32_t>(c);
}

std::u32string decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out += next(s, i);
    return out;
}

std::string repaired(std::string_view s) {
    if (valid(s)) return std::string(s);
    std::string out;
    // A replaced byte grows from one byte to three, so the 8 spare bytes cover four replacements
    // before the buffer must grow.
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size();) append(out, next(s, i));
    return out;
}

std::string singleLine(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        // The start offset gives the bytes used by this character, and lets the original bytes be
        // copied without encoding again.
        const std::size_t start = i;
        const char32_t c = next(s, i);
        if (c == kReplacement && i - start == 1) continue;  // an ill-formed byte, not a typed U+FFFD
        const auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
        if (cat == UTF8PROC_CATEGORY_CC || cat == UTF8PROC_CATEGORY_ZL || cat == UTF8PROC_CATEGORY_ZP) continue;
        out.append(s.substr(start, i - start));
    }
    return out;
}

void append(std::string& out, char32_t c) {
    utf8proc_uint8_t buf[4];
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so they become U+FFFD and the
    // output stays well-formed.
    if (!utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(c))) c = kReplacement;
    const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

std::string encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) append(out, c);
    return out;
}

// An ill-formed byte counts as one, and so does a combining mark: "n" plus a combining tilde gives
// 2.
std::size_t length(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count) next(s, i);
    return count;
}

std::string shorten(std::string_view s, std::size_t maxChars) {
    if (s.size() <= maxChars) return std::string(s);  // no more characters than bytes
    // Without this case the loop would return the ellipsis, one character more than allowed.
    if (maxChars == 0) return {};
    std::size_t i = 0, keep = 0;  // keep: where the first maxChars - 1 characters end
    for (std::size_t count = 0; i < s.size(); ++count) {
        // With maxChars 3 and "abcd", keep becomes 2 at count 2; count 3 finds another character,
        // so the result is "ab" and the ellipsis. A text of exactly 3 characters ends the loop
        // first and is returned whole.
        if (count + 1 == maxChars) keep = i;
        if (count == maxChars) return std::string(s.substr(0, keep)) + "\u2026";
        next(s, i);
    }
    return std::string(s);
}

std::string fold(std::string_view s) { return mapped(s, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD); }

std::string composed(std::string_view s) { return mapped(s, UTF8PROC_STABLE | UTF8PROC_COMPOSE); }

// U+0085 and U+FEFF are tested by value because their categories are control and format, not
// separator.
bool isSpace(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    const auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
    return cat == UTF8PROC_CATEGORY_ZS || cat == UTF8PROC_CATEGORY_ZL || cat == UTF8PROC_CATEGORY_ZP ||
           c == 0x85 || c == 0xFEFF;
}

std::string trim(std::string_view s) {
    // Works on code points because a space may take several bytes. Ill-formed bytes inside the
    // text therefore come back as U+FFFD.
    const std::u32string d = decode(s);
    std::size_t b = 0, e = d.size();
    while (b < e && isSpace(d[b])) ++b;
    while (e > b && isSpace(d[e - 1])) --e;
    return encode(std::u32string_view(d).substr(b, e - b));
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) { return fold(a) == fold(b); }

// Spaces inside the text still count: "a b" and "a  b" differ.
bool sameWord(std::string_view a, std::string_view b) { return equalsIgnoreCase(trim(a), trim(b)); }

char32_t toLower(char32_t c) { return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c))); }
char32_t toUpper(char32_t c) { return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c))); }

bool isMark(char32_t c) {
    const auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
    return cat == UTF8PROC_CATEGORY_MN || cat == UTF8PROC_CATEGORY_MC || cat == UTF8PROC_CATEGORY_ME;
}

bool isLetter(char32_t c) {
    // Relies on utf8proc numbering the five letter categories (Lu, Ll, Lt, Lm, Lo) in a row.
    const auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
    return cat >= UTF8PROC_CATEGORY_LU && cat <= UTF8PROC_CATEGORY_LO;
}

}  // namespace dalawa::rt::utf8
