/*
 * Turns label markup into coloured runs in one left-to-right pass. A stack of colours, base at the
 * bottom, colours each run: an opening tag pushes, a matching close pops, and anything else is
 * copied as text. Unless the text is plain, the shown characters come from the same pass, so both
 * agree on what is a tag.
 */
#include "platform/RichText.h"

#include "platform/Utf8.h"

namespace dalawa::rt {

namespace {

// A "<color=VALUE>" tag at pos: its colour and length. The value may be quoted.
bool colorTagAt(std::string_view text, std::size_t pos, Color& color, std::size_t& len) {
    constexpr std::string_view head = "<color=";
    if (text.substr(pos, head.size()) != head) return false;
    // The longest value is "#RRGGBBAA" in quotes: looking no further keeps a text full of '<' linear.
    constexpr std::size_t kLongestValue = 11;
    // The cut text ends 19 characters after pos (7 + 11 + 1), so the '>' sits at offset 18 at the
    // latest, right after an 11-character value.
    const std::size_t close = text.substr(0, pos + head.size() + kLongestValue + 1).find('>', pos + head.size());
    if (close == std::string_view::npos) return false;
    std::string value(text.substr(pos + head.size(), close - pos - head.size()));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!Color::parse(value, color)) return false;
    len = close + 1 - pos;
    return true;
}

}  // namespace

std::vector<RichTextRun> parseRichText(std::string_view input, const Color& base) {
    std::string repaired;
    if (!utf8::valid(input)) repaired = utf8::repaired(input);
    const std::string_view text = repaired.empty() ? input : std::string_view(repaired);
    std::vector<RichTextRun> runs;
    std::vector<Color> stack{base};
    std::string current;
    // Must run before the stack changes, since the pending text belongs to the colour now on top.
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({std::move(current), stack.back()});
        current.clear();
    };
    constexpr std::string_view closeTag = "</color>";
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            Color c;
            std::size_t len = 0;
            if (colorTagAt(text, i, c, len)) {
                flush();
                stack.push_back(c);
                i += len;
                continue;
            }
            // The base is never popped, so stack.back() stays valid and a stray closing tag is
            // kept as text.
            if (stack.size() > 1 && text.substr(i, closeTag.size()) == closeTag) {
                flush();
                stack.pop_back();
                i += closeTag.size();
                continue;
            }
        }
        // Copying single bytes splits no character: in valid UTF-8 a '<' never occurs inside a
        // longer sequence.
        current += text[i++];
    }
    flush();
    return runs;
}

std::string shownText(std::string_view text, bool plain) {
    if (plain) return utf8::valid(text) ? std::string(text) : utf8::repaired(text);
    std::string shown;
    for (const RichTextRun& run : parseRichText(text, Color::black())) shown += run.text;
    return shown;
}

}  // namespace dalawa::rt
