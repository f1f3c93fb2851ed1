/*
 * Evaluates a curve's prepared body at one value of its sampling variable and turns the result
 * into a point of the plane. Both CurveValueAt overloads filter through valueOf, and CurvePointAt
 * builds on the first, so they agree on what counts as undefined.
 */
#include "grapher/Curves.h"

#include <cmath>

#include "engine/Angles.h"

namespace curv {

char CurveLetter(EntryKind kind) {
    switch (kind) {
        case EntryKind::YOfX:
            return 'x';
        case EntryKind::XOfY:
        case EntryKind::Implicit:
            return 'y';
        case EntryKind::Polar:
        case EntryKind::Parametric:
            return glyph::Theta;
    }
    // Reached only by a kind outside the enumerators.
    return 'x';
}

namespace {

// Infinity and NaN count as undefined even without an error; `value` is then left untouched.
bool valueOf(const Evaluation& e, double& value) {
    if (e.error != CalcError::None || !std::isfinite(e.value)) return false;
    value = e.value;
    return true;
}

}  // namespace

bool CurveValueAt(const Curve& curve, double t, const EvalContext& eval, double& value) {
    return valueOf(EvaluateSubstituted(curve.body, CurveLetter(curve.kind), t, eval), value);
}

RecordedText RecordedBody(const Curve& curve) {
    return RecordedText(curve.body, CurveLetter(curve.kind), RecordedText::Form::Substituted);
}

bool CurveValueAt(RecordedText& body, double t, const EvalContext& eval, double& value) {
    return valueOf(body.at(t, eval), value);
}

bool CurvePointAt(const Curve& curve, double t, const EvalContext& eval, double& x, double& y) {
    // Polar angles are always degrees, whatever the trigonometry mode.
    double v = 0.0;
    // An implicit body is a whole equation, so it is refused before any evaluation.
    if (curve.kind == EntryKind::Implicit || !CurveValueAt(curve, t, eval, v)) return false;
    switch (curve.kind) {
        case EntryKind::YOfX:
            x = t;
            y = v;
            return true;
        case EntryKind::XOfY:
            x = v;
            y = t;
            return true;
        case EntryKind::Polar:
            // A negative radius lands opposite its angle: t = 180 with v = -2 gives about (2, 0).
            x = std::cos(kRadiansPerDegree * t) * v;
            y = std::sin(kRadiansPerDegree * t) * v;
            return true;
        case EntryKind::Parametric: {
            // v already holds y; x and y are written only once both are finite.
            const Evaluation e = EvaluateSubstituted(curve.xBody, glyph::Theta, t, eval);
            if (e.error != CalcError::None || !std::isfinite(e.value)) return false;
            x = e.value;
            y = v;
            return true;
        }
        case EntryKind::Implicit:
            break;
    }
    return false;
}

}  // namespace curv
