#pragma once

// What the commands of curvimetry-cli share: the conversion of typed UTF-8 lines into expression
// text and UTF-8 output.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace curv::cli {

// Expression text is at most this many characters long: positions in it are 16-bit.
inline constexpr std::size_t kMaxLineLength = 32767;

// A typed line (UTF-8) as expression text (code page 437), or why it cannot be one.
struct LineText {
    std::optional<std::string> text;  // empty when refused
    std::string problem;  // e.g. "the character U+20AC (€) has no place in code page 437"
};
LineText toExpressionText(std::string_view utf8);

// Drops one carriage return at the end (a line of a file written with CR LF ends).
std::string_view withoutTrailingCr(std::string_view line);

// Writes code page 437 text as one UTF-8 line.
void printLine(std::ostream& out, std::string_view cp437Text);

}  // namespace curv::cli
