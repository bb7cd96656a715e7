/*
 * Decodes by reading a lead byte, gathering its continuation bytes and checking the finished
 * value, and encodes by choosing one to four bytes from the size of the value. Both directions
 * share one test of what may be encoded and put ReplacementChar where it fails, so neither reports
 * an error to the caller.
 */
#include "engine/text/utf8.hpp"

namespace engine::text {
namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool encodable(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

}  // namespace

std::u32string utf8_to_utf32(std::string_view utf8) {
  std::u32string out;
  // Each pass of the loop takes at least one byte and adds one code point, so the byte count is an
  // upper bound.
  out.reserve(utf8.size());
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    // Smallest value that needs this length: C0 80 decodes to 0, below 0x80, so it is overlong.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
      len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
      out.push_back(ReplacementChar);  // stray continuation byte or 0xF8..0xFF
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k < len && i + k < n; ++k) {
      const auto b = static_cast<unsigned char>(utf8[i + k]);
      if (!is_continuation(b)) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (k < len) {
      // Truncated: the bytes read so far stand for one bad character; resync at the next lead.
      out.push_back(ReplacementChar);
      // k is at least 1, so the loop advances; the byte that broke the sequence is read again as a
      // lead: E2 41 gives U+FFFD, then A.
      i += k;
      continue;
    }
    out.push_back(cp < min || !encodable(cp) ? ReplacementChar : cp);
    i += len;
  }
  return out;
}

std::string utf32_to_utf8(std::u32string_view utf32) {
  std::string out;
  out.reserve(utf32.size());
  for (char32_t c : utf32) {
    if (!encodable(c)) c = ReplacementChar;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // U+00E9 becomes C3 A9: the top bits 3, then the low six bits 0x29.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace engine::text
