// curvimetry-cli plot: options, the recorded drawing and the picture files.

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/grapher/ui/CliRun.h"

namespace {

using curv::test::linesOf;
using curv::test::plot;
using curv::test::Run;

}  // namespace

// Runs the plot command through the shared plot() helper, handing it options and an input text,
// and judges the exit code, the output streams and the files left behind. Exit code 0 goes with a
// finished drawing, 2 with refused options and 1 with input that cannot be read. A text recording
// holds one drawing operation a line with y negated, so the point (-10, -10) is recorded as -10
// 10. Slots ending in _data fill the table from which QtTest runs the slot of the same name once a
// row.
class CliPlotTest : public QObject {
    Q_OBJECT
private slots:
    void recordingFollowsTheOptions_data();
    void recordingFollowsTheOptions();
    void crLfLinesAndGlyphsReachThePlot();
    void picturesAreWritten_data();
    void picturesAreWritten();
    void usageErrorsExit2_data();
    void usageErrorsExit2();
    void badInputExits1();
};

// Numbers are compared as text, so a row holds the very digits of the recording, down to the -0
// that negating y = 0 gives. The end angle is plotted even where the steps miss it: 30.5 + 4 *
// 2.25 is 39.5, yet a point at 40 degrees is expected, with x = 2cos(40) = 1.5320889.
void CliPlotTest::recordingFollowsTheOptions_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("present");  // lines that must appear
    QTest::addColumn<QStringList>("absent");   // line starts that must not appear
    QTest::newRow("defaults: standard window, axes, lines")
        << QStringList{} << QByteArray("y=x\n")
        << QStringList{"Scale -10 -10 20 20",     "Cls",
                       "Line 0 -10 0 10 #808080", "Line -10 0 10 0 #808080",
                       "PSet -10 10 #000000",     "LineTo 10 -10 #000000"}
        << QStringList{"Print"};
    // Scale holds left, top, width and height: x 0..5 and y -1..1 give 0 -1 5 2, the top being
    // minus the y maximum. The tick at x = 0.5 is 2 * 500 / 4005 = 0.2497 high, half of it on
    // either side of the axis.
    QTest::newRow("range and scale")
        << QStringList{"--range", "0,5,-1,1", "--scale=0.5,0.25"} << QByteArray("y=x\n")
        << QStringList{"Scale 0 -1 5 2",
                       // ticks are 500 twips of the picture's 4005 long, whatever the window
                       "Line 0.5 -0.12484395 0.5 0.12484395 #808080",
                       "Line -0.07558579 -0.25 0.07558579 -0.25 #808080"}
        << QStringList{};
    // Absent entries are matched as line starts. "Line " with its space does not catch LineTo, so
    // both are listed.
    QTest::newRow("no axes, dots")
        << QStringList{"--no-axes", "--dots"} << QByteArray("y=x\n")
        << QStringList{"PSet -10 10 #000000"} << QStringList{"Line ", "LineTo"};
    QTest::newRow("labels") << QStringList{"--labels"} << QByteArray("y=x\n")
                            << QStringList{"Print -10", "Print 10"} << QStringList{"Print 0"};
    // Steps of 45 degrees on radius 2 put the second point at 2cos(45) = 1.4142135. Were the
    // option ignored, a step of 1 degree would give 2cos(1) = 1.9996954, hence the absent entry.
    QTest::newRow("theta range") << QStringList{"--theta", "0,90,45", "--no-axes"}
                                 << QByteArray("r=2\n")
                                 << QStringList{"PSet 2 -0 #000000",
                                                "LineTo 1.4142135 -1.4142135 #000000"}
                                 << QStringList{"LineTo 1.9996954"};  // the standard step's first
    // Fractions reach the plot as the numbers given, through the Θ boxes' texts.
    QTest::newRow("theta fractions")
        << QStringList{"--theta", "30.5,40,2.25", "--no-axes"} << QByteArray("r=2\n")
        << QStringList{"PSet 1.7232584 -1.0150768 #000000", "LineTo 1.5320889 -1.2855753 #000000"}
        << QStringList{"PSet 2 -0"};
    // A negative step from above the end plots the end angle only.
    QTest::newRow("theta reversed")
        << QStringList{"--theta", "90,0,-45", "--no-axes"} << QByteArray("r=2\n")
        << QStringList{"PSet 2 -0 #000000"} << QStringList{"LineTo"};
}

void CliPlotTest::recordingFollowsTheOptions() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QTemporaryDir dir;
    const QString out = dir.filePath("ops.txt");
    // The output option is appended here, so the rows carry only the options they are about.
    const Run run = plot(options + QStringList{"--out", out}, input);
    QCOMPARE(run.exitCode, 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = linesOf(file.readAll());
    // A wanted line must match in full; on failure the first 40 recorded lines are printed beside
    // it.
    for (const QString& want : present)
        QVERIFY2(lines.contains(want), qPrintable(want + "\n" + lines.mid(0, 40).join('\n')));
    // The trailing underscore is needed because "not" is an operator token in C++.
    for (const QString& not_ : absent)
        for (const QString& line : lines)
            QVERIFY2(!line.startsWith(not_), qPrintable(line));
}

