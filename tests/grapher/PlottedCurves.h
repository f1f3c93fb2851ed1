#pragma once

// The curves a plot of a picture samples, as trace, points of interest, slope and area read them.

#include <string>
#include <vector>

#include "grapher/Curves.h"
#include "grapher/Picture.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"

namespace curv::test {

inline std::vector<Curve> plottedCurves(const Picture& picture) {
    RecordingSurface surface;
    QuietHost host;
    CurveCollector collector;
    DrawPicture(OutputDevice::Screen, picture, surface, host, DrawExtras{.curves = &collector});
    return collector.take();
}

// The first curve of the text plotted on the standard window.
inline Curve plottedCurve(const std::string& text, const ModeSettings& settings) {
    Picture picture;
    picture.text = text;
    picture.settings = settings;
    return plottedCurves(picture).at(0);
}

}  // namespace curv::test
