// curvimetry-cli plot --faithful: pixel runs in the recording, pixels as squares in the files.

#include <QFile>
#include <QImage>
#include <QList>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "tests/grapher/ui/CliRun.h"

namespace {

using curv::test::linesOf;
using curv::test::plot;
using curv::test::Run;

// The faithful plot's tint of undecided pixels (kUndecidedTint).
constexpr QRgb kTint = 0xFFF2C4C4;

}  // namespace

class CliFaithfulTest : public QObject {
    Q_OBJECT
private slots:
    void recordingHasOneBoxARun_data();
    void recordingHasOneBoxARun();
    void pngPixelsAreSquares();
    void picturesAreWritten_data();
    void picturesAreWritten();
    void pointsStillComeFromTheSampledCurves();
    void parametricCurvesAreProved();
};

void CliFaithfulTest::recordingHasOneBoxARun_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("boxes");  // every Box line, in order
    // 40 by 20 pixels of one unit: y=0.1 lies in the row from 0 to 1, drawn at -1 to -0.
    QTest::newRow("one row") << QStringList{"--size", "40x20"} << QByteArray("y=0.1\n")
                             << QStringList{"Box -10 -1 10 -0 #000000"};
    QTest::newRow("restricted") << QStringList{"--size", "40x20"} << QByteArray("y=0.1, 0<x<5\n")
                                << QStringList{"Box -0.5 -1 5.5 -0 #000000"};
    // x=0.1 crosses every row (1.25 units high) in one column, the column from 0 to 0.5;
    // the undecided text fills every row.
    QStringList column, tinted;
    for (int r = 0; r < 16; ++r) {
        const double top = 10 - 1.25 * r, bottom = top - 1.25;
        const QString y1 = top == 0 ? "-0" : QString::number(-top);
        const QString y2 = bottom == 0 ? "-0" : QString::number(-bottom);
        column << QString("Box 0 %1 0.5 %2 #000000").arg(y1, y2);
        tinted << QString("Box -10 %1 10 %2 #F2C4C4").arg(y1, y2);
    }
    QTest::newRow("x of y") << QStringList{"--size", "40x16"} << QByteArray("x=0.1\n") << column;
    // What the interval evaluator cannot follow is undecided everywhere, never hidden.
    QTest::newRow("undecided tinted")
        << QStringList{"--size", "20x16"} << QByteArray("y=dif(x,x)\n") << tinted;
}

void CliFaithfulTest::recordingHasOneBoxARun() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, boxes);
    const Run run = plot(options + QStringList{"--faithful", "--no-axes", "--out", "-"}, input);
    QCOMPARE(run.exitCode, 0);
    QStringList got;
    for (const QString& line : linesOf(run.out)) {
        QVERIFY2(!line.startsWith("Line") && !line.startsWith("PSet"), qPrintable(line));
        if (line.startsWith("Box")) got << line;
    }
    QCOMPARE(got, boxes);
}

// Each pixel of the picture is the faithful plot's pixel: the row of y=0.1 is black from edge
// to edge and the rows beside it are white, with nothing blended.
void CliFaithfulTest::pngPixelsAreSquares() {
    QTemporaryDir dir;
    const QString out = dir.filePath("g.png");
    const Run run = plot({"--faithful", "--no-axes", "--size", "40x20", "--out", out}, "y=0.1\n");
    QCOMPARE(run.exitCode, 0);
    const QImage image(out);
    QCOMPARE(image.size(), QSize(40, 20));
    for (int x = 0; x < 40; ++x) {
        QCOMPARE(qGray(image.pixel(x, 9)), 0);
        QCOMPARE(qGray(image.pixel(x, 8)), 255);
        QCOMPARE(qGray(image.pixel(x, 10)), 255);
    }
    const QString tinted = dir.filePath("t.png");
    QCOMPARE(plot({"--faithful", "--no-axes", "--size", "20x16", "--out", tinted}, "y=dif(x,x)\n")
                 .exitCode,
             0);
    const QImage undecided(tinted);
    QCOMPARE(undecided.pixel(3, 5), kTint);
}

void CliFaithfulTest::picturesAreWritten_data() {
    curv::test::addPictureFileRows();
}

