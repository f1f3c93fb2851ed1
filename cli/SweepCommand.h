#pragma once

// The live-parameter options of curvimetry-cli solve:
//
//   --sweep NAME=FROM,TO,STEP   the unknown solved for each value of NAME from FROM to TO by STEP,
//                               each search from the last root; prints CSV ("NAME,UNKNOWN", then
//                               one row a value, an empty cell where the solve failed) in place of
//                               the list
//   --sensitivity               after the list, "dUNKNOWN/dNAME=VALUE" for each held variable
//
// The solve command registers them with its other options, checks them once the list is built
// and the unknown selected, and hands over its output to them.

#include <optional>
#include <string>

#include "cli/Options.h"
#include "engine/Engine.h"
#include "engine/LineList.h"

namespace curv {
class SolverHost;
}

namespace curv::cli {

class ParameterOutput {
public:
    void addOptions(OptionParser& parser);

    // Whether the request fits the list, whose selected line is the unknown: a usage problem, or
    // nothing. Nothing has been printed yet when it says no.
    Problem check(const LineList& list);

    bool sweeps() const { return sweep_.has_value(); }
    // --sweep or --sensitivity was given: they go with a plain solve only.
    bool any() const { return sweepText_.has_value() || sensitivity_; }
    // The sweep's CSV on standard output; an interrupt ends it after the row under way.
    void printSweep(const LineList& list, const EvalContext& ctx, SolverHost& host) const;
    // With --sensitivity, one line per held variable at the solution the list holds.
    void printSensitivities(const LineList& list, const EvalContext& ctx) const;

private:
    struct Sweep {
        std::string name;  // code page 437
        double from = 0;
        double to = 0;
        double step = 0;
    };
    std::optional<std::string> sweepText_;  // as given, code page 437
    std::optional<Sweep> sweep_;
    bool sensitivity_ = false;
};

}  // namespace curv::cli
