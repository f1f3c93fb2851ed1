// The table of values beside the graph and the option that reads x=F(t); y=G(t) as parametric
// curves, on a page without the main window.

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "ShownPage.h"
#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "grapher/ui/ValueTableModel.h"
#include "grapher/ui/ValueTablePanel.h"
#include "tests/OwnSettings.h"

using namespace curv;

namespace {

// The page with the picture shown and a first plot made.
struct Page : test::ShownPage {
    using ShownPage::ShownPage;
    // The table opened with V, its start and step typed.
    ui::ValueTablePanel& table(const QString& start = {}, const QString& step = {}) {
        // V has to come first: until the table is opened, explorer.table() is null and the
        // dereference on the next line would crash.
        key(Qt::Key_V);
        ui::ValueTablePanel& t = *explorer.table();
        // An empty argument leaves the box as the panel filled it, which is how the tests read the
        // default and the remembered texts.
        if (!start.isEmpty()) type(*t.startBox(), start);
        if (!step.isEmpty()) type(*t.stepBox(), step);
        return t;
    }
    // Selecting all first makes the first key replace the old text instead of adding to it. The
    // keys arrive one at a time, so the box passes through partial texts: "-2" is "-" for a
    // moment.
    static void type(QLineEdit& box, const QString& text) {
        box.selectAll();
        QTest::keyClicks(&box, text);
    }
};

// Reads the text the view would show. An invalid index also gives an empty string, so an expected
// empty cell proves something only where that row and column exist.
QString cell(ui::ValueTablePanel& t, int row, int column) {
    return t.model().index(row, column).data().toString();
}

QString header(ui::ValueTablePanel& t, int column) {
    return t.model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Gives -1 when the view has no current row.
int currentRow(ui::ValueTablePanel& t) {
    return t.view()->currentIndex().row();
}

// Without this, a start and step typed in one test would fill the boxes when the next one opens
// its table.
void forgetTableSettings() {
    QSettings().remove(QLatin1String(ui::ValueTablePanel::kStartKey));
    QSettings().remove(QLatin1String(ui::ValueTablePanel::kStepKey));
}

}  // namespace

// QTest runs initTestCase once and init before each test function and each of its data rows, so
// every case starts with the three settings keys cleared. A test that wants parametric reading
// from the start stores that choice itself, before it makes its Page.
class TableTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listsTheYCurvesOfThePicture();
    void emptyCellWhereACurveHasNoValue_data();
    void emptyCellWhereACurveHasNoValue();
    void keysMoveAlongTheRows_data();
    void keysMoveAlongTheRows();
    void followsTheTrace();
    void copiesAsCsv();
    void aStepOfZeroShowsNoRows();
    void rowsBeyondDoublesAreEmpty();
    void startAndStepAreRemembered();
    void followsANewPicture();
    void parametricReadingIsAnOption();
    void parametricCurvesGiveTheirXAndY();
    void parametricValuesInRadians();
    void parametricCellsEmptyWithoutAPoint_data();
    void parametricCellsEmptyWithoutAPoint();
    void followsTheTraceAlongT();
    void copiesParametricColumnsAsCsv();

private:
    // A member, so that the directory lasts as long as the test object; QTemporaryDir removes it
    // from the disk when destroyed.
    QTemporaryDir settingsDir_;
};

void TableTest::initTestCase() {
    // If this fails, QTest skips the test functions, so none of them writes settings before
    // keepSettingsIn has been given a directory.
    QVERIFY(settingsDir_.isValid());
    test::keepSettingsIn(settingsDir_.path());
}

void TableTest::init() {
    forgetTableSettings();
    // Parametric reading counts as off when the key is absent; parametricReadingIsAnOption relies
    // on that for its first page.
    QSettings().remove(QLatin1String(ui::GraphExplorer::kParametricKey));
}

