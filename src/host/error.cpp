// Making content fit to repeat in a message: one line of UTF-8 text of a sane length.
#include "host/error.h"

#include <algorithm>

namespace tobira {
namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the byte there starts none.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // The bounds test comes first, so a sequence cut off by the end of the text counts as malformed
  // and nothing past the end is read.
  auto cont = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
    return k < s.size() && byte(k) >= lo && byte(k) <= hi;
  };
  unsigned c = byte(i);
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;  // no overlongs, no surrogates
    return cont(i + 1, lo, hi) && cont(i + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would pass
    // U+10FFFF.
    unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return cont(i + 1, lo, hi) && cont(i + 2) && cont(i + 3) ? 4 : 0;
  }
  return 0;
}

const char kHex[] = "0123456789abcdef";

void hexByte(std::string& out, unsigned char c) {
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// Appends the character at s[i] made printable and returns its length in bytes.
std::size_t appendPrintable(std::string& out, std::string_view s, std::size_t i) {
  std::size_t n = sequenceLength(s, i);
  unsigned char c = static_cast<unsigned char>(s[i]);
  // Only the one bad byte is consumed, so decoding picks up again at the very next byte and a
  // valid character there survives.
  if (n == 0) {
    hexByte(out, c);
    return 1;
  }
  if (n == 1) {
    switch (c) {
      case '\n':
        out += "\\n";
        return 1;
      case '\r':
        out += "\\r";
        return 1;
      case '\t':
        out += "\\t";
        return 1;
      case '\0':
        out += "\\0";
        return 1;
      default:
        if (c < 0x20 || c == 0x7F)
          hexByte(out, c);
        else
          out += static_cast<char>(c);
        return 1;
    }
  }
  // U+0080..U+009F are control characters too (terminals act on some of them).
  if (n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
    unsigned cp = static_cast<unsigned char>(s[i + 1]);
    out += "\\u00";
    out += kHex[cp >> 4];
    out += kHex[cp & 15];
    return 2;
  }
  out.append(s.substr(i, n));
  return n;
}

}  // namespace

std::string echo(std::string_view raw, std::size_t limit, bool quote) {
  std::string out;
  out.reserve(std::min(raw.size(), limit * 2) + 4);
  std::size_t shown = 0, i = 0;
  while (i < raw.size()) {
    // Tested before a character is added, so a text of exactly `limit` characters gets no
    // ellipsis. An escape such as \x01 counts as one character, though it prints as four.
    if (shown == limit) {
      out += "\xE2\x80\xA6";  // …
      break;
    }
    char c = raw[i];
    if (c == '\\' || (quote && c == '"')) {
      out += '\\';
      out += c;
      ++i;
    } else {
      i += appendPrintable(out, raw, i);
    }
    ++shown;
  }
  return out;
}

std::string cutText(std::string_view raw, std::size_t limit) {
  std::size_t i = 0;
  for (std::size_t shown = 0; i < raw.size() && shown < limit; ++shown)
    i += std::max<std::size_t>(1, sequenceLength(raw, i));
  // Reaching the end means nothing was cut, so the text goes back without an ellipsis.
  if (i >= raw.size()) return std::string(raw);
  return std::string(raw.substr(0, i)) + "\xE2\x80\xA6";  // …
}

std::string printable(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  // appendPrintable returns at least 1, which is what makes this loop end.
  for (std::size_t i = 0; i < line.size();) i += appendPrintable(out, line, i);
  return out;
}

bool isPrintableText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = sequenceLength(text, i);
    if (n == 0) return false;
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Tab and carriage return are refused here as well; newline is the one exception.
    if (n == 1 && c != '\n' && (c < 0x20 || c == 0x7F)) return false;
    if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
    i += n;
  }
  return true;
}

}  // namespace tobira
