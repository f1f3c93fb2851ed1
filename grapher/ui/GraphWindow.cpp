#include "grapher/ui/GraphWindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ui/Cp437Text.h"
#include "grapher/PictureLimits.h"

namespace curv::ui {

namespace {

// The picture's design size: 6615 by 4005 twips at 15 twips a pixel.
constexpr QSize kDesignSize{441, 267};

// The picture for a widget of the given size, in device-independent pixels: the widget's own
// size at the screen's pixel ratio, so curves and text are sharp at any scaling, unless it would
// then hold more than kMaxPicturePixels. A bigger widget gets a picture of the same proportions
// that fits, drawn whole (the whole window, axes and labels) and shown scaled up to the widget,
// so a huge window costs no more memory than the largest picture.
QSize pictureSize(QSize size, qreal ratio) {
    const QSize logical = size.expandedTo(QSize(1, 1));
    const double pixels = double(logical.width()) * logical.height() * ratio * ratio;
    if (pixels <= double(kMaxPicturePixels)) return logical;
    const double shrink = std::sqrt(double(kMaxPicturePixels) / pixels);
    // Whole pixels, never more than the cap allows.
    return QSize(std::max(1, int(std::floor(logical.width() * shrink))),
                 std::max(1, int(std::floor(logical.height() * shrink))));
}

// A white image of the picture for a widget of the given size, at the screen's pixel ratio.
QImage whiteImage(QSize size, qreal ratio) {
    QImage image(pictureSize(size, ratio) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

}  // namespace

GraphWindow::GraphWindow(const PlotRange& range, const ModeSettings& settings, QWidget* parent)
    : QWidget(parent), range_(range), settings_(settings) {
    setObjectName(QStringLiteral("GraphWindow"));
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_ = whiteImage(kDesignSize, devicePixelRatioF());
    imageSize_ = kDesignSize;

    graphInfo_ = new QLabel(this);
    graphInfo_->setObjectName(QStringLiteral("GraphInfo"));
    graphInfo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    graphInfo_->setAutoFillBackground(false);
    graphInfo_->setStyleSheet(QStringLiteral("background: transparent;"));
    setAccessibleName(QStringLiteral("Graph"));
    setAccessibleDescription(
        QStringLiteral("The graph picture; Ctrl+S saves it, Ctrl+P prints it, Ctrl+C copies it"));
    graphInfo_->setAccessibleName(QStringLiteral("Pointer coordinates"));
    graphInfo_->setAccessibleDescription(QStringLiteral("x and y of the pointer over the graph"));
    createOutputActions();
    createExploreLabels();
}

void GraphWindow::createOutputActions() {
    auto make = [this](const QString& text, QKeySequence::StandardKey key,
                       void (GraphWindow::*signal)()) {
        auto* action = new QAction(text, this);
        action->setShortcut(key);
        // Only while the picture has the focus: Ctrl+C in an input line copies its text.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, signal);
        addAction(action);
        return action;
    };
    save_ = make(QStringLiteral("Save graph as\u2026"), QKeySequence::Save,
                 &GraphWindow::saveRequested);
    print_ = make(QStringLiteral("Print graph\u2026"), QKeySequence::Print,
                  &GraphWindow::printRequested);
    copy_ = make(QStringLiteral("Copy graph"), QKeySequence::Copy, &GraphWindow::copyRequested);
    save_->setObjectName(QStringLiteral("SaveGraphAs"));
    print_->setObjectName(QStringLiteral("PrintGraph"));
    copy_->setObjectName(QStringLiteral("CopyGraph"));
}

QSize GraphWindow::sizeHint() const {
    return kDesignSize;
}

void GraphWindow::prepareImage() {
    const qreal ratio = devicePixelRatioF();
    if (imageSize_ != size() || image_.devicePixelRatio() != ratio) {
        image_ = whiteImage(size(), ratio);
        imageSize_ = size();
    }
}

QPointF GraphWindow::toUser(QPointF position) const {
    const UserScale& s = range_.scale();
    const double w = std::max(1, width());
    const double h = std::max(1, height());
    return {s.left + position.x() / w * s.width, s.top + position.y() / h * s.height};
}

void GraphWindow::showPointer(QPointF position) {
    pointer_ = position;
    const QPointF user = toUser(position);
    const std::string text =
        PointerText(static_cast<float>(user.x()), static_cast<float>(user.y()), settings_);
    graphInfo_->setText(fromCp437(text));
}

void GraphWindow::refreshPointer() {
    if (pointer_ && isVisible() && rect().contains(pointer_->toPoint())) {
        showPointer(*pointer_);
    } else {
        pointer_.reset();
        graphInfo_->clear();
    }
}

QImage GraphWindow::blankImage() const {
    return whiteImage(size(), devicePixelRatioF());
}

void GraphWindow::setImageView(std::optional<GraphBounds> drawn) {
    imageView_ = drawn;
    update();
}

QRectF GraphWindow::imagePlace() const {
    const QRectF whole(QPointF(0, 0), QSizeF(imageSize_));
    if (!imageView_) return whole;
    // Where the window the image was drawn for lies in the window shown now: the picture moves
    // and scales with a view whose own picture is still being drawn.
    const GraphBounds& drawn = *imageView_;
    const GraphBounds now = range_.GetGraphRange();
    const double nowWidth = static_cast<double>(now.xMax) - now.xMin;
    const double nowHeight = static_cast<double>(now.yMax) - now.yMin;
    if (drawn == now || !(nowWidth > 0.0) || !(nowHeight > 0.0)) return whole;
    const double sx = whole.width() / nowWidth;
    const double sy = whole.height() / nowHeight;
    const QRectF place(QPointF((drawn.xMin - now.xMin) * sx, (now.yMax - drawn.yMax) * sy),
                       QPointF((drawn.xMax - now.xMin) * sx, (now.yMax - drawn.yMin) * sy));
    return place.isValid() ? place : whole;
}

void GraphWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF place = imagePlace();
    if (place == QRectF(QPointF(0, 0), image_.deviceIndependentSize())) {
        painter.drawImage(QPoint(0, 0), image_);
    } else if (place == QRectF(QPointF(0, 0), QSizeF(imageSize_))) {
        // A picture for a widget beyond the largest picture, drawn smaller, fills its widget.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(place, image_);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(place, image_);
    }
    paintExploreOverlays(painter);
}

void GraphWindow::mouseMoveEvent(QMouseEvent* event) {
    showPointer(event->position());
    dragTo(event);
    QWidget::mouseMoveEvent(event);
}

void GraphWindow::leaveEvent(QEvent* event) {
    // The read-out keeps its last text, but a later change of the picture empties it.
    pointer_.reset();
    QWidget::leaveEvent(event);
}

void GraphWindow::hideEvent(QHideEvent* event) {
    // No leave event comes when the picture is hidden under the pointer, or when a menu or a
    // dialog took the pointer before it moved away: a hidden picture is under no pointer.
    pointer_.reset();
    QWidget::hideEvent(event);
}

void GraphWindow::showEvent(QShowEvent* event) {
    refreshPointer();
    QWidget::showEvent(event);
}

void GraphWindow::resizeEvent(QResizeEvent* event) {
    // What was drawn stays where it was; new area is white until the next plot.
    if (imageSize_ != size()) {
        QImage kept = whiteImage(size(), devicePixelRatioF());
        // Where the widget's old area lies in the new picture, which may be smaller than the
        // widget.
        const QSizeF fit = kept.deviceIndependentSize();
        const QSizeF old(imageSize_.width() * fit.width() / std::max(1, width()),
                         imageSize_.height() * fit.height() / std::max(1, height()));
        QPainter painter(&kept);
        painter.drawImage(QRectF(QPointF(0, 0), old), image_);
        painter.end();
        image_ = std::move(kept);
        imageSize_ = size();
    }
    const int h = graphInfo_->sizeHint().height();
    graphInfo_->setGeometry(0, height() - h, width(), h);
    placeInfoLabels();
    QWidget::resizeEvent(event);
    refreshPointer();
}

void GraphWindow::addOutputEntries(QMenu& menu) {
    menu.addAction(save_);
    menu.addAction(print_);
    menu.addAction(copy_);
}

void GraphWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (deferContextMenu(event)) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("GraphMenu"));
    addOutputEntries(menu);
    addExploreActions(menu);
    menu.exec(event->globalPos());
}

}  // namespace curv::ui