void TableTest::listsTheYCurvesOfThePicture() {
    Page p("y=x^2\r\nr=2\r\ny=2x+1, x<1");
    QVERIFY(!p.explorer.table());
    ui::ValueTablePanel& t = p.table();
    QVERIFY(t.isVisible());
    // Before anything is typed: the window's left edge by its ticks.
    QCOMPARE(t.startBox()->text(), QStringLiteral("-10"));
    QCOMPARE(t.stepBox()->text(), QStringLiteral("1"));
    QCOMPARE(t.model().columnCount(), 3);  // the polar curve has no column
    QCOMPARE(header(t, 0), QStringLiteral("x"));
    QCOMPARE(header(t, 1), QStringLiteral("y=x^2"));
    QCOMPARE(header(t, 2), QStringLiteral("y=2x+1, x<1"));
    // Row 0 stands at x=-10: the square is 100 and 2*(-10)+1 is -19.
    QCOMPARE(cell(t, 0, 0), QStringLiteral("-10"));
    QCOMPARE(cell(t, 0, 1), QStringLiteral("100"));
    QCOMPARE(cell(t, 0, 2), QStringLiteral("-19"));
    // Row n now stands at -2+0.25n: row 1 at -1.75 with the square 3.0625, row 8 at 0, row 11 at
    // 0.75 where 2x+1 is 2.5, and row 12 at 1. A quarter is exact in binary, so no rounding shows
    // in these texts.
    Page::type(*t.startBox(), "-2");
    Page::type(*t.stepBox(), ".25");
    QCOMPARE(cell(t, 0, 0), QStringLiteral("-2"));
    QCOMPARE(cell(t, 1, 0), QStringLiteral("-1.75"));
    QCOMPARE(cell(t, 1, 1), QStringLiteral("3.0625"));
    QCOMPARE(cell(t, 8, 0), QStringLiteral("0"));
    QCOMPARE(cell(t, 12, 0), QStringLiteral("1"));
    QCOMPARE(cell(t, 12, 2), QString());  // x<1 leaves 1 out
    QCOMPARE(cell(t, 11, 2), QStringLiteral("2.5"));
}

void TableTest::emptyCellWhereACurveHasNoValue_data() {
    QTest::addColumn<QByteArray>("text");  // code page 437
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("value");
    QTest::newRow("root of a negative number") << QByteArray("y=\xFB(x)") << -1.0 << QString();
    QTest::newRow("root of a positive number") << QByteArray("y=\xFB(x)") << 4.0 << "2";
    QTest::newRow("division by zero") << QByteArray("y=1/x") << 0.0 << QString();
    // The restriction is tested on the value, not on x: at x=2 the curve gives 6, which is not
    // below 3, while at x=0.5 it gives 1.5.
    QTest::newRow("outside the restriction on y") << QByteArray("y=3x, y<3") << 2.0 << QString();
    QTest::newRow("inside the restriction on y") << QByteArray("y=3x, y<3") << 0.5 << "1.5";
    // QString::number would stop at six digits by default; the cells are expected to carry
    // fifteen.
    QTest::newRow("fifteen digits") << QByteArray("y=x/3") << 1.0 << "0.333333333333333";
}

void TableTest::emptyCellWhereACurveHasNoValue() {
    QFETCH(QByteArray, text);
    QFETCH(double, x);
    QFETCH(QString, value);
    Page p(text.toStdString());
    // The tested x is typed as the start, so the case is always in row 0 and the step does not
    // matter. The check of column 0 below shows that the row exists even where the value is
    // expected to be empty.
    ui::ValueTablePanel& t = p.table(QString::number(x), "1");
    QCOMPARE(cell(t, 0, 0), QString::number(x));
    QCOMPARE(cell(t, 0, 1), value);
}

