#pragma once

// How big a picture may be. A picture is held whole while it is drawn, four bytes a pixel, so
// its pixels are bounded wherever it is made: a file written by the command-line tool (its size
// is refused beyond this) and the window's picture (drawn at a lower resolution beyond this and
// shown scaled up).

namespace curv {

// At most 4096 x 4096 pixels in all: 64 MB.
inline constexpr long long kMaxPicturePixels = 4096LL * 4096;

// The longest side of a picture written to a file.
inline constexpr int kMaxPictureSide = 10000;

}  // namespace curv
