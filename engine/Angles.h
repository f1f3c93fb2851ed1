#pragma once

// Angles as the program writes them: the degree in radians and back, the fifteen-digit values the
// functions pass uses in degree mode, and the polar plot for Θ, which is always in degrees.

namespace curv {

inline constexpr double kRadiansPerDegree = 0.0174532925199433;
inline constexpr double kDegreesPerRadian = 57.2957795130824;
// A right angle as the notation writes it; arcsin and arccos are built on it, so their degree
// results carry its rounding (arccos0 is 90.0000000000003 degrees).
inline constexpr double kRightAngle = 1.5707963267949;

}  // namespace curv
