#include "grapher/ui/PainterCanvas.h"

#include <QImage>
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

CoverageLines::Pixels imagePixels(QImage& image, const QRect& clip) {
    CoverageLines::Pixels pixels;
    pixels.bits = reinterpret_cast<std::uint32_t*>(image.bits());
    pixels.stride = static_cast<int>(image.bytesPerLine() / 4);
    pixels.clipLeft = clip.left();
    pixels.clipTop = clip.top();
    pixels.clipRight = clip.right() + 1;
    pixels.clipBottom = clip.bottom() + 1;
    return pixels;
}

PainterCanvas::PainterCanvas(QPainter& painter, QRectF target, double twipsWidth,
                             double twipsHeight, double pixelsPerTwip)
    : painter_(painter),
      target_(target),
      twipsWidth_(twipsWidth),
      twipsHeight_(twipsHeight),
      pixelsPerTwip_(pixelsPerTwip > 0.0 ? pixelsPerTwip : 1.0 / TwipsPerScreenPixel) {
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

QPen PainterCanvas::pen(QColor color, bool joined) const {
    QPen p(color);
    p.setWidthF(penWidth(joined));
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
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

void PainterCanvas::drawLinesInto(QImage& image) {
    flush();
    direct_.reset();
    if (painter_.device() != &image) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied &&
        image.format() != QImage::Format_RGB32)
        return;
    // Unrotated and unmoved: at most the scaling of the image's device pixel ratio.
    const QTransform t = painter_.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0.0) return;
    const double s = t.m11();
    // The clip is the target, which must fall on whole pixels.
    const QRectF clip(target_.left() * s, target_.top() * s, target_.width() * s,
                      target_.height() * s);
    const QRect whole = clip.toRect();
    constexpr double kNear = 1e-6;
    if (std::abs(whole.left() - clip.left()) > kNear ||
        std::abs(whole.top() - clip.top()) > kNear ||
        std::abs(whole.width() - clip.width()) > kNear ||
        std::abs(whole.height() - clip.height()) > kNear)
        return;
    const QRect pixels = whole.intersected(image.rect());
    if (pixels.isEmpty()) return;
    // The painter has begun on the image, which made its pixels its own: the painter draws into
    // these same bytes.
    direct_.emplace(imagePixels(image, pixels));
    deviceScale_ = s;
}

bool PainterCanvas::drawRunDirectly() {
    if (!direct_ || runColor_.alpha() != 255) return false;
    if (painter_.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter_.opacity() != 1.0)
        return false;
    // The pen the painter would have: a lone segment's is the hairline's one pixel.
    const double width = penWidth(run_.size() > 2) * deviceScale_;
    if (width > CoverageLines::kWidestPen) return false;
    direct_->begin(runColor_.rgba(), width);
    const double s = deviceScale_;
    for (const QPointF& p : std::as_const(run_))
        direct_->add(p.x() * s, p.y() * s);
    direct_->end();
    return true;
}

void PainterCanvas::flush() {
    if (run_.size() < 2 || drawRunDirectly()) {
        // nothing to draw, or drawn into the image's pixels
    } else if (run_.size() == 2) {
        // One segment has no join: the quicker hairline serves.
        painter_.setPen(pen(runColor_, false));
        painter_.drawLine(run_[0], run_[1]);
    } else {
        painter_.setPen(pen(runColor_, true));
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
    if (run_.isEmpty() || color != runColor_ || run_.constLast() != a) {
        flush();
        run_ << a;
        runColor_ = color;
    }
    run_ << b;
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

void PainterCanvas::moveTo(float x, float y) {
    curX_ = x;
    curY_ = y;
}

void PainterCanvas::print(const QString& text) {
    flush();
    const QPointF p = map(curX_, curY_);
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    if (finite(p)) {
        painter_.setPen(fore_);
        painter_.drawText(QPointF(p.x(), p.y() + metrics.ascent()), text);
    }
    curX_ = scale_.left;
    curY_ = sy_ != 0.0 ? static_cast<float>(curY_ + metrics.height() / sy_) : curY_;
}

}  // namespace curv::ui
