// Polylines drawn straight into an image's pixels against the same polylines stroked by QPainter
// (an antialiased pen, square caps, mitred joins): the same coverage pixel by pixel within a
// little, the same ink along a line, the exact colour where the pen covers a whole pixel, nothing
// outside the clip, and joins neither darker nor lighter than the line.

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <vector>

#include "grapher/ui/CoverageLines.h"
#include "grapher/ui/PainterCanvas.h"

using curv::ui::CoverageLines;

namespace {

using Polyline = std::vector<QPointF>;

QImage blank(QSize size = QSize(120, 90), QRgb fill = 0xFFFFFFFF) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

CoverageLines::Pixels pixelsOf(QImage& image, QRect clip = {}) {
    return curv::ui::imagePixels(image, clip.isNull() ? image.rect() : clip);
}

void drawDirect(QImage& image, const Polyline& line, double width, QRgb color = 0xFF000000,
                QRect clip = {}) {
    CoverageLines lines(pixelsOf(image, clip));
    lines.begin(color, width);
    for (const QPointF& p : line)
        lines.add(p.x(), p.y());
    lines.end();
}

void drawPainted(QImage& image, const Polyline& line, double width, QColor color = Qt::black) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawPolyline(line.data(), static_cast<int>(line.size()));
}

// Coverage of black on white, 0 to 1.
double coverage(const QImage& image, int x, int y) {
    return (255 - qGray(image.pixel(x, y))) / 255.0;
}

double totalInk(const QImage& image) {
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += coverage(image, x, y);
    return sum;
}

// A regular polygon closed on its first corner, or the part of it from corner `from` to `to`.
Polyline circle(QPointF centre, double radius, int sides, int from = 0, int to = -1) {
    if (to < 0) to = sides;
    Polyline line;
    for (int i = from; i <= to; ++i) {
        const double a = 2.0 * M_PI * i / sides;
        line.push_back(centre + radius * QPointF(std::cos(a), std::sin(a)));
    }
    return line;
}

// A curve y = f(x) sampled every `step` pixels, as the grapher samples it.
template <typename F>
Polyline sampled(double x0, double x1, double step, F f) {
    Polyline line;
    for (double x = x0; x <= x1 + 1e-9; x += step)
        line.emplace_back(x, f(x));
    return line;
}

}  // namespace

Q_DECLARE_METATYPE(Polyline)

class CoverageLinesTest : public QObject {
    Q_OBJECT
private slots:
    void likeThePainter_data();
    void likeThePainter();
    void fullCoverageIsTheExactColour_data();
    void fullCoverageIsTheExactColour();
    void blendsOverWhatIsThere();
    void nothingOutsideTheClip();
    void joinsAreEven_data();
    void joinsAreEven();
    void cornerIsCoveredOnce();
    void overlapsAreCoveredOnce();
    void coincidentPointsAreASquare();
};

void CoverageLinesTest::likeThePainter_data() {
    QTest::addColumn<Polyline>("line");
    QTest::addColumn<double>("width");
    const double thin = 1.001;
    const double wide = 2.002;
    QTest::newRow("flat on a row") << Polyline{{10, 20.5}, {50, 20.5}, {100.3, 20.5}} << thin;
    QTest::newRow("flat between rows") << Polyline{{10, 20}, {50, 20}, {100, 20}} << thin;
    QTest::newRow("gentle") << sampled(5, 115, 2.7, [](double x) { return 10 + x / 7; }) << thin;
    QTest::newRow("diagonal") << Polyline{{10.2, 10.7}, {40, 40.5}, {80.1, 80.6}} << thin;
    QTest::newRow("steep") << sampled(50, 60, 0.9, [](double x) { return 8 * (x - 50) + 3; })
                           << thin;
    QTest::newRow("parabola") << sampled(5, 115, 1.3, [](double x) {
        return 85 - (x - 60) * (x - 60) / 40;
    }) << thin;
    QTest::newRow("wave") << sampled(3, 117, 0.8, [](double x) {
        return 45 + 25 * std::sin(x / 8);
    }) << thin;
    // Open: the painter darkens where a polyline's ends meet (see overlapsAreCoveredOnce).
    QTest::newRow("arc") << circle({60, 45}, 30, 90, 3, 87) << thin;
    QTest::newRow("arc, 2 px") << circle({60, 45}, 30, 90, 3, 87) << wide;
    QTest::newRow("wave, 2 px") << sampled(3, 117, 1.6, [](double x) {
        return 45 + 15 * std::sin(x / 12);
    }) << wide;
    QTest::newRow("figure of eight") << [] {
        Polyline l;
        for (int i = 0; i <= 120; ++i) {
            const double t = 2.0 * M_PI * i / 120;
            l.emplace_back(60 + 40 * std::sin(t), 45 + 30 * std::sin(t) * std::cos(t));
        }
        return l;
    }() << thin;
    QTest::newRow("vertical") << Polyline{{30.5, 5}, {30.5, 40}, {30.5, 80}} << wide;
    // Lone segments, level and upright, as axes and ticks are.
    QTest::newRow("lone level line") << Polyline{{10.3, 20.25}, {100.7, 20.25}} << thin;
    QTest::newRow("lone level line, 2 px") << Polyline{{10.3, 20.7}, {100.7, 20.7}} << wide;
    QTest::newRow("lone upright line") << Polyline{{30.25, 4.6}, {30.25, 80.2}} << thin;
    QTest::newRow("lone slant") << Polyline{{10.3, 20.25}, {100.7, 60.9}} << thin;
}

