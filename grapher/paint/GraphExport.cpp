/*
 * Picks a format from the file name, plots the picture on the matching surface and commits the
 * file only if the plot and the writing succeeded. The output goes to a QSaveFile, which leaves
 * the target name alone until commit(). All formats plot as OutputDevice::Screen and share
 * finishPlot() for turning the outcome into a result.
 */
#include "grapher/paint/GraphExport.h"

#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include "grapher/paint/PainterSurfaces.h"

namespace curv::ui {

ExportFormat exportFormatOf(const QString& fileName) {
    // suffix() is the part after the last dot, so "a.b.PNG" counts as png.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png")) return ExportFormat::Png;
    if (suffix == QLatin1String("svg")) return ExportFormat::Svg;
    if (suffix == QLatin1String("pdf")) return ExportFormat::Pdf;
    return ExportFormat::Unknown;
}

namespace {

ExportResult finishPlot(GraphOutcome outcome, PainterSurface& surface) {
    ExportResult result;
    result.outcome = outcome;
    // The surface is finished before failed() is asked, so a failure it notes while finishing is
    // still reported.
    surface.finish();
    if (outcome == GraphOutcome::Aborted) {
        result.error = QStringLiteral("Graph aborted, nothing saved");
    } else if (outcome == GraphOutcome::DeviceFailed || surface.failed()) {
        result.error = QStringLiteral("Could not write the graph file");
    } else {
        result.written = true;
    }
    return result;
}

}  // namespace

ExportResult exportGraph(const QString& fileName, const Picture& picture, GraphHost& host,
                         QSize pixels, double pixelsPerTwip) {
    ExportResult result;
    const ExportFormat format = exportFormatOf(fileName);
    if (format == ExportFormat::Unknown) {
        result.error = QStringLiteral("Unknown file type: use .png, .svg or .pdf");
        return result;
    }
    if (picture.text.empty()) {
        result.error = QStringLiteral("Nothing to save: there is no equation");
        return result;
    }
    // One side below 1 replaces both, so the default proportions are kept.
    if (pixels.width() < 1 || pixels.height() < 1) pixels = kDefaultExportPixels;

    // Opened only after the checks above, so a refused export never touches the file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("Could not write the graph file");
        return result;
    }
    switch (format) {
        case ExportFormat::Png: {
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, so it is filled before anything is drawn.
            image.fill(Qt::white);
            ImageSurface surface(image, {}, pixelsPerTwip);
            result = finishPlot(DrawPicture(OutputDevice::Screen, picture, surface, host), surface);
            // The image is encoded only after a successful plot. A failed save leaves the error
            // empty, and the general message is filled in at the end.
            if (result.written && !image.save(&file, "PNG")) result.written = false;
            break;
        }
        case ExportFormat::Svg: {
            SvgSurface surface(file, pixels, pixelsPerTwip);
            result = finishPlot(DrawPicture(OutputDevice::Screen, picture, surface, host), surface);
            break;
        }
        case ExportFormat::Pdf: {
            // A pixel of the picture is 1 / pixelsPerTwip twips on the page, 20 twips a point.
            const double scale = pixelsPerTwip > 0.0
                                     ? pixelsPerTwip
                                     : pixels.width() / PlotRange::kPictureWidthTwips;
            const double pointsPerPixel = 1.0 / (scale * 20.0);
            PdfSurface surface(file, QSizeF(pixels) * pointsPerPixel);
            result = finishPlot(DrawPicture(OutputDevice::Screen, picture, surface, host), surface);
            break;
        }
        case ExportFormat::Unknown:
            break;
    }
    // Only a complete picture replaces the file; an aborted or failed one is dropped.
    if (result.written && !file.commit()) result.written = false;
    // This also catches a failed commit. An error already set, such as that of an aborted plot, is
    // kept.
    if (!result.written) {
        file.cancelWriting();
        if (result.error.isEmpty()) result.error = QStringLiteral("Could not write the graph file");
    }
    return result;
}

}  // namespace curv::ui
