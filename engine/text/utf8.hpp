// UTF-8 <-> UTF-32 conversion for the text services. Labels keep UTF-8; shaping and bidi work on
// code points. Malformed input never fails: each bad byte (stray continuation, truncated or
// overlong sequence, surrogate, value above U+10FFFF) becomes U+FFFD, so text read from a save or
// typed by a player cannot break the drawing path.
#pragma once

#include <string>
#include <string_view>

namespace engine::text {

inline constexpr char32_t ReplacementChar = U'\uFFFD';

std::u32string utf8_to_utf32(std::string_view utf8);
// Code points that cannot be encoded (surrogates, above U+10FFFF) are written as U+FFFD.
std::string utf32_to_utf8(std::u32string_view utf32);

}  // namespace engine::text
