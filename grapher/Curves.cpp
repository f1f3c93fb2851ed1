/*
 * Evaluates a curve's prepared body at one t, put in for the letter its kind gives.
 */
#include "grapher/Curves.h"

#include <cmath>

namespace curv {

char CurveLetter(EntryKind kind) {
    switch (kind) {
        case EntryKind::YOfX:
            return 'x';
        case EntryKind::XOfY:
        case EntryKind::Implicit:
            return 'y';
        case EntryKind::Polar:
            return glyph::Theta;
    }
    return 'x';
}

bool CurveValueAt(const Curve& curve, double t, const EvalContext& eval, double& value) {
    const Evaluation e = EvaluateSubstituted(curve.body, CurveLetter(curve.kind), t, eval);
    // An infinite or NaN result counts as undefined even without an error; value is then left
    // untouched.
    if (e.error != CalcError::None || !std::isfinite(e.value)) return false;
    value = e.value;
    return true;
}

}  // namespace curv