// Each pixel within a seventh of full coverage of the painter's, most much closer, and the same
// ink in all within a few percent.
void CoverageLinesTest::likeThePainter() {
    QFETCH(Polyline, line);
    QFETCH(double, width);
    QImage painted = blank();
    QImage direct = blank();
    drawPainted(painted, line, width);
    drawDirect(direct, line, width);
    double worst = 0.0;
    double sumDiff = 0.0;
    int inked = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const double a = coverage(painted, x, y);
            const double b = coverage(direct, x, y);
            worst = std::max(worst, std::abs(a - b));
            sumDiff += std::abs(a - b);
            if (a > 0.0) ++inked;
        }
    }
    const double inkPainted = totalInk(painted);
    const double inkDirect = totalInk(direct);
    QVERIFY(inked > 40);
    QVERIFY2(worst <= 0.15, qPrintable(QStringLiteral("worst pixel %1").arg(worst)));
    QVERIFY2(sumDiff <= 0.05 * inkPainted,
             qPrintable(QStringLiteral("differences %1 of ink %2").arg(sumDiff).arg(inkPainted)));
    QVERIFY2(std::abs(inkDirect - inkPainted) <= 0.03 * inkPainted,
             qPrintable(QStringLiteral("ink %1 against %2").arg(inkDirect).arg(inkPainted)));
}

void CoverageLinesTest::fullCoverageIsTheExactColour_data() {
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<QRgb>("background");
    QTest::newRow("blue on white") << QRgb(0xFF0000FF) << QRgb(0xFFFFFFFF);
    QTest::newRow("red on white") << QRgb(0xFFFF0000) << QRgb(0xFFFFFFFF);
    QTest::newRow("olive on grey") << QRgb(0xFF808000) << QRgb(0xFF808080);
    QTest::newRow("white on black") << QRgb(0xFFFFFFFF) << QRgb(0xFF000000);
    QTest::newRow("teal on clear") << QRgb(0xFF008080) << QRgb(0x00000000);
}

// Along a flat line on a row of pixels, and along a vertical one on a column, the pen covers
// whole pixels: they are the colour itself.
void CoverageLinesTest::fullCoverageIsTheExactColour() {
    QFETCH(QRgb, color);
    QFETCH(QRgb, background);
    QImage image = blank(QSize(120, 90), background);
    drawDirect(image, {{10, 20.5}, {40.25, 20.5}, {90.5, 20.5}}, 1.0, color);
    drawDirect(image, {{100.5, 10}, {100.5, 33.3}, {100.5, 80}}, 1.0, color);
    for (int x = 10; x < 90; ++x)
        QCOMPARE(image.pixel(x, 20), color);
    for (int y = 10; y < 80; ++y)
        QCOMPARE(image.pixel(100, y), color);
    QCOMPARE(image.pixel(50, 19), background);
    QCOMPARE(image.pixel(50, 21), background);
}

// Half a pixel of black over colours: each channel goes half way, rounded as the painter does.
void CoverageLinesTest::blendsOverWhatIsThere() {
    const QRgb backgrounds[] = {0xFFFFFFFF, 0xFF336699, 0xFF808080};
    for (const QRgb background : backgrounds) {
        QImage direct = blank(QSize(60, 30), background);
        QImage painted = blank(QSize(60, 30), background);
        const Polyline line{{5, 10}, {30, 10}, {55, 10}};  // half on row 9, half on row 10
        drawDirect(direct, line, 1.0);
        drawPainted(painted, line, 1.0);
        for (const int y : {9, 10}) {
            const QRgb got = direct.pixel(30, y);
            const QRgb want = painted.pixel(30, y);
            QVERIFY2(std::abs(qRed(got) - qRed(want)) <= 1 &&
                         std::abs(qGreen(got) - qGreen(want)) <= 1 &&
                         std::abs(qBlue(got) - qBlue(want)) <= 1 && qAlpha(got) == 255,
                     qPrintable(QStringLiteral("%1 against %2").arg(got, 8, 16).arg(want, 8, 16)));
        }
    }
}

