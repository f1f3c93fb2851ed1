#include "grapher/DerivativeCurves.h"

#include <cmath>

#include "grapher/Slope.h"

namespace curv {

namespace {

// Points of f' beyond the window by this many units are not joined, as the plot's own curves.
constexpr double kGuardBand = 50.0;

// The plot's surface, except that a printed page is held open when the plot would finish it,
// so the derivative curves go onto the same page.
class HeldPage : public Surface {
public:
    explicit HeldPage(Surface& to) : to_(to) {}

    UserScale scale() const override { return to_.scale(); }
    void setScale(const UserScale& s) override { to_.setScale(s); }
    double heightTwips() const override { return to_.heightTwips(); }
    double widthTwips() const override { return to_.widthTwips(); }
    Color foreColor() const override { return to_.foreColor(); }
    Color backColor() const override { return to_.backColor(); }
    void cls() override { to_.cls(); }
    void setFont(std::string_view name, double points) override { to_.setFont(name, points); }
    void line(float x1, float y1, float x2, float y2, Color c) override {
        to_.line(x1, y1, x2, y2, c);
    }
    void lineTo(float x, float y, Color c) override { to_.lineTo(x, y, c); }
    void pset(float x, float y, Color c) override { to_.pset(x, y, c); }
    void box(float x1, float y1, float x2, float y2, Color c) override {
        to_.box(x1, y1, x2, y2, c);
    }
    void fillBox(float x, float y, float width, float height, Color c, double opacity) override {
        to_.fillBox(x, y, width, height, c, opacity);
    }
    std::optional<TextSize> textSize(std::string_view text) const override {
        return to_.textSize(text);
    }
    void moveTo(float x, float y) override { to_.moveTo(x, y); }
    float currentX() const override { return to_.currentX(); }
    float currentY() const override { return to_.currentY(); }
    void print(std::string_view text) override { to_.print(text); }
    void refresh() override { to_.refresh(); }
    void endDoc() override { pageEnded_ = true; }
    void killDoc() override { to_.killDoc(); }
    bool failed() const override { return to_.failed(); }

    bool pageEnded() const { return pageEnded_; }

private:
    Surface& to_;
    bool pageEnded_ = false;
};

// Keeps the curves and passes them on.
class Tee : public CurveListener {
public:
    explicit Tee(CurveListener* also) : also_(also) {}
    void beginCurve(const Curve& curve) override {
        keep_.beginCurve(curve);
        if (also_) also_->beginCurve(curve);
    }
    void addPoint(const CurvePoint& point) override {
        keep_.addPoint(point);
        if (also_) also_->addPoint(point);
    }
    const std::vector<Curve>& curves() const { return keep_.curves(); }

private:
    CurveListener* also_;
    CurveCollector keep_;
};

void drawDerivative(const std::vector<CurvePoint>& points, Surface& surface, const ViewBox& w) {
    bool joined = false;
    for (const CurvePoint& p : points) {
        const bool near = p.y > w.yMin - kGuardBand && p.y < w.yMax + kGuardBand;
        const float x = static_cast<float>(p.x);
        const float y = static_cast<float>(-p.y);
        if (!near) {
            joined = false;
            continue;
        }
        if (joined && !p.startsPiece) {
            surface.lineTo(x, y, kDerivativeColor);
        } else {
            surface.pset(x, y, kDerivativeColor);
        }
        joined = true;
    }
}

}  // namespace

namespace {

// True when f' jumps between the two points of it rather than running from one to the other:
// halfway it lies well away from the middle of their values (or has no value).
bool cornerBetween(const Curve& curve, const CurvePoint& a, const CurvePoint& b,
                   const EvalContext& eval) {
    CurvePoint half;
    if (!CurvePointAt(curve, (a.t + b.t) / 2.0, eval, half)) return true;
    const Slope s = SlopeAt(curve, half, eval);
    if (s.kind != SlopeKind::Number) return true;
    return std::fabs(s.value - (a.y + b.y) / 2.0) > 0.25 * std::fabs(b.y - a.y);
}

}  // namespace

std::vector<CurvePoint> DerivativePoints(const Curve& curve, const EvalContext& eval, double jump) {
    std::vector<CurvePoint> out;
    if (curve.kind != EntryKind::YOfX) return out;
    bool gap = true;
    for (const CurvePoint& p : curve.points) {
        const Slope s = SlopeAt(curve, p, eval);
        if (s.kind != SlopeKind::Number) {
            gap = true;
            continue;
        }
        CurvePoint d{p.t, s.value, p.x, s.value, gap || p.startsPiece};
        if (!d.startsPiece && jump > 0.0 && std::fabs(d.y - out.back().y) > jump) {
            d.startsPiece = cornerBetween(curve, out.back(), d, eval);
        }
        out.push_back(d);
        gap = false;
    }
    return out;
}

GraphOutcome PlotWithDerivatives(const std::function<GraphOutcome(Surface&, CurveListener&)>& plot,
                                 Surface& surface, CurveListener* listener, const PlotRange& range,
                                 const EvalContext& eval) {
    HeldPage page(surface);
    Tee tee(listener);
    const GraphOutcome outcome = plot(page, tee);
    if (outcome == GraphOutcome::Done || outcome == GraphOutcome::Incomplete) {
        const GraphBounds b = range.GetGraphRange();
        const ViewBox window{b.xMin, b.xMax, b.yMin, b.yMax};
        // A change of f' by a fiftieth of the window between two samples is looked at closer.
        const double jump = window.height() / 50.0;
        for (const Curve& c : tee.curves())
            drawDerivative(DerivativePoints(c, eval, jump), surface, window);
        surface.refresh();
    }
    if (page.pageEnded()) surface.endDoc();
    if (surface.failed() && outcome != GraphOutcome::DeviceFailed)
        return GraphOutcome::DeviceFailed;
    return outcome;
}

}  // namespace curv
