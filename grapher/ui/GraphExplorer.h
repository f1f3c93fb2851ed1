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

#include "grapher/GraphView.h"

// The curves and points are kept behind a pointer: the equation list's header has a member that
// Qt's "slots" keyword would swallow.
namespace curv {
struct Curve;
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

    // The picture was plotted anew: the trace and the points follow the new curves.
    void plotted();

    bool tracing() const;
    const std::vector<Curve>& curves() const;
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
    void sample();
    void showTrace();
    void showPoints();
    void updateChecks();

    GraphingCommands& commands_;
    GraphWindow& window_;
    ViewHistory history_;
    QTimer replot_;
    bool allBranches_ = false;
    bool pointsShown_ = false;
    int selected_ = -1;
    struct Found;
    std::unique_ptr<Found> found_;  // curves, trace position, points
};

}  // namespace curv::ui
