// Crisp curves on the QPainter surfaces: segments that continue one another are one polyline
// (no darker beads where antialiased segments would overlap), the pen is one screen pixel wide,
// the picture is drawn at the image's device pixel ratio, and the recording of a plot is what it
// was.

#include <QImage>
#include <QPainter>
#include <QtTest>

#include "grapher/GraphIt.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/paint/PainterCanvas.h"
#include "grapher/paint/PainterSurfaces.h"

using namespace curv;

namespace {

// A plot on an image of `size` device-independent pixels at a device pixel ratio; text and pens
// at the screen's resolution unless pixelsPerTwip says otherwise (0: the image's own).
QImage plot(const std::string& text, double ratio, QSize size = QSize(441, 267), bool axes = false,
            double pixelsPerTwip = 96.0 / 1440.0, const std::string& graphAcc = "55") {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    ModeSettings settings;
    settings.axesFlag = axes;
    settings.graphAcc = graphAcc;
    const PlotRange range;
    QuietHost host;
    ui::ImageSurface surface(
        image, [] {}, pixelsPerTwip);
    GraphEnvironment env{surface, range, EvalContext{settings}, host};
    GraphIt(OutputDevice::Screen, text, env);
    surface.finish();
    return image;
}

// Darkness (255 - grey) of a pixel, 0 to 1.
double darkness(const QImage& image, int x, int y) {
    return (255 - qGray(image.pixel(x, y))) / 255.0;
}

// Darkness (255 - grey) summed down each column of a band of rows, per column.
std::vector<int> columnInk(const QImage& image, int top, int bottom, int left, int right) {
    std::vector<int> ink;
    for (int x = left; x < right; ++x) {
        int sum = 0;
        for (int y = top; y < bottom; ++y)
            sum += 255 - qGray(image.pixel(x, y));
        ink.push_back(sum);
    }
    return ink;
}

}  // namespace

class CrispTest : public QObject {
    Q_OBJECT
private slots:
    void flatCurveHasEvenInk_data();
    void flatCurveHasEvenInk();
    void curveHasEvenInk_data();
    void curveHasEvenInk();
    void penIsOneScreenPixel_data();
    void penIsOneScreenPixel();
    void runsBreakWhereTheDrawingDoes();
    void pictureAtDevicePixelRatio();
    void sharedImageKeepsItsCopy();
    void recordingUnchanged();
};

void CrispTest::flatCurveHasEvenInk_data() {
    QTest::addColumn<QString>("equation");
    QTest::newRow("horizontal") << "y=3.3";
    QTest::newRow("gentle slope") << "y=x/40+3.3";
}

// A flat curve crosses every column with the same ink: joins drawn twice would show as beads
// (about 3 pixels apart at the default accuracy) with more ink than the columns between.
void CrispTest::flatCurveHasEvenInk() {
    QFETCH(QString, equation);
    const QImage image = plot(equation.toStdString(), 1.0);
    const int row = static_cast<int>((10.0 - 3.3) / 20.0 * 267);
    const std::vector<int> ink = columnInk(image, row - 6, row + 6, 20, 420);
    const auto [lo, hi] = std::minmax_element(ink.begin(), ink.end());
    QVERIFY2(*lo > 100, "the curve is drawn");
    QVERIFY2(*hi - *lo <= *lo / 8,
             qPrintable(QStringLiteral("ink from %1 to %2").arg(*lo).arg(*hi)));
}

void CrispTest::curveHasEvenInk_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("graphAcc");
    // Gentle curves: every column of the picture crosses the curve once, at nearly one slope.
    QTest::newRow("parabola") << "y=x^2/80+2" << 1.0 << "55";
    QTest::newRow("parabola, finest accuracy") << "y=x^2/80+2" << 1.0 << "100";
    QTest::newRow("parabola at 200%") << "y=x^2/80+2" << 2.0 << "100";
    QTest::newRow("wave at 200%") << "y=sin(10x)" << 2.0 << "100";
}

// A curve drawn through fewer points and in pieces puts the same ink into every column: a join,
// or the meeting of two pieces, would show as a darker bead or a lighter gap.
void CrispTest::curveHasEvenInk() {
    QFETCH(QString, equation);
    QFETCH(double, ratio);
    QFETCH(QString, graphAcc);
    const QImage image = plot(equation.toStdString(), ratio, QSize(441, 267), false, 96.0 / 1440.0,
                              graphAcc.toStdString());
    const std::vector<int> ink =
        columnInk(image, 0, image.height(), image.width() / 20, image.width() * 19 / 20);
    const auto [lo, hi] = std::minmax_element(ink.begin(), ink.end());
    QVERIFY2(*lo > 200 * ratio, "the curve is drawn");
    QVERIFY2(*hi - *lo <= *lo / 8,
             qPrintable(QStringLiteral("ink from %1 to %2").arg(*lo).arg(*hi)));
}

void CrispTest::penIsOneScreenPixel_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("pixelsPerTwip");
    QTest::addColumn<double>("width");  // of the pen, in device pixels
    QTest::newRow("screen") << 1.0 << QSize(441, 267) << 96.0 / 1440.0 << 1.0;
    QTest::newRow("screen at 200%") << 2.0 << QSize(441, 267) << 96.0 / 1440.0 << 2.0;
    QTest::newRow("screen at 150%") << 1.5 << QSize(441, 267) << 96.0 / 1440.0 << 1.5;
    // Tied to the image: 15 twips of the picture's 6615 across 3000 pixels.
    QTest::newRow("large export") << 1.0 << QSize(3000, 1816) << 0.0 << 15.0 * 3000 / 6615;
}

