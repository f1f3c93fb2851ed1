// curvimetry-cli plot --colours, --legend, --grid and --equal-scale: the recorded drawing and the
// picture they give.

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "tests/grapher/ui/CliRun.h"

namespace {

using curv::test::linesOf;
using curv::test::plot;
using curv::test::Run;

// One line of the recorded drawing: the first word in kind, the remaining words in fields in their
// order. The tests look at kind before they give a field a meaning, since the last word is a
// colour for Line, LineTo and PSet but the height for Scale and a piece of text for Print.
struct Op {
    QString kind;
    QStringList fields;
    QString colour() const { return fields.isEmpty() ? QString() : fields.last(); }
};

QList<Op> opsOf(const QByteArray& out) {
    QList<Op> ops;
    for (const QString& line : linesOf(out)) {
        // Empty parts are kept, so joining the fields with single spaces gives a printed text back
        // exactly. linesOf drops empty lines, so takeFirst has a word to take.
        QStringList fields = line.split(' ');
        const QString kind = fields.takeFirst();
        ops.append({kind, fields});
    }
    return ops;
}

// The colours of the curve operations, each run of one colour once.
QStringList colourRuns(const QList<Op>& ops) {
    QStringList runs;
    for (const Op& op : ops) {
        // Axes and grid are Line operations and do not count here. A colour that returns after
        // another is listed again, so the result also shows that the curves of one equation are
        // drawn together.
        if ((op.kind == "PSet" || op.kind == "LineTo") &&
            (runs.isEmpty() || runs.last() != op.colour()))
            runs << op.colour();
    }
    return runs;
}

// Three equations on four lines: the note in between takes neither a colour nor a legend entry,
// and the ± line is one equation with two curves.
const QByteArray kThree = QString("y=x\ny=\u00B12\n' a note\ny=-x/2\n").toUtf8();

}  // namespace

// Qt Test runs the private slots one by one and feeds each test the rows of the slot with the same
// name and _data. Each test starts the program itself, so none depends on another's result.
class CliLooksTest : public QObject {
    Q_OBJECT
private slots:
    void coloursGoByEquationLine();
    void legendNamesTheColours();
    void gridLiesUnderTheAxesAndCurves();
    void equalScaleWidensTheWindow_data();
    void equalScaleWidensTheWindow();
    void usageErrors_data();
    void usageErrors();
    void pictureShowsTheColoursAndTheGrid();
};

void CliLooksTest::coloursGoByEquationLine() {
    const Run plain = plot({"--out", "-"}, kThree);
    const Run coloured = plot({"--out", "-", "--colours"}, kThree);
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(coloured.exitCode, 0);
    QCOMPARE(colourRuns(opsOf(plain.out)), QStringList{"#000000"});
    // The ± line's two curves share the second colour.
    QCOMPARE(colourRuns(opsOf(coloured.out)), (QStringList{"#0072B2", "#D55E00", "#009E73"}));
    // Apart from the colour of the curves, the drawing is the designed one.
    QList<Op> a = opsOf(plain.out);
    QList<Op> b = opsOf(coloured.out);
    // A failed QCOMPARE leaves the test here, so the loop can index both lists with one counter.
    QCOMPARE(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(a[i].kind, b[i].kind);
        // Only the last field, where the colour stands, is left out of the comparison; coordinates
        // must agree word for word.
        QCOMPARE(a[i].fields.mid(0, a[i].fields.size() - 1),
                 b[i].fields.mid(0, b[i].fields.size() - 1));
    }
}

void CliLooksTest::legendNamesTheColours() {
    // Without the axes, the legend's texts are expected to be the only Print lines.
    const Run run = plot({"--out", "-", "--colours", "--legend", "--no-axes"}, kThree);
    QCOMPARE(run.exitCode, 0);
    QStringList printed;
    for (const Op& op : opsOf(run.out)) {
        if (op.kind == "Print") printed << op.fields.join(' ');
    }
    QCOMPARE(printed, (QStringList{"y=x", QString("y=\u00B12"), "y=-x/2"}));
}

// The recording lists operations in the order they are drawn, so lying under something means
// coming before it.
void CliLooksTest::gridLiesUnderTheAxesAndCurves() {
    const Run run = plot({"--out", "-", "--grid"}, "y=x\n");
    QCOMPARE(run.exitCode, 0);
    const QList<Op> ops = opsOf(run.out);
    int grid = 0;
    bool otherSeen = false;
    for (const Op& op : ops) {
        // Axes are Line operations too; only the colour tells a grid line from them.
        if (op.kind == "Line" && op.colour() == "#DCDCDC") {
            QVERIFY2(!otherSeen, "a grid line after the axes or a curve");
            ++grid;
        } else if (op.kind == "Line" || op.kind == "LineTo" || op.kind == "PSet") {
            otherSeen = true;
        }
    }
    QCOMPARE(grid, 42);  // 21 each way on the standard window
    const QStringList lines = linesOf(run.out);
    QVERIFY(lines.contains("Line -10 -10 -10 10 #DCDCDC"));
    // The recording holds y negated, so this is the grid line at y=-3 of the graph.
    QVERIFY(lines.contains("Line -10 3 10 3 #DCDCDC"));
}

