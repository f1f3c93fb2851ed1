#include "solver/EquationSystem.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <unsupported/Eigen/NonLinearOptimization>

#include "engine/ValueText.h"
#include "solver/VarList.h"

namespace curv {

namespace {

// An equation cut at its names: text pieces between slots, each slot an unknown (its index) or a
// held value already written as text.
struct Template {
    struct Piece {
        std::string text;
        int unknown = -1;  // >= 0: the unknown's value goes here
    };
    std::vector<Piece> pieces;
    bool namesUnknown = false;

    // The text with the unknowns' values put in.
    void write(const Eigen::VectorXd& x, std::string& text) const {
        text.clear();
        for (const Piece& p : pieces) {
            if (p.unknown < 0) {
                text += p.text;
            } else {
                text += '(';
                text += numberText(x[p.unknown]);
                text += ')';
            }
        }
    }
};

// An equation, and its two sides apart to tell how large its terms are.
struct SystemEquation {
    Template whole;
    Template left;
    Template right;
};

Template cutEquation(const std::string& prepared, const std::vector<std::string>& unknowns,
                     const std::map<std::string, double, std::less<>>& held) {
    Template t;
    std::size_t from = 0;
    for (const NameSpan& span : findNames(prepared)) {
        const std::string_view name = std::string_view(prepared).substr(span.pos, span.length);
        if (!isVariableName(name)) continue;
        t.pieces.push_back({prepared.substr(from, span.pos - from), -1});
        const auto u = std::find(unknowns.begin(), unknowns.end(), name);
        if (u != unknowns.end()) {
            t.pieces.push_back({{}, static_cast<int>(u - unknowns.begin())});
            t.namesUnknown = true;
        } else {
            const auto h = held.find(name);
            t.pieces.push_back({"(" + numberText(h == held.end() ? 0.0 : h->second) + ")", -1});
        }
        from = span.pos + span.length;
    }
    t.pieces.push_back({prepared.substr(from), -1});
    return t;
}

// The residuals of the system for Eigen's solver. A negative return ends the solve: a stop, an
// equation undefined at the point, or the evaluations used up.
struct Residuals {
    using Scalar = double;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;

    Residuals(const std::vector<SystemEquation>& e, const ModeSettings& settings, PollHost& h)
        : equations(e), ctx{settings, nullptr}, host(h) {}

    const std::vector<SystemEquation>& equations;
    EvalContext ctx;
    PollHost& host;
    // Eigen calls the residuals through a const functor; the counts are bookkeeping.
    mutable std::uint64_t evaluations = 0;
    mutable bool undefined = false;
    mutable bool stopped = false;
    mutable std::string text;

    int inputs() const { return static_cast<int>(equations.size()); }
    int values() const { return static_cast<int>(equations.size()); }

    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& f) const {
        host.yieldToEvents();
        if (host.stopFlag()) {
            stopped = true;
            return -1;
        }
        for (std::size_t i = 0; i < equations.size(); ++i) {
            if (++evaluations > kMaxSystemEvaluations) return -1;
            equations[i].whole.write(x, text);
            const Evaluation e = Evaluate(text, ctx);
            if (e.error != CalcError::None) {
                undefined = true;
                return -1;
            }
            f[static_cast<Eigen::Index>(i)] = e.value;
        }
        return 0;
    }

