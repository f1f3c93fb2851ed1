#include "grapher/Picture.h"

namespace curv {

GraphOutcome DrawPicture(OutputDevice device, const Picture& picture, Surface& surface,
                         GraphHost& host, const DrawExtras& extras) {
    if (device == OutputDevice::Printer) surface.setScale(picture.range.printerScale());
    const EvalContext eval{picture.settings, extras.trace};
    GraphEnvironment env{surface, picture.range, eval, host};
    env.stats = extras.stats;
    env.curves = extras.curves;
    env.allImplicitBranches = picture.options.allImplicitBranches;
    env.parametricCurves = picture.options.parametricCurves;
    env.looks = picture.options.looks;
    env.parallel = true;
    return GraphIt(device, picture.text, env);
}

}  // namespace curv
