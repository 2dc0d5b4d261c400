/*
 * UTF-8 slicing, ASCII-case-insensitive comparing and wildcard matching, integer conversion, and
 * escaping for HTML and URLs. Every code-point walk goes through SequenceLength, which returns the
 * byte length of one valid sequence or 1 for any byte that does not start one. Invalid bytes
 * therefore advance by exactly one, and no result splits a valid sequence. OffsetOf turns a
 * code-point index into a byte offset for the slicing helpers. The comparing and matching helpers
 * fold only ASCII letters, through FoldAscii.
 */
#include "platform/base/text.h"

#include <charconv>
#include <climits>
#include <cstdint>

namespace {

// The length of the valid sequence starting at `pos`, or 1 for a byte that
// does not start one.
std::size_t SequenceLength(std::string_view s, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return 1;
  std::size_t length;
  // The default 0x80..0xBF admits any continuation byte; the lead bytes below narrow it, so E0 80
  // 80 is rejected because 0x80 lies under 0xA0.
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    // C0, C1 and F5..FF, as well as a continuation byte in lead position, fall here and count as
    // single bytes.
    return 1;
  }
  // A sequence cut off by the end of the text counts as one byte, so nothing past the end is read.
  if (pos + length > s.size()) return 1;
  if (byte(pos + 1) < low || byte(pos + 1) > high) return 1;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// The byte offset of code point `index` (the size when the text is shorter).
std::size_t OffsetOf(std::string_view s, std::size_t index) {
  std::size_t pos = 0;
  // Stops at the end of the text, so an index past the last code point yields s.size().
  for (std::size_t n = 0; n < index && pos < s.size(); ++n) pos += SequenceLength(s, pos);
  return pos;
}

unsigned char FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool IsCrtSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = SequenceLength(text, pos);
    // Only a byte of 0x80 or above can be invalid; an ASCII byte also has length 1 but is valid.
    if (length == 1 && static_cast<unsigned char>(text[pos]) >= 0x80) return false;
    pos += length;
  }
  return true;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += SequenceLength(text, pos)) ++count;
  return count;
}

std::string Utf8Left(std::string_view text, std::size_t count) {
  return std::string(text.substr(0, OffsetOf(text, count)));
}

std::string Utf8Right(std::string_view text, std::size_t count) {
  const std::size_t length = Utf8Length(text);
  // When count covers the whole text the copy is returned at once; otherwise the start is found by
  // walking length - count code points from the front.
  if (count >= length) return std::string(text);
  return std::string(text.substr(OffsetOf(text, length - count)));
}

std::string Utf8Mid(std::string_view text, std::size_t first, std::size_t count) {
  const std::size_t begin = OffsetOf(text, first);
  std::size_t end = begin;
  // Walks at most count sequences from begin; the npos default simply runs to the end of the text.
  for (std::size_t n = 0; n < count && end < text.size(); ++n) end += SequenceLength(text, end);
  return std::string(text.substr(begin, end - begin));
}

std::string Utf8TruncateBytes(std::string_view text, std::size_t max_bytes) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t next = pos + SequenceLength(text, pos);
    // Stops before a sequence that would end past max_bytes. "aé" is 61 C3 A9, so with max_bytes 2
    // the result is "a" and never half of é.
    if (next > max_bytes) break;
    pos = next;
  }
  return std::string(text.substr(0, pos));
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldAscii(static_cast<unsigned char>(a[i]));
    const unsigned char y = FoldAscii(static_cast<unsigned char>(b[i]));
    // Bytes compare as unsigned, so any byte of 0x80 or above sorts after every ASCII character.
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // Equal up to the shorter length, so the shorter string sorts first.
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // The size test skips the byte loop for strings of different length.
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool LessNoCaseThenBytes(std::string_view a, std::string_view b) {
  const int folded = CompareNoCase(a, b);
  if (folded != 0) return folded < 0;
  // Ties are broken by plain bytes: "a.JPG" sorts before "a.jpg" because 'J' (0x4A) is below 'j'
  // (0x6A).
  return a < b;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy matching with one back-track point: the last "*" seen. Each "*"
  // only ever moves forward, so the work is at most |name| × |pattern|.
  std::size_t n = 0, p = 0;
  std::size_t star_p = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // Records the pattern position after the star and the name position where it began; at first
      // the star matches nothing.
      star_p = ++p;
      star_n = n;
      continue;
    }
    if (p < pattern.size()) {
      if (pattern[p] == '?') {
        // '?' takes one whole code point of the name, or one byte when that byte is invalid.
        n += SequenceLength(name, n);
        ++p;
        continue;
      }
      const std::size_t length = SequenceLength(pattern, p);
      // The name's sequence must have the same length here, so a lone lead byte in the pattern
      // does not match the first byte of a longer valid sequence in the name.
      if (n + length <= name.size() && EqualsNoCase(name.substr(n, length), pattern.substr(p, length)) &&
          SequenceLength(name, n) == length) {
        n += length;
        p += length;
        continue;
      }
    }
    if (star_p == std::string_view::npos) return false;
    // Let the last "*" swallow one more code point and try again from there.
    star_n += SequenceLength(name, star_n);
    // Example, "a*c" against "abc": after 'a' the star saves p 2 and n 1. 'c' fails on 'b', so
    // star_n moves to 2 and matching resumes there. 'c' then matches and the pattern is used up.
    n = star_n;
    p = star_p;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars match the empty rest, so "ab*" matches "ab".
  return p == pattern.size();
}

std::string IntToText(int value) {
  // Sixteen bytes hold the longest int text, "-2147483648" with 11 characters, so to_chars cannot
  // run out of room.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

int Atoi(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCrtSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // The limit is 2147483648 after a minus sign, so "-2147483648" yields INT_MIN; without one it is
  // 2147483647.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping after each digit keeps value at most limit*10+9, well inside 64 bits, however many
    // digits follow.
    if (value >= limit) {
      value = limit;  // saturated: later digits cannot bring it back
    }
  }
  return static_cast<int>(negative ? -value : value);
}

std::optional<int> ParseInt(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Empty text or a lone sign has no digits and is rejected.
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Stopping just above INT_MAX+1 keeps the 64-bit value from overflowing on long digit strings,
    // while "-2147483648" still passes.
    if (value > static_cast<std::int64_t>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // "2147483648" passes the loop but fails here; its negative form ends at INT_MIN and is
  // accepted.
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string PercentEncodePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (keep) {
      out += ch;
    } else {
      out += '%';
      // High nibble first, then low: a space (0x20) becomes %20, and the bytes of é, C3 A9, become
      // %C3%A9.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string FileUrlFromPath(std::string_view path) { return "file://" + PercentEncodePath(path); }
