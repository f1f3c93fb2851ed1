#pragma once

// The engine's one bound: how long expression text can be.

#include <cstddef>
#include <cstdint>
#include <limits>

namespace curv {

// Positions in expression text are 16-bit signed, so no text is longer than this: an input line,
// the graphing page's equation list, a line read by the command-line tool: 32767 characters.
inline constexpr std::size_t kMaxTextLength = std::numeric_limits<std::int16_t>::max();

}  // namespace curv
