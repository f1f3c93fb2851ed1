// The QPainter surfaces: mapping of the user scale, drawing into the kept image, and export of a
// graph to PNG, SVG and PDF files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "FakePage.h"
#include "grapher/paint/GraphExport.h"
#include "grapher/paint/PainterSurfaces.h"

using namespace curv;

namespace {

// Searches the square of 2 * radius + 1 pixels a side, 25 pixels for radius 2, and stops at the
// first dark one. The margin allows for rounding and smoothed edges.
bool darkNear(const QImage& image, QPointF at, int radius = 2) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy);
            // A point at the edge may be asked for, and QImage::pixel has no valid answer outside
            // the image.
            if (!image.rect().contains(p)) continue;
            if (qGray(image.pixel(p)) < 128) return true;
        }
    }
    return false;
}

// The pixel of a graph point (x, y) on an image showing the window.
QPointF pixelOf(const QImage& image, float x, float y, float xMin = -10, float xMax = 10,
                float yMin = -10, float yMax = 10) {
    // Rows count downwards while y grows upwards, hence yMax - y. On 441 by 267 pixels the point
    // (5, 5) falls on (330.75, 66.75).
    return {(x - xMin) / (xMax - xMin) * image.width(),
            (yMax - y) / (yMax - yMin) * image.height()};
}

// A file that cannot be opened gives an empty array, the same as an empty file; the callers'
// comparisons of the contents then fail.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace

// The tests share no members: each builds its own image, or a temporary folder that is removed
// with its files when the test returns.
class SurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void canvasMapsUserScale_data();
    void canvasMapsUserScale();
    void lineAndPointDrawInForeground();
    void operationsMoveCurrentPosition();
    void farCoordinatesAreClipped();
    void printedTextIsDrawnAndMovesALineDown();
    void exportWritesEachFormat_data();
    void exportWritesEachFormat();
    void exportedPngShowsTheCurve();
    void exportRefusesWhatItCannotWrite_data();
    void exportRefusesWhatItCannotWrite();
    void abortedExportKeepsTheOldFile();
    void exportIntoAFifoReachesItsReader();
};

void SurfaceTest::canvasMapsUserScale_data() {
    // The scale's top is the user y of pixel row 0, and y grows downwards from there, so graph
    // values are handed over with their sign turned.
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QPointF>("user");
    QTest::addColumn<QPointF>("pixel");
    // Image 400 x 200 pixels.
    QTest::newRow("standard top-left")
        << -10.f << -10.f << 20.f << 20.f << QPointF(-10, -10) << QPointF(0, 0);
    // (0 + 10) / 20 of 400 pixels is 200, and the same half of 200 pixels is 100.
    QTest::newRow("standard origin")
        << -10.f << -10.f << 20.f << 20.f << QPointF(0, 0) << QPointF(200, 100);
    // Graph y=5 arrives as -5: (-5 + 10) / 20 of 200 pixels is row 50, above the middle.
    QTest::newRow("standard y=5 drawn at -5")
        << -10.f << -10.f << 20.f << 20.f << QPointF(10, -5) << QPointF(400, 50);
    // A window that does not hold the origin: (105 - 100) / 10 of 400 is 200, and y=110 is the
    // bottom edge.
    QTest::newRow("away from origin")
        << 100.f << 100.f << 10.f << 10.f << QPointF(105, 110) << QPointF(200, 200);
    // The 20 units of the graph sit inside 24, so its left edge is 2 units in and its bottom 22
    // units down.
    QTest::newRow("printer margin of two units")
        << -12.f << -12.f << 24.f << 24.f << QPointF(-10, 10)
        << QPointF(2 * 400.0 / 24, 22 * 200.0 / 24);
}

void SurfaceTest::canvasMapsUserScale() {
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QPointF, user);
    QFETCH(QPointF, pixel);
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The design size of 6615 by 4005 twips is 441 by 267 pixels at 15 twips a pixel. The last
    // argument is the pixels per twip for this 400 pixel wide target.
    ui::PainterCanvas canvas(painter, QRectF(0, 0, 400, 200), 6615, 4005, 400 / 6615.0);
    canvas.setScale(UserScale{left, top, width, height});
    const QPointF got = canvas.map(static_cast<float>(user.x()), static_cast<float>(user.y()));
    // The scale and the user point are floats, so the pixels are compared within a small margin
    // and not exactly.
    QVERIFY2(qAbs(got.x() - pixel.x()) < 1e-3 && qAbs(got.y() - pixel.y()) < 1e-3,
             qPrintable(QString("got %1,%2").arg(got.x()).arg(got.y())));
}

