/*
 * Draws the graph picture on an image, an SVG document or a PDF page through one shared
 * PainterCanvas. The base class keeps the scale, font and current position itself and opens the
 * painter at the first operation that needs it, handing that state to the new canvas. The derived
 * classes supply the device, its target rectangle and its pixels per twip. Closing the painter
 * completes the drawing and has to happen while the device still exists.
 */
#include "grapher/paint/PainterSurfaces.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>

#include "engine/ui/Cp437Text.h"
#include "grapher/PlotRange.h"

namespace curv::ui {

namespace {

constexpr double PictureTwipsWidth = PlotRange::kPictureWidthTwips;
constexpr double PictureTwipsHeight = PlotRange::kPictureHeightTwips;
constexpr double TwipsPerInch = 1440.0;
constexpr double TwipsPerPoint = 20.0;

}  // namespace

// The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. Bits above the low
// 24 are ignored and the result is opaque.
QColor toQColor(Color color) {
    return QColor::fromRgb(static_cast<int>((color >> 16) & 0xFF),
                           static_cast<int>((color >> 8) & 0xFF), static_cast<int>(color & 0xFF));
}

PainterSurface::PainterSurface(double twipsWidth, double twipsHeight, bool boldText)
    : twipsWidth_(twipsWidth), twipsHeight_(twipsHeight), boldText_(boldText) {}

PainterSurface::~PainterSurface() = default;

// Opening waits until here because it calls virtual functions of the derived class, which the base
// constructor could not reach. A failure is remembered, so later calls return null at once instead
// of trying the device again.
PainterCanvas* PainterSurface::canvas() {
    if (canvas_) return &*canvas_;
    if (failed_) return nullptr;
    painter_ = std::make_unique<QPainter>();
    if (!beginPainting(*painter_) || !painter_->isActive()) {
        painter_.reset();
        failed_ = true;
        return nullptr;
    }
    canvas_.emplace(*painter_, target(), twipsWidth_, twipsHeight_, pixelsPerTwip());
    canvas_->setThinLines(thinLines());
    if (!smooth_) painter_->setRenderHint(QPainter::Antialiasing, false);
    if (!smooth_) painter_->setRenderHint(QPainter::Antialiasing, false);
    // The canvas starts with none of the state set while no painter was open, so it is replayed
    // here. This also lets drawing resume after finish() with the same scale, font and position.
    canvas_->setScale(scale_);
    canvas_->setForeColor(toQColor(foreColor()));
    canvas_->setBackColor(toQColor(backColor()));
    canvas_->setFont(fontName_, fontPoints_, boldText_);
    canvas_->moveTo(curX_, curY_);
    return &*canvas_;
}

void PainterSurface::closePainter() {
    // The canvas goes first: its destructor draws the held-back polyline through the painter,
    // which must still be active then.
    canvas_.reset();
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
}

void PainterSurface::finish() {
    closePainter();
}

void PainterSurface::setScale(const UserScale& scale) {
    scale_ = scale;
    // Does not open the painter; a scale set earlier is applied when canvas() opens it.
    if (canvas_) canvas_->setScale(scale);
}

void PainterSurface::cls() {
    curX_ = 0.0f;
    curY_ = 0.0f;
    if (PainterCanvas* c = canvas()) c->clear();
}

void PainterSurface::setFont(std::string_view name, double points) {
    fontName_ = fromCp437(name);
    fontPoints_ = points;
    if (PainterCanvas* c = canvas()) c->setFont(fontName_, fontPoints_, boldText_);
}

QColor PainterSurface::qColor(Color color) {
    // lastColor_ and lastQColor_ change together, so a run of segments in one colour converts it
    // once.
    if (color != lastColor_) {
        lastColor_ = color;
        lastQColor_ = toQColor(color);
    }
    return lastQColor_;
}

void PainterSurface::line(float x1, float y1, float x2, float y2, Color color) {
    // The position moves even when the device failed, so currentX() and currentY() still follow
    // the calls.
    curX_ = x2;
    curY_ = y2;
    if (PainterCanvas* c = canvas()) c->line(x1, y1, x2, y2, qColor(color));
}

void PainterSurface::lineTo(float x, float y, Color color) {
    // The old position is passed by value, so line() can overwrite curX_ and curY_ and still draw
    // from the old point.
    line(curX_, curY_, x, y, color);
}

void PainterSurface::pset(float x, float y, Color color) {
    curX_ = x;
    curY_ = y;
    if (PainterCanvas* c = canvas()) c->point(x, y, qColor(color));
}

void PainterSurface::box(float x1, float y1, float x2, float y2, Color color) {
    if (PainterCanvas* c = canvas()) c->box(x1, y1, x2, y2, qColor(color));
}

void PainterSurface::moveTo(float x, float y) {
    curX_ = x;
    curY_ = y;
    if (canvas_) canvas_->moveTo(x, y);
}

void PainterSurface::print(std::string_view text) {
    if (PainterCanvas* c = canvas()) {
        // The canvas is given the surface's position first, since line() and pset() record theirs
        // here; the start of the next line is then read back.
        c->moveTo(curX_, curY_);
        c->print(fromCp437(text));
        curX_ = c->currentX();
        curY_ = c->currentY();
    }
}

void PainterSurface::fillBox(float x, float y, float width, float height, Color color,
                             double opacity) {
    if (PainterCanvas* c = canvas()) {
        // Converted directly rather than through qColor(), so the alpha set here never enters the
        // colour cache.
        QColor fill = toQColor(color);
        fill.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
        c->fillBox(x, y, width, height, fill);
    }
}

std::optional<TextSize> PainterSurface::textSize(std::string_view text) const {
    // Text is measured in the font the painter holds, which opens with the first operation.
    if (!canvas_) return std::nullopt;
    const std::optional<QSizeF> size = canvas_->textSize(fromCp437(text));
    if (!size) return std::nullopt;
    const QSizeF pixel = canvas_->pixelSize();
    return TextSize{static_cast<float>(size->width()), static_cast<float>(size->height()),
                    static_cast<float>(pixel.width()), static_cast<float>(pixel.height())};
}

// --- the picture's kept image ---

ImageSurface::ImageSurface(QImage& image, std::function<void()> onRefresh, double pixelsPerTwip)
    : PainterSurface(PictureTwipsWidth, PictureTwipsHeight, true),
      image_(image),
      onRefresh_(std::move(onRefresh)),
      pixelsPerTwip_(pixelsPerTwip) {}

ImageSurface::~ImageSurface() {
    // Closed here and not in the base destructor, because by then the derived part that describes
    // the device is gone.
    closePainter();
}

bool ImageSurface::beginPainting(QPainter& painter) {
    return !image_.isNull() && painter.begin(&image_);
}

QRectF ImageSurface::target() const {
    return QRectF(QPointF(0, 0), image_.deviceIndependentSize());
}

double ImageSurface::pixelsPerTwip() const {
    // Without a given resolution the image's width stands for the picture's: 441 pixels over 6615
    // twips is 1/15 pixel per twip, the same as 96 dots an inch.
    return pixelsPerTwip_ > 0.0 ? pixelsPerTwip_
                                : image_.deviceIndependentSize().width() / PictureTwipsWidth;
}

void ImageSurface::refresh() {
    if (!onRefresh_) return;
    constexpr qint64 kShowEveryMs = 50;
    // The clock is read every few refreshes only: a plot refreshes at every point, and reading
    // it costs about as much as drawing a piece of the curve.
    constexpr unsigned kClockEvery = 16;
    // The first refresh only starts the clock. After that the count is tested first, so elapsed()
    // is read on one call in 16, and the held-back curve is drawn if 50 ms have passed.
    if (!sinceShown_.isValid()) {
        sinceShown_.start();
    } else if (++refreshes_ % kClockEvery == 0 && sinceShown_.elapsed() >= kShowEveryMs) {
        flushDrawing();
        sinceShown_.restart();
    }
    // Called on each refresh, whether or not the curve was flushed.
    onRefresh_();
}

// --- vector files ---

SvgSurface::SvgSurface(QIODevice& output, QSize pixels, double pixelsPerTwip)
    : PainterSurface(PictureTwipsWidth, PictureTwipsHeight, true),
      generator_(std::make_unique<QSvgGenerator>()),
      pixels_(pixels),
      pixelsPerTwip_(pixelsPerTwip) {
    generator_->setOutputDevice(&output);
    generator_->setSize(pixels_);
    // The view box equals the size, so one drawing unit is one nominal pixel, as target() assumes.
    generator_->setViewBox(QRect(QPoint(0, 0), pixels_));
    generator_->setResolution(96);
    generator_->setTitle(QStringLiteral("Graph"));
}

SvgSurface::~SvgSurface() {
    // Must precede the destruction of generator_, the device the painter is active on.
    closePainter();
}

bool SvgSurface::beginPainting(QPainter& painter) {
    return painter.begin(generator_.get());
}

QRectF SvgSurface::target() const {
    return QRectF(QPointF(0, 0), QSizeF(pixels_));
}

double SvgSurface::pixelsPerTwip() const {
    return pixelsPerTwip_ > 0.0 ? pixelsPerTwip_ : pixels_.width() / PictureTwipsWidth;
}

PdfSurface::PdfSurface(QIODevice& output, QSizeF pagePoints)
    : PainterSurface(PictureTwipsWidth, PictureTwipsHeight, true),
      writer_(std::make_unique<QPdfWriter>(&output)) {
    if (pagePoints.width() <= 0 || pagePoints.height() <= 0) {
        // A page without a positive width and height falls back to the picture's own size: 6615 by
        // 4005 twips is 330.75 by 200.25 points.
        pagePoints = QSizeF(PictureTwipsWidth / TwipsPerPoint, PictureTwipsHeight / TwipsPerPoint);
    }
    writer_->setResolution(1200);
    writer_->setPageLayout(
        QPageLayout(QPageSize(pagePoints, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer_->setTitle(QStringLiteral("Graph"));
}

PdfSurface::~PdfSurface() {
    // The painter has to end before writer_ is destroyed.
    closePainter();
}

bool PdfSurface::beginPainting(QPainter& painter) {
    return painter.begin(writer_.get());
}

QRectF PdfSurface::target() const {
    return QRectF(0, 0, writer_->width(), writer_->height());
}

double PdfSurface::pixelsPerTwip() const {
    // At 1200 dots an inch this is 1200 / 1440, about 0.83, so a pen of 15 twips is 12.5 device
    // pixels wide.
    return writer_->resolution() / TwipsPerInch;
}

}  // namespace curv::ui