    // Each equation's residual divided by the size of its larger side (at least 1E-300): how far
    // from equal the sides are, relative to the rounding of their terms. False when a side cannot
    // be evaluated.
    bool relative(const Eigen::VectorXd& x, Eigen::VectorXd& f) const {
        if ((*this)(x, f) < 0) return false;
        for (std::size_t i = 0; i < equations.size(); ++i) {
            double size = 1e-300;
            for (const Template* side : {&equations[i].left, &equations[i].right}) {
                evaluations += 1;
                side->write(x, text);
                const Evaluation e = Evaluate(text.empty() ? "0" : text, ctx);
                if (e.error != CalcError::None) return false;
                size = std::max(size, std::fabs(e.value));
            }
            f[static_cast<Eigen::Index>(i)] /= size;
        }
        return true;
    }
};

double largest(const Eigen::VectorXd& f) {
    return f.size() == 0 ? 0.0 : f.cwiseAbs().maxCoeff();
}

// Newton steps from the solver's answer with a central-difference Jacobian: the hybrid method
// stops once the rounding of the values' text hides its progress, often some digits short of
// what the text can show. A step is kept only while it makes the residuals smaller.
void refine(const Residuals& r, Eigen::VectorXd& x) {
    const Eigen::Index n = x.size();
    Eigen::VectorXd f(n), up(n), down(n);
    if (r(x, f) < 0) return;
    for (int step = 0; step < 8 && largest(f) > 0; ++step) {
        Eigen::MatrixXd jacobian(n, n);
        for (Eigen::Index j = 0; j < n; ++j) {
            const double h = 1e-6 * std::max(1.0, std::fabs(x[j]));
            Eigen::VectorXd a = x, b = x;
            a[j] += h;
            b[j] -= h;
            if (r(a, up) < 0 || r(b, down) < 0) return;
            jacobian.col(j) = (up - down) / (2 * h);
        }
        const Eigen::FullPivLU<Eigen::MatrixXd> lu(jacobian);
        if (!lu.isInvertible()) return;
        const Eigen::VectorXd next = x - lu.solve(f);
        Eigen::VectorXd fNext(n);
        if (r(next, fNext) < 0 || !(largest(fNext) < largest(f))) return;
        x = next;
        f = fNext;
    }
}

// Values reach the equations as text with 15 significant digits, so the solution the program can
// show is a point of that grid: of the grid points around the solver's answer (each value rounded
// to 15 digits and one unit of the last digit either way) the one whose equations are nearest to
// equal relative to the size of their sides. Two points whose residuals differ by less than the
// rounding of the sides' own fifteen digits straddle the solution alike, and the evaluator cannot
// tell which is nearer: the shorter text is taken then (√2 shows as 1.4142135623731, the
// rounding of 1.41421356237309505, not as its neighbour 1.41421356237309).
// Beyond a few unknowns the grid is too large to be worth it and the rounded answer stays.
void polish(const Residuals& r, Eigen::VectorXd& x) {
    constexpr Eigen::Index kMostUnknowns = 4;
    // A relative residual below this much apart is the sides' fifteen-digit rounding.
    constexpr double kRoundingOfSides = 2e-15;
    const Eigen::Index n = x.size();
    Eigen::VectorXd rounded(n);
    Eigen::VectorXd unit(n);
    for (Eigen::Index j = 0; j < n; ++j) {
        rounded[j] = leadingNumber(numberText(x[j]));
        unit[j] = rounded[j] == 0 || n > kMostUnknowns
                      ? 0
                      : std::pow(10.0, std::floor(std::log10(std::fabs(rounded[j]))) - 14);
    }
    const auto textLength = [n](const Eigen::VectorXd& v) {
        std::size_t length = 0;
        for (Eigen::Index j = 0; j < n; ++j)
            length += numberText(v[j]).size();
        return length;
    };
    Eigen::VectorXd f(n);
    if (!r.relative(rounded, f)) return;
    Eigen::VectorXd best = rounded;
    double bestResidual = largest(f);
    std::size_t bestLength = textLength(rounded);
    int combinations = 1;
    for (Eigen::Index j = 0; j < n; ++j)
        combinations *= unit[j] == 0 ? 1 : 3;
    for (int c = 1; c < combinations; ++c) {
        Eigen::VectorXd trial = rounded;
        int code = c;
        for (Eigen::Index j = 0; j < n; ++j) {
            if (unit[j] == 0) continue;
            trial[j] += (code % 3 == 1 ? 1 : code % 3 == 2 ? -1 : 0) * unit[j];
            code /= 3;
        }
        if (!r.relative(trial, f)) return;
        const double residual = largest(f);
        const std::size_t length = textLength(trial);
        const bool alike = std::fabs(residual - bestResidual) <= kRoundingOfSides;
        if (alike ? length < bestLength : residual < bestResidual) {
            bestResidual = residual;
            best = trial;
            bestLength = length;
        }
    }
    // Fewer digits where they hold the equations as well: (1, 2, 3) rather than
    // (.999999999999996, 2.00000000000001, 3), which a unit of the last digit cannot reach.
    for (int digits = 14; digits >= 6; --digits) {
        Eigen::VectorXd shorter(n);
        for (Eigen::Index j = 0; j < n; ++j)
            shorter[j] = roundSignificant(best[j], digits);
        if (!r.relative(shorter, f) || largest(f) > bestResidual + kRoundingOfSides) break;
        bestResidual = std::min(bestResidual, largest(f));
        best = shorter;
    }
    x = best;
}

// The forward-difference Jacobian at x and the residuals there; false when they cannot be had.
bool jacobianAt(const Residuals& r, const Eigen::VectorXd& x, Eigen::MatrixXd& jacobian,
                Eigen::VectorXd& f0) {
    const Eigen::Index n = x.size();
    Eigen::VectorXd f1(n);
    f0.resize(n);
    if (r(x, f0) < 0) return false;
    jacobian.resize(n, n);
    for (Eigen::Index j = 0; j < n; ++j) {
        Eigen::VectorXd moved = x;
        const double h = 1e-7 * std::max(1.0, std::fabs(x[j]));
        moved[j] += h;
        if (r(moved, f1) < 0) return false;
        jacobian.col(j) = (f1 - f0) / h;
    }
    return true;
}

bool singularAt(const Residuals& r, const Eigen::VectorXd& x, double threshold = 1e-6) {
    Eigen::MatrixXd jacobian;
    Eigen::VectorXd f;
    if (!jacobianAt(r, x, jacobian, f)) return false;
    Eigen::FullPivLU<Eigen::MatrixXd> lu(jacobian);
    // The differences carry the values' 15-digit rounding, some 1E-8 of each entry.
    lu.setThreshold(threshold);
    return lu.rank() < x.size();
}

// Whether x is a stationary point of the sum of squared residuals that is no solution: the
// residuals cannot be made smaller nearby, so the equations ask for what no point gives.
bool stationaryAt(const Residuals& r, const Eigen::VectorXd& x) {
    Eigen::MatrixXd jacobian;
    Eigen::VectorXd f;
    if (!jacobianAt(r, x, jacobian, f)) return false;
    const double scale = jacobian.norm() * f.norm();
    return scale > 0 && (jacobian.transpose() * f).norm() <= 1e-3 * scale;
}

}  // namespace