void CliFaithfulTest::picturesAreWritten() {
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString out = dir.filePath(name);
    const Run run =
        plot({"--faithful", "--radian", "--out", out}, "y=tan(x)\nx\xC2\xB2+y\xC2\xB2=16\n");
    QCOMPARE(run.exitCode, 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith(start));
    if (name.endsWith(".png")) {
        const QImage image(out);
        QCOMPARE(image.size(), QSize(882, 534));
        // (4, 0) on the circle, (5, -5) on no curve.
        QCOMPARE(qGray(image.pixel(617, 266)), 0);
        QCOMPARE(qGray(image.pixel(661, 400)), 255);
    }
}

void CliFaithfulTest::pointsStillComeFromTheSampledCurves() {
    QTemporaryDir dir;
    const Run run = plot({"--faithful", "--points", "--out", dir.filePath("g.txt")}, "y=x^2-4\n");
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = linesOf(run.out);
    QVERIFY2(lines.contains("root 1 -2 0") && lines.contains("root 1 2 0"),
             qPrintable(lines.join('\n')));
}

namespace {

// A Box line's corners in the graph's own units (y drawn at -y) and its colour.
struct BoxLine {
    double x1, x2, ylo, yhi;
    QString colour;
};
QList<BoxLine> boxesOf(const QByteArray& out) {
    QList<BoxLine> boxes;
    for (const QString& line : linesOf(out)) {
        const QStringList f = line.split(' ');
        if (f.size() != 6 || f[0] != "Box") continue;
        const double y1 = -f[2].toDouble(), y2 = -f[4].toDouble();
        boxes.append({std::min(f[1].toDouble(), f[3].toDouble()),
                      std::max(f[1].toDouble(), f[3].toDouble()), std::min(y1, y2),
                      std::max(y1, y2), f[5]});
    }
    return boxes;
}

}  // namespace

// --parametric reaches the faithful plot: x=3cos(t); y=2sin(t) over the default 0..360 degrees is
// an ellipse, each black run meets it ((x/3)² + (y/2)² takes 1 inside the run's box), and its
// points at t = 0, 45, 90, ... lie in black runs. Without the option the line is an x= curve.
void CliFaithfulTest::parametricCurvesAreProved() {
    const QByteArray input("x=3cos(t); y=2sin(t)\n");
    const QStringList options{"--faithful", "--no-axes", "--size", "200x200", "--out", "-"};
    const Run run = plot(options + QStringList{"--parametric"}, input);
    QCOMPARE(run.exitCode, 0);
    const QList<BoxLine> boxes = boxesOf(run.out);
    QVERIFY(boxes.size() > 20);
    const auto span = [](double lo, double hi, double scale) {
        const double near = lo > 0 ? lo : hi < 0 ? hi : 0.0;
        const double far = std::max(std::fabs(lo), std::fabs(hi));
        return std::pair{near * near / (scale * scale), far * far / (scale * scale)};
    };
    for (const BoxLine& b : boxes) {
        if (b.colour != "#000000") continue;
        const auto [xn, xf] = span(b.x1, b.x2, 3);
        const auto [yn, yf] = span(b.ylo, b.yhi, 2);
        QVERIFY2(xn + yn <= 1 + 1e-9 && xf + yf >= 1 - 1e-9,
                 qPrintable(QString("%1 %2 %3 %4").arg(b.x1).arg(b.x2).arg(b.ylo).arg(b.yhi)));
    }
    for (int degrees = 0; degrees < 360; degrees += 45) {
        const double t = degrees * std::numbers::pi / 180;
        const double x = 3 * std::cos(t), y = 2 * std::sin(t);
        bool inside = false;
        for (const BoxLine& b : boxes)
            inside = inside ||
                     (b.colour == "#000000" && b.x1 <= x && x <= b.x2 && b.ylo <= y && y <= b.yhi);
        QVERIFY2(inside, qPrintable(QString("t %1").arg(degrees)));
    }
    const Run asX = plot(options, input);
    QCOMPARE(asX.exitCode, 0);
    QVERIFY(linesOf(asX.out) != linesOf(run.out));
}

QTEST_MAIN(CliFaithfulTest)
#include "tst_clifaithful.moc"