void CliLooksTest::equalScaleWidensTheWindow_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    // The default 882 by 534 pixels: 20 units down are 20 * 882 / 534 across.
    const double wide = 10.0 * 882.0 / 534.0;
    QTest::newRow("standard window, default size")
        << QStringList{} << -wide << wide << -10.0 << 10.0;
    // 20 units over 400 pixels are 0.05 a pixel, so 800 pixels down take 40 units: -20 to 20.
    QTest::newRow("tall picture widens y")
        << QStringList{"--size", "400x800"} << -10.0 << 10.0 << -20.0 << 20.0;
    // 10 units over 500 pixels down ask for 10 units across as well. They spread evenly around the
    // middle of 0 to 4, which is 2, and give -3 to 7.
    QTest::newRow("off centre") << QStringList{"--range", "0,4,10,20", "--size", "500x500"} << -3.0
                                << 7.0 << 10.0 << 20.0;
}

void CliLooksTest::equalScaleWidensTheWindow() {
    QFETCH(QStringList, options);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    const Run run = plot(options + QStringList{"--equal-scale", "--out", "-"}, "r=5\n");
    QCOMPARE(run.exitCode, 0);
    const QList<Op> ops = opsOf(run.out);
    QVERIFY(!ops.isEmpty());
    QCOMPARE(ops.first().kind, QString("Scale"));
    const QStringList f = ops.first().fields;
    QCOMPARE(f.size(), 4);
    // Scale holds left, top (-yMax), width and height in single precision.
    const auto near = [](double a, double b) {
        // The tolerance is relative above 1 and absolute below it, so a bound near zero does not
        // demand an exact match.
        return std::fabs(a - b) <= 1e-5 * std::max(1.0, std::fabs(b));
    };
    QVERIFY2(near(f[0].toDouble(), xMin), qPrintable(f.join(' ')));
    // The top edge is the smallest recorded y: for the window 10 to 20 it is -20, with a height of
    // 10.
    QVERIFY2(near(f[1].toDouble(), -yMax), qPrintable(f.join(' ')));
    QVERIFY2(near(f[2].toDouble(), xMax - xMin), qPrintable(f.join(' ')));
    QVERIFY2(near(f[3].toDouble(), yMax - yMin), qPrintable(f.join(' ')));
}

void CliLooksTest::usageErrors_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("legend without colours")
        << QStringList{"--legend", "--out", "x.txt"} << "--legend names the colours of --colours";
    // 2e29 units over 16 pixels are 1.25e28 a pixel, so 10000 pixels down would need a window
    // 1.25e32 units high.
    QTest::newRow("equal scale beyond reach")
        << QStringList{"--equal-scale", "--range", "-1e29,1e29,-1,1", "--size", "16x10000",
                       "--out",         "x.txt"}
        << "--equal-scale: the window cannot be widened that far";
}

void CliLooksTest::usageErrors() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    const Run run = plot(options, "y=x\n");
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
}

void CliLooksTest::pictureShowsTheColoursAndTheGrid() {
    QTemporaryDir dir;
    const QString out = dir.filePath("g.png");
    // The standard window gives 30 pixels a unit across and 20 down, so y=5 falls on row 100 and
    // y=-5 on row 300. Column 315 is x=0.5, midway between two upright grid lines.
    const Run run = plot({"--colours", "--grid", "--size", "600x400", "--out", out}, "y=5\ny=-5\n");
    QCOMPARE(run.exitCode, 0);
    const QImage image = QImage(out).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(600, 400));
    // y=5 lies a quarter down, y=-5 three quarters, each in its colour: a smoothed line of one
    // pixel may be paler than its colour, but its hue stays (blue over red, red over blue).
    const auto strongest = [&image](int x, int y, auto lean) {
        // Starting from 0 means the result is never negative; 0 says that none of the seven pixels
        // leans that way. White and grey have equal red and blue, so neither background nor grid
        // counts.
        int best = 0;
        for (int dy = -3; dy <= 3; ++dy)
            best = std::max(best, lean(image.pixel(x, y + dy)));
        return best;
    };
    const auto blueOverRed = [](QRgb p) { return qBlue(p) - qRed(p); };
    const auto redOverBlue = [](QRgb p) { return qRed(p) - qBlue(p); };
    // #0072B2 has 178 more blue than red. Blended half and half with white it still has 89, which
    // passes the limit of 80.
    QVERIFY(strongest(315, 100, blueOverRed) > 80);
    QVERIFY(strongest(315, 100, redOverBlue) <= 0);
    QVERIFY(strongest(315, 300, redOverBlue) > 80);
    QVERIFY(strongest(315, 300, blueOverRed) <= 0);
    // A grid line at x = 3 (pixel 390) in the empty space between the curves; white beside it.
    const QRgb grid = image.pixel(390, 150);
    // The grid's #DCDCDC has a grey value of 220; the limits leave room for smoothing but exclude
    // both white and a black axis. Row 150 is y=2.5, clear of the level grid lines.
    QVERIFY2(qGray(grid) < 245 && qGray(grid) > 180, qPrintable(QString::number(qGray(grid))));
    QCOMPARE(qGray(image.pixel(405, 150)), 255);
}

// The drawing happens in the program under test; this side only starts a process and reads a
// QImage, which needs no GUI application.
QTEST_GUILESS_MAIN(CliLooksTest)
#include "tst_clilooks.moc"
