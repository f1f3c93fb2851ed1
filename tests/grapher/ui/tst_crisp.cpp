// Crisp curves on the QPainter surfaces: segments that continue one another are one polyline
// (no darker beads where antialiased segments would overlap), the picture is drawn at the
// image's device pixel ratio, the image's own curve drawing looks as the painter's, and the
// recording of a plot is what it was.

#include <QImage>
#include <QPainter>
#include <QtTest>

#include "grapher/GraphIt.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/ui/PainterCanvas.h"
#include "grapher/ui/PainterSurfaces.h"

using namespace curv;

namespace {

// The image surface with its curves left to the painter's stroker, as every other surface has
// them.
class PaintedImageSurface : public ui::ImageSurface {
public:
    using ui::ImageSurface::ImageSurface;

protected:
    void prepareCanvas(ui::PainterCanvas&) override {}
};

// A plot on an image of `size` device-independent pixels at a device pixel ratio; text and pens
// at the screen's resolution unless pixelsPerTwip says otherwise (0: the image's own).
template <typename SurfaceType = ui::ImageSurface>
QImage plot(const std::string& text, double ratio, QSize size = QSize(441, 267), bool axes = false,
            double pixelsPerTwip = 96.0 / 1440.0) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    ModeSettings settings;
    settings.axesFlag = axes;
    const PlotRange range;
    QuietHost host;
    SurfaceType surface(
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
    void runsBreakWhereTheDrawingDoes();
    void pictureAtDevicePixelRatio();
    void drawnAsThePainterDraws_data();
    void drawnAsThePainterDraws();
    void widePensStayWithThePainter();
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

void CrispTest::drawnAsThePainterDraws_data() {
    QTest::addColumn<QString>("equations");
    QTest::addColumn<double>("ratio");
    const QString standard =
        QStringLiteral("y=x^2\r\ny=\xFB(x)\r\ny=1/x\r\nx=y^2-3\r\nr=2\r\ny=sin(x), -5<x<5");
    QTest::newRow("standard set") << standard << 1.0;
    QTest::newRow("standard set at 200%") << standard << 2.0;
    QTest::newRow("flat and steep") << QStringLiteral("y=0.01x\r\ny=100x\r\ny=-x/3+2") << 1.0;
    QTest::newRow("fast wave") << QStringLiteral("y=5sin(40x)") << 1.0;
}

// The image surface draws its curves into the pixels itself; the picture is the one the
// painter's stroker gives, within a little per pixel and in the ink of all.
void CrispTest::drawnAsThePainterDraws() {
    QFETCH(QString, equations);
    QFETCH(double, ratio);
    const std::string text = equations.toLatin1().toStdString();
    const QImage direct = plot(text, ratio, QSize(441, 267), true);
    const QImage painted = plot<PaintedImageSurface>(text, ratio, QSize(441, 267), true);
    QCOMPARE(direct.size(), painted.size());
    QVERIFY(direct != painted);  // the curves did not go through the painter
    double ink = 0.0;
    double inkPainted = 0.0;
    double differences = 0.0;
    double worst = 0.0;
    for (int y = 0; y < direct.height(); ++y) {
        for (int x = 0; x < direct.width(); ++x) {
            const double a = darkness(direct, x, y);
            const double b = darkness(painted, x, y);
            ink += a;
            inkPainted += b;
            differences += std::abs(a - b);
            worst = std::max(worst, std::abs(a - b));
        }
    }
    QVERIFY(inkPainted > 500.0);
    QVERIFY2(std::abs(ink - inkPainted) <= 0.03 * inkPainted,
             qPrintable(QStringLiteral("ink %1 against %2").arg(ink).arg(inkPainted)));
    QVERIFY2(differences <= 0.08 * inkPainted,
             qPrintable(QStringLiteral("differences %1 of %2").arg(differences).arg(inkPainted)));
    QVERIFY2(worst <= 0.35, qPrintable(QStringLiteral("worst pixel %1").arg(worst)));
}

// A picture whose pen is more than a few pixels wide (a large export ties the pen to its size)
// is drawn by the painter alone, as on every other surface; thinner ones are not.
void CrispTest::widePensStayWithThePainter() {
    const std::string text = "y=x^2\r\nr=4";
    // The pen is 15 twips: 6.8 pixels wide on the first, 5.4 on the second.
    const QSize wide(3000, 1816);
    const QSize narrower(2400, 1453);
    QCOMPARE(plot(text, 1.0, wide, true, 0.0),
             plot<PaintedImageSurface>(text, 1.0, wide, true, 0.0));
    QVERIFY(plot(text, 1.0, narrower, true, 0.0) !=
            plot<PaintedImageSurface>(text, 1.0, narrower, true, 0.0));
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
