// The picture module of curvimetry-cli (see PictureModule.h): a graph plotted into a .png, .svg or
// .pdf file by the same export as the window's "Save graph as".

#include <QGuiApplication>
#include <QString>
#include <iostream>

#include "cli/PictureModule.h"
#include "grapher/paint/GraphExport.h"

namespace {

void writePicture(const curv::cli::PictureRequest& request, curv::cli::PictureResult& result) {
    // Fonts need a GUI application; the offscreen platform needs no display, and neither it nor
    // its theme talks to a desktop bus. The toolkit's own notices (a missing runtime folder and
    // the like) are not the user's business here: the command reports its own errors.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::cerr << "curvimetry-cli plot: " << message.toStdString() << "\n";
        }
    });
    static int argc = 1;
    static char name[] = "curvimetry-cli";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const curv::ui::ExportResult exported = curv::ui::exportGraph(
        QString::fromStdString(std::string(request.fileName)), *request.picture, *request.host,
        QSize(request.width, request.height));
    result.outcome = exported.outcome;
    result.written = exported.written;
    result.error = exported.error.toStdString();
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned long curvimetry_picture_interface() {
    return curv::cli::kPictureInterface;
}

__attribute__((visibility("default"))) void curvimetry_write_picture(
    const curv::cli::PictureRequest& request, curv::cli::PictureResult& result) {
    writePicture(request, result);
}

}  // extern "C"
