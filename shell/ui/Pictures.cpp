/*
 * Paints the program's icons in code. Each paint function describes one picture in 16-unit
 * coordinates, and draw runs it on a pixmap scaled to the wanted size. An icon thus holds several
 * separately drawn sizes instead of one stretched image. Since QPixmap is used, a QGuiApplication
 * must exist before these functions are called.
 */
#include "shell/ui/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>
#include <functional>

namespace curv::pictures {

namespace {

// Draws on a transparent square of the given size in a 16-unit coordinate system.
QPixmap draw(int size, const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it has to be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 24 the factor is 1.5, so a pen 0.8 units wide draws a line of 1.2 pixels.
    painter.scale(size / 16.0, size / 16.0);
    paint(painter);
    return pixmap;
}

// QIcon later picks the pixmap that best fits the size asked for.
QIcon icon(const std::function<void(QPainter&)>& paint) {
    QIcon result;
    for (int size : {16, 24, 32})
        result.addPixmap(draw(size, paint));
    return result;
}

void paintCalculator(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 70), 0.8));
    p.setBrush(QColor(225, 228, 235));
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
    p.setBrush(QColor(170, 210, 170));
    p.drawRect(QRectF(4, 2, 8, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 80, 100));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Keys are 2 units wide at a pitch of 3, which puts them at x = 4, 7 and 10 with a gap
            // of 1 between them, in line with the display's edges at 4 and 12.
            p.drawRect(QRectF(4 + col * 3, 6.5 + row * 3, 2, 2));
        }
    }
}

void paintGraphing(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 0.8));
    p.drawLine(QPointF(1, 8), QPointF(15, 8));
    p.drawLine(QPointF(8, 1), QPointF(8, 15));
    QPainterPath wave;
    wave.moveTo(1, 8);
    // Half-unit steps give 29 points from x = 1 to 15; the bound just above 15 keeps the last one
    // in. The sine is subtracted because y grows downwards, so the wave first rises from the axis
    // at y = 8 to about y = 3.
    for (double x = 1; x <= 15.01; x += 0.5)
        wave.lineTo(x, 8 - 5 * std::sin((x - 1) * 0.9));
    p.setPen(QPen(QColor(200, 40, 40), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
}

void paintSolver(QPainter& p) {
    p.setPen(QPen(QColor(40, 70, 160), 1.6));
    // An x ...
    p.drawLine(QPointF(1.5, 4), QPointF(7, 12));
    p.drawLine(QPointF(7, 4), QPointF(1.5, 12));
    // ... equals ...
    p.drawLine(QPointF(9, 6.5), QPointF(15, 6.5));
    p.drawLine(QPointF(9, 9.5), QPointF(15, 9.5));
    // ... with a question mark's dot of an answer above.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QPointF(12, 2.5), 1.4, 1.4);
}

void paintOpen(QPainter& p) {
    p.setPen(QPen(QColor(120, 90, 20), 0.8));
    p.setBrush(QColor(240, 200, 90));
    p.drawPolygon(QPolygonF({{1, 3}, {6, 3}, {7.5, 4.5}, {14, 4.5}, {14, 13.5}, {1, 13.5}}));
    p.setBrush(QColor(250, 220, 120));
    // The front shares the back's two bottom corners, but its top edge is shifted to the right,
    // which makes the folder look open.
    p.drawPolygon(QPolygonF({{3, 7}, {15.5, 7}, {14, 13.5}, {1, 13.5}}));
}

void paintSave(QPainter& p) {
    p.setPen(QPen(QColor(30, 40, 80), 0.8));
    p.setBrush(QColor(70, 100, 170));
    // The fifth corner comes from cutting off the top right one, between (12.5, 1.5) and (14.5,
    // 3.5).
    p.drawPolygon(QPolygonF({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(4, 1.5, 7.5, 5));
    p.setBrush(QColor(200, 210, 230));
    p.drawRect(QRectF(3.5, 9, 9, 5.5));
}

void paintStop(QPainter& p) {
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees instead of 0 gives the octagon flat sides at top, bottom, left
        // and right. The first corner falls at about (14.5, 10.7).
        const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
        octagon << QPointF(8 + 7 * std::cos(a), 8 + 7 * std::sin(a));
    }
    p.setPen(QPen(QColor(120, 10, 10), 0.8));
    p.setBrush(QColor(210, 30, 30));
    p.drawPolygon(octagon);
    p.setPen(QPen(Qt::white, 1.6));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
}

void paintProgram(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(35, 55, 95));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(QPen(QColor(160, 180, 210), 0.6));
    p.drawLine(QPointF(2, 11), QPointF(14, 11));
    p.drawLine(QPointF(4, 2), QPointF(4, 14));
    QPainterPath curve;
    curve.moveTo(2, 13);
    // The control points lie level with the ends, at y = 13 and y = 3, so the curve leaves and
    // arrives horizontally and forms an S.
    curve.cubicTo(6, 13, 7, 3, 14, 3);
    p.setPen(QPen(QColor(255, 190, 60), 1.5));
    // The panel's brush is still set, and drawPath would fill the curve with it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
}

}  // namespace

QIcon calculator() {
    return icon(paintCalculator);
}
QIcon graphing() {
    return icon(paintGraphing);
}
QIcon solver() {
    return icon(paintSolver);
}
QIcon open() {
    return icon(paintOpen);
}
QIcon save() {
    return icon(paintSave);
}
QIcon stop() {
    return icon(paintStop);
}
// Has its own loop instead of using icon() because the window's icon needs other sizes, up to 64.
QIcon program() {
    QIcon result;
    for (int size : {16, 32, 48, 64})
        result.addPixmap(draw(size, paintProgram));
    return result;
}

}  // namespace curv::pictures
