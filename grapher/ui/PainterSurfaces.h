#pragma once

// The QPainter surfaces: the picture's image and the files (grapher/paint), and here the printer,
// which needs Qt's printing system.

#include "grapher/paint/PainterSurfaces.h"

class QPrinter;

namespace curv::ui {

// A printed page: the printer's own size in twips; the document begins with the first drawing
// operation, endDoc sends it and killDoc discards it.
class PrinterSurface : public PainterSurface {
public:
    explicit PrinterSurface(QPrinter& printer);
    ~PrinterSurface() override;

    void endDoc() override;
    void killDoc() override;
    bool failed() const override;

protected:
    bool beginPainting(QPainter& painter) override;
    QRectF target() const override;
    double pixelsPerTwip() const override;

private:
    QPrinter& printer_;
};

}  // namespace curv::ui
