#include "grapher/Picture.h"

namespace curv {

GraphOutcome DrawPicture(OutputDevice device, const Picture& picture, Surface& surface,
                         GraphHost& host, const DrawExtras& extras) {
    if (device == OutputDevice::Printer) surface.setScale(picture.range.printerScale());
    const EvalContext eval{picture.settings, extras.trace};
    if (picture.options.faithful) {
        // Proofs need no trace, no samples and no statistics of the sampled plot.
        const FaithfulEnvironment faithful{surface, picture.range, eval,
                                           host,    picture.width, picture.height};
        const FaithfulResult result = FaithfulGraphIt(device, picture.text, faithful);
        if (extras.faithful) *extras.faithful = result;
        return result.outcome;
    }
    GraphEnvironment env{surface, picture.range, eval, host};
    env.stats = extras.stats;
    env.curves = extras.curves;
    env.allImplicitBranches = picture.options.allImplicitBranches;
    env.parallel = true;
    return GraphIt(device, picture.text, env);
}

}  // namespace curv
