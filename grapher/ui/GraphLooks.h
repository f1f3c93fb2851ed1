#pragma once

// The looks of the graph picture as the window keeps them: in QSettings between runs, and as
// colours of Qt for what is drawn over the picture.

#include <QColor>
#include <optional>

#include "grapher/Picture.h"
#include "grapher/PictureLooks.h"

namespace curv::ui {

// The QSettings keys of the looks, each off unless chosen.
inline constexpr const char* kCurveColoursKey = "graph/colourPerCurve";
inline constexpr const char* kGridKey = "graph/grid";
inline constexpr const char* kLegendKey = "graph/legend";

PictureLooks loadLooks();
void saveLooks(const PictureLooks& looks);

// The colour a curve of the picture is drawn in, by its number in the list (from 1); nothing
// when the picture's curves are all black, as designed.
std::optional<QColor> curveColourOf(const Picture& picture, int equation);

}  // namespace curv::ui
