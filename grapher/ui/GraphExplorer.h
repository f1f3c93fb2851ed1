#pragma once

// Exploring the graph picture: zooming and panning (with the history of views and the range
// boxes kept in step), tracing the curves and marking their points of interest. Turns the
// picture's requests into view changes and re-plots, and gives the picture its overlays.

#include <QObject>
#include <QPointF>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "grapher/Curves.h"
#include "grapher/GraphView.h"
#include "grapher/PlotRange.h"

namespace curv {
struct PointOfInterest;
struct TracePosition;
}  // namespace curv

namespace curv::ui {

class GraphingCommands;
class GraphWindow;

class GraphExplorer : public QObject {
    Q_OBJECT
public:
    // Where Enter sends a traced x.
    enum class Offer { CalculatorLine, SolverGuess };

    // The QSettings key of the option that draws every branch of implicit curves.
    static constexpr const char* kAllBranchesKey = "graph/everyBranchOfImplicitCurves";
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
    // Where the trace marker stands, nothing when nothing is traced.
    std::optional<CurvePoint> tracedPoint() const;
    const std::vector<PointOfInterest>& points() const;
    bool pointsShown() const { return pointsShown_; }
    // The read-out of the traced point, empty when nothing is traced.
    QString traceText() const;

public slots:
    void zoom(QPointF point, double factor, bool newGesture = true);
    void pan(double fractionX, double fractionY, bool newGesture = true);
    void boxZoom(QPointF corner1, QPointF corner2);
    void standardView();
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

signals:
    void valueOffered(double x, curv::ui::GraphExplorer::Offer target);

private:
    void changeView(const std::optional<ViewBox>& box, bool newGesture);
    void replotNow();
    void endGesture();
    void showTrace();
    void showPoints();
    void updateChecks();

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
    bool faithful_ = false;
    bool pointsShown_ = false;
    int selected_ = -1;
    struct Found;
    std::unique_ptr<Found> found_;  // curves, trace position, points
};

}  // namespace curv::ui
