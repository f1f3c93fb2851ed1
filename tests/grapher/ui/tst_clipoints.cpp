// curvimetry-cli plot --points, --implicit and --parametric: the points of interest as text
// lines, every branch of an implicit equation and parametric curves in the recorded drawing.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/grapher/ui/CliRun.h"

namespace {

using curv::test::linesOf;
using curv::test::plot;
using curv::test::Run;

// The smallest x of the drawn points (PSet and LineTo) of a recording.
double leftmostDrawn(const QByteArray& recording) {
    // Starting at 0 caps the result: a recording with nothing left of x = 0 gives 0, not its true
    // smallest x.
    double left = 0.0;
    for (const QString& line : linesOf(recording)) {
        const QStringList f = line.split(' ');
        // The curves are black, the axes #808080, so the colour in the last field tells them
        // apart. The size test keeps f[1] in range.
        if ((f[0] == "PSet" || f[0] == "LineTo") && f.size() >= 3 && f.last() == "#000000") {
            left = std::min(left, f[1].toDouble());
        }
    }
    return left;
}

}  // namespace

// Points go to standard output, one a line: the kind, the number of the equation or the pair of
// them, then x and y with y not negated. The drawing goes wherever --out says, which is why the
// two can be checked separately or together.
class CliPointsTest : public QObject {
    Q_OBJECT
private slots:
    void pointsOneALine_data();
    void pointsOneALine();
    void pointsFollowTheRange();
    void pointsWithAGraphFile();
    void implicitAllDrawsEveryBranch();
    void parametricDrawsTheCurveOfT();
    void parametricPoints();
    void usageErrors_data();
    void usageErrors();
};

// The order of the lines is part of the expectation: equation by equation, rising x within each of
// these, and intersections after the roots.
void CliPointsTest::pointsOneALine_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("parabola") << QByteArray("y=x^2-4\n")
                              << QStringList{"root 1 -2 0", "minimum 1 0 -4", "root 1 2 0"};
    // The lines meet where x = 4 - x, so at x = 2 and y = 2.
    QTest::newRow("two lines meet")
        << QByteArray("y=x\ny=4-x\n")
        << QStringList{"root 1 0 0", "root 2 4 0", "intersection 1,2 2 2"};
    // One input line becomes equations 1 and 2, y = x + 1 and y = -x + 1, with roots -1 and 1;
    // both pass through (0, 1).
    QTest::newRow("plus-minus gives two equations")
        << QByteArray("y=\xC2\xB1x+1\n")
        << QStringList{"root 1 -1 0", "root 2 1 0", "intersection 1,2 0 1"};
    QTest::newRow("polar and implicit have none")
        << QByteArray("r=2\nx\xC2\xB2+y\xC2\xB2=16\n") << QStringList{};
}

void CliPointsTest::pointsOneALine() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, lines);
    // With --points no --out is needed. The whole output is compared, so a surplus line fails as
    // well.
    const Run run = plot({"--points"}, input);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(linesOf(run.out), lines);
}

// Angles are in degrees by default. Both roots lie exactly on the window's edges, 0 and 180, and
// still count as inside.
void CliPointsTest::pointsFollowTheRange() {
    // Only the points inside the window, and the maximum at 90 degrees inside 0..180.
    const Run run =
        plot({"--points", "--range", "0,180,-2,2", "--scale", "30,1"}, QByteArray("y=sin(x)\n"));
    QCOMPARE(run.exitCode, 0);
    // The extra parentheses keep the commas inside the braces from being taken as separate
    // arguments of the macro.
    QCOMPARE(linesOf(run.out), (QStringList{"root 1 0 0", "maximum 1 90 1", "root 1 180 0"}));
}