void TableTest::keysMoveAlongTheRows_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("firstX");  // x of the first row shown afterwards
    QTest::newRow("down within the rows") << int(Qt::Key_Down) << 3 << 3 << "0";
    // At row 0 there is no row above to go to, so each press lowers the start by one step: two
    // presses give -2 and the current row stays 0.
    QTest::newRow("up at the first row moves the rows") << int(Qt::Key_Up) << 2 << 0 << "-2";
    // With 21 rows, 20 presses reach the last row, at x=20. The other three move the rows by a
    // step each, so the first x becomes 3.
    QTest::newRow("down past the last row moves the rows")
        << int(Qt::Key_Down) << 23 << ui::ValueTableModel::kRows - 1 << "3";
    // The first press goes to the last row shown; the second moves the rows by 20 steps, one less
    // than their number, so the old last x becomes the first.
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 2 << ui::ValueTableModel::kRows - 1
                               << "20";
    // From row 0 a single press already moves the rows, by the same 20 steps.
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 1 << 0 << "-20";
}

void TableTest::keysMoveAlongTheRows() {
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(int, row);
    QFETCH(QString, firstX);
    Page p("y=x^2");
    ui::ValueTablePanel& t = p.table("0", "1");
    QCOMPARE(currentRow(t), 0);
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(t.view(), static_cast<Qt::Key>(key));
    QCOMPARE(currentRow(t), row);
    QCOMPARE(cell(t, 0, 0), firstX);
    // The value beside each x is still the curve's.
    const double x = cell(t, row, 0).toDouble();
    // Catches rows that move while their values stay behind: after 23 presses down the last row
    // must read 23 and 529.
    QCOMPARE(cell(t, row, 1).toDouble(), x * x);
}

void TableTest::followsTheTrace() {
    Page p("y=x^2");
    ui::ValueTablePanel& t = p.table("-2", ".5");
    // Emitting the window's signal stands in for the user asking for a trace at that point, given
    // in the graph's coordinates. The result is read after settle().
    emit p.window.traceRequested(QPointF(1.0, 1.0));
    p.settle();
    const std::optional<CurvePoint> traced = p.explorer.tracedPoint();
    QVERIFY(traced);
    // The row whose x is nearest the traced point's.
    const double x = cell(t, currentRow(t), 0).toDouble();
    // Half the step of 0.5 is the farthest a traced x can lie from its nearest row.
    QVERIFY2(std::fabs(x - traced->x) <= 0.25, qPrintable(QString::number(traced->x)));
    QCOMPARE(cell(t, 0, 0), QStringLiteral("-2"));  // within the rows shown: they stay
    // Far along the curve: the rows move to show it, on the step's grid from the start.
    p.key(Qt::Key_Right, Qt::ShiftModifier);
    for (int i = 0; i < 20; ++i)
        p.key(Qt::Key_Right, Qt::ShiftModifier);
    const std::optional<CurvePoint> far = p.explorer.tracedPoint();
    // The rows first shown end at -2+20*0.5=8, so a trace beyond 8 forces them to move. Without
    // this check the test could pass with the rows never having moved.
    QVERIFY(far && far->x > 8.0);
    const double farRowX = cell(t, currentRow(t), 0).toDouble();
    QVERIFY(std::fabs(farRowX - far->x) <= 0.25);
    const double firstX = cell(t, 0, 0).toDouble();
    // The first x must still be -2 plus a whole number of steps. Rows that simply started at the
    // traced x would leave a remainder here. Multiples of 0.5 are exact, so comparing with 0 is
    // sound.
    QCOMPARE(std::fmod(firstX + 2.0, 0.5), 0.0);
}

