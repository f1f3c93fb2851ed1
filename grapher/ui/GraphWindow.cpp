#include "grapher/ui/GraphWindow.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "engine/Cp437.h"

namespace curv::ui {

namespace {

// The picture's design size: 6615 by 4005 twips at 15 twips a pixel.
constexpr QSize kDesignSize{441, 267};

QImage whiteImage(QSize size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

}  // namespace

GraphWindow::GraphWindow(const GraphRangeModel& range, const ModeSettings& settings,
                         QWidget* parent)
    : QWidget(parent), range_(range), settings_(settings) {
    setObjectName(QStringLiteral("GraphWindow"));
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_ = whiteImage(kDesignSize);

    graphInfo_ = new QLabel(this);
    graphInfo_->setObjectName(QStringLiteral("GraphInfo"));
    graphInfo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    graphInfo_->setAutoFillBackground(false);
    graphInfo_->setStyleSheet(QStringLiteral("background: transparent;"));
}

QSize GraphWindow::sizeHint() const {
    return kDesignSize;
}

void GraphWindow::prepareImage() {
    if (image_.size() != size()) image_ = whiteImage(size());
}

QPointF GraphWindow::toUser(QPointF position) const {
    const UserScale& s = range_.scale();
    const double w = std::max(1, width());
    const double h = std::max(1, height());
    return {s.left + position.x() / w * s.width, s.top + position.y() / h * s.height};
}

void GraphWindow::showPointer(QPointF position) {
    const QPointF user = toUser(position);
    const std::string text =
        PointerText(static_cast<float>(user.x()), static_cast<float>(user.y()), settings_);
    graphInfo_->setText(QString::fromStdString(cp437::toUtf8(text)));
}

void GraphWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPoint(0, 0), image_);
}

void GraphWindow::mouseMoveEvent(QMouseEvent* event) {
    showPointer(event->position());
    QWidget::mouseMoveEvent(event);
}

void GraphWindow::resizeEvent(QResizeEvent* event) {
    // What was drawn stays where it was; new area is white until the next plot.
    if (image_.size() != size()) {
        QImage kept = whiteImage(size());
        QPainter painter(&kept);
        painter.drawImage(QPoint(0, 0), image_);
        painter.end();
        image_ = kept;
    }
    const int h = graphInfo_->sizeHint().height();
    graphInfo_->setGeometry(0, height() - h, width(), h);
    QWidget::resizeEvent(event);
}

void GraphWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* save = menu.addAction(QStringLiteral("Save graph as\u2026"));
    connect(save, &QAction::triggered, this, &GraphWindow::saveRequested);
    menu.exec(event->globalPos());
}

}  // namespace curv::ui
