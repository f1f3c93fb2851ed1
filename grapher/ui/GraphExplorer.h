#pragma once

// Exploring the graph picture: zooming and panning (with the history of views and the range
// boxes kept in step), tracing the curves and marking their points of interest. Turns the
// picture's requests into view changes and re-plots, and gives the picture its overlays.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "grapher/Curves.h"
#include "grapher/GraphView.h"
#include "grapher/Picture.h"
#include "grapher/PictureLooks.h"
#include "grapher/PlotRange.h"

namespace curv {
struct PointOfInterest;
struct TracePosition;
}  // namespace curv

namespace curv::ui {

class GraphInstruments;
class GraphingCommands;
class GraphWindow;
class ValueTablePanel;

class GraphExplorer : public QObject {
    Q_OBJECT
public:
    // Where Enter sends a traced x.
    enum class Offer { CalculatorLine, SolverGuess };

    // The QSettings key of the option that draws every branch of implicit curves.
    static constexpr const char* kAllBranchesKey = "graph/everyBranchOfImplicitCurves";
    // The QSettings key of the option that reads x=F(t); y=G(t) as parametric curves.
    static constexpr const char* kParametricKey = "graph/parametricCurves";
    // The QSettings key of the faithful graph option.
    static constexpr const char* kFaithfulKey = "graph/faithfulGraph";

    GraphExplorer(GraphingCommands& commands, GraphWindow& window);
    ~GraphExplorer() override;

    ViewState currentView() const;
    // The view into the range (scale, tick spacings, the six boxes, the open dialog) and a
    // re-plot, soon: several changes in a row are plotted once.
    void applyView(const ViewState& view);
    const ViewHistory& history() const { return history_; }

    // Implicit equations with every branch inside the window (remembered between runs).
    bool allImplicitBranches() const { return allBranches_; }
    void setAllImplicitBranches(bool on);
    // Lines x=F(t); y=G(t) as parametric curves (remembered between runs).
    bool parametricCurves() const { return parametric_; }
    void setParametricCurves(bool on);
    // The table of values beside the window, created on first need (nothing before).
    ValueTablePanel* table() const;
    // A colour per curve, its legend, the grid (remembered between runs).
    const PictureLooks& looks() const { return looks_; }
    void setLooks(const PictureLooks& looks);
    // Every pixel a curve passes through proved, instead of the sampled curves (remembered
    // between runs).
    bool faithful() const { return faithful_; }
    void setFaithful(bool on);

    // The picture was plotted anew: the trace and the points follow the new curves (the marker
    // stays on its curve near the point it was on).
    void plotted(const std::optional<CurvePoint>& tracedWas);

    bool tracing() const;
    // The curves of the picture on screen, as its plot sampled them.
    const std::vector<Curve>& curves() const;
    // Where the trace marker stands, nothing when nothing is traced; the curve it is on.
    std::optional<CurvePoint> tracedPoint() const;
    std::optional<std::size_t> tracedCurve() const;
    // The slope, tangent, area and derivative curves on the picture.
    GraphInstruments& instruments() { return *instruments_; }
    bool derivativeCurves() const;
    const std::vector<PointOfInterest>& points() const;
    bool pointsShown() const { return pointsShown_; }

    // The roots of an every-root search, marked on the picture with the points of interest'
    // marks (a click reads one out) when the picture on screen is the one that equation draws:
    // drawn from `text` (blanks and line ends around it aside) by `source`, or by either page
    // without one, in the angle unit `settings` holds. They replace the marks of the last
    // search; with another picture on screen there are none, and false.
    bool markRoots(std::optional<PictureSource> source, std::string_view text,
                   const ModeSettings& settings, const std::vector<double>& roots);
    // The marked roots, as points of the plane; they go with the next plot of a page's text.
    const std::vector<PointOfInterest>& rootMarks() const;
    void clearRootMarks();
    // The read-out of the traced point with its slope, empty when nothing is traced.
    QString traceText() const;

public slots:
    void zoom(QPointF point, double factor, bool newGesture = true);
    void pan(double fractionX, double fractionY, bool newGesture = true);
    void boxZoom(QPointF corner1, QPointF corner2);
    void standardView();
    // The window widened about its centre so a unit is as long across the picture as down.
    void equalScale();
    void back();
    void forward();
    void startTrace(QPointF point);
    void stepTrace(int steps);
    void switchTrace(int direction);
    void endTrace();
    // Enter on a traced point: a menu offers its x to the calculator line or the solver.
    void offerTrace();
    void togglePoints();
    void selectPoint(int index);
    void copySelectedPoint();
    void showTable();

signals:
    void valueOffered(double x, curv::ui::GraphExplorer::Offer target);

private:
    void changeView(const std::optional<ViewBox>& box, bool newGesture);
    void replotNow();
    void endGesture();
    void showTrace();
    void showPoints();
    // The marks of the points and the roots found, to the picture (nothing is searched).
    void showMarks();
    void updateChecks();
    // The table follows the picture on screen and the trace.
    void updateTable();
    // The table's current row follows the traced point: the row nearest its t on a parametric
    // curve, its x on the other kinds.
    void tableFollowsTrace();
    void showOverlayColours();

    GraphingCommands& commands_;
    GraphWindow& window_;
    ViewHistory history_;
    QTimer replot_;
    QTimer gestureEnd_;
    // The range of a view whose picture is not drawn yet.
    std::optional<PlotRange> wanted_;
    bool inGesture_ = false;   // a drag or a wheel turn goes on
    bool roughShown_ = false;  // the picture on screen was drawn without anti-aliasing
    bool searching_ = false;   // the points of interest are being looked for
    bool allBranches_ = false;
    bool parametric_ = false;
    // Owned by the main window it stands beside, which may go first.
    QPointer<ValueTablePanel> table_;
    PictureLooks looks_;
    bool faithful_ = false;
    bool pointsShown_ = false;
    int selected_ = -1;
    struct Found;
    std::unique_ptr<Found> found_;             // curves, trace position, points
    GraphInstruments* instruments_ = nullptr;  // a child of this object
};

}  // namespace curv::ui
