/*
 * Turns the traced point and the chosen bounds into one overlay for the picture: tangent, mark of
 * the first bound, shaded region and area text. Toggling the tangent, marking a bound and setting
 * or clearing an area change the state held here and then call refresh(), which drops what no
 * longer fits the curves on screen and builds the whole overlay anew. The derivative option goes
 * another way: it is stored at once and asks for a redraw through redrawWanted().
 */
#include "grapher/ui/GraphInstruments.h"

#include <QSettings>
#include <algorithm>
#include <cmath>

#include "engine/ui/Cp437Text.h"
#include "grapher/SingleText.h"
#include "grapher/ui/AreaDialog.h"
#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphPageHost.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"

namespace curv::ui {

namespace {

// The tangent reaches this many window sizes either way from its point, well past the edges.
constexpr double kTangentReach = 4.0;

// The sampling variable's letter as the read-outs name it.
std::string letterOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::YOfX:
            return "x";
        case EntryKind::XOfY:
            return "y";
        case EntryKind::Polar:
            return std::string(1, glyph::Theta);
        case EntryKind::Parametric:
            return "t";
        case EntryKind::Implicit:
            break;
    }
    return "y";
}

// Where the area's region meets the axis it is measured from, at sampling variable t.
QPointF onAxis(EntryKind kind, double t) {
    switch (kind) {
        case EntryKind::YOfX:
            return {t, 0.0};
        case EntryKind::XOfY:
            return {0.0, t};
        // Polar and parametric areas are swept about the origin, so their region starts and ends
        // there, whatever t is.
        default:
            return {0.0, 0.0};
    }
}

// How the area of a curve of this kind is parted into its tints.
InstrumentOverlay::Split splitOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::YOfX:
            return InstrumentOverlay::Split::AlongXAxis;
        case EntryKind::XOfY:
            return InstrumentOverlay::Split::AlongYAxis;
        default:
            return InstrumentOverlay::Split::Swept;
    }
}

}  // namespace

GraphInstruments::GraphInstruments(GraphingCommands& commands, GraphWindow& window,
                                   GraphExplorer& explorer)
    : QObject(&explorer), commands_(commands), window_(window), explorer_(explorer) {
    // Read before updateChecks() below, so the window's check starts out right;
    // setDerivativeCurves() is not used because it would also ask for a redraw.
    derivative_ = QSettings().value(QLatin1String(kDerivativeKey), false).toBool();
    connect(&window_, &GraphWindow::tangentToggled, this, &GraphInstruments::toggleTangent);
    connect(&window_, &GraphWindow::areaBoundRequested, this, &GraphInstruments::markBound);
    connect(&window_, &GraphWindow::areaDialogRequested, this, &GraphInstruments::askBounds);
    connect(&window_, &GraphWindow::areaClearRequested, this, &GraphInstruments::clearArea);
    connect(&window_, &GraphWindow::derivativeToggled, this,
            &GraphInstruments::setDerivativeCurves);
    updateChecks();
}

GraphInstruments::~GraphInstruments() = default;

EvalContext GraphInstruments::evalContext() const {
    static const ModeSettings standard;
    // The settings of the picture on screen are used, so slopes and areas agree with the curves as
    // drawn; the default settings serve only while there is no picture.
    const auto& shown = commands_.shownPicture();
    return EvalContext{shown ? shown->settings : standard};
}

std::string GraphInstruments::slopeReadOut(const Curve& curve, const CurvePoint& point) const {
    return "dy/dx=" + SlopeText(SlopeAt(curve, point, evalContext()), 7);
}

void GraphInstruments::updateChecks() {
    window_.setInstrumentChecks(tangent_, derivative_);
}

void GraphInstruments::toggleTangent() {
    tangent_ = !tangent_;
    updateChecks();
    refresh();
}

