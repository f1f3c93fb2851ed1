// curvimetry-cli plot --slope, --integral and --derivative: one line a y= curve in the program's
// number form, "undefined" where there is no value, and usage errors that write nothing.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "tests/grapher/ui/CliRun.h"

namespace {

using curv::test::linesOf;
using curv::test::plot;
using curv::test::Run;

// Lines and points of the recording drawn in the derivative curves' orange.
int derivativeOps(const QByteArray& recording) {
    int n = 0;
    for (const QString& line : linesOf(recording)) {
        // The colour is the last word of a drawing line, so its ending is enough, whatever the
        // operation.
        if (line.endsWith("#D06000")) ++n;
    }
    return n;
}

}  // namespace

// The expected lines name the measure, the equation's number and the place asked for, then the
// results: "slope 1 2 8 12" is equation 1 at x=2 with value 8 and slope 12, and "integral 1 0 3 9"
// is equation 1 from 0 to 3 with the integral 9.
class CliMeasuresTest : public QObject {
    Q_OBJECT
private slots:
    void measures_data();
    void measures();
    void slopeAgainstClosedForms();
    void otherKindsLeftOutWithANote();
    void measuresWithAGraphFile();
    void derivativeDrawnIntoTheGraph();
    void usageErrors_data();
    void usageErrors();
};

void CliMeasuresTest::measures_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("status");
    // The antiderivative x^3/3 is 9 at 3 and 0 at 0.
    QTest::newRow("integral of a parabola")
        << QByteArray("y=x^2\n") << QStringList{"--integral", "0,3"}
        << QStringList{"integral 1 0 3 9"} << 0;
    QTest::newRow("reversed bounds flip the sign")
        << QByteArray("y=x^2\n") << QStringList{"--integral=3,0"}
        << QStringList{"integral 1 3 0 -9"} << 0;
    // The area is half a circle of radius 2, so 2 pi. The curve is upright at both bounds, where
    // its slope has no finite value.
    QTest::newRow("half circle with steep ends")
        << QByteArray("y=\xE2\x88\x9A(4-x\xC2\xB2)\n") << QStringList{"--integral", "-2,2"}
        << QStringList{"integral 1 -2 2 6.2831853071796"} << 0;
    // The pole at 0 spoils only the first equation: the second is still measured, as 2^2 - (-1)^2
    // = 3. One undefined integral is enough for exit code 1.
    QTest::newRow("pole inside: undefined, status 1")
        << QByteArray("y=1/x\ny=2x\n") << QStringList{"--integral", "-1,2"}
        << QStringList{"integral 1 -1 2 undefined", "integral 2 -1 2 3"} << 1;
    QTest::newRow("slope of a cubic") << QByteArray("y=x^3\n") << QStringList{"--slope", "2"}
                                      << QStringList{"slope 1 2 8 12"} << 0;
    QTest::newRow("slope in degrees") << QByteArray("y=sin(x)\n") << QStringList{"--slope", "90"}
                                      << QStringList{"slope 1 90 1 0"} << 0;
    // Unlike an undefined integral, an undefined slope leaves the exit code at 0. The corner has a
    // value but no slope, ln has neither at 0, and the square root rises upright there.
    QTest::newRow("corner, outside the domain, upright")
        << QByteArray("y=abs(x)\ny=ln(x)\ny=\xE2\x88\x9A(x)\n") << QStringList{"--slope", "0"}
        << QStringList{"slope 1 0 0 undefined", "slope 2 0 undefined undefined",
                       "slope 3 0 0 vertical"}
        << 0;
    // The derivative 3x^2-3 is zero at -1 and 1, and the roots are 0 and plus or minus the square
    // root of 3. Points come first, from left to right, then the slope, then the integral: 2^4/4 -
    // 3*2^2/2 = -2.
    QTest::newRow("points, slope and integral together")
        << QByteArray("y=x^3-3x\n") << QStringList{"--points", "--slope", "1", "--integral", "0,2"}
        << QStringList{"root 1 -1.73205080756888 0",
                       "maximum 1 -1 2",
                       "root 1 0 0",
                       "inflection 1 0 0",
                       "minimum 1 1 -2",
                       "root 1 1.73205080756888 0",
                       "slope 1 1 -2 0",
                       "integral 1 0 2 -2"}
        << 0;
}

void CliMeasuresTest::measures() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, options);
    QFETCH(QStringList, lines);
    QFETCH(int, status);
    const Run run = plot(options, input);
    QCOMPARE(run.exitCode, status);
    // The whole output is compared, so an extra line or another order fails as well.
    QCOMPARE(linesOf(run.out), lines);
}