SystemResult solveSystem(const std::vector<std::string>& equations,
                         const std::vector<std::string>& unknowns, const std::vector<double>& start,
                         const std::map<std::string, double, std::less<>>& held,
                         const EvalContext& ctx, PollHost& host) {
    SystemResult out;
    out.values = start;
    if (equations.empty() || equations.size() != unknowns.size() ||
        start.size() != unknowns.size()) {
        out.outcome = SystemOutcome::CountMismatch;
        return out;
    }
    std::vector<SystemEquation> templates;
    for (const std::string& typed : equations) {
        const Prepared prepared = PrepareEquation(typed);
        if (prepared.error != CalcError::None) {
            out.outcome = SystemOutcome::BadEquation;
            return out;
        }
        // Without "=" the text is its own left side, equal to 0.
        const std::size_t equals = prepared.text.find('=');
        templates.push_back(
            {cutEquation(prepared.text, unknowns, held),
             cutEquation(prepared.text.substr(0, equals), unknowns, held),
             cutEquation(
                 equals == std::string::npos ? std::string() : prepared.text.substr(equals + 1),
                 unknowns, held)});
        if (!templates.back().whole.namesUnknown) {
            out.outcome = SystemOutcome::BadEquation;
            return out;
        }
    }

    // The solve is quiet: its finite differences would fill the history with working lines.
    Residuals residuals(templates, ctx.settings, host);
    const Eigen::Index n = static_cast<Eigen::Index>(unknowns.size());
    Eigen::VectorXd x = Eigen::Map<const Eigen::VectorXd>(start.data(), n);
    Eigen::VectorXd f(n);
    if (residuals(x, f) < 0) {
        out.outcome = residuals.stopped ? SystemOutcome::Stopped : SystemOutcome::Undefined;
        out.evaluations = residuals.evaluations;
        return out;
    }
    const double startResidual = largest(f);

    Eigen::HybridNonLinearSolver<Residuals> solver(residuals);
    solver.parameters.maxfev = 200 * (n + 1);
    solver.parameters.xtol = 1e-14;
    // Each value goes into the text with 15 significant digits, so a difference step must stay
    // well above that rounding.
    solver.parameters.epsfcn = 1e-12;
    solver.solveNumericalDiff(x);

    const bool stoppedInside = residuals.stopped;
    const bool undefinedInside = residuals.undefined;
    const bool evaluated = !stoppedInside && residuals(x, f) >= 0;
    if (stoppedInside || residuals.stopped) {
        out.outcome = SystemOutcome::Stopped;
        out.evaluations = residuals.evaluations;
        return out;
    }
    // A solution is a point where every residual is zero to the precision of the values' text,
    // whatever stopping rule ended the iterations.
    const double tolerance = 1e-9 * std::max(1.0, startResidual);
    if (evaluated && largest(f) <= tolerance) {
        refine(residuals, x);
        polish(residuals, x);
        if (residuals(x, f) >= 0) {
            for (Eigen::Index j = 0; j < n; ++j)
                out.values[static_cast<std::size_t>(j)] = x[j];
            out.residual = largest(f);
            out.outcome = SystemOutcome::Solved;
            out.evaluations = residuals.evaluations;
            return out;
        }
    }
    for (Eigen::Index j = 0; j < n; ++j)
        out.values[static_cast<std::size_t>(j)] = x[j];
    out.residual = evaluated ? largest(f) : 0;
    const Eigen::VectorXd begin = Eigen::Map<const Eigen::VectorXd>(start.data(), n);
    const bool moved = x != begin;
    // The iterations end near the fold of a system without a solution (x^2+1=y, y=0 ends at
    // x near 0), where the Jacobian is all but singular, or at a least-squares minimum.
    const bool stuck = evaluated && !undefinedInside &&
                       (stationaryAt(residuals, x) || singularAt(residuals, x, 1e-4));
    if (moved && stuck) {
        // Settled with residuals left where they cannot shrink: the least-squares best of
        // equations that ask for something no point gives, like x+y=1 and x+y=2.
        out.outcome = SystemOutcome::Inconsistent;
    } else if (singularAt(residuals, begin)) {
        out.outcome = SystemOutcome::SingularStart;
    } else {
        out.outcome = SystemOutcome::NoConvergence;
    }
    out.evaluations = residuals.evaluations;
    return out;
}

std::string systemOutcomeText(SystemOutcome outcome) {
    switch (outcome) {
        case SystemOutcome::Solved:
            return "Done";
        case SystemOutcome::CountMismatch:
            return "System Error: As many equations as unknowns are needed";
        case SystemOutcome::BadEquation:
            return "System Error: An equation names no unknown or has more \")\" than \"(\"";
        case SystemOutcome::Undefined:
            return "System Error: An equation is undefined at the start values";
        case SystemOutcome::SingularStart:
            return "System Error: Singular at the start values, try others";
        case SystemOutcome::NoConvergence:
            return "System Error: No convergence";
        case SystemOutcome::Inconsistent:
            return "System Error: Inconsistent equations";
        case SystemOutcome::Stopped:
            return "Solver aborted";
    }
    return "System Error: Unknown";
}

}  // namespace curv
