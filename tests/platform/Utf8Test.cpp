// Decoding, validity, folding and trimming of UTF-8 text.
#include <gtest/gtest.h>

#include <string>

#include "platform/Utf8.h"

namespace utf8 = dalawa::rt::utf8;

TEST(Utf8, LettersWithMarksCompareIgnoringCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Apple", "aPPLE", true},
        {"ÑAME Niño", "ñame NIÑO", true},
        {"Éclair", "éclair", true},
        {"Über", "über", true},
        {"e\xCC\x81", "\xC3\xA9", true},  // e + combining acute against é: the same letter
        {"Ñ", "N", false},
        {"ng", "ñg", false},
        {"Apple", "Apple ", false},  // case only; trimming is sameWord's job
    };
    // The pair is printed on failure, since the loop checks every case on this one line.
    for (const Case& c : cases) EXPECT_EQ(utf8::equalsIgnoreCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(Utf8, SameWordTrimsUnicodeSpace) {
    EXPECT_TRUE(utf8::sameWord("  Bahay\t", "bahay"));
    EXPECT_TRUE(utf8::sameWord("\xC2\xA0niño\xE2\x80\x83", "NIÑO"));  // no-break and em spaces
    EXPECT_FALSE(utf8::sameWord("ba hay", "bahay"));
    EXPECT_EQ(utf8::trim(" \n "), "");
}

TEST(Utf8, IllFormedInputIsFoundAndNeverOverread) {
    // The sequence C3 starts a two-byte character whose second byte never comes, so the valid part
    // is "ab".
    const std::string cut("ab\xC3", 3);         // a sequence cut at the end
    const std::string overlong("\xC0\xAF", 2);  // '/' in two bytes
    const std::string surrogate("\xED\xA0\x80", 3);
    EXPECT_TRUE(utf8::valid("ñ ü é"));
    for (const std::string& s : {cut, overlong, surrogate}) EXPECT_FALSE(utf8::valid(s));
    // Offsets count bytes from 0: 'a' is 0, 'b' is 1, and the lone C3 is at 2.
    EXPECT_EQ(utf8::firstInvalid(cut), 2u);
    EXPECT_EQ(utf8::decode(cut), (std::u32string{U'a', U'b', utf8::kReplacement}));
    EXPECT_EQ(utf8::length(overlong), 2u);  // one replacement per bad byte
    // Folding has to give well-formed text even when its input is not.
    EXPECT_TRUE(utf8::valid(utf8::fold(cut)));
}

TEST(Utf8, CharactersAreCodePoints) {
    // Five bytes, as ñ takes two, but four code points.
    EXPECT_EQ(utf8::length("niño"), 4u);
    // The apple needs four bytes in UTF-8 and lies above U+FFFF, so the round trip also covers
    // code points that do not fit 16 bits.
    EXPECT_EQ(utf8::encode(utf8::decode("Ñg 🍎")), "Ñg 🍎");
    EXPECT_EQ(utf8::toLower(U'Ñ'), U'ñ');
    EXPECT_EQ(utf8::toUpper(U'ñ'), U'Ñ');
    EXPECT_TRUE(utf8::isLetter(U'ñ'));
    EXPECT_FALSE(utf8::isLetter(U'1'));
}

TEST(Utf8, ShortenCutsBetweenWholeCharacters) {
    const std::string ene = "\xC3\xB1";  // ñ, two bytes
    // std::string's own repeat constructor takes a single char, and ñ is two.
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    };
    // The limit counts characters and includes the ellipsis: 81 letters at a limit of 80 become 79
    // and "…". With "abñcd" and 4, three characters stay, and the cut falls after both bytes of ñ.
    const Case cases[] = {
        {"short", 80, "short"},
        {times("a", 80), 80, times("a", 80)},
        {times("a", 81), 80, times("a", 79) + "…"},
        {times(ene, 80), 80, times(ene, 80)},  // 160 bytes, but 80 characters
        {times(ene, 81), 80, times(ene, 79) + "…"},
        {"ab" + ene + "cd", 4, "ab" + ene + "…"},
        {"abcdef", 1, "…"},
    };
    for (const Case& c : cases) {
        const std::string got = utf8::shorten(c.in, c.max);
        EXPECT_EQ(got, c.out) << c.in.size() << " bytes, at most " << c.max;
        // A cut through the middle of ñ would leave a lone lead byte and fail here.
        EXPECT_TRUE(utf8::valid(got));
    }
    // Called without a limit, shorten falls back to 80 characters, checked here on a megabyte of
    // text.
    const std::string huge(1 << 20, 'x');
    EXPECT_EQ(utf8::length(utf8::shorten(huge)), 80u);
}