void TableTest::copiesAsCsv() {
    Page p("y=x^2\r\ny=2x+1, x>0");
    ui::ValueTablePanel& t = p.table("-2", "1");
    QTest::keyClick(t.view(), Qt::Key_C, Qt::ControlModifier);
    // The text ends with a line break, which would otherwise add an empty last entry to the list.
    const QStringList all = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(all.size(), 1 + ui::ValueTableModel::kRows);
    // A title that holds a comma is put in quotes, or it would split into two columns; y=x^2 needs
    // none.
    QCOMPARE(all[0], QStringLiteral("x,y=x^2,\"y=2x+1, x>0\""));
    // The trailing comma keeps the place of the empty cell, as x=-2 fails x>0. Line n of the text
    // is row n-1, so all[5] is x=2.
    QCOMPARE(all[1], QStringLiteral("-2,4,"));
    QCOMPARE(all[5], QStringLiteral("2,4,5"));
    // Rows chosen with Shift: only those.
    QTest::keyClick(t.view(), Qt::Key_Down);
    // The plain Down went to row 1, x=-1. Two presses with Shift stretch the choice to row 3, so
    // the rows copied are x=-1, 0 and 1, under the same header line.
    QTest::keyClick(t.view(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(t.view(), Qt::Key_Down, Qt::ShiftModifier);
    t.copyCsv();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("x,y=x^2,\"y=2x+1, x>0\"\n-1,1,\n0,0,\n1,1,3\n"));
}

void TableTest::aStepOfZeroShowsNoRows() {
    Page p("y=x");
    ui::ValueTablePanel& t = p.table("1", "0");
    QCOMPARE(t.model().rowCount(), 0);
    QVERIFY(!t.problemLabel()->isHidden());
    QCOMPARE(t.problemLabel()->text(), QStringLiteral("The step must not be 0"));
    Page::type(*t.stepBox(), "abc");  // no number reads as 0
    QCOMPARE(t.model().rowCount(), 0);
    // A usable step brings the rows back and hides the message without reopening the table; row 1
    // is 1+2=3.
    Page::type(*t.stepBox(), "2");
    QCOMPARE(t.model().rowCount(), ui::ValueTableModel::kRows);
    QVERIFY(t.problemLabel()->isHidden());
    QCOMPARE(cell(t, 1, 0), QStringLiteral("3"));
}

void TableTest::rowsBeyondDoublesAreEmpty() {
    // From 1E+308 by 1E+308 every row after the first lies beyond the doubles: no "inf" for x,
    // and no value (x^2 read 0 there).
    Page p("y=x^2, x>0\r\ny=x");
    ui::ValueTablePanel& t = p.table("1E308", "1E308");
    QCOMPARE(cell(t, 0, 0), QStringLiteral("1E+308"));
    // Column 2 is y=x, whose value here is still a double. The square in column 1 would be 1E+616,
    // beyond the doubles.
    QCOMPARE(cell(t, 0, 2), QStringLiteral("1E+308"));
    for (int row : {1, 2, ui::ValueTableModel::kRows - 1}) {
        for (int column = 0; column < 3; ++column)
            QCOMPARE(cell(t, row, column), QString());
    }
}

void TableTest::startAndStepAreRemembered() {
    {
        // The inner scope destroys the first page before the second is made, so the texts found
        // below can come only from the stored settings.
        Page p("y=x");
        p.table("5", "0.1");
    }
    Page again("y=x");
    ui::ValueTablePanel& t = again.table();
    QCOMPARE(t.startBox()->text(), QStringLiteral("5"));
    QCOMPARE(t.stepBox()->text(), QStringLiteral("0.1"));
    // Row 3 is 5+3*0.1, shown as 5.3 with no trail of binary rounding.
    QCOMPARE(cell(t, 3, 0), QStringLiteral("5.3"));
}

void TableTest::followsANewPicture() {
    Page p("y=x");
    ui::ValueTablePanel& t = p.table("1", "1");
    QCOMPARE(cell(t, 0, 1), QStringLiteral("1"));
    // The panel reference taken before stays in use: a new plot has to refill the same table, not
    // open another. At x=1 the new curves give 10 and 0.
    p.page.text = "y=10x\r\ny=x-1";
    p.commands.showGraph();
    p.settle();
    QCOMPARE(t.model().columnCount(), 3);
    QCOMPARE(cell(t, 0, 1), QStringLiteral("10"));
    QCOMPARE(cell(t, 0, 2), QStringLiteral("0"));
    QCOMPARE(t.startBox()->text(), QStringLiteral("1"));  // as typed
}

void TableTest::parametricReadingIsAnOption() {
    const std::string circle = "x=3cos(t); y=3sin(t)\r\ny=x";
    {
        // This page is gone before the setting is read back and the second page is made, so the
        // choice has to survive outside the page.
        Page p(circle);
        QVERIFY(!p.explorer.parametricCurves());
        QCOMPARE(p.commands.shownCurves().at(0).kind, EntryKind::XOfY);
        ui::ValueTablePanel& t = p.table("0", "1");
        // Read as an x= curve, the line has no column.
        QCOMPARE(t.model().columnCount(), 2);
        QCOMPARE(header(t, 0), QStringLiteral("x"));
        emit p.window.parametricToggled(true);
        p.settle();
        QVERIFY(p.explorer.parametricCurves());
        QVERIFY(p.commands.shownPicture()->options.parametricCurves);
        QCOMPARE(p.commands.shownCurves().at(0).kind, EntryKind::Parametric);
        // The circle's x and y beside the y= curve, the rows read as x for one and t for them.
        QCOMPARE(t.model().columnCount(), 4);
        QCOMPARE(header(t, 0), QStringLiteral("x | t"));
        QCOMPARE(header(t, 3), QStringLiteral("y=x"));
        // The trace works along the circle and reads t.
        emit p.window.traceRequested(QPointF(0.0, 3.0));
        p.settle();
        // Angles are in degrees here: at t=90 the curve is at (3cos 90, 3sin 90) = (0, 3), the
        // point asked for.
        QVERIFY(p.explorer.traceText().contains(QStringLiteral("t=90")));
        QCOMPARE(p.explorer.tracedPoint()->y, 3.0);
    }
    QVERIFY(QSettings().value(QLatin1String(ui::GraphExplorer::kParametricKey)).toBool());
    Page again(circle);
    QVERIFY(again.explorer.parametricCurves());
    QCOMPARE(again.commands.shownCurves().at(0).kind, EntryKind::Parametric);
    // Switching off must both read the shown curves again as x= curves and store the choice.
    emit again.window.parametricToggled(false);
    again.settle();
    QCOMPARE(again.commands.shownCurves().at(0).kind, EntryKind::XOfY);
    QVERIFY(!QSettings().value(QLatin1String(ui::GraphExplorer::kParametricKey)).toBool());
}

namespace {

// The page with x=F(t); y=G(t) read as parametric curves.
void chooseParametricCurves() {
    // Call this before making the Page: a new page takes its reading from the stored setting.
    // init() clears it again before the next test.
    QSettings().setValue(QLatin1String(ui::GraphExplorer::kParametricKey), true);
}

// A cell read as a number; the test fails on an empty one.
double number(ui::ValueTablePanel& t, int row, int column) {
    bool ok = false;
    const double v = cell(t, row, column).toDouble(&ok);
    if (!ok) qWarning("cell %d,%d is \"%s\"", row, column, qPrintable(cell(t, row, column)));
    return ok ? v : std::nan("");
}

// Room for the fifteen digits of a cell and for sines and cosines that miss 0 by a hair at quarter
// turns; the values compared are at most 3 in size.
constexpr double kRounding = 1e-13;

}  // namespace

void TableTest::parametricCurvesGiveTheirXAndY() {
    chooseParametricCurves();
    Page p("x=3cos(t); y=3sin(t)\r\nr=2\r\ny=x/90");
    ui::ValueTablePanel& t = p.table("0", "90");
    QCOMPARE(t.model().columnCount(), 4);  // the polar curve still has none
    QCOMPARE(header(t, 0), QStringLiteral("x | t"));
    QCOMPARE(header(t, 1), QStringLiteral("x(t) of x=3cos(t); y=3sin(t)"));
    QCOMPARE(header(t, 2), QStringLiteral("y(t) of x=3cos(t); y=3sin(t)"));
    QCOMPARE(header(t, 3), QStringLiteral("y=x/90"));
    // In degrees, t = 0, 90, 180, 270: round the circle a quarter at a time.
    const double pointsX[] = {3, 0, -3, 0};
    const double pointsY[] = {0, 3, 0, -3};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(cell(t, row, 0), QString::number(90 * row));
        QVERIFY2(std::fabs(number(t, row, 1) - pointsX[row]) < kRounding,
                 qPrintable(cell(t, row, 1)));
        QVERIFY2(std::fabs(number(t, row, 2) - pointsY[row]) < kRounding,
                 qPrintable(cell(t, row, 2)));
        // One number in column 0 serves both kinds of curve: t for the circle and x for the line,
        // where x/90 at 90*row is the row itself.
        QCOMPARE(cell(t, row, 3), QString::number(row));  // the y= curve at x = the same value
    }
    // Parametric curves alone: the rows are t.
    p.page.text = "x=t; y=2t";
    p.commands.showGraph();
    p.settle();
    QCOMPARE(t.model().columnCount(), 3);
    QCOMPARE(header(t, 0), QStringLiteral("t"));
    // The start 0 and step 90 still hold after the new plot, so row 2 is t=180 and y=2t is 360.
    QCOMPARE(cell(t, 2, 2), QStringLiteral("360"));
}

