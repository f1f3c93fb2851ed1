// The graphing page inside the real main window: its buttons reach the commands, the picture
// takes the place of the equation list, and the busy state is the window's.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/GraphingPage.h"

using namespace curv;

class CalcPageTest : public QObject {
    Q_OBJECT
private slots:
    void graphButtonPlotsAndFunctionReturns();
    void editingTheListMarksTheGraphDirty();
    void escapeStopsAPlot();
};

void CalcPageTest::graphButtonPlotsAndFunctionReturns() {
    Calc calc;
    ui::GraphingCommands& commands = attachGraphingPage(calc);
    QCOMPARE(graphingCommands(calc), &commands);
    calc.show();
    calc.setCurrentPage(Calc::GraphingPage);
    calc.setInputText(1, "y=x^2");
    QTest::mouseClick(calc.graphPad(7), Qt::LeftButton);
    QVERIFY(calc.graphShown());
    QCOMPARE(calc.graphWidget(), commands.graphWindow());
    QCOMPARE(QString::fromStdString(calc.statusText()), QString("Done"));
    for (int i = 0; i < 24; ++i)
        QVERIFY(!calc.buttonPad(i)->isEnabled());
    QVERIFY(calc.tabBar()->isEnabled());
    QVERIFY(!calc.stopButton()->isEnabled());
    QVERIFY(calc.stopFlag());

    QTest::mouseClick(calc.graphPad(0), Qt::LeftButton);
    QVERIFY(!calc.graphShown());
    for (int i = 0; i < 24; ++i)
        QCOMPARE(calc.buttonPad(i)->isEnabled(), i != 8);  // "Del" only on the calculator page
}

void CalcPageTest::editingTheListMarksTheGraphDirty() {
    Calc calc;
    ui::GraphingCommands& commands = attachGraphingPage(calc);
    calc.show();
    calc.setCurrentPage(Calc::GraphingPage);
    calc.setInputText(1, "y=x");
    QTest::mouseClick(calc.graphPad(7), Qt::LeftButton);
    QVERIFY(!commands.graphDirty());
    QTest::mouseClick(calc.graphPad(0), Qt::LeftButton);
    QVERIFY(!commands.graphDirty());
    calc.setInputText(1, "y=2x");
    QVERIFY(commands.graphDirty());
}

void CalcPageTest::escapeStopsAPlot() {
    Calc calc;
    attachGraphingPage(calc);
    calc.show();
    calc.setCurrentPage(Calc::GraphingPage);
    // Implicit equations search a root for every sample: long enough to be stopped.
    calc.setInputText(1, "x^2+y^2=16\r\nx^3+y=50");
    bool sent = false;
    QTimer::singleShot(0, &calc, [&] {
        QTest::keyClick(calc.graphWidget(), Qt::Key_Escape);
        sent = true;
    });
    QTest::mouseClick(calc.graphPad(7), Qt::LeftButton);
    QVERIFY(sent);
    QCOMPARE(QString::fromStdString(calc.statusText()), QString("Graph aborted"));
    QVERIFY(calc.tabBar()->isEnabled());
    QVERIFY(calc.graphPad(7)->isEnabled());
}

QTEST_MAIN(CalcPageTest)
#include "tst_calcpage.moc"