// A curve's pen is one pixel of a screen of 96 dots an inch (15 twips), antialiased: a flat
// curve puts that much ink into each column of the device's pixels, whatever its resolution.
void CrispTest::penIsOneScreenPixel() {
    QFETCH(double, ratio);
    QFETCH(QSize, size);
    QFETCH(double, pixelsPerTwip);
    QFETCH(double, width);
    const QImage image = plot("y=3.3", ratio, size, false, pixelsPerTwip);
    const int row = static_cast<int>((10.0 - 3.3) / 20.0 * image.height());
    const int band = static_cast<int>(std::ceil(width)) + 3;
    double ink = 0.0;
    int columns = 0;
    for (int x = image.width() / 10; x < image.width() * 9 / 10; ++x, ++columns)
        for (int y = row - band; y <= row + band; ++y)
            ink += darkness(image, x, y);
    const double perColumn = ink / columns;
    QVERIFY2(std::abs(perColumn - width) <= 0.1 * width,
             qPrintable(QStringLiteral("%1 pixels of ink a column").arg(perColumn)));
}

// A run ends at a dot, a move and a change of colour; each piece is still drawn.
void CrispTest::runsBreakWhereTheDrawingDoes() {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ui::PainterCanvas canvas(painter, QRectF(0, 0, 200, 100), 3000, 1500, 1.0 / 15);
        canvas.setScale(UserScale{0, 0, 200, 100});
        // On half pixels, so each line fills one row of pixels.
        canvas.line(10, 20.5f, 50, 20.5f, Qt::black);
        canvas.lineTo(90, 20.5f, Qt::black);
        canvas.lineTo(130, 20.5f, Qt::red);  // colour changes: a new run
        canvas.moveTo(10, 60.5f);
        canvas.lineTo(60, 60.5f, Qt::black);
        canvas.point(150, 80.5f, Qt::black);
        canvas.lineTo(190, 80.5f, Qt::black);
    }  // the canvas draws what it still holds when it goes
    QVERIFY(qGray(image.pixel(30, 20)) < 128);
    QVERIFY(qGray(image.pixel(70, 20)) < 128);
    QVERIFY(qRed(image.pixel(110, 20)) > 150 && qGreen(image.pixel(110, 20)) < 100);
    QVERIFY(qGray(image.pixel(35, 60)) < 128);
    QVERIFY(qGray(image.pixel(170, 80)) < 128);
    QVERIFY(qGray(image.pixel(30, 40)) > 250);  // nothing between the runs
}

// At 200% the image has four times the pixels and the same picture, sharper: the curve passes
// the same places, and a 1-pixel pen is 2 device pixels wide.
void CrispTest::pictureAtDevicePixelRatio() {
    const QImage one = plot("y=x/2", 1.0);
    const QImage two = plot("y=x/2", 2.0);
    QCOMPARE(two.size(), one.size() * 2);
    QCOMPARE(two.deviceIndependentSize(), QSizeF(one.size()));
    int matched = 0;
    int inked = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (qGray(one.pixel(x, y)) >= 128) continue;
            ++inked;
            int dark = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (qGray(two.pixel(2 * x + dx, 2 * y + dy)) < 160) ++dark;
            if (dark > 0) ++matched;
        }
    }
    QVERIFY(inked > 300);
    QVERIFY2(matched >= inked * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2").arg(matched).arg(inked)));
}

// An image shared with a copy when the plot begins is the plot's own from then on: the copy keeps
// what it had, the curves and all.
void CrispTest::sharedImageKeepsItsCopy() {
    QImage image(441, 267, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QImage copy = image;
    {
        ModeSettings settings;
        const PlotRange range;
        QuietHost host;
        ui::ImageSurface surface(
            image, [] {}, 96.0 / 1440.0);
        GraphEnvironment env{surface, range, EvalContext{settings}, host};
        GraphIt(OutputDevice::Screen, "y=x", env);
    }
    QVERIFY(qGray(image.pixel(220, 133)) < 128);
    for (int y = 0; y < copy.height(); ++y)
        for (int x = 0; x < copy.width(); ++x)
            QCOMPARE(copy.pixel(x, y), 0xFFFFFFFFu);
}

// The drawing operations of a plot stay as they were: batching is the painter's business.
void CrispTest::recordingUnchanged() {
    ModeSettings settings;
    const PlotRange range;
    QuietHost host;
    RecordingSurface surface;
    GraphEnvironment env{surface, range, EvalContext{settings}, host};
    GraphIt(OutputDevice::Screen, "y=3", env);
    int lineTos = 0;
    int dots = 0;
    for (const auto& op : surface.ops()) {
        if (op.kind == RecordingSurface::OpKind::LineTo) ++lineTos;
        if (op.kind == RecordingSurface::OpKind::PSet) ++dots;
    }
    QCOMPARE(dots, 1);
    QVERIFY(lineTos > 100);  // one segment a sample, as ever
}

QTEST_MAIN(CrispTest)
#include "tst_crisp.moc"
