#pragma once

// The graph as an instrument, on the picture on screen: the slope at the traced point (in the
// trace's read-out) and the tangent there, which follows the trace; the signed area between two
// bounds (two marks on the traced curve, or typed into a small dialog), shaded in two tints;
// and the option that draws the derivative curves, kept between runs.

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "grapher/Area.h"
#include "grapher/Curves.h"
#include "grapher/Slope.h"

namespace curv::ui {

class AreaDialog;
class GraphExplorer;
class GraphWindow;
class GraphingCommands;

class GraphInstruments : public QObject {
    Q_OBJECT
public:
    // The QSettings key of the option that draws the derivative of each y= curve.
    static constexpr const char* kDerivativeKey = "graph/derivativeCurves";

    GraphInstruments(GraphingCommands& commands, GraphWindow& window, GraphExplorer& explorer);
    ~GraphInstruments() override;

    // "dy/dx=3", "dy/dx=vertical", "dy/dx=undefined" (code page 437, seven digits).
    std::string slopeReadOut(const Curve& curve, const CurvePoint& point) const;

    bool tangentShown() const { return tangent_; }
    bool derivativeCurves() const { return derivative_; }

    struct ShownArea {
        std::size_t curve = 0;  // in the picture's curves
        double from = 0.0;      // in the curve's sampling variable
        double to = 0.0;
        Area area;
        std::string text;  // the curve's equation, to see that a new picture still shows it
    };
    const std::optional<ShownArea>& area() const { return area_; }
    // The read-out of the area: "Area under y=x^2 from x=0 to x=3: 9" (code page 437).
    std::string areaReadOut() const;

    // The trace moved or the picture was drawn anew: the overlays follow.
    void refresh();

public slots:
    void toggleTangent();
    // A bound at the traced point: the first is marked, the second shades the area.
    void markBound();
    // The bounds typed into the dialog, for the traced curve (else the first that has an area).
    void askBounds();
    void clearArea();
    void showArea(std::size_t curve, double from, double to);
    void setDerivativeCurves(bool on);

signals:
    // The picture on screen should be drawn again (the derivative option changed).
    void redrawWanted();

private:
    void updateChecks();
    EvalContext evalContext() const;

    GraphingCommands& commands_;
    GraphWindow& window_;
    GraphExplorer& explorer_;
    bool tangent_ = false;
    bool derivative_ = false;
    struct Bound {
        std::size_t curve = 0;
        double t = 0.0;
        std::string text;
    };
    std::optional<Bound> firstBound_;
    std::optional<ShownArea> area_;
    AreaDialog* dialog_ = nullptr;  // made on first need
};

}  // namespace curv::ui
