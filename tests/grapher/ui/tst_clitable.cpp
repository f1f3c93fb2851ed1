// curvimetry-cli plot --table: the values of the y= curves as CSV, and the options it refuses.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "tests/grapher/ui/CliRun.h"

namespace {

using curv::test::linesOf;
using curv::test::plot;
using curv::test::Run;

}  // namespace

// Runs the plot command with --table FROM,TO,STEP and compares the CSV it writes to standard
// output. The header names x and the y= equations, each further line holds one x, and a cell stays
// empty where a curve has no value. Equations of other kinds get no column; standard error names
// them by number and the exit code stays 0. Since the table takes standard output, options that
// would write there too are refused. The tests start a fresh run for each table and need no order
// among themselves.
class CliTableTest : public QObject {
    Q_OBJECT
private slots:
    void tableAsCsv_data();
    void tableAsCsv();
    void otherKindsNamedOnStandardError();
    void parametricCurvesNamedOnStandardError();
    void longTableDoesNotDrift();
    void radianValues();
    void tableWithAGraphFile();
    void usageErrors_data();
    void usageErrors();
};

void CliTableTest::tableAsCsv_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("square and line")
        << QStringList{"--table", "-2,2,1"} << QByteArray("y=x^2\ny=2x+1\n")
        << QStringList{"x,y=x^2,y=2x+1", "-2,4,-3", "-1,1,-1", "0,0,1", "1,1,3", "2,4,5"};
    // The header cell contains a comma, so CSV needs quotes around it. The restriction is strict:
    // x = 0 gets an empty cell and x = 1 gives 2.
    QTest::newRow("restriction quoted, empty cells outside it")
        << QStringList{"--table", "-1,1,1"} << QByteArray("y=x+1, x>0\n")
        << QStringList{"x,\"y=x+1, x>0\"", "-1,", "0,", "1,2"};
    // Values have 15 significant digits, as in 0.707106781186548 for the root of 0.5. The value is
    // joined to the option with = here, elsewhere it is a separate argument.
    QTest::newRow("no value for a root of a negative number")
        << QStringList{"--table=-1,1,0.5"} << QByteArray("y=\xE2\x88\x9A(x)\n")
        << QStringList{"x,y=\xE2\x88\x9A(x)",   "-1,", "-0.5,", "0,0",
                       "0.5,0.707106781186548", "1,1"};
    // In binary floating point 0.3 - 3 * 0.1 is about -5.6e-17, just past the end. The last row
    // must still appear, and as a plain 0.
    QTest::newRow("downward by tenths, the end reached")
        << QStringList{"--table", "0.3,0,-0.1"} << QByteArray("y=10x\n")
        << QStringList{"x,y=10x", "0.3,3", "0.2,2", "0.1,1", "0,0"};
    // Computed plainly, -0.3 + 3 * 0.1 is about 5.6e-17, where 1/x would be huge. The row has to
    // be at 0 itself, which leaves the cell empty.
    QTest::newRow("across 0 by tenths: 0 itself, where 1/x has no value")
        << QStringList{"--table", "-0.3,0.3,0.1"} << QByteArray("y=1/x\n")
        << QStringList{"x,y=1/x", "-0.3,-3.33333333333333", "-0.2,-5", "-0.1,-10", "0,", "0.1,10",
                       "0.2,5",   "0.3,3.33333333333333"};
    // FROM equal to TO is valid and gives a single row. Each sign has its own column and its own
    // heading.
    QTest::newRow("plus-minus gives two columns")
        << QStringList{"--table", "2,2,1"} << QByteArray("y=\xC2\xB1x\n")
        << QStringList{"x,y=+x,y=-x", "2,2,-2"};
    QTest::newRow("no curves: x alone")
        << QStringList{"--table", "0,1,1"} << QByteArray("") << QStringList{"x", "0", "1"};
}

void CliTableTest::tableAsCsv() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, lines);
    const Run run = plot(options, input);
    QCOMPARE(run.exitCode, 0);
    // The full list is compared, so row order and row count are checked along with the cells.
    QCOMPARE(linesOf(run.out), lines);
}

