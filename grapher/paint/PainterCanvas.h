#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <optional>

#include "grapher/Surface.h"
#include "grapher/paint/PolylineThinner.h"

namespace curv::ui {

// The drawing operations of the graph picture over any QPainter: a user scale (left, top, width,
// height, with y growing downward), a current position, a foreground colour and a text font.
// The device is described by the rectangle it paints into and by its outer size in twips, so the
// same picture can go to a screen image, a page or a vector file and look alike on each: a point
// of text is 20 twips and a pen is one screen pixel (15 twips) wide, whatever the resolution.
class PainterCanvas {
public:
    // painter must be active on its device for as long as the canvas is used. pixelsPerTwip is
    // the device's resolution (a screen image: its pixel width over the picture's twips).
    PainterCanvas(QPainter& painter, QRectF target, double twipsWidth, double twipsHeight,
                  double pixelsPerTwip);
    // Draws what is still held back (see flush()).
    ~PainterCanvas();
    PainterCanvas(const PainterCanvas&) = delete;
    PainterCanvas& operator=(const PainterCanvas&) = delete;

    void setScale(const UserScale& scale) {
        flush();
        scale_ = scale;
        sx_ = scale_.width != 0.0f ? target_.width() / scale_.width : 0.0;
        sy_ = scale_.height != 0.0f ? target_.height() / scale_.height : 0.0;
    }
    const UserScale& scale() const { return scale_; }
    double twipsWidth() const { return twipsWidth_; }
    double twipsHeight() const { return twipsHeight_; }

    void setForeColor(QColor color) { fore_ = color; }
    void setBackColor(QColor color) { back_ = color; }
    QColor foreColor() const { return fore_; }
    QColor backColor() const { return back_; }
    // Text of the picture keeps the bold style of its design font; the printer's does not.
    void setFont(const QString& name, double points, bool bold);

    // Leaves out the points of a curve that lie within a fraction of the pen of the line drawn
    // instead (see PolylineThinner): on a raster image the picture looks the same, and the finest
    // accuracy draws several times quicker. Off by default, so vector files and the printer get
    // every point.
    void setThinLines(bool on);

    void clear();
    // Segments that continue one another in one colour are held back and drawn as one polyline,
    // so the joins of an antialiased curve are not painted twice (which shows as beads along a
    // flat curve). Anything else drawn, a change of colour or scale, and flush() draw them.
    void flush();
    void line(float x1, float y1, float x2, float y2, QColor color);
    void lineTo(float x2, float y2, QColor color);
    // A filled box between two corners, edges on the device's pixels when the corners map there.
    void box(float x1, float y1, float x2, float y2, QColor color);
    void point(float x, float y, QColor color);
    void moveTo(float x, float y);
    // A box in user units, filled without an outline.
    void fillBox(float x, float y, float width, float height, QColor color);
    float currentX() const { return curX_; }
    float currentY() const { return curY_; }
    // Text with its top-left corner at the current position; then the position goes to the start
    // of the next line (the left edge of the scale, one line lower).
    void print(const QString& text);
    // The room print() takes for the text in user units, a pixel of smoothing included; nothing
    // while the scale has no size.
    std::optional<QSizeF> textSize(const QString& text) const;
    // One pixel of the device in user units, across and down.
    QSizeF pixelSize() const;

    // Device position of a point in user units.
    QPointF map(float x, float y) const;

private:
    // The pen of a line, set on the painter unless it has it already: `joined` for a polyline
    // with joins to cover evenly.
    void usePen(QColor color, bool joined);
    double penWidth(bool joined) const;

    QPainter& painter_;
    QRectF target_;
    QRectF lineBounds_;  // the target and a margin of a few pens: segments are cut to it
    double twipsWidth_;
    double twipsHeight_;
    double pixelsPerTwip_;
    UserScale scale_;
    double sx_ = 0.0;  // device pixels per unit of the scale, across and down
    double sy_ = 0.0;
    QPolygonF run_;   // the polyline held back, in device pixels
    QPointF runEnd_;  // the last point given to the run (the thinner may hold it back)
    QColor runColor_;
    PolylineThinner thinner_;
    // The one pen of lines, and what the painter holds of it: a plot draws many runs in one
    // colour, and a change of pen costs the painter more than a short run.
    QPen pen_;
    enum class PenOn { Other, Hairline, Joined } penOn_ = PenOn::Other;
    QColor fore_ = Qt::black;
    QColor back_ = Qt::white;
    float curX_ = 0.0f;
    float curY_ = 0.0f;
};

}  // namespace curv::ui
