// JSON from outside: the depth limit, numbers out of range, errors that name the place.
#include <gtest/gtest.h>

#include <string>

#include "platform/JsonFile.h"

using namespace dalawa::rt;

namespace {

// Feeds parseJson text that is too deep, out of range, broken or empty, and checks the verdict and
// the message it hands back. The helper builds its input by wrapping some inner text in a given
// number of array brackets, so a case can sit exactly on the depth limit or one past it. Failing
// input must also leave the caller's Json as it was.
std::string nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonFile, DepthUpToTheLimitParsesAndCopiesBeyondItIsAnError) {
    Json j;
    std::string error;
    ASSERT_TRUE(parseJson(nested(kMaxJsonDepth), j, error)) << error;
    const Json copy = j;  // copying and writing recurse: the limit keeps both shallow enough
    // 512 opening and 512 closing brackets with nothing between them make 1024 characters.
    EXPECT_EQ(copy.dump().size(), 2u * kMaxJsonDepth);
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(parseJson(nested(kMaxJsonDepth, "\"[[[{{{\\\"[[\""), j, error)) << error;

    struct Case {
        std::string text, error;
    };
    const Case cases[] = {
        {nested(kMaxJsonDepth + 1), "nested more than 512 deep at line 1, column 513"},
        {nested(100000), "nested more than 512 deep at line 1, column 513"},
        {"{\"a\":\n" + nested(600), "nested more than 512 deep at line 2, column 512"},
        {"{\"data\": " + std::string(20000, '['), "nested more than 512 deep at line 1, column 521"},  // cut short too
        {"[1e400]", "number 1e400 at line 1, column 2 is out of range"},
        {"{\"fixedDeltaTime\": -1E+999}", "number -1E+999 at line 1, column 20 is out of range"},
        {"{\"objects\": [}", "malformed JSON at line 1, column 14: syntax error"},
        {"", "malformed JSON at line 1, column 1"},
    };
    for (const Case& c : cases) {
        // The 7 is a marker: a failed parse must not write to its output.
        Json untouched = 7;
        error.clear();
        EXPECT_FALSE(parseJson(c.text, untouched, error)) << c.error;
        // Only the start is compared, so a message may go on with further detail.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(untouched, 7) << c.error;
    }
}

TEST(JsonFile, TheTextOfAnErrorIsEchoedShort) {
    Json j;
    std::string error;
    // A raw control character inside a string is malformed JSON, here after a mebibyte of text
    // that the message must not repeat in full.
    EXPECT_FALSE(parseJson("[\"" + std::string(1 << 20, 'x') + "\x01\"]", j, error));
    EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    EXPECT_NE(error.find("…"), std::string::npos) << error;
}

}  // namespace