// Lines through and beyond every edge of a clip inside the image: no pixel outside it changes,
// and the lines reach its edges inside.
void CoverageLinesTest::nothingOutsideTheClip() {
    const QRect clip(20, 15, 60, 50);
    QImage image = blank(QSize(100, 80), 0xFF204060);
    const QImage before = image;
    drawDirect(image, {{-30, 40.5}, {50, 40.5}, {200, 40.5}}, 2.0, 0xFFFFFF00, clip);
    drawDirect(image, {{50.5, -1e6}, {50.5, 1e6}}, 2.0, 0xFFFFFF00, clip);
    drawDirect(image, {{0, 0}, {100, 80}, {0, 80}, {100, 0}}, 1.5, 0xFFFFFF00, clip);
    drawDirect(image, circle({20, 15}, 12, 40), 1.0, 0xFFFFFF00, clip);
    int changed = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (clip.contains(x, y)) {
                changed += image.pixel(x, y) != before.pixel(x, y);
                continue;
            }
            QVERIFY2(image.pixel(x, y) == before.pixel(x, y),
                     qPrintable(QStringLiteral("pixel %1,%2 outside").arg(x).arg(y)));
        }
    }
    QVERIFY(changed > 200);
    QCOMPARE(image.pixel(clip.left(), 40), 0xFFFFFF00);
    QCOMPARE(image.pixel(clip.right(), 40), 0xFFFFFF00);
    QCOMPARE(image.pixel(50, clip.top()), 0xFFFFFF00);
    QCOMPARE(image.pixel(50, clip.bottom()), 0xFFFFFF00);
}

void CoverageLinesTest::joinsAreEven_data() {
    QTest::addColumn<Polyline>("line");
    QTest::addColumn<double>("width");
    // Ink is summed down each column of the region (or across each row); every column (row)
    // should have the same.
    QTest::addColumn<QRect>("region");
    QTest::addColumn<bool>("byColumns");
    QTest::newRow("flat, joins inside pixels")
        << sampled(10.3, 110, 0.77, [](double) { return 40.2; }) << 1.0 << QRect(15, 0, 90, 90)
        << true;
    QTest::newRow("gentle") << sampled(10, 110, 1.9, [](double x) { return 20 + x / 5; }) << 1.0
                            << QRect(15, 0, 90, 90) << true;
    QTest::newRow("about the diagonal, crossing it at every point") << [] {
        Polyline l;
        for (int i = 0; i <= 60; ++i)
            l.emplace_back(10 + i * 1.3 + (i % 2) * 0.03, 10 + i * 1.3 - (i % 2) * 0.03);
        return l;
    }() << 1.0 << QRect(15, 0, 70, 90) << true;
    QTest::newRow("about the diagonal, 2 px") << [] {
        Polyline l;
        for (int i = 0; i <= 60; ++i)
            l.emplace_back(10 + i * 1.3 + (i % 2) * 0.03, 10 + i * 1.3 - (i % 2) * 0.03);
        return l;
    }() << 2.0 << QRect(15, 0, 70, 90) << true;
    QTest::newRow("steep") << Polyline{{40, 5}, {40.3, 20.7}, {40.6, 33.1}, {41, 50}, {41.2, 85}}
                           << 1.0 << QRect(0, 10, 120, 70) << false;
    // Where a closed curve's ends meet, on its right, nearly upright.
    QTest::newRow("closed circle")
        << circle({60, 45}, 30, 90) << 1.0 << QRect(80, 38, 20, 15) << false;
}

// Every column (or row) the line crosses away from its ends has the same ink: a join painted
// twice would show as a bead, one left short as a lighter spot.
void CoverageLinesTest::joinsAreEven() {
    QFETCH(Polyline, line);
    QFETCH(double, width);
    QFETCH(QRect, region);
    QFETCH(bool, byColumns);
    QImage image = blank();
    drawDirect(image, line, width);
    std::vector<double> ink;
    const int lines = byColumns ? region.width() : region.height();
    const int across = byColumns ? region.height() : region.width();
    for (int i = 0; i < lines; ++i) {
        double sum = 0.0;
        for (int j = 0; j < across; ++j)
            sum += byColumns ? coverage(image, region.left() + i, region.top() + j)
                             : coverage(image, region.left() + j, region.top() + i);
        ink.push_back(sum);
    }
    const auto [lo, hi] = std::minmax_element(ink.begin(), ink.end());
    QVERIFY2(*lo > 0.9 * width, "the line is drawn");
    QVERIFY2(*hi - *lo <= 0.04 * *hi,
             qPrintable(QStringLiteral("ink from %1 to %2").arg(*lo).arg(*hi)));
}

