// The graphing page inside the real main window: its buttons reach the commands, the picture
// takes the place of the equation list, and the busy state is the window's.

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/GraphPageAdapter.h"
#include "tests/shell/ui/WindowControls.h"

using namespace curv;

class CalcPageTest : public QObject {
    Q_OBJECT
private slots:
    void graphButtonPlotsAndFunctionReturns();
    void editingTheListMarksTheGraphDirty();
    void escapeStopsAPlot();
    void tracedValueGoesWhereTheMenuSays_data();
    void tracedValueGoesWhereTheMenuSays();
};

void CalcPageTest::graphButtonPlotsAndFunctionReturns() {
    Calc calc;
    ui::GraphingCommands& commands = attachGraphingCommands(calc);
    QCOMPARE(graphingCommands(calc), &commands);
    calc.show();
    calc.setCurrentPage(Calc::GraphingPage);
    calc.setInputText(1, "y=x^2");
    QTest::mouseClick(curv::test::pad(calc, "GraphPad", 7), Qt::LeftButton);
    QVERIFY(calc.graphShown());
    QCOMPARE(curv::test::control<QWidget>(calc, "GraphWindow"), commands.graphWindow());
    QCOMPARE(QString::fromStdString(curv::test::statusText(calc)), QString("Done"));
    for (int i = 0; i < 24; ++i)
        QVERIFY(!curv::test::keyPad(calc, i)->isEnabled());
    QVERIFY(curv::test::tabBar(calc)->isEnabled());
    QVERIFY(!curv::test::control<QAbstractButton>(calc, "StopCalc")->isEnabled());
    QVERIFY(calc.stopFlag());

    QTest::mouseClick(curv::test::pad(calc, "GraphPad", 0), Qt::LeftButton);
    QVERIFY(!calc.graphShown());
    for (int i = 0; i < 24; ++i)
        QCOMPARE(curv::test::keyPad(calc, i)->isEnabled(),
                 i != 8);  // "Del" only on the calculator page
}

void CalcPageTest::editingTheListMarksTheGraphDirty() {
    Calc calc;
    ui::GraphingCommands& commands = attachGraphingCommands(calc);
    calc.show();
    calc.setCurrentPage(Calc::GraphingPage);
    calc.setInputText(1, "y=x");
    QTest::mouseClick(curv::test::pad(calc, "GraphPad", 7), Qt::LeftButton);
    QVERIFY(!commands.graphDirty());
    QTest::mouseClick(curv::test::pad(calc, "GraphPad", 0), Qt::LeftButton);
    QVERIFY(!commands.graphDirty());
    calc.setInputText(1, "y=2x");
    QVERIFY(commands.graphDirty());
}

void CalcPageTest::escapeStopsAPlot() {
    Calc calc;
    attachGraphingCommands(calc);
    calc.show();
    calc.setCurrentPage(Calc::GraphingPage);
    // Implicit equations search a root for every sample: long enough to be stopped.
    calc.setInputText(1, "x^2+y^2=16\r\nx^3+y=50");
    bool sent = false;
    QTimer::singleShot(0, &calc, [&] {
        QTest::keyClick(curv::test::control<QWidget>(calc, "GraphWindow"), Qt::Key_Escape);
        sent = true;
    });
    QTest::mouseClick(curv::test::pad(calc, "GraphPad", 7), Qt::LeftButton);
    QVERIFY(sent);
    QCOMPARE(QString::fromStdString(curv::test::statusText(calc)), QString("Graph aborted"));
    QVERIFY(curv::test::tabBar(calc)->isEnabled());
    QVERIFY(curv::test::pad(calc, "GraphPad", 7)->isEnabled());
}

void CalcPageTest::tracedValueGoesWhereTheMenuSays_data() {
    QTest::addColumn<int>("choice");  // the menu's entry, from the top
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("line");
    // The calculator line keeps what it had and takes the value at the caret.
    QTest::newRow("calculator line") << 0 << int(Calc::CalculatorPage) << "2*%1";
    // The solver line gets the value alone; Enter there makes it the selected name's value.
    QTest::newRow("solver guess") << 1 << int(Calc::SolverPage) << "%1";
}

// Enter on a traced point opens the offer; the entry chosen puts its x into that page's line,
// with the page in view.
void CalcPageTest::tracedValueGoesWhereTheMenuSays() {
    QFETCH(int, choice);
    QFETCH(int, page);
    QFETCH(QString, line);
    Calc calc;
    ui::GraphingCommands& commands = attachGraphingCommands(calc);
    calc.show();
    calc.setInputText(Calc::CalculatorPage, "2*");
    calc.setCurrentPage(Calc::GraphingPage);
    calc.setInputText(Calc::GraphingPage, "y=x");
    QTest::mouseClick(curv::test::pad(calc, "GraphPad", 7), Qt::LeftButton);
    QVERIFY(calc.graphShown());
    commands.explorer().startTrace(QPointF(3, 3));
    QVERIFY(commands.explorer().tracing());
    // "y=x:  x=2.9...  y=2.9...": the value offered is the read-out's x.
    const QString readOut = commands.graphWindow()->traceInfo()->text();
    const QString x = readOut.section(QStringLiteral("  "), 1, 1).mid(2);
    QVERIFY2(std::fabs(x.toDouble() - 3.0) < 0.1, qPrintable(readOut));
    bool menuShown = false;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        menuShown = true;
        for (int i = 0; i <= choice; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(commands.graphWindow(), Qt::Key_Return);
    QVERIFY(menuShown);
    QCOMPARE(calc.currentPage(), page);
    QCOMPARE(QString::fromStdString(calc.inputText(page)), line.arg(x));
}

QTEST_MAIN(CalcPageTest)
#include "tst_calcpage.moc"