void CliPlotTest::crLfLinesAndGlyphsReachThePlot() {
    // A UTF-8 text with a comment line and a ± line: three curves, each begun by a dot; the two
    // halves of the circle begin near x = -2, one above the axis and one below.
    const Run run = plot({"--out", "-", "--no-axes"},
                         QString("y=x\r\n' a comment\ny=\u00B1\u221A(4-x\u00B2)\n").toUtf8());
    QCOMPARE(run.exitCode, 0);
    QList<QPointF> starts;
    for (const QString& line : linesOf(run.out)) {
        const QStringList f = line.split(' ');
        // A dot has four fields: the word, x, y and the colour. The size test comes first so that
        // f[1] and f[2] exist.
        if (f.size() == 4 && f[0] == "PSet") starts << QPointF(f[1].toDouble(), f[2].toDouble());
    }
    QCOMPARE(starts.size(), 3);
    QCOMPARE(starts[0], QPointF(-10, 10));
    // A negative recorded y lies above the axis, so the + half comes first. The limit of 0.2
    // follows from the one on x: at x = -1.99 the height is sqrt(4 - 3.9601) = 0.19975.
    QVERIFY(qAbs(starts[1].x() + 2) < 0.01 && starts[1].y() < 0 && starts[1].y() > -0.2);
    QCOMPARE(starts[2].x(), starts[1].x());
    QCOMPARE(starts[2].y(), -starts[1].y());
}

void CliPlotTest::picturesAreWritten_data() {
    curv::test::addPictureFileRows();
}

void CliPlotTest::picturesAreWritten() {
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString out = dir.filePath(name);
    const Run run = plot({"--labels", "--size", "600x400", "--out", out}, "y=x^2\n");
    QCOMPARE(run.exitCode, 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The leading bytes identify the format, so the kinds other than PNG need no decoding.
    QVERIFY(file.readAll().startsWith(start));
    if (name.endsWith(".png")) {
        const QImage image(out);
        // With 600 by 400 pixels over -10..10 both ways, pixel (450, 300) is x = 450 / 600 * 20 -
        // 10 = 5 and y = 10 - 300 / 400 * 20 = -5. The parabola is at 25 there, outside the
        // window.
        QCOMPARE(image.size(), QSize(600, 400));
        QVERIFY(qGray(image.pixel(300, 200)) < 160);  // the origin: axes and curve
        QCOMPARE(qGray(image.pixel(450, 300)), 255);  // (5, -5): nothing there
    }
}

void CliPlotTest::usageErrorsExit2_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("no --out") << QStringList{} << "--out FILE is required";
    QTest::newRow("unknown option") << QStringList{"--out", "x.txt", "--fast"} << "unknown option";
    QTest::newRow("unknown ending") << QStringList{"--out", "x.jpg"} << ".png, .svg, .pdf or .txt";
    QTest::newRow("theta step 0") << QStringList{"--theta", "0,360,0", "--out", "x.txt"}
                                  << "step of 0";
    QTest::newRow("range of three numbers")
        << QStringList{"--range", "1,2,3", "--out", "x.txt"} << "four numbers";
    QTest::newRow("range not a number")
        << QStringList{"--range", "a,2,3,4", "--out", "x.txt"} << "four numbers";
    QTest::newRow("x minimum equals maximum")
        << QStringList{"--range", "2,2,-1,1", "--out", "x.txt"} << "xMinimum equals xMaximum";
    QTest::newRow("value missing") << QStringList{"--out"} << "needs a value";
    QTest::newRow("size out of bounds")
        << QStringList{"--size", "5x5", "--out", "x.png"} << "--size";
    // The limit is on the product: 10000 * 10000 is 100000000 pixels, above 16777216 = 4096 *
    // 4096.
    QTest::newRow("size of too many pixels")
        << QStringList{"--size", "10000x10000", "--out", "x.png"} << "at most 16777216 pixels";
}

void CliPlotTest::usageErrorsExit2() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The rows name their files without a folder, so the current directory decides where a wrongly
    // accepted x.txt would land, and the last check looks there.
    QDir::setCurrent(dir.path());
    const Run run = plot(options, "y=x\n");
    QCOMPARE(run.exitCode, 2);
    // Only a fragment of the message is required, so the wording around it may change without
    // touching the rows.
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QVERIFY(!QFile::exists(dir.filePath("x.txt")));
}

void CliPlotTest::badInputExits1() {
    QTemporaryDir dir;
    const QString out = dir.filePath("x.txt");
    // The bytes FF and FE never occur in UTF-8. The options are valid here, so the failure comes
    // from the input alone and must give 1, not 2.
    const Run run = plot({"--out", out}, QByteArray("y=\xFF\xFEx\n"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!run.err.isEmpty());
    QVERIFY(!QFile::exists(out));
}

// The Q_OBJECT class is defined in this .cpp, so its moc code has to be included here, after the
// class it refers to.
QTEST_MAIN(CliPlotTest)
#include "tst_cliplot.moc"
