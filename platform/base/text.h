// Text helpers. Every string of the program holds UTF-8; where a name's length
// or a part of it is asked for, it is counted in code points, and no helper
// ever cuts a multi-byte sequence in two.
//
// Bytes that do not form a valid sequence (a stray continuation byte, an
// overlong form, a surrogate, a cut-off sequence) count as one code point
// each, so the helpers work on any bytes and keep them unchanged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// --- UTF-8 ---------------------------------------------------------------
bool IsValidUtf8(std::string_view text);
// The number of code points.
std::size_t Utf8Length(std::string_view text);
// The first `count` code points (the whole text when it has fewer).
std::string Utf8Left(std::string_view text, std::size_t count);
// The last `count` code points.
std::string Utf8Right(std::string_view text, std::size_t count);
// `count` code points from code point `first` on (to the end by default); an
// empty string when `first` lies past the end.
std::string Utf8Mid(std::string_view text, std::size_t first,
                    std::size_t count = std::string_view::npos);
// The longest start of the text that fits in `max_bytes` bytes and ends on a
// whole code point: for fixed-size fields.
std::string Utf8TruncateBytes(std::string_view text, std::size_t max_bytes);

// --- Comparing names -----------------------------------------------------
// ASCII letters compare without regard to case; every other byte exactly.
// The result is negative, zero or positive as with strcmp.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
// Case-insensitive first, byte order to break ties: one total order for
// sorting file names ("a.JPG" and "a.jpg" never tie).
bool LessNoCaseThenBytes(std::string_view a, std::string_view b);
// A file-name pattern as the platform's folder search understands it: "*"
// matches any run of code points (none included), "?" exactly one, every
// other character itself without regard to ASCII case. "*.jp*g" matches
// "a.jpg", "B.JPEG" and "c.jpeg.jpg".
bool MatchesPattern(std::string_view name, std::string_view pattern);

// --- Numbers -------------------------------------------------------------
// Decimal text: a minus sign for negatives, no leading zeros.
std::string IntToText(int value);
// As the C run time's atoi: skips leading white space, takes an optional sign
// and the digits that follow, stops at the first other character; 0 when
// there are no digits. A value beyond int saturates at INT_MIN / INT_MAX
// rather than wrapping.
int Atoi(std::string_view text);
// A whole decimal integer and nothing else: an optional sign and at least one
// digit, no spaces, in range of int. Anything else is nullopt.
std::optional<int> ParseInt(std::string_view text);

// --- Web pages -----------------------------------------------------------
// Text for an HTML page: & < > " ' become entities.
std::string HtmlEscape(std::string_view text);
// A path's bytes for a URL: letters, digits, "-", ".", "_", "~" and "/" stay,
// every other byte becomes %XX (upper-case hex).
std::string PercentEncodePath(std::string_view path);
// "file://" + PercentEncodePath(path), for an absolute path.
std::string FileUrlFromPath(std::string_view path);
