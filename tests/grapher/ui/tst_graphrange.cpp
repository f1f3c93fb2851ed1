// The "Graphing Range" dialog over the range model.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "grapher/ui/GraphRange.h"

// Lets a UserScale be a column in a QtTest data table, whose cells are carried as QVariant.
Q_DECLARE_METATYPE(curv::UserScale)

using namespace curv;
using Box = RangeBox;

namespace {

// Selecting everything first makes the first key replace the old text instead of adding to it. The
// text goes in as key events, so the box handles it just as it handles a user's typing. An empty
// text sends no keys and would leave the old content standing.
void type(ui::GraphRange& dialog, Box box, const QString& text) {
    QLineEdit* edit = dialog.box(box);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

// Each slot builds its own model and dialog, so no test depends on what another left behind. A
// slot ending in _data fills the rows for the slot of the same name, which QtTest then runs once
// per row.
class GraphRangeTest : public QObject {
    Q_OBJECT
private slots:
    void showsLabelsAndStandardTexts();
    void okAppliesTheBoxes_data();
    void okAppliesTheBoxes();
    void cancelAppliesNothing();
    void standardThenCancelKeepsWindowButResetsTheta();
    void enterActsAsOkAndEscapeHides();
    void activationRefillsWindowBoxes();
    void editsMarkTheGraphDirty_data();
    void editsMarkTheGraphDirty();
    void refusedRangeKeepsWhatWasTyped_data();
    void refusedRangeKeepsWhatWasTyped();
    void boxesRefuseWhatTheCodePageCannotHold();
};

void GraphRangeTest::showsLabelsAndStandardTexts() {
    GraphRangeModel model;
    ui::GraphRange dialog(model);
    QCOMPARE(dialog.windowTitle(), QString("Graphing Range"));
    // The list is indexed by the numeric value of Box, so it needs kRangeBoxCount entries in enum
    // order: minimum, maximum and spacing for x, then for y, then for theta.
    const QStringList expected = {"-10", "10", "1", "-10", "10", "1", "0", "360", "1"};
    for (int i = 0; i < kRangeBoxCount; ++i) {
        QCOMPARE(dialog.box(static_cast<Box>(i))->text(), expected[i]);
        // alignment() also carries a vertical flag, which the mask removes before the comparison.
        QCOMPARE(dialog.box(static_cast<Box>(i))->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
    }
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    for (const char* want : {"xMinimum:", "yScale:", "\u0398Min:", "\u0398Step:"})
        QVERIFY2(labels.contains(want), qPrintable(want));
    QCOMPARE(dialog.standardButton()->text(), QString("&Standard"));
    QVERIFY(dialog.okButton()->isDefault());
}

void GraphRangeTest::okAppliesTheBoxes_data() {
    QTest::addColumn<QStringList>("texts");  // xMin, xMax, xScl, yMin, yMax, yScl
    QTest::addColumn<UserScale>("scale");
    QTest::addColumn<float>("xScale");
    QTest::addColumn<float>("yScale");
    QTest::addColumn<bool>("refused");
    // A scale is left, top, width, height. Top is the negated y maximum because y grows downward
    // on the drawing surface: -10 to 10 gives top -10 and height 20.
    QTest::newRow("standard") << QStringList{"-10", "10", "1", "-10", "10", "1"}
                              << UserScale{-10, -10, 20, 20} << 1.f << 1.f << false;
    // Here the sign of top shows: y from -110 to -100 gives top 100, the negated maximum, and
    // height 10.
    QTest::newRow("away from the origin") << QStringList{"100", "110", "2", "-110", "-100", "0.5"}
                                          << UserScale{100, 100, 10, 10} << 2.f << 0.5f << false;
    // With "abc" read as 0, x runs from 0 to 5, so left is 0 and width 5. The spacing "x" likewise
    // becomes 0 and is accepted; only the ends of a range can cause a refusal here.
    QTest::newRow("text without a number reads 0") << QStringList{"abc", "5", "1", "-1", "1", "x"}
                                                   << UserScale{0, -1, 5, 2} << 1.f << 0.f << false;
    // A refused OK applies nothing at all, the other axis and the spacings included.
    QTest::newRow("x minimum equals maximum") << QStringList{"3", "3", "2", "-5", "5", "1"}
                                              << UserScale{-10, -10, 20, 20} << 1.f << 1.f << true;
    QTest::newRow("y minimum equals maximum") << QStringList{"-2", "2", "1", "7", "7", "3"}
                                              << UserScale{-10, -10, 20, 20} << 1.f << 1.f << true;
}

void GraphRangeTest::okAppliesTheBoxes() {
    QFETCH(QStringList, texts);
    QFETCH(UserScale, scale);
    QFETCH(float, xScale);
    QFETCH(float, yScale);
    QFETCH(bool, refused);
    GraphRangeModel model;
    ui::GraphRange dialog(model);
    QSignalSpy refusals(&dialog, &ui::GraphRange::rangeRefused);
    // The dialog must be on screen first, or the check that OK hides it would pass without OK
    // doing anything.
    dialog.show();
    // The first six Box values are the window boxes; the three theta boxes keep their standard
    // texts.
    for (int i = 0; i < 6; ++i)
        type(dialog, static_cast<Box>(i), texts[i]);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(dialog.isVisible(), refused);
    // isVisibleTo asks for the label's own state. Plain isVisible would be false for any label in
    // a hidden dialog and so prove nothing after an accepted OK.
    QCOMPARE(dialog.problemLabel()->isVisibleTo(&dialog), refused);
    QCOMPARE(model.plotRange().scale(), scale);
    QCOMPARE(model.plotRange().XScale(), xScale);
    QCOMPARE(model.plotRange().YScale(), yScale);
    // A refusal is signalled once, with the reason as the first argument; an accepted OK must not
    // signal at all.
    QCOMPARE(refusals.count(), refused ? 1 : 0);
    if (refused) QVERIFY(refusals.at(0).at(0).toString().contains("equals"));
}

void GraphRangeTest::cancelAppliesNothing() {
    GraphRangeModel model;
    ui::GraphRange dialog(model);
    dialog.show();
    type(dialog, Box::xMin, "-1");
    type(dialog, Box::xScl, "5");
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into separate macro arguments.
    QCOMPARE(model.plotRange().scale(), (UserScale{-10, -10, 20, 20}));
    QCOMPARE(model.plotRange().XScale(), 1.0f);
    QCOMPARE(dialog.box(Box::xMin)->text(), QString("-1"));  // kept until refilled
}

void GraphRangeTest::standardThenCancelKeepsWindowButResetsTheta() {
    GraphRangeModel model;
    // The window differs from the standard one in every value, so a Standard that reached the
    // model too early would show in the scale below.
    model.plotRange().SetGraphRange(0, 5, 0, 5);
    model.setText(Box::tMin, "90");
    model.setText(Box::tStep, "5");
    ui::GraphRange dialog(model);
    dialog.show();
    QTest::mouseClick(dialog.standardButton(), Qt::LeftButton);
    QCOMPARE(dialog.box(Box::xMin)->text(), QString("-10"));
    QCOMPARE(dialog.box(Box::tMin)->text(), QString("0"));
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    // The window 0 to 5 survives as {0, -5, 5, 5}, while the theta values 90 and 5 are already
    // back to 0 and 1: Standard takes effect on theta at once, but on the window only through OK.
    QCOMPARE(model.plotRange().scale(), (UserScale{0, -5, 5, 5}));
    QCOMPARE(model.plotRange().thetaMin(), 0.0);
    QCOMPARE(model.plotRange().thetaMax(), 360.0);
    QCOMPARE(model.plotRange().thetaStep(), 1.0);
}

void GraphRangeTest::enterActsAsOkAndEscapeHides() {
    GraphRangeModel model;
    ui::GraphRange dialog(model);
    dialog.show();
    type(dialog, Box::yMax, "4");
    // The key goes to the box and not to the OK button, so the way from a line edit to the
    // dialog's default action is tested too.
    QTest::keyClick(dialog.box(Box::yMax), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(model.plotRange().GetGraphRange().yMax, 4.0f);

    // The same dialog is shown a second time, so the 4 applied before is what Escape has to
    // preserve against the typed 8.
    dialog.show();
    type(dialog, Box::yMax, "8");
    QTest::keyClick(dialog.box(Box::yMax), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(model.plotRange().GetGraphRange().yMax, 4.0f);
}

void GraphRangeTest::activationRefillsWindowBoxes() {
    GraphRangeModel model;
    ui::GraphRange dialog(model);
    dialog.show();
    type(dialog, Box::xMax, "typed, not applied");
    type(dialog, Box::tMax, "180");
    // The model changes behind the open dialog, as it would if the graph window moved the range.
    // The new values differ from both the standard texts and the typed one, so a box that was not
    // refilled is noticed.
    model.plotRange().SetGraphRange(100, 110, -110, -100);
    model.plotRange().setXScale(0.25f);
    // Sending the event directly avoids depending on the window system to grant activation, and
    // sendEvent returns only after it has been handled.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&dialog, &activate);
    QCOMPARE(dialog.box(Box::xMin)->text(), QString("100"));
    QCOMPARE(dialog.box(Box::xMax)->text(), QString("110"));
    QCOMPARE(dialog.box(Box::yMin)->text(), QString("-110"));
    QCOMPARE(dialog.box(Box::yMax)->text(), QString("-100"));
    QCOMPARE(dialog.box(Box::xScl)->text(), QString("0.25"));
    QCOMPARE(dialog.box(Box::tMax)->text(), QString("180"));  // Θ boxes stay as typed
}

void GraphRangeTest::editsMarkTheGraphDirty_data() {
    QTest::addColumn<int>("box");
    QTest::newRow("xMinBox") << int(Box::xMin);
    QTest::newRow("ySclBox") << int(Box::yScl);
    QTest::newRow("tStep") << int(Box::tStep);
}

void GraphRangeTest::editsMarkTheGraphDirty() {
    QFETCH(int, box);
    GraphRangeModel model;
    int changes = 0;
    model.setChangeListener([&changes] { ++changes; });
    ui::GraphRange dialog(model);
    // Counted after construction, so a change reported while the dialog is being set up cannot
    // pass for an edit.
    const int before = changes;
    type(dialog, static_cast<Box>(box), "7");
    QVERIFY(changes > before);
    // The model's text follows the typing directly, with no OK in between.
    QCOMPARE(model.text(static_cast<Box>(box)), std::string("7"));
}

void GraphRangeTest::refusedRangeKeepsWhatWasTyped_data() {
    QTest::addColumn<QStringList>("texts");  // xMin, xMax, yMin, yMax
    // The box that must receive the focus after the refusal, and the one the test later corrects.
    // For equal ends that is the maximum; for a number too large it is the box holding it.
    QTest::addColumn<int>("fix");
    QTest::addColumn<QString>("why");
    QTest::newRow("x ends equal") << QStringList{"5", "5", "-1", "1"} << int(Box::xMax)
                                  << "x range kept: xMinimum equals xMaximum";
    QTest::newRow("y ends equal") << QStringList{"0", "4", "2", "2"} << int(Box::yMax)
                                  << "y range kept: yMinimum equals yMaximum";
    // -1e300 fits a double but not a float, whose limit is about 3.4e38. The same holds for 1e99
    // below.
    QTest::newRow("x minimum too large") << QStringList{"-1e300", "5", "-1", "1"} << int(Box::xMin)
                                         << "xMinimum or xMaximum is too large";
    QTest::newRow("y maximum too large") << QStringList{"0", "1", "0", "1e99"} << int(Box::yMax)
                                         << "yMinimum or yMaximum is too large";
}

void GraphRangeTest::refusedRangeKeepsWhatWasTyped() {
    QFETCH(QStringList, texts);
    QFETCH(int, fix);
    QFETCH(QString, why);
    GraphRangeModel model;
    ui::GraphRange dialog(model);
    dialog.show();
    dialog.activateWindow();
    // Without an active window focusWidget() is null. Waiting also gets the first activation over
    // with, which would otherwise refill the boxes after the test had typed into them.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const Box boxes[4] = {Box::xMin, Box::xMax, Box::yMin, Box::yMax};
    for (int i = 0; i < 4; ++i)
        type(dialog, boxes[i], texts[i]);
    QTest::keyClick(dialog.box(Box::yMax), Qt::Key_Return);

    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.problemLabel()->isVisible());
    QVERIFY2(dialog.problemLabel()->text().contains(why),
             qPrintable(dialog.problemLabel()->text()));
    QCOMPARE(QApplication::focusWidget(), dialog.box(static_cast<Box>(fix)));
    QCOMPARE(model.plotRange().scale(), (UserScale{-10, -10, 20, 20}));
    // Activated again (the user looked at the main window), the typed texts are still there.
    QEvent activate(QEvent::WindowActivate);
    // Activation normally refills the window boxes from the model, as activationRefillsWindowBoxes
    // shows. After a refusal that must not happen, or the user would lose the text to be
    // corrected.
    QApplication::sendEvent(&dialog, &activate);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(dialog.box(boxes[i])->text(), texts[i]);

    // Mended and OK again: applied, hidden, the problem gone.
    type(dialog, static_cast<Box>(fix), static_cast<Box>(fix) == Box::xMin ? "-9" : "9");
    // Each correction gives a proper range with the other end left as typed: 5 to 9, 2 to 9, -9 to
    // 5 and 0 to 9.
    QTest::keyClick(dialog.box(static_cast<Box>(fix)), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.problemLabel()->isVisibleTo(&dialog));
    QVERIFY(model.plotRange().scale() != (UserScale{-10, -10, 20, 20}));
}

// A box takes what expression text can hold, Θ included, and refuses the rest as it is typed
// or pasted, as the input lines do; nothing is changed into something else on the way in.
void GraphRangeTest::boxesRefuseWhatTheCodePageCannotHold() {
    GraphRangeModel model;
    ui::GraphRange dialog(model);
    dialog.show();
    // Typed one key at a time: the euro sign is not in the code page, π is.
    const auto typeKeys = [&dialog](Box box, const QString& keys) {
        QLineEdit* edit = dialog.box(box);
        edit->selectAll();
        for (const QChar key : keys) {
            // The key code is 0, so the event's text alone says what was typed, which suits
            // characters without a key of their own.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(edit, &press);
        }
    };
    typeKeys(Box::xMax, QString::fromUtf8("1\u20AC5"));
    // Only the euro key is dropped; the 1 before it and the 5 after it are both accepted.
    QCOMPARE(dialog.box(Box::xMax)->text(), QString("15"));
    QCOMPARE(model.text(Box::xMax), std::string("15"));
    typeKeys(Box::tMax, QString::fromUtf8("2\u03C0"));
    // The model holds π as the single byte E3, not as the two bytes it has in UTF-8.
    QCOMPARE(model.text(Box::tMax), std::string("2\xE3"));
    // A paste with such a character is refused whole.
    dialog.box(Box::yMax)->selectAll();
    // insert() replaces the selection only if the result is acceptable, so the standard 10 stays
    // in place and even the valid 7 is not taken.
    dialog.box(Box::yMax)->insert(QString::fromUtf8("7\u4E00"));
    QCOMPARE(dialog.box(Box::yMax)->text(), QString("10"));
    QCOMPARE(model.text(Box::yMax), std::string("10"));
}

// Supplies main() with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(GraphRangeTest)
#include "tst_graphrange.moc"
