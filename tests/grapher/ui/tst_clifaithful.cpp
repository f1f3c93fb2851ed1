// curvimetry-cli plot --faithful: pixel runs in the recording, pixels as squares in the files.

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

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
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("png") << "g.png" << QByteArray("\x89PNG");
    QTest::newRow("svg") << "g.svg" << QByteArray("<?xml");
    QTest::newRow("pdf") << "g.pdf" << QByteArray("%PDF");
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

QTEST_MAIN(CliFaithfulTest)
#include "tst_clifaithful.moc"
