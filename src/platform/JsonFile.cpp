#include "platform/JsonFile.h"

#include <optional>

#include "platform/Files.h"
#include "platform/Utf8.h"

namespace dalawa::rt {

namespace {

// Both numbers count from 1 and the column counts bytes, not characters. For "ab\ncd" and offset 4
// the newline sets line to 2 and lineStart to 3, which gives column 2. An offset past the end is
// clamped to the end.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Where the nesting first goes deeper than the limit: the offset of that bracket.
std::size_t firstTooDeep(std::string_view text) {
    // The start events carry no position, so the text is scanned again once the parse has failed.
    // Brackets inside strings must not count, hence the tracking of quotes and of the character
    // after a backslash.
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// The library's own tree builder, with a depth limit and the error kept instead of thrown.
class LimitedBuilder {
public:
    // The false turns off exceptions in the library's builder.
    explicit LimitedBuilder(Json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    // The depth is tested before the event is forwarded, so a refused container never enters the
    // tree. Returning false makes sax_parse stop.
    bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        errorAt = position;
        errorToken = token;
        errorText = e.what();
        // The library numbers its out-of-range errors from 400, such as 406 for a number that
        // overflows.
        outOfRange = e.id >= 400 && e.id < 500;
        return false;
    }

    // What stopped the parse.
    bool tooDeep = false;
    bool outOfRange = false;  // a number beyond a double
    std::size_t errorAt = 0;  // just past the token
    std::string errorToken, errorText;

private:
    bool deeper() {
        // Depth 512 is still accepted and the 513th open bracket is refused. The end events lower
        // the count, so siblings do not add up.
        if (++depth_ <= kMaxJsonDepth) return true;
        tooDeep = true;
        return false;
    }
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of the escape "\uXXXX" at text[i], or -1.
long escapeAt(std::string_view text, std::size_t i) {
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
    long v = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const int d = hexDigit(text[k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// The text with every escape of half a surrogate pair ("\ud800" alone) as "\ufffd", or nothing
// when it has none. Such an escape is not JSON, but other programs write it, and one in a single
// name must not make a whole file unreadable.
std::optional<std::string> withoutLoneSurrogates(std::string_view text) {
    if (text.find("\\u") == std::string_view::npos) return std::nullopt;
    std::string out;
    bool changed = false, inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            inString = c == '"';
            out += c;
            continue;
        }
        if (c == '"') inString = false;
        if (c != '\\') {
            out += c;
            continue;
        }
        const long v = escapeAt(text, i);
        const bool high = v >= 0xD800 && v <= 0xDBFF, low = v >= 0xDC00 && v <= 0xDFFF;
        if (high) {
            const long next = escapeAt(text, i + 6);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                out.append(text.substr(i, 12));
                i += 11;
                continue;
            }
        }
        if (high || low) {
            out += "\\ufffd";
            changed = true;
            i += 5;
            continue;
        }
        // Any other escape: the backslash and the character it escapes.
        out += c;
        if (i + 1 < text.size()) out += text[++i];
    }
    if (!changed) return std::nullopt;
    return out;
}

}  // namespace

bool parseJson(std::string_view text, Json& out, std::string& error) {
    const std::optional<std::string> repaired = withoutLoneSurrogates(text);
    if (repaired) text = *repaired;
    Json root;
    LimitedBuilder builder(root);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) {
        out = std::move(root);
        return true;
    }
    if (builder.tooDeep) {
        error = "nested more than " + std::to_string(kMaxJsonDepth) + " deep at " + lineAndColumn(text, firstTooDeep(text));
        return false;
    }
    if (builder.outOfRange) {
        const std::size_t end = std::min(builder.errorAt, text.size());
        const std::size_t start = end >= builder.errorToken.size() ? end - builder.errorToken.size() : 0;
        error = "number " + utf8::shorten(builder.errorToken) + " at " + lineAndColumn(text, start) + " is out of range";
        return false;
    }
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ...; last read: '...'"
    // -> "malformed JSON at line 3, column 5: syntax error ...", the text read cut short.
    std::string what = builder.errorText;
    const std::string marker = "parse error at ";
    if (const auto at = what.find(marker); at != std::string::npos) what = what.substr(at + marker.size());
    const std::string lastRead = "last read: '";
    if (const auto at = what.find(lastRead); at != std::string::npos) {
        const std::size_t from = at + lastRead.size();
        const std::size_t to = what.rfind('\'');
        if (to != std::string::npos && to >= from)
            what = what.substr(0, from) + utf8::shorten(std::string_view(what).substr(from, to - from)) + what.substr(to);
    }
    error = "malformed JSON at " + what;
    return false;
}

bool readJsonFile(const std::filesystem::path& file, Json& out, std::string& error) {
    std::string text;
    // The parse runs only after a successful read, so error describes the first step that failed.
    return readFile(file, text, error) && parseJson(text, out, error);
}

}  // namespace dalawa::rt
