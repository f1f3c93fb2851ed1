// The grapher's core headers come before any Qt header: a member of the equation list is named
// like Qt's "slots" keyword.
#include "grapher/Curves.h"
#include "grapher/PointsOfInterest.h"
#include "grapher/Trace.h"
// Then the explorer itself.
#include "grapher/ui/GraphExplorer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSettings>

#include "engine/ui/Cp437Text.h"
#include "grapher/ui/GraphRange.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"

namespace curv::ui {

namespace {

// A plot that is still running (the picture's requests arrive during its yields) is waited for.
constexpr int kRetryMs = 5;

}  // namespace

struct GraphExplorer::Found {
    std::vector<Curve> curves;
    std::optional<TracePosition> trace;
    std::vector<PointOfInterest> points;
};

GraphExplorer::GraphExplorer(GraphingCommands& commands, GraphWindow& window)
    : QObject(&commands), commands_(commands), window_(window), found_(std::make_unique<Found>()) {
    allBranches_ = QSettings().value(QLatin1String(kAllBranchesKey), false).toBool();
    replot_.setSingleShot(true);
    replot_.setInterval(0);
    connect(&replot_, &QTimer::timeout, this, &GraphExplorer::replotNow);

    connect(&window_, &GraphWindow::zoomRequested, this, &GraphExplorer::zoom);
    connect(&window_, &GraphWindow::panRequested, this, &GraphExplorer::pan);
    connect(&window_, &GraphWindow::boxZoomRequested, this, &GraphExplorer::boxZoom);
    connect(&window_, &GraphWindow::standardViewRequested, this, &GraphExplorer::standardView);
    connect(&window_, &GraphWindow::viewBackRequested, this, &GraphExplorer::back);
    connect(&window_, &GraphWindow::viewForwardRequested, this, &GraphExplorer::forward);
    connect(&window_, &GraphWindow::traceRequested, this, &GraphExplorer::startTrace);
    connect(&window_, &GraphWindow::traceStepRequested, this, &GraphExplorer::stepTrace);
    connect(&window_, &GraphWindow::traceSwitchRequested, this, &GraphExplorer::switchTrace);
    connect(&window_, &GraphWindow::traceEndRequested, this, &GraphExplorer::endTrace);
    connect(&window_, &GraphWindow::traceOfferRequested, this, &GraphExplorer::offerTrace);
    connect(&window_, &GraphWindow::pointsToggled, this, &GraphExplorer::togglePoints);
    connect(&window_, &GraphWindow::pointClicked, this, &GraphExplorer::selectPoint);
    connect(&window_, &GraphWindow::copyPointRequested, this, &GraphExplorer::copySelectedPoint);
    connect(&window_, &GraphWindow::allBranchesToggled, this,
            &GraphExplorer::setAllImplicitBranches);
    updateChecks();
}

GraphExplorer::~GraphExplorer() = default;

bool GraphExplorer::tracing() const {
    return found_->trace.has_value();
}

const std::vector<Curve>& GraphExplorer::curves() const {
    return found_->curves;
}

const std::vector<PointOfInterest>& GraphExplorer::points() const {
    return found_->points;
}

ViewState GraphExplorer::currentView() const {
    const PlotRange& range = commands_.rangeModel().plotRange();
    const auto w = range.GetGraphRange();
    return ViewState{ViewBox{w.xMin, w.xMax, w.yMin, w.yMax}, range.XScale(), range.YScale()};
}

void GraphExplorer::applyView(const ViewState& view) {
    GraphRangeModel& boxes = commands_.rangeModel();
    PlotRange& range = boxes.plotRange();
    range.SetGraphRange(view.box.xMin, view.box.xMax, view.box.yMin, view.box.yMax);
    range.setXScale(view.xScale);
    range.setYScale(view.yScale);
    // The boxes show the view, so OK, the memory image and a later "graph" keep it.
    boxes.activate();
    if (commands_.hasRangeDialog()) commands_.rangeDialog().showTexts();
    window_.update();
    replot_.start();
}

void GraphExplorer::changeView(const std::optional<ViewBox>& box, bool newGesture) {
    if (!box) {
        commands_.pageHost().setStatus("The graph cannot be zoomed or moved further");
        return;
    }
    const ViewState current = currentView();
    if (newGesture) history_.push(current);
    applyView(ViewFor(*box, current));
}

void GraphExplorer::zoom(QPointF point, double factor, bool newGesture) {
    changeView(ZoomAbout(currentView().box, point.x(), point.y(), factor), newGesture);
}

void GraphExplorer::pan(double fractionX, double fractionY, bool newGesture) {
    changeView(PanBy(currentView().box, fractionX, fractionY), newGesture);
}

void GraphExplorer::boxZoom(QPointF corner1, QPointF corner2) {
    const auto box = BoxZoom(currentView().box, corner1.x(), corner1.y(), corner2.x(), corner2.y());
    if (box) changeView(box, true);
}

void GraphExplorer::standardView() {
    const ViewState current = currentView();
    if (current == StandardView()) return;
    history_.push(current);
    applyView(StandardView());
}

void GraphExplorer::back() {
    if (auto view = history_.back(currentView())) applyView(*view);
}

void GraphExplorer::forward() {
    if (auto view = history_.forward(currentView())) applyView(*view);
}

void GraphExplorer::replotNow() {
    if (commands_.plotting()) {
        replot_.start(kRetryMs);
        return;
    }
    replot_.setInterval(0);
    commands_.replot();
}

void GraphExplorer::setAllImplicitBranches(bool on) {
    if (on == allBranches_) return;
    allBranches_ = on;
    QSettings().setValue(QLatin1String(kAllBranchesKey), on);
    updateChecks();
    commands_.setGraphDirty(true);
    if (commands_.pageHost().graphShown()) replot_.start();
}

void GraphExplorer::updateChecks() {
    window_.setExploreChecks(pointsShown_, allBranches_);
}

void GraphExplorer::sample() {
    const EvalContext eval = commands_.pageHost().evalContext();
    found_->curves = SampleCurves(commands_.pageHost().graphText(),
                                  CurveRangeOf(commands_.rangeModel().plotRange(), eval.settings),
                                  eval, allBranches_);
}

void GraphExplorer::plotted() {
    if (!found_->trace && !pointsShown_) return;
    // Where the marker stood, so it stays on its curve near there.
    std::optional<CurvePoint> was;
    std::size_t curve = 0;
    if (found_->trace && found_->trace->curve < found_->curves.size() &&
        found_->trace->point < found_->curves[found_->trace->curve].points.size()) {
        was = found_->curves[found_->trace->curve].points[found_->trace->point];
        curve = found_->trace->curve;
    }
    sample();
    if (found_->trace) {
        found_->trace.reset();
        if (was && curve < found_->curves.size() && !found_->curves[curve].points.empty()) {
            std::vector<Curve> one{found_->curves[curve]};
            if (auto at = NearestTracePoint(one, was->x, was->y, currentView().box)) {
                found_->trace = TracePosition{curve, at->point};
            }
        }
        if (!found_->trace && was)
            found_->trace = NearestTracePoint(found_->curves, was->x, was->y, currentView().box);
        showTrace();
    }
    if (pointsShown_) {
        selected_ = -1;
        showPoints();
    }
}

QString GraphExplorer::traceText() const {
    if (!found_->trace) return {};
    const Curve& c = found_->curves[found_->trace->curve];
    return fromCp437(TraceText(c, c.points[found_->trace->point]));
}

void GraphExplorer::showTrace() {
    if (!found_->trace) {
        window_.setTraceMarker(std::nullopt, {});
        return;
    }
    const CurvePoint& p = found_->curves[found_->trace->curve].points[found_->trace->point];
    window_.setTraceMarker(QPointF(p.x, p.y), traceText());
}

void GraphExplorer::startTrace(QPointF point) {
    sample();
    found_->trace = NearestTracePoint(found_->curves, point.x(), point.y(), currentView().box);
    if (!found_->trace) commands_.pageHost().setStatus("No curve to trace");
    showTrace();
}

void GraphExplorer::stepTrace(int steps) {
    if (!found_->trace) return;
    found_->trace = StepTrace(found_->curves, *found_->trace, steps);
    showTrace();
}

void GraphExplorer::switchTrace(int direction) {
    if (!found_->trace) return;
    found_->trace = SwitchTraceCurve(found_->curves, *found_->trace, direction, currentView().box);
    showTrace();
}

void GraphExplorer::endTrace() {
    found_->trace.reset();
    showTrace();
}

void GraphExplorer::offerTrace() {
    if (!found_->trace) return;
    const double x = found_->curves[found_->trace->curve].points[found_->trace->point].x;
    const QString value = fromCp437(numberText(x));
    QMenu menu(&window_);
    QAction* calculator =
        menu.addAction(QStringLiteral("Put x=%1 into the calculator line").arg(value));
    QAction* solver = menu.addAction(QStringLiteral("Use x=%1 as the solver's guess").arg(value));
    const CurvePoint& p = found_->curves[found_->trace->curve].points[found_->trace->point];
    QAction* chosen =
        menu.exec(window_.mapToGlobal(window_.fromPlane(QPointF(p.x, p.y)).toPoint()));
    if (chosen == calculator) emit valueOffered(x, Offer::CalculatorLine);
    if (chosen == solver) emit valueOffered(x, Offer::SolverGuess);
}

void GraphExplorer::togglePoints() {
    pointsShown_ = !pointsShown_;
    selected_ = -1;
    if (pointsShown_) sample();
    showPoints();
    updateChecks();
    if (pointsShown_) {
        const std::size_t n = found_->points.size();
        commands_.pageHost().setStatus(n == 0   ? std::string("No points of interest")
                                       : n == 1 ? std::string("1 point of interest")
                                                : std::to_string(n) + " points of interest");
    }
}

void GraphExplorer::showPoints() {
    found_->points.clear();
    std::vector<QPointF> marks;
    if (pointsShown_) {
        const EvalContext eval = commands_.pageHost().evalContext();
        found_->points = FindPointsOfInterest(found_->curves, currentView().box, eval);
        for (const PointOfInterest& p : found_->points)
            marks.emplace_back(p.x, p.y);
    }
    if (selected_ >= static_cast<int>(found_->points.size())) selected_ = -1;
    window_.setPointMarks(
        std::move(marks), selected_,
        selected_ >= 0 ? fromCp437(PointLabel(found_->points[selected_])) : QString());
}

void GraphExplorer::selectPoint(int index) {
    if (index < 0 || index >= static_cast<int>(found_->points.size())) return;
    selected_ = index;
    showPoints();
}

void GraphExplorer::copySelectedPoint() {
    if (selected_ < 0 || selected_ >= static_cast<int>(found_->points.size())) return;
    QGuiApplication::clipboard()->setText(fromCp437(PointLabel(found_->points[selected_])));
}

}  // namespace curv::ui