void TableTest::parametricValuesInRadians() {
    chooseParametricCurves();
    Page p("x=3cos(t); y=2sin(t)");
    // The page has already made its first plot in degrees, so the graph must be shown again for
    // the change of unit to reach the curves.
    p.page.settings.radian = true;
    p.commands.showGraph();
    p.settle();
    ui::ValueTablePanel& t = p.table("-1", "0.1");
    for (int row : {0, 7, 10, 20}) {
        // t counted from the start: row 20 is 1 exactly, not the sum of twenty tenths.
        const double tv = -1.0 + row / 10.0;
        QCOMPARE(cell(t, row, 0), row == 10 ? QStringLiteral("0") : QString::number(tv));
        // std::cos takes radians, so values still worked out in degrees would fail: at t=-1 x is
        // about 1.62, against 2.9995 for one degree.
        QVERIFY(std::fabs(number(t, row, 1) - 3 * std::cos(tv)) < kRounding);
        QVERIFY(std::fabs(number(t, row, 2) - 2 * std::sin(tv)) < kRounding);
    }
}

void TableTest::parametricCellsEmptyWithoutAPoint_data() {
    QTest::addColumn<QByteArray>("text");  // code page 437
    QTest::addColumn<double>("t");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    // Both cells are empty although y=t has a value at -4: without both coordinates there is no
    // point. The next row is the same with y missing.
    QTest::newRow("x undefined") << QByteArray("x=\xFB(t); y=t") << -4.0 << QString() << QString();
    QTest::newRow("y undefined") << QByteArray("x=t; y=1/t") << 0.0 << QString() << QString();
    QTest::newRow("both defined") << QByteArray("x=\xFB(t); y=1/t") << 4.0 << "2"
                                  << "0.25";
    // The restriction applies to the curve's x and not to t: t=2 passes x<3 itself, but x=2t is 4.
    // At t=1, x is 2 and the point stays.
    QTest::newRow("outside the restriction on x")
        << QByteArray("x=2t; y=t, x<3") << 2.0 << QString() << QString();
    QTest::newRow("inside the restriction on x") << QByteArray("x=2t; y=t, x<3") << 1.0 << "2"
                                                 << "1";
    // The literal is split because a hex escape takes in all the hex digits that follow; unsplit,
    // the 4 would become part of the character code.
    QTest::newRow("outside the restriction on y") << QByteArray(
                                                         "x=t; y=t^2, y\xF3"
                                                         "4")
                                                  << 3.0 << QString() << QString();
    QTest::newRow("on the bound of the restriction on y") << QByteArray(
                                                                 "x=t; y=t^2, y\xF3"
                                                                 "4")
                                                          << -2.0 << "-2"
                                                          << "4";
}