void GraphInstruments::setDerivativeCurves(bool on) {
    // An unchanged value stops here, with no write to the settings and no redraw.
    if (on == derivative_) return;
    derivative_ = on;
    QSettings().setValue(QLatin1String(kDerivativeKey), on);
    updateChecks();
    // The comparison is with the option the picture was drawn with: going back to what it already
    // shows does not mark the page dirty.
    const auto& shown = commands_.shownPicture();
    // The page's next "graph" draws with the option; the picture on screen does at once.
    if (!shown || shown->options.derivativeCurves != on) commands_.setGraphDirty(true);
    emit redrawWanted();
}

void GraphInstruments::markBound() {
    const std::optional<std::size_t> curve = explorer_.tracedCurve();
    const std::optional<CurvePoint> point = explorer_.tracedPoint();
    if (!curve || !point) return;
    if (!AreaOffered(commands_.shownCurves()[*curve].kind)) {
        commands_.pageHost().setStatus("An implicit curve has no area");
        return;
    }
    // A second mark completes the area only on the curve that holds the first; on another curve it
    // becomes a new first bound. The bounds keep the order they were marked in, since the area is
    // signed.
    if (firstBound_ && firstBound_->curve == *curve) {
        // Copied out first, because the reset destroys the bound that holds it.
        const double from = firstBound_->t;
        firstBound_.reset();
        showArea(*curve, from, point->t);
        return;
    }
    firstBound_ = Bound{*curve, point->t, commands_.shownCurves()[*curve].text};
    // The former area goes, so that the overlay's single text and split can serve the new bound.
    area_.reset();
    refresh();
}

void GraphInstruments::askBounds() {
    const std::vector<Curve>& curves = commands_.shownCurves();
    // The largest index lies beyond any list, so one test against size() catches both an untraced
    // curve and an index that is out of range.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t curve = explorer_.tracedCurve().value_or(kNone);
    if (curve >= curves.size() || !AreaOffered(curves[curve].kind)) {
        curve = kNone;
        for (std::size_t i = 0; i < curves.size() && curve == kNone; ++i) {
            if (AreaOffered(curves[i].kind)) curve = i;
        }
    }
    if (curve == kNone) {
        commands_.pageHost().setStatus("No curve of the graph has an area");
        return;
    }
    if (!dialog_) dialog_ = new AreaDialog(&window_);
    double from = 0.0;
    double to = 1.0;
    // The dialog opens with the bounds of the area already shown on this curve, else with the ends
    // of its sampled range, else with 0 and 1.
    if (area_ && area_->curve == curve) {
        from = area_->from;
        to = area_->to;
    } else if (!curves[curve].points.empty()) {
        from = curves[curve].points.front().t;
        to = curves[curve].points.back().t;
    }
    dialog_->setBounds(fromCp437(letterOf(curves[curve].kind)), from, to);
    dialog_->setWindowTitle(QStringLiteral("Area of ") + fromCp437(curves[curve].text));
    // Cancelling leaves a marked bound and a shown area as they were.
    if (dialog_->exec() != QDialog::Accepted) return;
    firstBound_.reset();
    showArea(curve, dialog_->from(), dialog_->to());
}

void GraphInstruments::clearArea() {
    firstBound_.reset();
    area_.reset();
    refresh();
}

void GraphInstruments::showArea(std::size_t curve, double from, double to) {
    const std::vector<Curve>& curves = commands_.shownCurves();
    if (curve >= curves.size()) return;
    // The integral is computed here once and kept; refresh() only draws its region again. The
    // copied equation text is what refresh() compares to tell whether the picture still shows this
    // curve.
    area_ = ShownArea{curve, from, to, SignedArea(curves[curve], from, to, evalContext()),
                      curves[curve].text};
    refresh();
}

std::string GraphInstruments::areaReadOut() const {
    const std::vector<Curve>& curves = commands_.shownCurves();
    if (!area_ || area_->curve >= curves.size()) return {};
    const Curve& c = curves[area_->curve];
    const std::string letter = letterOf(c.kind);
    const char* what = c.kind == EntryKind::YOfX   ? "Area under "
                       : c.kind == EntryKind::XOfY ? "Area beside "
                                                   : "Area swept by ";
    std::string text = what + c.text + " from " + letter + "=" + displayText(area_->from) + " to " +
                       letter + "=" + displayText(area_->to) + ": ";
    switch (area_->area.outcome) {
        case AreaOutcome::Value:
            return text + displayText(area_->area.value);
        case AreaOutcome::Undefined:
            return text + "undefined, the curve is undefined on part of the interval";
        case AreaOutcome::Diverges:
            return text + "undefined, the integral does not converge";
        case AreaOutcome::NotOffered:
            break;
    }
    return text + "undefined";
}