// A square corner (flat, then straight down) is inked like a mitred corner: the corner's pixel
// full, no more ink in all than the two legs and the corner's square.
void CoverageLinesTest::cornerIsCoveredOnce() {
    QImage image = blank();
    drawDirect(image, {{10, 20.5}, {30, 20.5}, {60.5, 20.5}, {60.5, 50}, {60.5, 80}}, 1.0);
    QCOMPARE(image.pixel(60, 20), 0xFF000000u);
    QCOMPARE(image.pixel(59, 20), 0xFF000000u);
    QCOMPARE(image.pixel(60, 21), 0xFF000000u);
    QCOMPARE(qGray(image.pixel(61, 20)), 255);
    QCOMPARE(qGray(image.pixel(60, 19)), 255);
    // 9.5 .. 61 by one row, and 21 .. 80.5 by one column.
    QVERIFY2(std::abs(totalInk(image) - (51.5 + 59.5)) < 0.5,
             qPrintable(QString::number(totalInk(image))));
}

// A polyline that goes back over itself, crosses itself or closes is inked once where it does:
// no darker there than the line elsewhere.
void CoverageLinesTest::overlapsAreCoveredOnce() {
    const Polyline there{{10, 30.3}, {50, 35.1}, {90, 44.6}};
    const Polyline thereAndBack{{10, 30.3}, {50, 35.1}, {90, 44.6}, {50, 35.1}, {10, 30.3}};
    QImage once = blank();
    QImage twice = blank();
    drawDirect(once, there, 1.0);
    drawDirect(twice, thereAndBack, 1.0);
    for (int y = 0; y < once.height(); ++y)
        for (int x = 12; x < 88; ++x)
            QVERIFY2(std::abs(qGray(once.pixel(x, y)) - qGray(twice.pixel(x, y))) <= 1,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));

    // A figure of eight: where it crosses itself the ink is the union's, less than the two
    // strokes' sum; the painter's is the same less what it doubles at the crossing's edges.
    Polyline figure;
    for (int i = 0; i <= 120; ++i) {
        const double t = 2.0 * M_PI * i / 120;
        figure.emplace_back(60 + 40 * std::sin(t), 45 + 30 * std::sin(t) * std::cos(t));
    }
    QImage eight = blank();
    QImage painted = blank();
    drawDirect(eight, figure, 1.001);
    drawPainted(painted, figure, 1.001);
    double length = 0.0;
    for (std::size_t i = 1; i < figure.size(); ++i)
        length += QLineF(figure[i - 1], figure[i]).length();
    QVERIFY2(totalInk(eight) < 1.001 * length - 0.3 && totalInk(eight) > 0.98 * length,
             qPrintable(QStringLiteral("ink %1 along %2").arg(totalInk(eight)).arg(length)));
    QVERIFY(totalInk(eight) <= totalInk(painted));

    // A closed polygon: its ink is its length, the start and end not doubled.
    const Polyline closed = circle({60, 45}, 30, 90);
    double perimeter = 0.0;
    for (std::size_t i = 1; i < closed.size(); ++i)
        perimeter += QLineF(closed[i - 1], closed[i]).length();
    QImage ring = blank();
    drawDirect(ring, closed, 1.0);
    QVERIFY2(std::abs(totalInk(ring) - perimeter) < 0.005 * perimeter,
             qPrintable(QStringLiteral("ink %1 along %2").arg(totalInk(ring)).arg(perimeter)));
}

// A polyline that never leaves its first point is a square of the pen's width.
void CoverageLinesTest::coincidentPointsAreASquare() {
    QImage image = blank();
    drawDirect(image, {{40, 30}, {40, 30}, {40, 30}}, 2.0);
    for (int y = 28; y < 32; ++y)
        for (int x = 38; x < 42; ++x)
            QCOMPARE(image.pixel(x, y),
                     (x >= 39 && x <= 40 && y >= 29 && y <= 30) ? 0xFF000000u : 0xFFFFFFFFu);
    // One point alone draws nothing.
    QImage single = blank();
    drawDirect(single, {{40, 30}}, 2.0);
    QCOMPARE(totalInk(single), 0.0);
}

QTEST_MAIN(CoverageLinesTest)
#include "tst_coveragelines.moc"
