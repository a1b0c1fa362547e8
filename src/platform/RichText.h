// The markup a label's text may hold: "<color=#RRGGBB>..</color>" runs, read in one place for the
// window that draws them and for the scripts that check what a label shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace dalawa::rt {

// A stretch of text in one colour. The colour's alpha multiplies the label's own when drawn.
struct RichTextRun {
    std::string text;
    Color color;
};

// Splits markup into runs (nested tags stack; "#RRGGBBAA" and quoted values work too). Text outside
// tags takes base. A tag that is not well formed stays as literal text, as the window draws it.
// Ill-formed UTF-8 comes out as U+FFFD, so the runs are always well formed.
std::vector<RichTextRun> parseRichText(std::string_view text, const Color& base);

// The characters a label shows: the runs' text, or for plain text (a typed name) the text as it is.
std::string shownText(std::string_view text, bool plain);

}  // namespace dalawa::rt