void TableTest::parametricCellsEmptyWithoutAPoint() {
    QFETCH(QByteArray, text);
    QFETCH(double, t);
    QFETCH(QString, x);
    QFETCH(QString, y);
    chooseParametricCurves();
    Page p(text.toStdString());
    ui::ValueTablePanel& table = p.table(QString::number(t), "1");
    // Three columns, t, x(t) and y(t), so the empty texts below come from cells that exist.
    QCOMPARE(table.model().columnCount(), 3);
    QCOMPARE(cell(table, 0, 0), QString::number(t));
    QCOMPARE(cell(table, 0, 1), x);
    QCOMPARE(cell(table, 0, 2), y);
}

void TableTest::followsTheTraceAlongT() {
    chooseParametricCurves();
    Page p("x=3cos(t); y=3sin(t)\r\ny=x/90");
    // Rows at -3 + 7k: the row nearest t = 90 is 88, the one nearest x = 0 would be -3.
    ui::ValueTablePanel& t = p.table("-3", "7");
    emit p.window.traceRequested(QPointF(0.0, 3.0));
    p.settle();
    std::optional<CurvePoint> traced = p.explorer.tracedPoint();
    QVERIFY(traced);
    QCOMPARE(traced->t, 90.0);
    QCOMPARE(cell(t, currentRow(t), 0), QStringLiteral("88"));
    // Column 2 is y(t) at the row's own t=88, not at the traced 90; the factor acos(-1)/180 turns
    // degrees into radians.
    QCOMPARE(number(t, currentRow(t), 2), 3 * std::sin(88.0 * std::acos(-1.0) / 180));
    // Along the circle the row follows t.
    for (int i = 0; i < 40; ++i)
        p.key(Qt::Key_Right);
    traced = p.explorer.tracedPoint();
    // Makes sure the key presses really moved the trace well past 90 before the row is compared
    // with it.
    QVERIFY(traced && traced->t > 100.0);
    // 3.5 is half the step of 7.
    QVERIFY2(std::fabs(number(t, currentRow(t), 0) - traced->t) <= 3.5,
             qPrintable(QString::number(traced->t)));
    // On the y= curve it follows x again: the row nearest x = 4.9 is 4.
    emit p.window.traceRequested(QPointF(4.9, 4.9 / 90));
    p.settle();
    traced = p.explorer.tracedPoint();
    QVERIFY(traced);
    QCOMPARE(p.commands.shownCurves()[*p.explorer.tracedCurve()].kind, EntryKind::YOfX);
    // The trace may settle a little off the point asked for. Anything within 0.5 of 4.9 still has
    // 4 as its nearest row, since the next one is at 11.
    QVERIFY(std::fabs(traced->x - 4.9) < 0.5);
    QCOMPARE(cell(t, currentRow(t), 0), QStringLiteral("4"));
}

