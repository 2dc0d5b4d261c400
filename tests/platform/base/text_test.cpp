/*
 * Checks the byte-string text helpers: UTF-8 validation, counting and cutting by code point,
 * ASCII-only case-insensitive comparison, wildcard matching, C-style and strict integer parsing,
 * and escaping for HTML and file URLs. Most tests loop over a table of inputs and expected results
 * and stream a label so a failure names its case. kMixed holds one code point of each encoded
 * length and is shared by the counting and cutting tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "platform/base/text.h"

namespace {

// "あ" is 3 bytes, "é" 2, "😀" 4: a name mixing all lengths.
const std::string kMixed = "aあé😀b";  // 5 code points, 11 bytes

TEST(Utf8, ValidityOfWellAndIllFormedSequences) {
  struct Case {
    std::string bytes;
    bool valid;
    const char* why;
  };
  // The invalid rows cover each way a sequence can fail, as their labels say: cut short, lone
  // continuation, overlong forms, a surrogate and values above the Unicode maximum. The maximum
  // itself and an embedded NUL stay valid.
  const Case cases[] = {
      {"", true, "empty"},
      {"plain ascii", true, "ascii"},
      {kMixed, true, "1- to 4-byte sequences"},
      {"\xE3\x81", false, "cut-off sequence"},
      {"\x80", false, "stray continuation byte"},
      {"\xC0\xAF", false, "overlong '/'"},
      {"\xE0\x80\xAF", false, "overlong 3-byte form"},
      {"\xED\xA0\x80", false, "surrogate U+D800"},
      {"\xF4\x90\x80\x80", false, "beyond U+10FFFF"},
      {"\xF4\x8F\xBF\xBF", true, "U+10FFFF itself"},
      {"\xFF", false, "never a UTF-8 byte"},
      {std::string("a\0b", 3), true, "NUL is a code point"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.why;
}

TEST(Utf8, LengthCountsCodePointsAndEachBadByteOnce) {
  EXPECT_EQ(Utf8Length(""), 0u);
  EXPECT_EQ(Utf8Length(kMixed), 5u);
  // Four katakana plus the four ASCII characters of ".jpg" give 8 code points, although the text
  // has more bytes.
  EXPECT_EQ(Utf8Length("ファイル.jpg"), 8u);
  EXPECT_EQ(Utf8Length("a\xE3\x81"), 3u) << "a cut-off sequence is two bad bytes";
  // An overlong pair is also two bad bytes here, not one code point.
  EXPECT_EQ(Utf8Length("\xC0\xAF"), 2u);
}

TEST(Utf8, LeftRightMidNeverSplitASequence) {
  struct Case {
    std::string got;
    std::string expected;
  };
  // Counts and start positions are in code points. A start at or past the end gives an empty
  // string, and a count past the end is cut. For example, Mid(kMixed, 3, 99) starts at the emoji
  // and returns the last two code points.
  const Case cases[] = {
      {Utf8Left(kMixed, 0), ""},
      {Utf8Left(kMixed, 2), "aあ"},
      {Utf8Left(kMixed, 4), "aあé😀"},
      {Utf8Left(kMixed, 99), kMixed},
      {Utf8Right(kMixed, 0), ""},
      {Utf8Right(kMixed, 2), "😀b"},
      {Utf8Right(kMixed, 5), kMixed},
      {Utf8Right(kMixed, 99), kMixed},
      {Utf8Mid(kMixed, 1), "あé😀b"},
      {Utf8Mid(kMixed, 1, 2), "あé"},
      {Utf8Mid(kMixed, 3, 99), "😀b"},
      {Utf8Mid(kMixed, 5), ""},
      {Utf8Mid(kMixed, 7, 1), ""},
      {Utf8Left("x\xFFy", 2), "x\xFF"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
    // Whenever the expected text is valid UTF-8 the result must be valid too, so no cut may fall
    // inside a sequence.
    EXPECT_TRUE(!IsValidUtf8(cases[i].expected) || IsValidUtf8(cases[i].got)) << "case " << i;
  }
}

TEST(Utf8, TruncateBytesKeepsWholeCodePoints) {
  // Byte offsets of kMixed's code points: a=0, あ=1..3, é=4..5, 😀=6..9, b=10.
  struct Case {
    std::size_t max;
    std::string expected;
  };
  const Case cases[] = {{0, ""}, {1, "a"}, {2, "a"}, {3, "a"}, {4, "aあ"}, {5, "aあ"},
                        {6, "aあé"}, {9, "aあé"}, {10, "aあé😀"}, {11, kMixed}, {500, kMixed}};
  // The result is the longest prefix of whole code points within max bytes. For example, max 9
  // ends before the 4-byte emoji at offsets 6..9, which leaves "aあé".
  for (const Case& c : cases) EXPECT_EQ(Utf8TruncateBytes(kMixed, c.max), c.expected) << c.max;
}

TEST(NoCase, CompareEqualsEndsWith) {
  EXPECT_EQ(CompareNoCase("IMG_0001.JPG", "img_0001.jpg"), 0);
  EXPECT_LT(CompareNoCase("a.jpg", "B.jpg"), 0) << "folding puts a before B";
  EXPECT_GT(CompareNoCase("b", "A"), 0);
  EXPECT_LT(CompareNoCase("abc", "abcd"), 0);
  EXPECT_NE(CompareNoCase("É", "é"), 0) << "only ASCII letters fold";
  EXPECT_TRUE(EqualsNoCase("Photo.JPEG", "photo.jpeg"));
  EXPECT_FALSE(EqualsNoCase("photo.jpg", "photo.jpeg"));
  EXPECT_TRUE(EndsWithNoCase("IMG.JPG", ".jpg"));
  // The suffix must fit inside the name, and an empty suffix matches.
  EXPECT_FALSE(EndsWithNoCase("jpg", ".jpg"));
  EXPECT_TRUE(EndsWithNoCase("x", ""));
}

TEST(NoCase, SortOrderBreaksTiesByBytes) {
  EXPECT_TRUE(LessNoCaseThenBytes("a.jpg", "B.jpg"));
  EXPECT_FALSE(LessNoCaseThenBytes("B.jpg", "a.jpg"));
  // Names that are equal without case fall back to raw byte order, so "A.jpg" and "a.jpg" get a
  // fixed order in a sort.
  EXPECT_TRUE(LessNoCaseThenBytes("A.jpg", "a.jpg")) << "'A' (0x41) before 'a' (0x61)";
  EXPECT_FALSE(LessNoCaseThenBytes("a.jpg", "A.jpg"));
  EXPECT_FALSE(LessNoCaseThenBytes("a.jpg", "a.jpg"));
}

TEST(MatchesPattern, FolderSearchPatterns) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // Matching folds ASCII case only. '?' takes one whole code point, so "aあ" matches "a?", and '*'
  // takes any run, including none. An empty pattern matches only the empty name. The long run of
  // 'a' against many stars has many placements for the stars but no final 'c', so it must return
  // false.
  const Case cases[] = {
      {"a.jpg", "*.jp*g", true},
      {"B.JPG", "*.jp*g", true},
      {"c.Jpeg", "*.jp*g", true},
      {"d.jpeg.jpg", "*.jp*g", true},
      {".jpg", "*.jp*g", true},
      {"e.jpgx", "*.jp*g", false},
      {"f.png", "*.jp*g", false},
      {"g.jp", "*.jp*g", false},
      {"写真.JPG", "*.jp*g", true},
      {"ab", "a?", true},
      {"aあ", "a?", true},
      {"a", "a?", false},
      {"abc", "a?", false},
      {"あいう", "?い?", true},
      {"", "*", true},
      {"", "", true},
      {"x", "", false},
      {"abc", "a**c", true},
      {"abcbd", "a*b?", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*c", false},
      {"résumé.JPG", "R?SUM?.jpg", true},
      {"résumé.JPG", "RÉSUMÉ.jpg", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
  }
}

TEST(Numbers, IntToTextIsPlainDecimal) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(12), "12");
  EXPECT_EQ(IntToText(-1), "-1");
  EXPECT_EQ(IntToText(INT_MAX), "2147483647");
  // The two extremes check both ends of the int range, including INT_MIN, whose magnitude has no
  // positive int.
  EXPECT_EQ(IntToText(INT_MIN), "-2147483648");
}

TEST(Numbers, AtoiReadsLikeTheCRunTime) {
  struct Case {
    const char* text;
    int value;
  };
  // Atoi skips leading whitespace, takes one optional sign and reads digits up to the first other
  // character, giving 0 when none follow. Values outside int are clamped to INT_MAX or INT_MIN.
  const Case cases[] = {
      {"", 0},         {"42", 42},       {"  42", 42},    {"\t\n 7", 7},
      {"-13", -13},    {"+5", 5},        {"12abc", 12},   {"abc", 0},
      {"- 5", 0},      {"--5", 0},       {"3.9", 3},      {"007", 7},
      {"12 34", 12},   {"-0", 0},        {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},          {"2147483648", INT_MAX},
      {"-2147483649", INT_MIN},          {"99999999999999999999999", INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(Atoi(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, ParseIntAcceptsOnlyWholeIntegers) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // ParseInt accepts the whole text or nothing: one optional sign, then ASCII digits only. No
  // spaces, fractions, hex or full-width digits are allowed. It returns empty instead of clamping
  // when the value leaves the int range.
  const Case cases[] = {
      {"0", 0},           {"42", 42},           {"-42", -42},         {"+42", 42},
      {"007", 7},         {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
      {"2147483648", {}}, {"-2147483649", {}},  {"99999999999999999999", {}},
      {"", {}},           {"-", {}},            {"+", {}},            {" 1", {}},
      {"1 ", {}},         {"12abc", {}},        {"1.0", {}},          {"+-1", {}},
      {"0x10", {}},       {"１２", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(WebText, HtmlEscapeCoversTheFiveSpecialCharacters) {
  // Only &, <, >, " and ' become entities. Every other byte passes through, including multibyte
  // UTF-8.
  EXPECT_EQ(HtmlEscape("plain 写真"), "plain 写真");
  EXPECT_EQ(HtmlEscape("<img src=\"a&b.jpg\" alt='x'>"),
            "&lt;img src=&quot;a&amp;b.jpg&quot; alt=&#39;x&#39;&gt;");
  EXPECT_EQ(HtmlEscape("&amp;"), "&amp;amp;") << "escaping is not undone first";
}

TEST(WebText, FileUrlPercentEncodesEveryByteButUnreservedAndSlash) {
  struct Case {
    const char* path;
    const char* url;
  };
  // Only ASCII letters, digits, '-', '_', '.', '~' and '/' stay as they are. Every other byte,
  // including each byte of a UTF-8 sequence, becomes '%' and two uppercase hex digits, so '%'
  // itself becomes %25.
  const Case cases[] = {
      {"/tmp/a.htm", "file:///tmp/a.htm"},
      {"/home/u/My Photos/a b.jpg", "file:///home/u/My%20Photos/a%20b.jpg"},
      {"/x/#1?.jpg", "file:///x/%231%3F.jpg"},
      {"/x/100%.jpg", "file:///x/100%25.jpg"},
      {"/x/A-Z_a~z.0", "file:///x/A-Z_a~z.0"},
      {"/写真/é.jpg", "file:///%E5%86%99%E7%9C%9F/%C3%A9.jpg"},
      {"/q/\"'<>&;", "file:///q/%22%27%3C%3E%26%3B"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileUrlFromPath(c.path), c.url) << c.path;
  EXPECT_EQ(PercentEncodePath("a+b=c"), "a%2Bb%3Dc");
}

}  // namespace
