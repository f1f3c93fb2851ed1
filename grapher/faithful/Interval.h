#pragma once

// The interval type of the faithful plot: Boost.Interval over doubles, rounded outward for the
// four operations and the square root; the transcendental functions are bounded in
// IntervalFunctions.h.

#include <boost/numeric/interval.hpp>

namespace curv::faithful {

using Interval =
    boost::numeric::interval<double,
                             boost::numeric::interval_lib::policies<
                                 boost::numeric::interval_lib::save_state<
                                     boost::numeric::interval_lib::rounded_arith_std<double>>,
                                 boost::numeric::interval_lib::checking_base<double>>>;

}  // namespace curv::faithful