void GraphInstruments::refresh() {
    InstrumentOverlay overlay;
    const std::vector<Curve>& curves = commands_.shownCurves();
    // A picture of other equations has no place for the area or the bound of the last one.
    if (area_ && (area_->curve >= curves.size() || curves[area_->curve].text != area_->text)) {
        area_.reset();
    }
    if (firstBound_ && (firstBound_->curve >= curves.size() ||
                        curves[firstBound_->curve].text != firstBound_->text)) {
        firstBound_.reset();
    }
    const ViewBox window = explorer_.currentView().box;
    const EvalContext eval = evalContext();
    const std::optional<std::size_t> traced = explorer_.tracedCurve();
    const std::optional<CurvePoint> point = explorer_.tracedPoint();
    if (tangent_ && traced && point) {
        const Slope s = SlopeAt(curves[*traced], *point, eval);
        const QPointF at(point->x, point->y);
        if (s.kind == SlopeKind::Vertical) {
            const QPointF reach(0.0, kTangentReach * window.height());
            overlay.tangent = QLineF(at - reach, at + reach);
        } else if (s.kind == SlopeKind::Number) {
            double run = kTangentReach * window.width();
            // The run is cut so that a steep tangent rises no more than four window heights. In a
            // window 20 wide and 10 high, slope 10 gives min(80, 40 / 10) = 4, a rise of 40; slope
            // 0 skips the division and keeps 80.
            if (s.value != 0.0) {
                run = std::min(run, kTangentReach * window.height() / std::fabs(s.value));
            }
            const QPointF reach(run, run * s.value);
            overlay.tangent = QLineF(at - reach, at + reach);
        }
    }
    if (firstBound_ && firstBound_->curve < curves.size()) {
        const Curve& c = curves[firstBound_->curve];
        CurvePoint p;
        // Where the curve has no point at the bound there is no mark, but the text below still
        // names it.
        if (CurvePointAt(c, firstBound_->t, eval, p)) overlay.firstBound = QPointF(p.x, p.y);
        overlay.split = splitOf(c.kind);
        overlay.areaText = QStringLiteral("Area: a bound at %1=%2; A on the trace marks the other")
                               .arg(fromCp437(letterOf(curves[firstBound_->curve].kind)),
                                    fromCp437(displayText(firstBound_->t)));
    }
    // Coming after the bound, an area overrides its text and split if both are set.
    if (area_ && area_->curve < curves.size()) {
        const Curve& c = curves[area_->curve];
        overlay.areaText = fromCp437(areaReadOut());
        overlay.split = splitOf(c.kind);
        if (area_->area.outcome == AreaOutcome::Value) {
            // The bounds may come in falling order, but the outline runs from the lower to the
            // higher. For y=x^2 with bounds 3 and 1 it goes (1,0), (1,1), the samples between,
            // (3,9), (3,0).
            const double lo = std::min(area_->from, area_->to);
            const double hi = std::max(area_->from, area_->to);
            QPolygonF region;
            region << onAxis(c.kind, lo);
            CurvePoint p;
            if (CurvePointAt(c, lo, eval, p)) region << QPointF(p.x, p.y);
            for (const CurvePoint& s : c.points) {
                // Strict comparisons, since the exact end points are added separately and a sample
                // there would double them.
                if (s.t > lo && s.t < hi) region << QPointF(s.x, s.y);
            }
            if (CurvePointAt(c, hi, eval, p)) region << QPointF(p.x, p.y);
            region << onAxis(c.kind, hi);
            overlay.region = region;
        }
    }
    // Passed on even when empty, which is how a cleared tangent or area leaves the picture.
    window_.setInstrumentOverlay(overlay);
}

}  // namespace curv::ui
