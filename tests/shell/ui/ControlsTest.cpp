// The window's controls as a user and a screen reader meet them: "Del" acts only on the page
// that shows the history, every control has an accessible name and description, and each button
// of a page's row is that page's action on screen.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <memory>
#include <span>

#include "calculator/ui/KeyPad.h"
#include "grapher/ui/GraphRange.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/CalcMode.h"
#include "shell/ui/GraphPageAdapter.h"
#include "shell/ui/PageCommands.h"
#include "tests/shell/ui/WindowControls.h"

using curv::Calc;

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void delOnlyOnTheCalculatorPage_data();
    void delOnlyOnTheCalculatorPage();
    void everyControlIsNamedAndDescribed();
    void keyPadButtonsAreTheirActions();
    void pageButtonsAreTheirActions_data();
    void pageButtonsAreTheirActions();
};

// The key pad the same way: each key's table entry is one action, which its button shows; the
// window's rules (here the page switch) set the actions, and the buttons follow.
void ControlsTest::keyPadButtonsAreTheirActions() {
    Calc calc;
    for (int i = 0; i < curv::keypad::Count; ++i) {
        const curv::keypad::Key& key = curv::keypad::key(i);
        QAbstractButton* button = curv::test::keyPad(calc, i);
        auto* action = calc.findChild<QAction*>(QString("ButtonPad%1Action").arg(i));
        QVERIFY(button && action);
        QCOMPARE(button->text(), QString::fromUtf8(key.caption));
        QCOMPARE(button->toolTip(), QString::fromUtf8(key.toolTip));
        QCOMPARE(action->toolTip(), button->toolTip());
        QCOMPARE(button->accessibleName(), QString::fromUtf8(key.accessibleName));
        QCOMPARE(button->accessibleDescription(), QString::fromUtf8(key.description));
        QCOMPARE(button->isEnabled(), action->isEnabled());
    }
    // "Del" starts disabled on the solver page, in its action as on its button.
    QAction* del = calc.findChild<QAction*>("ButtonPad8Action");
    QVERIFY(!del->isEnabled());
    calc.setCurrentPage(Calc::CalculatorPage);
    QVERIFY(del->isEnabled());
    QVERIFY(curv::test::keyPad(calc, 8)->isEnabled());
    // A click on a key is its action: "π" puts its glyph into the line on view.
    QSignalSpy triggered(calc.findChild<QAction*>("ButtonPad11Action"), &QAction::triggered);
    curv::test::keyPad(calc, 11)->click();
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(calc.inputText(Calc::CalculatorPage), std::string("\xE3"));
}

void ControlsTest::pageButtonsAreTheirActions_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("calculator") << 0;
    QTest::newRow("graphing") << 1;
    QTest::newRow("solver") << 2;
    QTest::newRow("window") << 3;
}

// Every command of a page's table is one action, and its button shows what the action says, is
// usable when the action is, and triggers it.
void ControlsTest::pageButtonsAreTheirActions() {
    QFETCH(int, page);
    namespace commands = curv::pagecommands;
    const std::span<const commands::Command> table = page == 0   ? commands::calculatorPage()
                                                     : page == 1 ? commands::graphingPage()
                                                     : page == 2 ? commands::solverPage()
                                                                 : commands::window();
    Calc calc;
    int checked = 0;
    for (const commands::Command& command : table) {
        if (!command.objectName) continue;
        const QString name = QString::fromLatin1(command.objectName);
        auto* button = curv::test::control<QAbstractButton>(calc, name);
        auto* action = calc.findChild<QAction*>(name + "Action");
        QVERIFY2(button && action, command.objectName);
        QCOMPARE(button->text(), QString::fromUtf8(command.text));
        QCOMPARE(action->text(), button->text());
        QCOMPARE(button->toolTip(),
                 command.toolTip ? QString::fromUtf8(command.toolTip) : QString());
        QCOMPARE(button->accessibleDescription(), QString::fromUtf8(command.description));
        if (command.accessibleName)
            QCOMPARE(button->accessibleName(), QString::fromUtf8(command.accessibleName));
        QWidget* shownIn = page < 3 ? curv::test::tabBar(calc)->widget(page) : &calc;
        QCOMPARE(button->isVisibleTo(shownIn), command.shown);
        QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(command.shortcut)));

        action->setEnabled(false);
        QVERIFY(!button->isEnabled());
        action->setEnabled(true);
        QVERIFY(button->isEnabled());
        QSignalSpy triggered(action, &QAction::triggered);
        button->click();
        QCOMPARE(triggered.count(), 1);
        ++checked;
    }
    QCOMPARE(checked, static_cast<int>(std::count_if(table.begin(), table.end(),
                                                     [](const auto& c) { return c.objectName; })));
}

