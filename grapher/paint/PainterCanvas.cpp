#include "grapher/paint/PainterCanvas.h"

#include <QPen>
#include <algorithm>
#include <cmath>

namespace curv::ui {

namespace {

constexpr double TwipsPerPoint = 20.0;
constexpr double TwipsPerScreenPixel = 15.0;
// A pen of exactly one pixel takes the rasteriser's quick hairline path, which leaves every join
// of a polyline lighter than the line; a hair wider takes the outline path, which covers a
// polyline evenly. Single segments (axes, ticks) keep the hairline.
constexpr double kThinnestPen = 1.001;
// How far a thinned polyline may pass from a point left out, as a share of the pen's width: a
// twentieth of a pixel on the screen, which changes no pixel by more than a faint shade. The
// painter's cost follows the length of the curve more than its points, so a wider tolerance
// gains little.
constexpr double kThinningOfPen = 0.05;

// Cuts the segment a-b to the rectangle (Liang-Barsky). Curves may run far outside the picture
// (the plot draws up to 50 units beyond the window, which on a narrow window is millions of
// pixels), and handing such coordinates to the rasteriser is slow and not always exact.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    // Most segments of a plot lie within the picture.
    if (r.contains(a) && r.contains(b)) return true;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

}  // namespace

PainterCanvas::PainterCanvas(QPainter& painter, QRectF target, double twipsWidth,
                             double twipsHeight, double pixelsPerTwip)
    : painter_(painter),
      target_(target),
      twipsWidth_(twipsWidth),
      twipsHeight_(twipsHeight),
      pixelsPerTwip_(pixelsPerTwip > 0.0 ? pixelsPerTwip : 1.0 / TwipsPerScreenPixel) {
    pen_.setCapStyle(Qt::SquareCap);
    pen_.setJoinStyle(Qt::MiterJoin);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setClipRect(target_);
    const double margin = 4.0 * penWidth(false);
    lineBounds_ = target_.adjusted(-margin, -margin, margin, margin);
    setScale(scale_);
    setFont(QStringLiteral("Times New Roman"), 8.25, false);
}

PainterCanvas::~PainterCanvas() {
    flush();
}

double PainterCanvas::penWidth(bool joined) const {
    return std::max(joined ? kThinnestPen : 1.0, TwipsPerScreenPixel * pixelsPerTwip_);
}

void PainterCanvas::usePen(QColor color, bool joined) {
    const PenOn wanted = joined ? PenOn::Joined : PenOn::Hairline;
    if (penOn_ == wanted && pen_.color() == color) return;
    pen_.setColor(color);
    pen_.setWidthF(penWidth(joined));
    painter_.setPen(pen_);
    penOn_ = wanted;
}

void PainterCanvas::setFont(const QString& name, double points, bool bold) {
    QFont font(name);
    font.setStyleHint(QFont::Serif);
    font.setBold(bold);
    // Sized in device pixels from the twips size, so text keeps its place against the curves
    // at any resolution of the same picture.
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(points * TwipsPerPoint * pixelsPerTwip_))));
    painter_.setFont(font);
}

QPointF PainterCanvas::map(float x, float y) const {
    return {target_.left() + (static_cast<double>(x) - scale_.left) * sx_,
            target_.top() + (static_cast<double>(y) - scale_.top) * sy_};
}

void PainterCanvas::setThinLines(bool on) {
    flush();
    thinner_ = PolylineThinner(on ? kThinningOfPen * penWidth(true) : 0.0);
}

void PainterCanvas::flush() {
    if (!run_.isEmpty()) thinner_.finish(run_);
    if (run_.size() == 2) {
        // One segment has no join: the quicker hairline serves.
        usePen(runColor_, false);
        painter_.drawLine(run_[0], run_[1]);
    } else if (run_.size() > 2) {
        usePen(runColor_, true);
        painter_.drawPolyline(run_);
    }
    run_.clear();
}

void PainterCanvas::clear() {
    run_.clear();
    painter_.fillRect(target_, back_);
    curX_ = 0.0f;
    curY_ = 0.0f;
}

void PainterCanvas::line(float x1, float y1, float x2, float y2, QColor color) {
    curX_ = x2;
    curY_ = y2;
    QPointF a = map(x1, y1);
    QPointF b = map(x2, y2);
    if (!finite(a) || !finite(b)) return;
    const QPointF end = b;
    if (!clipSegment(a, b, lineBounds_)) {
        flush();
        return;
    }
    // The segment continues the run when it starts where the run ends, in the same colour.
    if (run_.isEmpty() || color != runColor_ || runEnd_ != a) {
        flush();
        thinner_.start(a, run_);
        runColor_ = color;
    }
    thinner_.add(b, run_);
    runEnd_ = b;
    // Cut short at the edge: whatever follows starts a new run.
    if (b != end) flush();
}

void PainterCanvas::lineTo(float x2, float y2, QColor color) {
    line(curX_, curY_, x2, y2, color);
}

void PainterCanvas::point(float x, float y, QColor color) {
    flush();
    curX_ = x;
    curY_ = y;
    const QPointF p = map(x, y);
    if (!finite(p) || !target_.adjusted(-2, -2, 2, 2).contains(p)) return;
    const double w = penWidth(false);
    painter_.fillRect(QRectF(p.x() - w / 2.0, p.y() - w / 2.0, w, w), color);
}

void PainterCanvas::fillBox(float x, float y, float width, float height, QColor color) {
    flush();
    const QRectF box = QRectF(map(x, y), map(x + width, y + height)).normalized();
    if (finite(box.topLeft()) && finite(box.bottomRight())) painter_.fillRect(box, color);
}

void PainterCanvas::box(float x1, float y1, float x2, float y2, QColor color) {
    flush();
    const QPointF a = map(x1, y1), b = map(x2, y2);
    if (!finite(a) || !finite(b)) return;
    const QRectF r = QRectF(a, b).normalized().intersected(lineBounds_);
    if (r.isEmpty()) return;
    painter_.fillRect(r, color);
}

void PainterCanvas::moveTo(float x, float y) {
    curX_ = x;
    curY_ = y;
}

std::optional<QSizeF> PainterCanvas::textSize(const QString& text) const {
    if (sx_ == 0.0 || sy_ == 0.0) return std::nullopt;
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    // The ink may reach past the advance (a bold italic end, a wide last glyph).
    const double width =
        std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right());
    return QSizeF((width + 1.0) / std::fabs(sx_), (metrics.height() + 1.0) / std::fabs(sy_));
}

QSizeF PainterCanvas::pixelSize() const {
    return QSizeF(sx_ != 0.0 ? 1.0 / std::fabs(sx_) : 0.0, sy_ != 0.0 ? 1.0 / std::fabs(sy_) : 0.0);
}

void PainterCanvas::print(const QString& text) {
    flush();
    const QPointF p = map(curX_, curY_);
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    if (finite(p)) {
        painter_.setPen(fore_);
        penOn_ = PenOn::Other;
        painter_.drawText(QPointF(p.x(), p.y() + metrics.ascent()), text);
    }
    curX_ = scale_.left;
    curY_ = sy_ != 0.0 ? static_cast<float>(curY_ + metrics.height() / sy_) : curY_;
}

}  // namespace curv::ui
