#pragma once

// The shortest decimal near a number that serves as well: what a root or an extremum found to full
// precision is shown as, so that a root at 2 reads 2 and not 1.99999999999999.

#include <functional>

namespace curv {

// The shortest decimal within `tolerance` of x whose score (how far from a root, or from the
// extremum; false where there is none) is no worse than x's; x in fifteen digits when there is
// none.
double ShortestDecimalNear(const std::function<bool(double, double&)>& score, double x,
                           double tolerance);

}  // namespace curv
