#include "grapher/Picture.h"

#include "grapher/DerivativeCurves.h"
#include "grapher/RecordingSurface.h"

namespace curv {

GraphOutcome DrawPicture(OutputDevice device, const Picture& picture, Surface& surface,
                         GraphHost& host, const DrawExtras& extras) {
    if (device == OutputDevice::Printer) surface.setScale(picture.range.printerScale());
    const EvalContext eval{picture.settings, extras.trace};
    // The plot's environment for the picture's text and options.
    const auto environment = [&](Surface& onto, const EvalContext& with, CurveListener* curves) {
        GraphEnvironment env{onto, picture.range, with, host};
        env.curves = curves;
        env.allImplicitBranches = picture.options.allImplicitBranches;
        env.parametricCurves = picture.options.parametricCurves;
        env.parallel = true;
        return env;
    };
    const auto plot = [&](Surface& onto, CurveListener* curves) {
        GraphEnvironment env = environment(onto, eval, curves);
        env.stats = extras.stats;
        env.looks = picture.options.looks;
        return GraphIt(device, picture.text, env);
    };
    if (picture.options.faithful) {
        // Trace, points of interest and the derivative curves read the sampled curves: they are
        // sampled as for the designed picture, unseen, before the pixels are proved and drawn.
        const auto sampleUnseen = [&](CurveListener* curves) {
            if (!curves) return GraphOutcome::Done;
            RecordingSurface::Options unseen;
            unseen.keepOps = false;
            RecordingSurface sampled(unseen);
            const EvalContext quiet{picture.settings};
            return GraphIt(OutputDevice::Screen, picture.text, environment(sampled, quiet, curves));
        };
        const auto prove = [&](Surface& onto, CurveListener* curves) {
            if (sampleUnseen(curves) == GraphOutcome::Aborted) return GraphOutcome::Aborted;
            FaithfulEnvironment faithful{onto, picture.range, eval,
                                         host, picture.width, picture.height};
            faithful.parametricCurves = picture.options.parametricCurves;
            faithful.looks = picture.options.looks;
            const FaithfulResult result = FaithfulGraphIt(device, picture.text, faithful);
            if (extras.faithful) *extras.faithful = result;
            return result.outcome;
        };
        if (!picture.options.derivativeCurves) return prove(surface, extras.curves);
        // The derivative curves are drawn over the proved pixels, sampled as they always are.
        const EvalContext quiet{picture.settings};
        return PlotWithDerivatives(
            [&](Surface& onto, CurveListener& curves) { return prove(onto, &curves); }, surface,
            extras.curves, picture.range, quiet);
    }
    if (!picture.options.derivativeCurves) return plot(surface, extras.curves);
    // The derivatives are worked out without the trace of "Show all work".
    const EvalContext quiet{picture.settings};
    return PlotWithDerivatives(
        [&](Surface& onto, CurveListener& curves) { return plot(onto, &curves); }, surface,
        extras.curves, picture.range, quiet);
}

}  // namespace curv
