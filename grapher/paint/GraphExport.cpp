#include "grapher/paint/GraphExport.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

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

// A target that is not a regular file (a FIFO, a device) is written in place: a finished
// picture renamed over it would put a plain file in its stead, and whoever reads it would never
// get the picture. Opening a FIFO waits for its reader while the host lets work go on (the
// command line until Ctrl-C; the window, where no plot runs yet, not at all).
std::unique_ptr<QFile> openInPlace(const QString& fileName, GraphHost& host) {
    const QByteArray path = QFile::encodeName(fileName);
    while (true) {
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            // Blocking again, so a full pipe waits for its reader instead of failing.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            auto file = std::make_unique<QFile>();
            if (file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return file;
            ::close(fd);
            return nullptr;
        }
        if (errno != ENXIO && errno != EINTR) return nullptr;
        host.yieldToEvents();
        if (host.stopFlag()) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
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
    if (pixels.width() < 1 || pixels.height() < 1) pixels = kDefaultExportPixels;

    std::unique_ptr<QFileDevice> target;
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        target = openInPlace(fileName, host);
    } else {
        auto saveFile = std::make_unique<QSaveFile>(fileName);
        if (saveFile->open(QIODevice::WriteOnly)) target = std::move(saveFile);
    }
    if (!target) {
        result.error = QStringLiteral("Could not write the graph file");
        return result;
    }
    QFileDevice& file = *target;
    switch (format) {
        case ExportFormat::Png: {
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            ImageSurface surface(image, {}, pixelsPerTwip);
            result = finishPlot(DrawPicture(OutputDevice::Screen, picture, surface, host), surface);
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
    if (auto* saveFile = dynamic_cast<QSaveFile*>(&file)) {
        if (result.written && !saveFile->commit()) result.written = false;
        if (!result.written) saveFile->cancelWriting();
    } else if (!file.flush() || file.error() != QFileDevice::NoError) {
        result.written = false;  // a device that is full, a pipe whose reader went away
    }
    if (!result.written) {
        if (result.error.isEmpty()) result.error = QStringLiteral("Could not write the graph file");
    }
    return result;
}

}  // namespace curv::ui
