// The printf/strtod stand-ins for floating-point to_chars/from_chars (used where the standard library
// lacks them, as in the WebAssembly build): checked here against the standard library's own.
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

#include "platform/detail/Charconv.h"

using namespace dalawa::rt::detail;

namespace {

// The template runs the same checks for float and double, because the shortest text depends on the
// type: 0.1f needs fewer digits as a float than its exact value would as a double.
template <class T>
void expectShortestRoundTrip(T value) {
    char ours[64], theirs[64];
    const auto a = printfToChars(ours, ours + sizeof ours, value);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
    ASSERT_EQ(a.ec, std::errc());
    // Neither function ends its text with a null character, so the strings are built from the
    // returned end pointers.
    const std::string text(ours, a.ptr), standard(theirs, b.ptr);
    T back{};
    // Reading back uses the standard library, not the project's own reader, so a printing error
    // cannot be cancelled by a matching reading error.
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, value) << text;
    // As short as the standard's shortest form (the same digits, maybe written otherwise).
    EXPECT_LE(text.size(), standard.size() + 2) << text << " against " << standard;
    if (value == static_cast<T>(static_cast<long long>(value))) EXPECT_EQ(text, standard);
}

TEST(Charconv, PrintfTextIsTheShortestThatReadsBack) {
    for (float f : {0.25f, 13.0f, 0.31999996f, 1e-7f, 3.4e38f, -2.5f, 100.0f, 0.1f, 5.4f, 1.0f / 3, 0.0f})
        expectShortestRoundTrip(f);
    for (double d : {0.31999996000000003, 1e20, 123456.789, 0.1, -1e-300, 2.0 / 3, 1e15 - 1,
                     std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()})
        expectShortestRoundTrip(d);
    char small[3];
    // "0.125" needs five characters and the buffer has three, so the call must report the overflow
    // instead of writing past the end.
    EXPECT_EQ(printfToChars(small, small + sizeof small, 0.125).ec, std::errc::value_too_large);
}

TEST(Charconv, StrtodReadsAsFromCharsDoes) {
    struct Case {
        std::string text;
        bool ok;
        std::size_t used;
        double value;
    };
    // The last rows matter most: strtod itself skips leading spaces and accepts a plus sign, while
    // from_chars takes neither. "2x" is a success that stops after one character.
    for (const Case& c : {Case{"1.5", true, 3, 1.5}, Case{"-0.25", true, 5, -0.25}, Case{"2x", true, 1, 2},
                          Case{"1e3", true, 3, 1000}, Case{"", false, 0, 0}, Case{" 1", false, 0, 0},
                          Case{"+1", false, 0, 0}, Case{"abc", false, 0, 0}}) {
        // -7 is no expected result, so it shows whether a failed read touched the output.
        double ours = -7;
        const auto r = strtodFromChars(c.text.data(), c.text.data() + c.text.size(), ours);
        EXPECT_EQ(r.ec == std::errc(), c.ok) << c.text;
        // After a failure the returned pointer must still stand at the start of the text, so the
        // used count is 0.
        EXPECT_EQ(static_cast<std::size_t>(r.ptr - c.text.data()), c.used) << c.text;
        if (c.ok) EXPECT_EQ(ours, c.value) << c.text;
        else EXPECT_EQ(ours, -7) << "a failed read leaves the value alone: " << c.text;
        // Runs the standard function on the same text, which confirms that the table's ok column
        // describes real from_chars behaviour.
        double standard = -7;
        const auto s = std::from_chars(c.text.data(), c.text.data() + c.text.size(), standard);
        EXPECT_EQ(s.ec == std::errc(), c.ok) << c.text;
    }
}

}  // namespace