void CliPointsTest::pointsWithAGraphFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath("graph.txt");
    const Run run = plot({"--points", "--out", file}, QByteArray("y=x^2-4\n"));
    QCOMPARE(run.exitCode, 0);
    // Three lines are the two roots and the minimum, so nothing of the drawing has leaked into
    // standard output.
    QCOMPARE(linesOf(run.out).size(), 3);
    QVERIFY(QFile::exists(file));
}

void CliPointsTest::implicitAllDrawsEveryBranch() {
    const QByteArray circle("x\xC2\xB2+y\xC2\xB2=16\n");
    const Run rows = plot({"--out", "-"}, circle);
    const Run all = plot({"--out", "-", "--implicit", "all"}, circle);
    const Run named = plot({"--out", "-", "--implicit=rows"}, circle);
    QCOMPARE(rows.exitCode, 0);
    QCOMPARE(all.exitCode, 0);
    QCOMPARE(named.out, rows.out);  // rows is the default
    // By default only the right half of the circle is drawn, so no black point lies noticeably
    // left of 0.
    QVERIFY(leftmostDrawn(rows.out) > -0.01);
    // The circle has radius 4, so with every branch drawn its leftmost point is near -4 and the
    // sum near 0.
    QVERIFY(std::fabs(leftmostDrawn(all.out) + 4.0) < 0.05);
}

void CliPointsTest::parametricDrawsTheCurveOfT() {
    const QByteArray circle("x=3cos(t); y=3sin(t)\n");
    const Run parametric = plot({"--out", "-", "--no-axes", "--parametric"}, circle);
    // The same text is also accepted without the option but gives another drawing, which shows
    // that the option decides the reading.
    const Run designed = plot({"--out", "-", "--no-axes"}, circle);
    QCOMPARE(parametric.exitCode, 0);
    QCOMPARE(designed.exitCode, 0);
    QVERIFY(parametric.out != designed.out);
    int drawn = 0;
    for (const QString& line : linesOf(parametric.out)) {
        const QStringList f = line.split(' ');
        if (f[0] != "PSet" && f[0] != "LineTo") continue;
        ++drawn;
        const double x = f[1].toDouble();
        // Recorded y is negated; turning it back gives the curve's own y.
        const double y = -f[2].toDouble();
        QVERIFY2(std::fabs(std::hypot(x, y) - 3.0) < 1e-5, qPrintable(line));
    }
    // Both ends count, although t = 0 and t = 360 fall on the same place.
    QCOMPARE(drawn, 361);  // t from 0 to 360 by 1
}

// Half a turn passes (3, 0) at t = 0, (0, 3) at t = 90 and (-3, 0) at t = 180. The lines follow t,
// not x, so the root at 3 comes first.
void CliPointsTest::parametricPoints() {
    const Run run = plot({"--points", "--parametric", "--theta", "0,180,1"},
                         QByteArray("x=3cos(t); y=3sin(t)\n"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(linesOf(run.out), (QStringList{"root 1 3 0", "maximum 1 0 3", "root 1 -3 0"}));
}

// Rows about another option include --points, so that the lack of --out is not the error reported.
void CliPointsTest::usageErrors_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("implicit without a value")
        << QStringList{"--points", "--implicit"} << "--implicit needs a value";
    QTest::newRow("implicit with another value")
        << QStringList{"--points", "--implicit", "some"} << "--implicit needs rows or all";
    QTest::newRow("points take no value")
        << QStringList{"--points=yes"} << "--points takes no value";
    // Both texts would be mixed in one stream, so the combination is refused.
    QTest::newRow("points and drawing both on standard output")
        << QStringList{"--points", "--out", "-"} << "both write to standard output";
    QTest::newRow("parametric takes no value")
        << QStringList{"--points", "--parametric=yes"} << "--parametric takes no value";
    QTest::newRow("neither points nor out") << QStringList{} << "--out FILE is required";
}

void CliPointsTest::usageErrors() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    curv::test::expectUsageError(options, message);
}

// The moc code is included here because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(CliPointsTest)
#include "tst_clipoints.moc"