void CliTableTest::otherKindsNamedOnStandardError() {
    const Run run = plot({"--table", "0,1,1"}, QByteArray("r=2\ny=x\nx=y\n"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(linesOf(run.out), (QStringList{"x,y=x", "0,0", "1,1"}));
    // Equations are numbered by their place in the input, not by column: r=2 is 1 and x=y is 3,
    // while the only column belongs to equation 2.
    QVERIFY2(run.err.contains("left out: equations 1 and 3"), run.err.constData());
}

void CliTableTest::parametricCurvesNamedOnStandardError() {
    // Read as parametric curves or not, such a line has no column here: y= curves only.
    for (const QStringList& options :
         {QStringList{"--table", "0,1,1"}, QStringList{"--table", "0,1,1", "--parametric"}}) {
        const Run run = plot(options, QByteArray("y=x\nx=3cos(t); y=3sin(t)\n"));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(linesOf(run.out), (QStringList{"x,y=x", "0,0", "1,1"}));
        // The line break in the expected text makes sure that no further number follows the 2.
        QVERIFY2(run.err.contains("left out: equation 2\n"), run.err.constData());
    }
}

// Adding 0.1 ten thousand times would pile up rounding errors and could lose the last row. Since
// lines[0] is the header, lines[n] holds x = (n - 1) * 0.1, so lines[10000] is 999.9.
void CliTableTest::longTableDoesNotDrift() {
    const Run run = plot({"--table", "0,1000,0.1"}, QByteArray("y=x\n"));
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = linesOf(run.out);
    QCOMPARE(lines.size(), 10002);  // the header and x = 0, 0.1, ..., 1000
    QCOMPARE(lines[1], QStringLiteral("0,0"));
    QCOMPARE(lines[10000], QStringLiteral("999.9,999.9"));
    QCOMPARE(lines[10001], QStringLiteral("1000,1000"));
}

void CliTableTest::radianValues() {
    // The number 90 is chosen because the units differ clearly there: the sine of 90 degrees is 1,
    // of 90 radians about 0.894.
    const Run degrees = plot({"--table", "90,90,1"}, QByteArray("y=sin(x)\n"));
    const Run radians = plot({"--table", "90,90,1", "--radian"}, QByteArray("y=sin(x)\n"));
    QCOMPARE(linesOf(degrees.out).value(1), QStringLiteral("90,1"));
    // value(1) gives an empty string if the row is missing; its split has one part, so the size
    // check fails before cells[1] is read.
    const QStringList cells = linesOf(radians.out).value(1).split(',');
    QCOMPARE(cells.size(), 2);
    // The tolerance leaves room for the rounding to 15 digits in the output.
    QVERIFY(std::fabs(cells[1].toDouble() - std::sin(90.0)) < 1e-14);
}

void CliTableTest::tableWithAGraphFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath("graph.txt");
    const Run run = plot({"--table", "0,2,1", "--out", file}, QByteArray("y=x^2\n"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(linesOf(run.out), (QStringList{"x,y=x^2", "0,0", "1,1", "2,4"}));
    QFile recording(file);
    QVERIFY(recording.open(QIODevice::ReadOnly));
    // LineTo occurs in recordings of curves, so the file holds the drawing while the table went to
    // standard output.
    QVERIFY(recording.readAll().contains("LineTo"));
}

void CliTableTest::usageErrors_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("step of 0") << QStringList{"--table", "0,1,0"} << "the step must not be 0";
    // Steps of -0.5 from 0 lead away from 1, so the end could not be reached.
    QTest::newRow("step of the wrong sign")
        << QStringList{"--table", "0,1,-0.5"} << "its sign is wrong";
    QTest::newRow("not a number") << QStringList{"--table", "0,one,1"}
                                  << "--table needs three numbers: FROM,TO,STEP";
    QTest::newRow("two numbers") << QStringList{"--table", "0,1"} << "--table needs three numbers";
    QTest::newRow("infinite") << QStringList{"--table", "0,inf,1"} << "--table needs three numbers";
    // Both ends count: 0 to 100000 by 1 is 100001 rows, one above the limit.
    QTest::newRow("too many rows")
        << QStringList{"--table", "0,100000,1"} << "more than 100000 rows";
    QTest::newRow("no value") << QStringList{"--table"} << "--table needs a value";
    QTest::newRow("table and points")
        << QStringList{"--table", "0,1,1", "--points"} << "would both write to standard output";
    QTest::newRow("table and drawing on standard output")
        << QStringList{"--table", "0,1,1", "--out", "-"} << "would both write to standard output";
}

void CliTableTest::usageErrors() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    curv::test::expectUsageError(options, message);
}

// The moc code is included here because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(CliTableTest)
#include "tst_clitable.moc"
