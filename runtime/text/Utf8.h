#pragma once

#include <string>
#include <string_view>

namespace Runtime {

// The text shown for bytes that are not UTF-8.
inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// UTF-8 to code points. Every byte that does not start or continue a valid sequence (a stray
// continuation byte, a truncated or overlong sequence, a surrogate, anything past U+10FFFF) becomes one
// U+FFFD, so any input decodes and nothing is skipped silently.
std::u32string DecodeUtf8(std::string_view text);
// Appends the code point as UTF-8 (invalid code points as U+FFFD).
void AppendUtf8(std::string& out, char32_t codepoint);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace Runtime
