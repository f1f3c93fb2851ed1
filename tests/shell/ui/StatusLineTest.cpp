// The status line of the fixed-size window: a long message is cut short in the middle and shown
// whole as the tooltip, and no text, however long, changes the window's size.

#include <QLabel>
#include <QTest>
#include <memory>

#include "calculator/ui/InputLine.h"
#include "shell/ui/Calc.h"
#include "shell/ui/StatusLine.h"
#include "tests/shell/ui/WindowControls.h"

using curv::Calc;

class StatusLineTest : public QObject {
    Q_OBJECT
private slots:
    void longTextIsElidedInTheMiddle_data();
    void longTextIsElidedInTheMiddle();
    void textSetThroughTheLabelIsFollowed();
    void windowKeepsItsSizeWhateverIsShown();
};

void StatusLineTest::longTextIsElidedInTheMiddle_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short") << 20 << false;
    QTest::newRow("140 characters") << 140 << true;
    QTest::newRow("2000 characters") << 2000 << true;
}

void StatusLineTest::longTextIsElidedInTheMiddle() {
    QFETCH(int, length);
    QFETCH(bool, elided);
    Calc calc;
    calc.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calc));
    // A saved file's name: the start and the end are what tell files apart.
    QString text = QStringLiteral("Saved memory image to: /home/user/");
    while (text.size() < length - 8)
        text += QLatin1Char('a' + text.size() % 26);
    text += QStringLiteral("/END.MEM");
    text = text.right(length);
    curv::test::statusBar(calc)->setText(text);

    curv::StatusLine* status = curv::test::statusBar(calc);
    QCOMPARE(status->text(), text);
    QCOMPARE(status->elided(), elided);
    const QString shown = status->shownText();
    if (elided) {
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(shown.startsWith(text.left(4)));
        QVERIFY(shown.endsWith(QStringLiteral("END.MEM")));
        QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
        QCOMPARE(status->toolTip(), text);
    } else {
        QCOMPARE(shown, text);
        QVERIFY(status->toolTip().isEmpty());
    }
}

void StatusLineTest::textSetThroughTheLabelIsFollowed() {
    Calc calc;
    calc.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calc));
    QLabel* label = curv::test::statusBar(calc);
    const QString text(500, QLatin1Char('x'));
    label->setText(text);  // QLabel's own setText, as any code holding a QLabel would call it
    curv::test::statusBar(calc)->repaint();
    QCOMPARE(label->toolTip(), text);
    label->setText(QStringLiteral("Done"));
    curv::test::statusBar(calc)->repaint();
    QVERIFY(label->toolTip().isEmpty());
}

void StatusLineTest::windowKeepsItsSizeWhateverIsShown() {
    Calc calc;
    calc.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calc));
    const QSize size = calc.size();
    QCOMPARE(calc.minimumSize(), size);
    QCOMPARE(calc.maximumSize(), size);

    calc.setStatus(std::string(140, 'a'));
    QTest::qWait(20);
    QCOMPARE(calc.size(), size);
    calc.setStatus(std::string(5000, 'b'));
    QTest::qWait(20);
    QCOMPARE(calc.size(), size);
    calc.setStatus("Done");
    QTest::qWait(20);
    QCOMPARE(calc.size(), size);

    // Long lines elsewhere leave it alone too.
    calc.history().append(std::string(3000, '7'));
    calc.setInputText(Calc::CalculatorPage, std::string(3000, '8'));
    calc.setCurrentPage(Calc::CalculatorPage);
    QTest::qWait(20);
    QCOMPARE(calc.size(), size);
}

QTEST_MAIN(StatusLineTest)
#include "StatusLineTest.moc"
