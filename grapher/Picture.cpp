#include "grapher/Picture.h"

#include "grapher/DerivativeCurves.h"

namespace curv {

GraphOutcome DrawPicture(OutputDevice device, const Picture& picture, Surface& surface,
                         GraphHost& host, const DrawExtras& extras) {
    if (device == OutputDevice::Printer) surface.setScale(picture.range.printerScale());
    const EvalContext eval{picture.settings, extras.trace};
    const auto plot = [&](Surface& onto, CurveListener* curves) {
        GraphEnvironment env{onto, picture.range, eval, host};
        env.stats = extras.stats;
        env.curves = curves;
        env.allImplicitBranches = picture.options.allImplicitBranches;
        env.parametricCurves = picture.options.parametricCurves;
        env.looks = picture.options.looks;
        env.parallel = true;
        return GraphIt(device, picture.text, env);
    };
    if (!picture.options.derivativeCurves) return plot(surface, extras.curves);
    // The derivatives are worked out without the trace of "Show all work".
    const EvalContext quiet{picture.settings};
    return PlotWithDerivatives(
        [&](Surface& onto, CurveListener& curves) { return plot(onto, &curves); }, surface,
        extras.curves, picture.range, quiet);
}

}  // namespace curv
