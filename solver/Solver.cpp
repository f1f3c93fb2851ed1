#include "solver/Solver.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace curv {

namespace {

// One of the two walks that leave the guess. A step of 0 means the walk has ended.
struct Walk {
    double point;
    double step;
    int sign;          // sign of the equation's value last seen by this walk
    double reference;  // where the step last grew
};

int signOf(double value) {
    return value > 0 ? 1 : -1;
}

// floor(a) + 1 iterations for an accuracy a >= 0, none below. The accuracy box is free text and
// is not held to its label's range, so a huge number only means "until stopped".
// The iterations of the largest accuracy the setting's label names (1-100).
constexpr std::uint64_t kLabelIterations = 101;

std::uint64_t iterationCount(const ModeSettings& settings) {
    const double accuracy = leadingNumber(settings.eqnAcc);
    if (!(accuracy >= 0)) return 0;
    const double count = std::floor(accuracy) + 1;
    if (count >= 1.8e19) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(count);
}

// The busy state and status line of an interactive search; a search for a plot has neither.
class Busy {
public:
    explicit Busy(SolverHost* host) : host_(host) {}
    void enter() {
        if (host_) host_->DisableSolver();
    }
    void leave() {
        if (host_) host_->EnableSolver();
    }
    void status(std::string_view text) {
        if (host_) host_->setStatus(text);
    }

private:
    SolverHost* host_;
};

enum class Step { Continue, Root };

// One step of a walk: evaluate at its point, then react to an exact root, a sign change (the
// step turns and shrinks tenfold, and the other walk is ended for good) or, while both walks
// run, a point more than 10 past the reference (the step grows tenfold). A failed evaluation
// is passed over. `pastLimit` tells whether the moved point has passed its limit.
template <typename PastLimit, typename BeyondReference>
Step advance(Walk& walk, Walk& other, RecordedText& eqn, const EvalContext& ctx,
             PastLimit pastLimit, BeyondReference beyondReference) {
    const Evaluation e = eqn.at(walk.point, ctx);
    if (e.error == CalcError::None) {
        if (e.value == 0) return Step::Root;
        const int sign = signOf(e.value);
        if (sign != walk.sign) {
            walk.step *= -0.1;
            walk.sign = sign;
            other.step = 0;
        } else if (other.step != 0 && beyondReference(walk)) {
            walk.step *= 10;
            walk.reference = walk.point;
        }
    }
    walk.point += walk.step;
    if (pastLimit(walk.point)) walk.step = 0;
    return Step::Continue;
}

SolveResult search(std::string_view eqn, double guess, double lowerLimit, double upperLimit,
                   const EvalContext& ctx, PollHost& poll, SolverHost* interactive) {
    Busy busy(interactive);
    busy.enter();
    const std::uint64_t iterations = iterationCount(ctx.settings);
    // Within the 1 to 100 of the accuracy's label every iteration is made (and shows in the
    // trace); only beyond it may a settled search end early (see below).
    const bool mayEndSettled = iterations > kLabelIterations;

    // The walk evaluates the equation thousands of times: its programs stay at hand.
    RecordedText recorded(eqn, 'x', RecordedText::Form::Signed);
    const Evaluation atGuess = recorded.at(guess, ctx);
    if (atGuess.value == 0 || atGuess.error != CalcError::None) {
        // A failed evaluation reads 0 and is taken for a root; its code goes back.
        busy.leave();
        busy.status("Done");
        return {guess, atGuess.error, std::nullopt};
    }

    const int sign = signOf(atGuess.value);
    Walk up{guess + 1, 1, sign, 0};
    Walk down{guess - 1, -1, sign, 0};
    const auto upPast = [upperLimit](double p) { return p >= upperLimit; };
    const auto downPast = [lowerLimit](double p) { return p <= lowerLimit; };
    const auto upBeyond = [](const Walk& w) { return w.point > w.reference + 10; };
    const auto downBeyond = [](const Walk& w) { return w.point < w.reference - 10; };

    int yieldCounter = 0;
    for (std::uint64_t i = 0; i < iterations; ++i) {
        if (up.step != 0) {
            const double point = up.point;
            if (advance(up, down, recorded, ctx, upPast, upBeyond) == Step::Root) {
                busy.leave();
                busy.status("Done");
                return {point, CalcError::None, std::nullopt};
            }
        }
        if (down.step != 0) {
            const double point = down.point;
            if (advance(down, up, recorded, ctx, downPast, downBeyond) == Step::Root) {
                busy.leave();
                busy.status("Done");
                return {point, CalcError::None, std::nullopt};
            }
        }
        if (up.step == 0 && down.step == 0) {
            // No sign change on either side; the caller replaces the busy text.
            busy.leave();
            return {std::nullopt, kNoSignChange, std::nullopt};
        }
        // With one walk left whose step no longer moves its point (the step has shrunk below the
        // spacing of doubles there), every further iteration would evaluate the same point to the
        // same end, so the outcome is settled. An accuracy far beyond its label's range would
        // otherwise run practically for ever here.
        const Walk& last = up.step != 0 ? up : down;
        if (mayEndSettled && (up.step == 0 || down.step == 0) &&
            last.point + last.step == last.point) {
            break;
        }
        if (++yieldCounter > 10) {
            if (interactive) interactive->searchProgress(i + 1, iterations);
            poll.yieldToEvents();
            yieldCounter = 0;
            if (poll.stopFlag()) break;
        }
    }

    const double answer = down.step != 0 ? down.point : up.point;
    if (poll.stopFlag()) {
        busy.status("Solver aborted");
        busy.leave();
        return {answer, CalcError::None, std::nullopt};
    }

    const Evaluation residual = recorded.at(answer, ctx);
    if (residual.value != 0) {
        busy.status("Warning: Left-Right=" + numberText(residual.value));
    } else {
        busy.status("Done");
    }
    busy.leave();
    return {answer, residual.error, residual.value};
}

}  // namespace

SolveResult solver(std::string_view Eqn, double Guess, double LowerLimit, double UpperLimit,
                   const EvalContext& ctx, SolverHost& host) {
    return search(Eqn, Guess, LowerLimit, UpperLimit, ctx, host, &host);
}

SolveResult solveForPlot(std::string_view Eqn, double Guess, double LowerLimit, double UpperLimit,
                         const EvalContext& ctx, PollHost& host) {
    return search(Eqn, Guess, LowerLimit, UpperLimit, ctx, host, nullptr);
}

std::string solverErrorText(CalcError error) {
    switch (error) {
        case kNoSignChange:
            return "Solver Error: No sign change (no real numbers)";
        case kTooManyIterations:
            return "Solver Error: Too many iterations";
        default:
            return "Solver Error: Unknown";
    }
}

}  // namespace curv