void TableTest::copiesParametricColumnsAsCsv() {
    chooseParametricCurves();
    Page p("x=3t; y=t^2, x>0\r\ny=2x");
    ui::ValueTablePanel& t = p.table("-1", "1");
    QTest::keyClick(t.view(), Qt::Key_C, Qt::ControlModifier);
    const QStringList all = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(all.size(), 1 + ui::ValueTableModel::kRows);
    // The title "x | t" has no comma and stays unquoted; both titles of the parametric curve carry
    // the comma of its restriction.
    QCOMPARE(all[0], QStringLiteral("x | t,\"x(t) of x=3t; y=t^2, x>0\","
                                    "\"y(t) of x=3t; y=t^2, x>0\",y=2x"));
    // At t=-1 the curve's x is -3, which fails x>0, so x(t) and y(t) are both empty while y=2x
    // still gives -2 in its own column.
    QCOMPARE(all[1], QStringLiteral("-1,,,-2"));
    QCOMPARE(all[2], QStringLiteral("0,,,0"));  // x=0 is not x>0
    QCOMPARE(all[3], QStringLiteral("1,3,1,2"));
    QCOMPARE(all[4], QStringLiteral("2,6,4,4"));
    // The last of the 21 rows: t=-1+20=19 gives x=57 and y=361, and the line gives 38.
    QCOMPARE(all[21], QStringLiteral("19,57,361,38"));
}

// The macro supplies main() with the application object that the widgets and the clipboard need.
// The moc output is included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TableTest)
#include "tst_table.moc"
