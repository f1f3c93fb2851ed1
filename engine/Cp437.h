#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace curv::cp437 {

// The Unicode code point of a code page 437 byte.
char32_t toUnicode(unsigned char byte);

// The code page 437 byte of a code point, or nothing when the code page cannot hold it.
std::optional<unsigned char> fromUnicode(char32_t codePoint);

// The code point at the start of UTF-8 text, its byte length in `length`; length 0 when the text
// does not start with a valid, shortest-form sequence.
char32_t decodeUtf8(std::string_view utf8Text, std::size_t& length);

// UTF-8 <-> code page 437 text. fromUtf8 gives nothing when the text is not valid UTF-8 or holds
// a character the code page cannot hold.
std::string toUtf8(std::string_view cp437Text);
std::optional<std::string> fromUtf8(std::string_view utf8Text);

}  // namespace curv::cp437