void ControlsTest::delOnlyOnTheCalculatorPage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("after");
    for (int page : {0, 1, 2}) {
        for (const char* after : {"page switch", "solve", "graph"}) {
            QTest::addRow("page %d, after %s", page, after) << page << QString(after);
        }
    }
    QTest::newRow("start") << 2 << "start";
}

void ControlsTest::delOnlyOnTheCalculatorPage() {
    QFETCH(int, page);
    QFETCH(QString, after);
    Calc calc;
    curv::attachGraphingCommands(calc);
    calc.show();
    calc.history().assign({"Eqn: 1", "Ans: 1", ""}, 1);
    if (after != "start") calc.setCurrentPage(page == 0 ? 1 : 0);
    if (after != "start") calc.setCurrentPage(page);
    if (after == "solve") {
        // The end of a search's busy state enables the key pad again.
        calc.workHost().DisableSolver();
        calc.workHost().EnableSolver();
    }
    if (after == "graph") {
        calc.workHost().enterGraphBusy();
        calc.workHost().leaveGraphBusy();
        calc.ButtonPadEnable();
    }
    QAbstractButton* del = curv::test::keyPad(calc, 8);
    QCOMPARE(del->isEnabled(), page == 0);
    // The other buttons follow their own rules: enabled after any of these.
    QVERIFY(curv::test::keyPad(calc, 0)->isEnabled());
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(calc.history().count(), page == 0 ? 2 : 3);
}

void ControlsTest::everyControlIsNamedAndDescribed() {
    Calc calc;
    curv::ui::GraphingCommands& graphing = curv::attachGraphingCommands(calc);
    calc.show();
    // The dialogs are made on first need; they are looked at too.
    QWidget* mode = &calc.modeDialog();
    QWidget* range = &graphing.rangeDialog();

    QStringList missing;
    int looked = 0;
    for (QWidget* root : {static_cast<QWidget*>(&calc), mode, range}) {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* w : widgets) {
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                 qobject_cast<QPlainTextEdit*>(w) ||
                                 qobject_cast<QAbstractItemView*>(w) ||
                                 w->objectName() == "StatusBar" ||
                                 w->objectName() == "GraphWindow" || w->objectName() == "GraphInfo";
            // The tab bar's own scroll arrows (never shown with three tabs) are Qt's.
            if (!control || w->objectName().isEmpty() || qobject_cast<QTabBar*>(w->parent()))
                continue;
            ++looked;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            QVERIFY(face);
            const QString name = face->text(QAccessible::Name);
            const QString description = face->text(QAccessible::Description);
            if (name.trimmed().isEmpty() || description.trimmed().isEmpty())
                missing << w->objectName();
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    QVERIFY(looked > 80);
    // Glyph buttons are spoken as words, not as their glyphs.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(curv::test::keyPad(calc, 3))->text(QAccessible::Name),
        QString("Square root"));
    QCOMPARE(QAccessible::queryAccessibleInterface(curv::test::keyPad(calc, 11))
                 ->text(QAccessible::Name),
             QString("Pi"));
}

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
