#pragma once

// Every root of an equation in x between two limits, beside the walking search of `solver`: the
// interval is sampled, each sign change is refined to full double precision, and a curve that
// touches zero without crossing (a double root) is found at a local minimum of |left-right|.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "solver/Solver.h"

namespace curv {

// A search lists at most this many roots and then says it stopped there.
inline constexpr std::size_t kMaxRoots = 1000;

// The interval is cut into this many equal pieces; roots closer than one piece merge.
inline constexpr int kRootSamplePieces = 10000;

// No search makes more evaluations than this, whatever the equation does.
inline constexpr std::uint64_t kMaxRootEvaluations = 2'000'000;

struct FoundRoot {
    double x = 0;
    double residual = 0;    // left-right at x
    bool touching = false;  // found at a minimum of |left-right| without a sign change
};

enum class RootSearchEnd {
    Complete,          // the whole interval was searched
    TooManyRoots,      // kMaxRoots were found; the interval beyond the last is not searched
    Stopped,           // Esc, Stop or Ctrl-C
    OutOfEvaluations,  // kMaxRootEvaluations were used up
};

struct RootSearch {
    std::vector<FoundRoot> roots;  // ascending
    RootSearchEnd end = RootSearchEnd::Complete;
    std::uint64_t evaluations = 0;
    double resolution = 0;  // the width of one piece
};

// Every root of the prepared equation `Eqn` (its unknown is x) in [From, To] (either order).
// Sign changes are bracketed on kRootSamplePieces pieces and refined with TOMS 748; a sign change
// across which |left-right| grows instead of shrinking is a pole (tan x at 90 degrees), or a
// jump, and is not listed. A touching root is a local minimum of |left-right| that reaches zero
// within a tolerance relative to its neighbouring samples.
//
// With "Show all work" on, the evaluations that close in on a root (not the samples) write their
// working lines, as the walking search's evaluations do. The search polls the host for a stop
// every few evaluations and tells it how far it has got.
// `maxEvaluations` bounds the evaluations (kMaxRootEvaluations unless told).
RootSearch findAllRoots(std::string_view Eqn, double From, double To, const EvalContext& ctx,
                        PollHost& host, std::uint64_t maxEvaluations = kMaxRootEvaluations);

// The same search for the window and the command line: it runs in the busy state of the solver
// and sets the status text from rootSearchStatus at its end.
RootSearch findAllRootsBusy(std::string_view Eqn, double From, double To, const EvalContext& ctx,
                            SolverHost& host);

// The status text a search ends with: "Done", "No roots found", "Stopped at 1000 roots",
// "Solver aborted" or "Solver Error: Too many evaluations".
std::string rootSearchStatus(const RootSearch& search);

}  // namespace curv
