#include "grapher/ui/GraphExplorer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSettings>

#include "engine/ui/Cp437Text.h"
#include "grapher/Curves.h"
#include "grapher/EqualScale.h"
#include "grapher/PointsOfInterest.h"
#include "grapher/Trace.h"
#include "grapher/ui/GraphInstruments.h"
#include "grapher/ui/GraphLooks.h"
#include "grapher/ui/GraphRange.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "grapher/ui/ValueTablePanel.h"

namespace curv::ui {

namespace {

// A plot that is still running (the picture's requests arrive during its yields) is asked to give
// up and then waited for.
constexpr int kRetryMs = 5;
// A picture that took longer than a frame to draw is drawn without anti-aliasing while it is
// being dragged or wheeled, and smooth again when the gesture ends.
constexpr double kFrameMs = 16.0;
// A wheel turn counts as one gesture until the wheel rests this long.
constexpr int kWheelRestMs = 250;

}  // namespace

struct GraphExplorer::Found {
    std::optional<TracePosition> trace;
    std::vector<PointOfInterest> points;
    // The roots of the last every-root search, behind the points on the picture's marks.
    std::vector<PointOfInterest> roots;

    // Every mark on the picture, in the order the picture holds them.
    std::vector<PointOfInterest> marks() const {
        std::vector<PointOfInterest> all = points;
        all.insert(all.end(), roots.begin(), roots.end());
        return all;
    }
};

GraphExplorer::GraphExplorer(GraphingCommands& commands, GraphWindow& window)
    : QObject(&commands), commands_(commands), window_(window), found_(std::make_unique<Found>()) {
    allBranches_ = QSettings().value(QLatin1String(kAllBranchesKey), false).toBool();
    parametric_ = QSettings().value(QLatin1String(kParametricKey), false).toBool();
    looks_ = loadLooks();
    faithful_ = QSettings().value(QLatin1String(kFaithfulKey), false).toBool();
    replot_.setSingleShot(true);
    replot_.setInterval(0);
    connect(&replot_, &QTimer::timeout, this, &GraphExplorer::replotNow);
    gestureEnd_.setSingleShot(true);
    gestureEnd_.setInterval(kWheelRestMs);
    connect(&gestureEnd_, &QTimer::timeout, this, &GraphExplorer::endGesture);
    connect(&window_, &GraphWindow::gestureEnded, this, &GraphExplorer::endGesture);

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
    connect(&window_, &GraphWindow::parametricToggled, this, &GraphExplorer::setParametricCurves);
    connect(&window_, &GraphWindow::tableRequested, this, &GraphExplorer::showTable);
    connect(&window_, &GraphWindow::equalScaleRequested, this, &GraphExplorer::equalScale);
    connect(&window_, &GraphWindow::looksChanged, this, &GraphExplorer::setLooks);
    instruments_ = new GraphInstruments(commands_, window_, *this);
    connect(instruments_, &GraphInstruments::redrawWanted, this, [this] {
        if (commands_.pageHost().graphShown()) replot_.start();
    });
    connect(&window_, &GraphWindow::faithfulToggled, this, &GraphExplorer::setFaithful);
    updateChecks();
}

GraphExplorer::~GraphExplorer() = default;

bool GraphExplorer::tracing() const {
    return found_->trace.has_value();
}

const std::vector<Curve>& GraphExplorer::curves() const {
    return commands_.shownCurves();
}

const std::vector<PointOfInterest>& GraphExplorer::points() const {
    return found_->points;
}

namespace {

ViewState viewOf(const PlotRange& range) {
    const auto w = range.GetGraphRange();
    return ViewState{ViewBox{w.xMin, w.xMax, w.yMin, w.yMax}, range.XScale(), range.YScale()};
}

}  // namespace

ViewState GraphExplorer::currentView() const {
    // A view on its way, else the picture on screen, else the page's range.
    if (wanted_) return viewOf(*wanted_);
    if (const auto& shown = commands_.shownPicture()) return viewOf(shown->range);
    return viewOf(commands_.rangeModel().plotRange());
}

void GraphExplorer::applyView(const ViewState& view) {
    const auto& shown = commands_.shownPicture();
    // The view changes the picture on screen: its Θ range stays, its window and ticks move.
    PlotRange range = wanted_ ? *wanted_
                      : shown ? shown->range
                              : commands_.rangeModel().plotRange();
    range.SetGraphRange(view.box.xMin, view.box.xMax, view.box.yMin, view.box.yMax);
    range.setXScale(view.xScale);
    range.setYScale(view.yScale);
    // Until the picture of the new view is drawn, the one on screen is shown fitted to it.
    if (!wanted_ && shown) window_.setImageView(shown->range.GetGraphRange());
    wanted_ = range;

    // The boxes show the view, so OK, the memory image and a later "graph" keep it. They only
    // follow the picture: the mark that it is out of date for the page stays as it was.
    GraphRangeModel& boxes = commands_.rangeModel();
    const bool dirty = commands_.graphDirty();
    PlotRange& boxRange = boxes.plotRange();
    boxRange.SetGraphRange(view.box.xMin, view.box.xMax, view.box.yMin, view.box.yMax);
    boxRange.setXScale(view.xScale);
    boxRange.setYScale(view.yScale);
    boxes.activate();
    commands_.setGraphDirty(dirty);
    if (commands_.hasRangeDialog()) commands_.rangeDialog().showTexts();
    window_.update();
    if (window_.gestureUnderWay()) {
        gestureEnd_.start();
        inGesture_ = true;
    }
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

void GraphExplorer::equalScale() {
    const ViewState current = currentView();
    const auto box = EqualScaleBox(current.box, window_.width(), window_.height());
    if (!box) {
        commands_.pageHost().setStatus("The graph cannot be zoomed or moved further");
        return;
    }
    if (*box == current.box) return;  // square already: no new view
    changeView(box, true);
}

void GraphExplorer::back() {
    if (auto view = history_.back(currentView())) applyView(*view);
}

void GraphExplorer::forward() {
    if (auto view = history_.forward(currentView())) applyView(*view);
}

void GraphExplorer::replotNow() {
    if (commands_.plotting() || searching_) {
        // The view in progress is out of date: it gives up, and the new one follows at once.
        commands_.supersede();
        if (searching_) commands_.pageHost().requestStop();
        replot_.start(kRetryMs);
        return;
    }
    replot_.setInterval(0);
    const auto& shown = commands_.shownPicture();
    if (!shown) {
        wanted_.reset();
        window_.setImageView(std::nullopt);
        return;
    }
    const PlotRange range = wanted_ ? *wanted_ : shown->range;
    PictureOptions options = shown->options;
    options.allImplicitBranches = allBranches_;
    options.parametricCurves = parametric_;
    options.looks = looks_;
    options.derivativeCurves = instruments_->derivativeCurves();
    options.faithful = faithful_;
    // While a gesture goes on, a picture too slow for a frame is drawn without anti-aliasing.
    const bool quick = inGesture_ && commands_.lastPlotMs() > kFrameMs;
    roughShown_ = false;
    const GraphOutcome outcome = commands_.redrawShown(range, options, !quick);
    if (commands_.shownPicture() && commands_.shownPicture()->range == range) {
        wanted_.reset();
        roughShown_ = quick && outcome == GraphOutcome::Done;
        if (roughShown_ && !inGesture_) replot_.start();
    }
}

void GraphExplorer::endGesture() {
    inGesture_ = false;
    gestureEnd_.stop();
    // The rough picture of the last step is drawn smooth.
    if (roughShown_ && !replot_.isActive()) replot_.start();
}

void GraphExplorer::setAllImplicitBranches(bool on) {
    if (on == allBranches_) return;
    allBranches_ = on;
    QSettings().setValue(QLatin1String(kAllBranchesKey), on);
    updateChecks();
    const auto& shown = commands_.shownPicture();
    // The page's next "graph" draws with the option; the picture on screen does at once.
    if (!shown || shown->options.allImplicitBranches != on) commands_.setGraphDirty(true);
    if (commands_.pageHost().graphShown()) replot_.start();
}

void GraphExplorer::setParametricCurves(bool on) {
    if (on == parametric_) return;
    parametric_ = on;
    QSettings().setValue(QLatin1String(kParametricKey), on);
    updateChecks();
    const auto& shown = commands_.shownPicture();
    if (!shown || shown->options.parametricCurves != on) commands_.setGraphDirty(true);
    if (commands_.pageHost().graphShown()) replot_.start();
}

void GraphExplorer::setLooks(const PictureLooks& looks) {
    if (looks == looks_) return;
    looks_ = looks;
    saveLooks(looks);
    updateChecks();
    const auto& shown = commands_.shownPicture();
    // As for every branch: the next "graph" draws with them, the picture on screen at once.
    if (!shown || shown->options.looks != looks) commands_.setGraphDirty(true);
    if (commands_.pageHost().graphShown()) replot_.start();
}

void GraphExplorer::setFaithful(bool on) {
    if (on == faithful_) return;
    faithful_ = on;
    QSettings().setValue(QLatin1String(kFaithfulKey), on);
    updateChecks();
    const auto& shown = commands_.shownPicture();
    if (!shown || shown->options.faithful != on) commands_.setGraphDirty(true);
    if (commands_.pageHost().graphShown()) replot_.start();
}

void GraphExplorer::updateChecks() {
    window_.setExploreChecks(pointsShown_, allBranches_);
    window_.setFaithfulCheck(faithful_);
    window_.setParametricCheck(parametric_);
    window_.setLooksChecks(looks_);
}

ValueTablePanel* GraphExplorer::table() const {
    return table_.data();
}

void GraphExplorer::showTable() {
    if (!table_) {
        table_ = new ValueTablePanel(window_.window());
        // The picture keeps the keys, so a trace goes on as the table opens beside it.
        table_->setAttribute(Qt::WA_ShowWithoutActivating);
        updateTable();
        table_->placeBeside(*window_.window());
    }
    table_->show();
    table_->raise();
}

void GraphExplorer::updateTable() {
    if (!table_) return;
    table_->showPicture(commands_.shownPicture());
    tableFollowsTrace();
}

void GraphExplorer::tableFollowsTrace() {
    const std::optional<CurvePoint> p = tracedPoint();
    if (!table_ || !p) return;
    const bool parametric =
        commands_.shownCurves()[found_->trace->curve].kind == EntryKind::Parametric;
    table_->followValue(parametric ? p->t : p->x);
}

void GraphExplorer::showOverlayColours() {
    // The colours the picture on screen was drawn in: a view on its way keeps them.
    const auto& shown = commands_.shownPicture();
    std::optional<QColor> trace;
    std::vector<QColor> marks;
    if (shown) {
        if (found_->trace && found_->trace->curve < curves().size())
            trace = curveColourOf(*shown, curves()[found_->trace->curve].equation);
        for (const PointOfInterest& p : found_->marks())
            marks.push_back(curveColourOf(*shown, p.equation).value_or(QColor()));
    }
    window_.setOverlayColours(trace, std::move(marks));
}

void GraphExplorer::plotted(const std::optional<CurvePoint>& tracedWas) {
    updateTable();
    instruments_->refresh();
    if (!found_->trace && !pointsShown_) return;
    const std::vector<Curve>& curves = commands_.shownCurves();
    // The marker stays on its curve, near where it stood.
    if (found_->trace) {
        const std::size_t curve = found_->trace->curve;
        found_->trace.reset();
        if (tracedWas && curve < curves.size() && !curves[curve].points.empty()) {
            std::vector<Curve> one{curves[curve]};
            if (auto at = NearestTracePoint(one, tracedWas->x, tracedWas->y, currentView().box)) {
                found_->trace = TracePosition{curve, at->point};
            }
        }
        if (!found_->trace && tracedWas)
            found_->trace =
                NearestTracePoint(curves, tracedWas->x, tracedWas->y, currentView().box);
        showTrace();
    }
    if (pointsShown_) {
        selected_ = -1;
        showPoints();
    }
}

std::optional<CurvePoint> GraphExplorer::tracedPoint() const {
    const std::vector<Curve>& curves = commands_.shownCurves();
    if (!found_->trace || found_->trace->curve >= curves.size() ||
        found_->trace->point >= curves[found_->trace->curve].points.size())
        return std::nullopt;
    return curves[found_->trace->curve].points[found_->trace->point];
}

std::optional<std::size_t> GraphExplorer::tracedCurve() const {
    if (!tracedPoint()) return std::nullopt;
    return found_->trace->curve;
}

bool GraphExplorer::derivativeCurves() const {
    return instruments_->derivativeCurves();
}

QString GraphExplorer::traceText() const {
    const std::optional<CurvePoint> p = tracedPoint();
    if (!p) return {};
    const Curve& curve = commands_.shownCurves()[found_->trace->curve];
    return fromCp437(TraceText(curve, *p) + "  " + instruments_->slopeReadOut(curve, *p));
}

void GraphExplorer::showTrace() {
    const std::optional<CurvePoint> p = tracedPoint();
    if (!p) {
        found_->trace.reset();
        showOverlayColours();
        window_.setTraceMarker(std::nullopt, {});
    } else {
        showOverlayColours();
        window_.setTraceMarker(QPointF(p->x, p->y), traceText());
        tableFollowsTrace();
    }
    instruments_->refresh();
}

void GraphExplorer::startTrace(QPointF point) {
    found_->trace =
        NearestTracePoint(commands_.shownCurves(), point.x(), point.y(), currentView().box);
    if (!found_->trace) commands_.pageHost().setStatus("No curve to trace");
    showTrace();
}

void GraphExplorer::stepTrace(int steps) {
    if (!tracedPoint()) return;
    found_->trace = StepTrace(commands_.shownCurves(), *found_->trace, steps);
    showTrace();
}

void GraphExplorer::switchTrace(int direction) {
    if (!tracedPoint()) return;
    found_->trace =
        SwitchTraceCurve(commands_.shownCurves(), *found_->trace, direction, currentView().box);
    showTrace();
}

void GraphExplorer::endTrace() {
    found_->trace.reset();
    showTrace();
}

void GraphExplorer::offerTrace() {
    const std::optional<CurvePoint> traced = tracedPoint();
    if (!traced) return;
    const double x = traced->x;
    const QString value = fromCp437(numberText(x));
    QMenu menu(&window_);
    QAction* calculator =
        menu.addAction(QStringLiteral("Put x=%1 into the calculator line").arg(value));
    QAction* solver = menu.addAction(QStringLiteral("Use x=%1 as the solver's guess").arg(value));
    QAction* chosen =
        menu.exec(window_.mapToGlobal(window_.fromPlane(QPointF(traced->x, traced->y)).toPoint()));
    if (chosen == calculator) emit valueOffered(x, Offer::CalculatorLine);
    if (chosen == solver) emit valueOffered(x, Offer::SolverGuess);
}

void GraphExplorer::togglePoints() {
    pointsShown_ = !pointsShown_;
    selected_ = -1;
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
    const auto& shown = commands_.shownPicture();
    if (pointsShown_ && shown) {
        // Found on the curves of the picture on screen, refined with its settings; a long search
        // runs busy, so Esc ends it.
        GraphPageHost& host = commands_.pageHost();
        const EvalContext eval{shown->settings, host.evalContext().trace};
        const GraphBounds w = shown->range.GetGraphRange();
        host.enterGraphBusy();
        searching_ = true;
        EvaluationBudget budget{kPictureEvaluations};
        std::string incomplete;
        found_->points =
            FindPointsOfInterest(commands_.shownCurves(), ViewBox{w.xMin, w.xMax, w.yMin, w.yMax},
                                 eval, &host, &budget, &incomplete);
        searching_ = false;
        host.leaveGraphBusy();
        // A search that spent the picture's budget says so as a plot that spent it does.
        if (!incomplete.empty()) host.setStatus(incomplete);
    }
    showMarks();
}

void GraphExplorer::showMarks() {
    const std::vector<PointOfInterest> all = found_->marks();
    std::vector<QPointF> marks;
    for (const PointOfInterest& p : all)
        marks.emplace_back(p.x, p.y);
    if (selected_ >= static_cast<int>(all.size())) selected_ = -1;
    showOverlayColours();
    window_.setPointMarks(std::move(marks), selected_,
                          selected_ >= 0 ? fromCp437(PointLabel(all[selected_])) : QString());
}

void GraphExplorer::selectPoint(int index) {
    if (index < 0 || index >= static_cast<int>(found_->marks().size())) return;
    selected_ = index;
    // The marks stay as found: only the selection and its read-out change.
    showMarks();
}

void GraphExplorer::copySelectedPoint() {
    const std::vector<PointOfInterest> all = found_->marks();
    if (selected_ < 0 || selected_ >= static_cast<int>(all.size())) return;
    QGuiApplication::clipboard()->setText(fromCp437(PointLabel(all[selected_])));
}

namespace {

std::string_view trimmedText(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

bool GraphExplorer::markRoots(std::optional<PictureSource> source, std::string_view text,
                              const ModeSettings& settings, const std::vector<double>& roots) {
    const auto& shown = commands_.shownPicture();
    // The picture must draw the searched equation: the same text, from the same page when that
    // matters, in the same angle unit (the text alone reads otherwise in degrees than in radians).
    const bool same = shown && (!source || shown->source == *source) &&
                      !trimmedText(text).empty() && trimmedText(shown->text) == trimmedText(text) &&
                      shown->settings.radian == settings.radian;
    found_->roots.clear();
    if (same) {
        // The picture's one curve is the equation's left side minus its right side, which is 0
        // at each root.
        for (const double x : roots)
            found_->roots.push_back(PointOfInterest{PointKind::Root, 1, 0, x, 0.0});
    }
    selected_ = -1;
    showMarks();
    return same;
}

const std::vector<PointOfInterest>& GraphExplorer::rootMarks() const {
    return found_->roots;
}

void GraphExplorer::clearRootMarks() {
    if (found_->roots.empty()) return;
    found_->roots.clear();
    selected_ = -1;
    showMarks();
}

}  // namespace curv::ui
