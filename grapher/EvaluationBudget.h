#pragma once

// What one picture may spend on evaluations, and a counter that a search spends it through.

#include <limits>

namespace curv {

// No picture, and no search for its points of interest, makes more evaluations than this.
inline constexpr long long kPictureEvaluations = 1000000;

// Evaluations counted as they are made, up to a limit. Once the limit is reached nothing more
// is spent: a search that sees it spent ends with what it found so far.
struct EvaluationBudget {
    long long limit = std::numeric_limits<long long>::max();
    long long spent = 0;

    // Counts one evaluation; false (and nothing counted) when the budget is spent.
    bool spend() {
        if (spent >= limit) return false;
        ++spent;
        return true;
    }
    bool exhausted() const { return spent >= limit; }
};

}  // namespace curv
