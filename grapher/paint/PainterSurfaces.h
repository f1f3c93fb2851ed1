#pragma once

// The grapher's drawing surface over QPainter: the graph picture's kept image and the vector files
// a graph is exported to (the printer's surface is the window's, in grapher/ui). All share the
// drawing of PainterCanvas; they differ in the device, its size in twips and when the document
// begins and ends. Only Qt's GUI and SVG modules are needed here, so a program can draw pictures
// without the widgets or the printing system.

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "grapher/Surface.h"
#include "grapher/paint/PainterCanvas.h"

class QIODevice;
class QSvgGenerator;
class QPdfWriter;

namespace curv::ui {

QColor toQColor(Color color);

class PainterSurface : public Surface {
public:
    ~PainterSurface() override;

    UserScale scale() const override { return scale_; }
    void setScale(const UserScale& scale) override;
    double heightTwips() const override { return twipsHeight_; }
    double widthTwips() const override { return twipsWidth_; }
    Color foreColor() const override { return kBlack; }
    Color backColor() const override { return kWhite; }

    void cls() override;
    void setFont(std::string_view name, double points) override;
    void line(float x1, float y1, float x2, float y2, Color color) override;
    void lineTo(float x, float y, Color color) override;
    void pset(float x, float y, Color color) override;
    void box(float x1, float y1, float x2, float y2, Color color) override;
    void moveTo(float x, float y) override;
    float currentX() const override { return curX_; }
    float currentY() const override { return curY_; }
    void print(std::string_view text) override;
    std::optional<TextSize> textSize(std::string_view text) const override;
    void fillBox(float x, float y, float width, float height, Color color, double opacity) override;
    void refresh() override {}
    bool failed() const override { return failed_; }

    // Ends the painting, which writes a file device out. Drawing after it begins anew.
    void finish();
    // Off: lines and dots are drawn without anti-aliasing, which is quicker (a picture redrawn
    // while it is dragged). Set before the first drawing operation.
    void setSmooth(bool smooth) { smooth_ = smooth; }

protected:
    PainterSurface(double twipsWidth, double twipsHeight, bool boldText);

    // Opens the painter on the device; false when the device cannot be painted on.
    virtual bool beginPainting(QPainter& painter) = 0;
    // The area the user scale fills, in device pixels, and the device's pixels per twip.
    virtual QRectF target() const = 0;
    virtual double pixelsPerTwip() const = 0;
    // Whether curves may be drawn through fewer points than the plot gives (see
    // PainterCanvas::setThinLines): only where the device's pixels are the picture's own.
    virtual bool thinLines() const { return false; }

    void setFailed() { failed_ = true; }
    bool painting() const { return canvas_.has_value(); }
    QPainter& painter() { return *painter_; }
    // The canvas, opening the painter first; nothing when the device failed.
    PainterCanvas* canvas();
    // Draws the part of a curve the canvas still holds back.
    void flushDrawing() {
        if (canvas_) canvas_->flush();
    }
    void closePainter();

private:
    // The colour as the canvas takes it; a plot draws in one colour after another.
    QColor qColor(Color color);

    double twipsWidth_;
    double twipsHeight_;
    bool boldText_;
    Color lastColor_ = kBlack;
    QColor lastQColor_ = toQColor(kBlack);
    UserScale scale_;
    float curX_ = 0.0f;
    float curY_ = 0.0f;
    QString fontName_ = QStringLiteral("Times New Roman");
    double fontPoints_ = 8.25;
    bool failed_ = false;
    bool smooth_ = true;
    std::unique_ptr<QPainter> painter_;
    std::optional<PainterCanvas> canvas_;
};

// The graph picture's kept image: 6615 by 4005 twips whatever its pixels, text in bold as the
// picture's design font has it. refresh() calls onRefresh so the widget can show the image; the
// curve held back for one polyline goes into the image at most every 50 ms of a plot, so a long
// plot still grows on the screen. An image with a device pixel ratio is drawn in its
// device-independent size, at its full resolution.
// Text size and pen width follow pixelsPerTwip: on the screen that is the screen's own (96 dots
// an inch, so 8.25-point text is 11 pixels high however large the picture is); 0 ties them to
// the image, as if its width were the picture's 6615 twips.
class ImageSurface : public PainterSurface {
public:
    explicit ImageSurface(QImage& image, std::function<void()> onRefresh = {},
                          double pixelsPerTwip = 0.0);
    ~ImageSurface() override;

    void refresh() override;

protected:
    bool beginPainting(QPainter& painter) override;
    QRectF target() const override;
    double pixelsPerTwip() const override;
    bool thinLines() const override { return true; }

private:
    QImage& image_;
    std::function<void()> onRefresh_;
    double pixelsPerTwip_;
    QElapsedTimer sinceShown_;
    unsigned refreshes_ = 0;
};

// The picture as an SVG document of the given nominal pixel size, written to an open device by
// finish().
class SvgSurface : public PainterSurface {
public:
    SvgSurface(QIODevice& output, QSize pixels, double pixelsPerTwip = 0.0);
    ~SvgSurface() override;

protected:
    bool beginPainting(QPainter& painter) override;
    QRectF target() const override;
    double pixelsPerTwip() const override;

private:
    std::unique_ptr<QSvgGenerator> generator_;
    QSize pixels_;
    double pixelsPerTwip_;
};

// The picture as a one-page PDF document, written to an open device by finish(). The page is
// pagePoints large; text and lines keep their printed sizes on it (8.25-point text, a pen of 15
// twips), so a page of the screen picture's size at 96 dots an inch looks like the screen.
class PdfSurface : public PainterSurface {
public:
    PdfSurface(QIODevice& output, QSizeF pagePoints);
    ~PdfSurface() override;

protected:
    bool beginPainting(QPainter& painter) override;
    QRectF target() const override;
    double pixelsPerTwip() const override;

private:
    std::unique_ptr<QPdfWriter> writer_;
};

}  // namespace curv::ui
