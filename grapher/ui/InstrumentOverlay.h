#pragma once

// What the graph's instruments draw over the picture, in points of the plane (y upward): the
// tangent at the traced point, the region of a signed area with its read-out, and the first
// bound of an area while the second is awaited.

#include <QLineF>
#include <QPolygonF>
#include <QString>
#include <optional>

namespace curv::ui {

struct InstrumentOverlay {
    // Which axis parts the region into its two tints: above and below the x-axis (a y= curve),
    // right and left of the y-axis (an x= curve), or one tint for the area a radius sweeps.
    enum class Split { AlongXAxis, AlongYAxis, Swept };

    std::optional<QLineF> tangent;  // reaching well beyond the window
    QPolygonF region;               // closed; empty when no area is shaded
    Split split = Split::AlongXAxis;
    std::optional<QPointF> firstBound;  // a mark on the curve
    QString areaText;                   // the read-out; empty: none
};

}  // namespace curv::ui
