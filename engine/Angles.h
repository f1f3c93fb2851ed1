#pragma once

// The degree as the program turns it into radians and back: the fifteen-digit values the
// functions pass uses in degree mode, and the polar plot for Θ, which is always in degrees.

namespace curv {

inline constexpr double kRadiansPerDegree = 0.0174532925199433;
inline constexpr double kDegreesPerRadian = 57.2957795130824;

}  // namespace curv