void SurfaceTest::lineAndPointDrawInForeground() {
    QImage image(441, 267, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the surface, and with it the painting, before the image's pixels
        // are read.
        ui::ImageSurface surface(image);
        surface.setScale(UserScale{-10, -10, 20, 20});
        surface.cls();
        surface.line(-10, 0, 10, 0, kAxisGrey);
        surface.pset(5, -5, kBlack);
    }
    // User y=0 is at 133.5 pixels down, so row 133 belongs to the line.
    const QRgb onAxis = image.pixel(100, 133);
    QVERIFY(qGray(onAxis) < 200 && qGray(onAxis) > 60);  // grey, not black or white
    QVERIFY(darkNear(image, pixelOf(image, 5, 5), 1));   // the point (5, 5) drawn at (5, -5)
    // The mirror images of the point must stay white, which would show a sign turned wrongly in x
    // or in y.
    QCOMPARE(qGray(image.pixel(pixelOf(image, -5, 5).toPoint())), 255);
    QCOMPARE(qGray(image.pixel(pixelOf(image, 5, -5).toPoint())), 255);
}

void SurfaceTest::operationsMoveCurrentPosition() {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    ui::ImageSurface surface(image);
    surface.setScale(UserScale{0, 0, 10, 10});
    // A line leaves the current position at its end point, and pset leaves it at the point drawn.
    surface.line(1, 2, 3, 4, kBlack);
    QCOMPARE(surface.currentX(), 3.0f);
    QCOMPARE(surface.currentY(), 4.0f);
    surface.pset(7, 8, kBlack);
    QCOMPARE(surface.currentX(), 7.0f);
    // lineTo starts from the position set here, which lies outside the scale: the position is kept
    // as given and not cut to the window.
    surface.moveTo(-1, -2);
    surface.lineTo(5, 6, kBlack);
    QCOMPARE(surface.currentX(), 5.0f);
    QCOMPARE(surface.currentY(), 6.0f);
    // The size in twips is the design size even though this image has just 200 by 100 pixels.
    QCOMPARE(surface.widthTwips(), 6615.0);
    QCOMPARE(surface.heightTwips(), 4005.0);
    QVERIFY(!surface.failed());
}

void SurfaceTest::farCoordinatesAreClipped() {
    // A window 0.001 wide puts a point 50 units away some 20 million pixels off the image.
    QImage image(441, 267, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        ui::ImageSurface surface(image);
        // The window runs from -0.0005 to 0.0005 in y, which puts y=0 on the middle row.
        surface.setScale(UserScale{0, -0.0005f, 0.001f, 0.001f});
        surface.line(-50, 0, 50, 0, kBlack);
        // This end is about 2.7e35 pixels away, far beyond the range of an int, and the point
        // below has no finite place at all.
        surface.line(0, 1e30f, 0.0005f, 0, kBlack);
        surface.pset(std::numeric_limits<float>::infinity(), 0, kBlack);
    }
    QVERIFY(darkNear(image, QPointF(220, 133), 1));
    // Inside the window the steep line stays close to column 220, so ink at column 5 has to come
    // from the long level line.
    QVERIFY(darkNear(image, QPointF(5, 133), 1));
}

void SurfaceTest::printedTextIsDrawnAndMovesALineDown() {
    QImage image(441, 267, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    ui::ImageSurface surface(image);
    surface.setScale(UserScale{-10, -10, 20, 20});
    surface.setFont("Times New Roman", 8.25);
    surface.moveTo(0, 0);
    surface.print("-10");
    // Printing ends like a line of text: x returns to the left edge of the scale, here -10, and y
    // goes down by one line.
    QCOMPARE(surface.currentX(), -10.0f);
    // One unit is 267 / 20, about 13 pixels, so a line of 8.25 point text (11 pixels at 96 dpi)
    // stays below 2 units.
    QVERIFY(surface.currentY() > 0.0f && surface.currentY() < 2.0f);
    // The surface is still alive here, so it has to finish painting before the pixels are read.
    surface.finish();
    bool inked = false;
    // The text hangs to the right of and below the current position, pixel (220.5, 133.5), and
    // this box covers its beginning.
    for (int y = 133; y < 150 && !inked; ++y)
        for (int x = 220; x < 245 && !inked; ++x)
            inked = qGray(image.pixel(x, y)) < 128;
    QVERIFY(inked);
}

void SurfaceTest::exportWritesEachFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    // Each row pairs a file ending with the first bytes of its format, so the contents prove that
    // the ending chose the writer. The capital SVG checks that case does not matter.
    QTest::newRow("png") << "graph.png" << QByteArray("\x89PNG");
    QTest::newRow("svg, capital ending") << "graph.SVG" << QByteArray("<?xml");
    QTest::newRow("pdf") << "graph.pdf" << QByteArray("%PDF");
}

void SurfaceTest::exportWritesEachFormat() {
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    test::FakePage host;
    PlotRange range;
    const ui::ExportResult result =
        ui::exportGraph(path, test::pictureOf("y=x^2", range, host.settings), host);
    QVERIFY2(result.written, qPrintable(result.error));
    QCOMPARE(result.outcome, GraphOutcome::Done);
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith(start));
    // The page must be told once that work begins and once that it is over; a missing leave would
    // keep it busy.
    QCOMPARE(host.busyEnters, 1);
    QCOMPARE(host.busyLeaves, 1);
    // SVG is plain text, so the curve itself can be looked for, as a polyline element. The test
    // matches the capitals of the row's file name.
    if (name.endsWith("SVG")) QVERIFY(bytes.contains("<svg") && bytes.contains("<polyline"));
}

