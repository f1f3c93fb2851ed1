// The notation reference window: F1 opens it without blocking the window it came from, its
// examples show the results the program gives, and its filter box narrows the topics.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "shell/NotationReference.h"
#include "shell/ui/NotationWindow.h"

using curv::NotationWindow;

namespace {

// Checks the notation reference from two sides. Three tests construct a NotationWindow directly
// and compare its title list, the plain text of its view and the words typed into its filter box.
// The F1 test puts the reference behind a plain host widget through installNotationReference and
// finds it only by searching the host's children, so a null result there means that it has not
// been made yet.
NotationWindow* findReference(QWidget& window) {
    return window.findChild<NotationWindow*>();
}

}  // namespace

class NotationWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsEveryTopicWithWorkedResults();
    void filterNarrowsTopics_data();
    void filterNarrowsTopics();
    void filterThatMatchesNothingSaysSo();
    void f1OpensOneReferenceThatDoesNotBlock();
};

void NotationWindowTest::showsEveryTopicWithWorkedResults() {
    NotationWindow reference;
    reference.show();
    QCOMPARE(reference.shownTitles().size(), qsizetype(curv::notation::topics().size()));
    const QString text = reference.view()->toPlainText();
    QVERIFY(text.contains(QStringLiteral("Powers group from the left")));
    QVERIFY(text.contains(QStringLiteral("2^3^2")));
    // Grouping from the left gives (2^3)^2 = 8^2 = 64; grouping from the right would give 2^9 =
    // 512.
    QVERIFY(text.contains(QStringLiteral("Ans: 64")));
    QVERIFY(text.contains(QStringLiteral("c=6")));
    QVERIFY(text.contains(QStringLiteral("Eqn: 42*2   Ans: 84")));
    QVERIFY(!reference.isModal());
}

void NotationWindowTest::filterNarrowsTopics_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("one word, any case") << "PERCENT" << QStringList{"Percent"};
    // The title holds "solver" but not "formula", so the second word has to be found in the rest
    // of the topic.
    QTest::newRow("every word must match") << "solver formula" << QStringList{"Solver page: eqn"};
    QTest::newRow("a key") << "ctrl+2" << QStringList{"Glyphs and the keys that type them"};
    QTest::newRow("an example") << "2^3^2" << QStringList{"Powers group from the left"};
}

void NotationWindowTest::filterNarrowsTopics() {
    QFETCH(QString, filter);
    QFETCH(QStringList, titles);
    NotationWindow reference;
    reference.show();
    QTest::keyClicks(reference.filterBox(), filter);
    // There is no wait between the typing and this check, so the filter must have been applied by
    // the time keyClicks returns.
    QCOMPARE(reference.shownTitles(), titles);
    const QString text = reference.view()->toPlainText();
    QVERIFY(text.contains(titles.front()));
    // This phrase is in none of the expected title lists; its absence shows that the page text is
    // narrowed along with the titles.
    QVERIFY(!text.contains(QStringLiteral("Order of operations")));
    // Emptying the box brings every topic back.
    reference.filterBox()->clear();
    QCOMPARE(reference.shownTitles().size(), qsizetype(curv::notation::topics().size()));
}

void NotationWindowTest::filterThatMatchesNothingSaysSo() {
    NotationWindow reference;
    reference.show();
    QTest::keyClicks(reference.filterBox(), QStringLiteral("xyzzy"));
    QVERIFY(reference.shownTitles().isEmpty());
    QVERIFY(reference.view()->toPlainText().trimmed().isEmpty());
    bool told = false;
    for (QLabel* label : reference.findChildren<QLabel*>()) {
        told = told || label->text().startsWith(QStringLiteral("No topic"));
    }
    QVERIFY(told);
}

void NotationWindowTest::f1OpensOneReferenceThatDoesNotBlock() {
    QWidget window;
    // The line and the layout are children of the window, which deletes them when it goes out of
    // scope.
    auto* line = new QPlainTextEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(line);
    curv::installNotationReference(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    line->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!findReference(window));

    QTest::keyClick(line, Qt::Key_F1);
    NotationWindow* reference = findReference(window);
    QVERIFY(reference);
    QVERIFY(reference->isVisible());
    QVERIFY(!reference->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    // F1 is not typed into the line it was pressed in.
    QVERIFY(line->toPlainText().isEmpty());

    // Closed and opened again: the same window comes back.
    reference->close();
    // The pointer is used again after close(), so closing may only hide the reference; deleting it
    // on close would leave the pointer dangling.
    QVERIFY(!reference->isVisible());
    QApplication::setActiveWindow(&window);
    QTest::keyClick(line, Qt::Key_F1);
    QVERIFY(reference->isVisible());
    // The second F1 has to find the existing child: a new one for each key press would make this
    // count 2.
    QCOMPARE(window.findChildren<NotationWindow*>().size(), 1);
    // The window behind still takes typing.
    QTest::keyClicks(line, QStringLiteral("2^3"));
    QCOMPARE(line->toPlainText(), QStringLiteral("2^3"));
}

QTEST_MAIN(NotationWindowTest)
#include "NotationWindowTest.moc"