// The slope printed against f'(x) worked out here, in radians and in degrees.
void CliMeasuresTest::slopeAgainstClosedForms() {
    const Run radian = plot({"--radian", "--slope", "0.7"}, QByteArray("y=sin(x)\ny=e^x\n"));
    QCOMPARE(radian.exitCode, 0);
    const QStringList lines = linesOf(radian.out);
    QCOMPARE(lines.size(), 2);
    const double expected[] = {std::cos(0.7), std::exp(0.7)};
    for (int i = 0; i < 2; ++i) {
        const double slope = lines[i].split(' ').last().toDouble();
        // The tolerance is relative, which works because both expected slopes are positive.
        QVERIFY2(std::fabs(slope - expected[i]) <= 1e-7 * expected[i], qPrintable(lines[i]));
    }
    const Run degree = plot({"--slope", "30"}, QByteArray("y=sin(x)\n"));
    // With no output, value(0) gives an empty string and the slope reads as 0, which fails the
    // check below instead of indexing past the end.
    const double slope = linesOf(degree.out).value(0).split(' ').last().toDouble();
    // With x in degrees the chain rule adds a factor of pi/180, so the slope at 30 is about 0.0151
    // and not 0.866.
    const double want = std::cos(M_PI / 6) * M_PI / 180;
    QVERIFY2(std::fabs(slope - want) <= 1e-7 * want, degree.out.constData());
}

void CliMeasuresTest::otherKindsLeftOutWithANote() {
    const Run run = plot({"--slope", "1"}, QByteArray("x=y^2\ny=2x\nr=2\n"));
    QCOMPARE(run.exitCode, 0);
    // The number printed is the equation's place in the input, so the y= curve stays 2 although it
    // is the only one measured.
    QCOMPARE(linesOf(run.out), QStringList{"slope 2 1 2 2"});
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains("equation 1 is not a y= curve"), run.err.constData());
    QVERIFY2(err.contains("equation 3 is not a y= curve"), run.err.constData());
}

void CliMeasuresTest::measuresWithAGraphFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath("graph.txt");
    const Run run = plot({"--integral", "0,1", "--out", file}, QByteArray("y=2x\n"));
    QCOMPARE(run.exitCode, 0);
    // The drawing goes to the file, which leaves standard output to the measures alone.
    QCOMPARE(linesOf(run.out), QStringList{"integral 1 0 1 1"});
    QVERIFY(QFile::exists(file));
}

void CliMeasuresTest::derivativeDrawnIntoTheGraph() {
    const Run plain = plot({"--out", "-"}, QByteArray("y=x^2/4\n"));
    const Run with = plot({"--out", "-", "--derivative"}, QByteArray("y=x^2/4\n"));
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(with.exitCode, 0);
    // None without the option: the colour belongs to the derivative alone, so the count below
    // measures nothing else.
    QCOMPARE(derivativeOps(plain.out), 0);
    QVERIFY(derivativeOps(with.out) > 100);
    // The derivative is appended after the complete plain drawing, so the option changes nothing
    // that was recorded before it.
    QVERIFY(with.out.startsWith(plain.out));
}

void CliMeasuresTest::usageErrors_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("slope of a word") << QStringList{"--slope", "two"} << "--slope needs a number";
    QTest::newRow("slope without a value") << QStringList{"--slope"} << "--slope needs a value";
    QTest::newRow("integral with one bound")
        << QStringList{"--integral", "1"} << "--integral needs two numbers";
    QTest::newRow("integral with three bounds")
        << QStringList{"--integral", "1,2,3"} << "--integral needs two numbers";
    QTest::newRow("integral of words")
        << QStringList{"--integral", "a,b"} << "--integral needs two numbers";
    // Infinity is turned down with the same message as a word: a bound has to be finite.
    QTest::newRow("integral to infinity")
        << QStringList{"--integral", "0,inf"} << "--integral needs two numbers";
    QTest::newRow("derivative takes no value")
        << QStringList{"--derivative=yes", "--out", "-"} << "--derivative takes no value";
    // Measures and a drawing sent to "-" would mix in one stream, so the pair is refused.
    QTest::newRow("slope and drawing both on standard output")
        << QStringList{"--slope", "1", "--out", "-"} << "both write to standard output";
    // Unlike --slope and --integral, --derivative prints no line of its own; it only adds to a
    // drawing and so needs --out.
    QTest::newRow("derivative alone writes nothing")
        << QStringList{"--derivative"} << "--out FILE is required";
}

void CliMeasuresTest::usageErrors() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    // A failed check inside the helper returns from the helper only, so this call stays the last
    // step of the test.
    curv::test::expectUsageError(options, message);
}

QTEST_MAIN(CliMeasuresTest)
#include "tst_climeasures.moc"