void SurfaceTest::exportedPngShowsTheCurve() {
    QTemporaryDir dir;
    const QString path = dir.filePath("line.png");
    test::FakePage host;
    // Without the axes, dark pixels near the points tested can come from the curve.
    host.settings.axesFlag = false;
    PlotRange range;
    // The window is off centre in x, so a picture drawn for the standard -10 to 10 would miss the
    // expected pixels.
    range.SetGraphRange(-5, 15, -10, 10);
    QVERIFY(
        ui::exportGraph(path, test::pictureOf("y=x", range, host.settings), host, QSize(400, 300))
            .written);
    const QImage image(path);
    QCOMPARE(image.size(), QSize(400, 300));
    // On 400 by 300 pixels, x=3 is expected at (160, 105) and x=8 at (260, 30).
    for (float x : {-4.f, 0.f, 3.f, 8.f}) {
        QVERIFY2(darkNear(image, pixelOf(image, x, x, -5, 15, -10, 10)),
                 qPrintable(QString("no curve at x=%1").arg(x)));
    }
    // At x=3 the curve is on row 105 and the mirrored point on row 195, so ink there would mean a
    // picture upside down.
    QVERIFY(!darkNear(image, pixelOf(image, 3, -3, -5, 15, -10, 10)));
}

void SurfaceTest::exportRefusesWhatItCannotWrite_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The three rows fail for different reasons, the format, the picture and the place, yet must
    // end alike: an error text and no file.
    QTest::newRow("unknown ending") << "graph.bmp"
                                    << "y=x";
    QTest::newRow("no equation") << "graph.png"
                                 << "";
    QTest::newRow("missing folder") << "no/such/folder/graph.png"
                                    << "y=x";
}

void SurfaceTest::exportRefusesWhatItCannotWrite() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    test::FakePage host;
    PlotRange range;
    const ui::ExportResult result =
        ui::exportGraph(path, test::pictureOf(text.toStdString(), range, host.settings), host);
    QVERIFY(!result.written);
    QVERIFY(!result.error.isEmpty());
    // Not even an empty or half-written file may be left under the chosen name.
    QVERIFY(!QFile::exists(path));
}

void SurfaceTest::abortedExportKeepsTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.svg");
    {
        // The inner block closes the file, so the old contents are on disk before the export
        // begins.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old picture");
    }
    test::FakePage host;
    // The export has to yield while drawing for this to run, and must then notice the stop.
    host.onYield = [&host] { host.stop = true; };  // Escape at the first yield
    PlotRange range;
    const ui::ExportResult result =
        ui::exportGraph(path, test::pictureOf("y=x^2", range, host.settings), host);
    QCOMPARE(result.outcome, GraphOutcome::Aborted);
    QVERIFY(!result.written);
    // The old bytes survive because the chosen file is not touched until the picture is complete.
    QCOMPARE(readAll(path), QByteArray("old picture"));
}

void SurfaceTest::exportIntoAFifoReachesItsReader() {
    // A FIFO named graph.png, its reader already there: the picture goes down the FIFO, which
    // stays a FIFO (not a plain file renamed over it, with the reader left waiting).
    QTemporaryDir dir;
    const QString path = dir.filePath("graph.png");
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer, which cannot come because the export
    // runs later in this same thread.
    const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    test::FakePage host;
    PlotRange range;
    // Small enough to fit the pipe's buffer, so it is read after the export returns.
    const ui::ExportResult result =
        ui::exportGraph(path, test::pictureOf("y=x^2", range, host.settings), host, QSize(120, 80));
    // Even at four bytes a pixel, 120 by 80 is 38400 bytes, below the 65536 a Linux pipe holds by
    // default. A picture too big for the pipe would leave the writer waiting for a read that comes
    // after it.
    QByteArray got;
    char buffer[4096];
    // Once the writer has closed its end, read hands out what is left in the pipe and then returns
    // 0, which ends the loop.
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<qsizetype>(n));
    ::close(reader);
    QVERIFY2(result.written, qPrintable(result.error));
    struct stat info {};
    QCOMPARE(::stat(name.constData(), &info), 0);
    // Checked by name after the export: a file renamed over the FIFO would show up here as a
    // regular file.
    QVERIFY(S_ISFIFO(info.st_mode));
    QVERIFY(got.startsWith("\x89PNG"));
    // Decoding the received bytes shows that the whole picture came through, not just its
    // signature.
    QCOMPARE(QImage::fromData(got, "PNG").size(), QSize(120, 80));
}

// Supplies main with the application object that fonts and painting need.
QTEST_MAIN(SurfaceTest)
#include "tst_surfaces.moc"
