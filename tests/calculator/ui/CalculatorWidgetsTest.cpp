// The calculator page's widgets without the window: the key pad's table and "Del", the
// multi-line equation list's CR LF text, and the history view following its history.

#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "calculator/CalculatorPageController.h"
#include "calculator/History.h"
#include "calculator/ui/InputLine.h"
#include "calculator/ui/KeyPad.h"
#include "calculator/ui/LineListModel.h"
#include "calculator/ui/LineListView.h"

// Qt Test runs each private slot as a test, and a slot with a _data partner once per row of that
// partner. The key pad and deletion tests call plain functions, the input tests work on the line
// objects alone, and the last two put a model and a view on top of a History. There, changes
// travel from the history through the model to the view, while a click travels back and sets the
// history's current index. Every test builds its own objects, so none depends on another having
// run.
class CalculatorWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void keyTable_data();
    void keyTable();
    void gridHoldsEveryKeyOnce();
    void deleteSelectedLine_data();
    void deleteSelectedLine();
    void multiLineText_data();
    void multiLineText();
    void multiLineLimit();
    void viewFollowsHistory();
    void clickSelectsInHistory();
};

void CalculatorWidgetsTest::keyTable_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // The rows follow the grid, not the key index: "Del" has index 8 but sits in row 0, column 1.
    // Captions are UTF-8, while texts hold a glyph as one byte, so the √ key has a three-byte
    // caption and the single byte FB as text. Clear, Del and Entry have an empty text.
    const struct {
        int index;
        const char* caption;
        const char* text;
        int row, column;
    } rows[] = {
        {0, "Clear", "", 0, 0},        {8, "Del", "", 0, 1},          {1, "Entry", "", 0, 2},
        {2, "x-var", "x", 1, 0},       {22, "Θ-var", "\xE9", 1, 1},   {23, "t-var", "t", 1, 2},
        {3, "√", "\xFB", 2, 0},        {4, "x²", "\xFD", 2, 1},       {5, "^", "^", 2, 2},
        {6, "e^", "e^", 3, 0},         {7, "exp", "E", 3, 1},         {19, "±", "\xF1", 3, 2},
        {9, "ln", "ln ", 4, 0},        {10, "log", "log ", 4, 1},     {11, "π", "\xE3", 4, 2},
        {12, "sin", "sin ", 5, 0},     {13, "cos", "cos ", 5, 1},     {14, "tan", "tan ", 5, 2},
        {18, "asin", "arcsin ", 6, 0}, {17, "acos", "arccos ", 6, 1}, {16, "atan", "arctan ", 6, 2},
        {15, "abs", "abs ", 7, 0},     {20, "≤", "\xF3", 7, 1},       {21, "≥", "\xF2", 7, 2},
    };
    for (const auto& r : rows) {
        // The index at the front keeps the row names distinct and makes a failing key easy to
        // find, as in "8 Del".
        QTest::addRow("%d %s", r.index, r.caption)
            << r.index << QString::fromUtf8(r.caption) << QByteArray(r.text) << r.row << r.column;
    }
}

void CalculatorWidgetsTest::keyTable() {
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QByteArray, text);
    QFETCH(int, row);
    QFETCH(int, column);
    const curv::keypad::Key& key = curv::keypad::key(index);
    QCOMPARE(QString::fromUtf8(key.caption), caption);
    QCOMPARE(QByteArray(key.text.data(), static_cast<int>(key.text.size())), text);
    // The lookup is checked from the other side too: the grid position must lead back to the index
    // that gave the caption and text.
    QCOMPARE(curv::keypad::indexAt(row, column), index);
}

void CalculatorWidgetsTest::gridHoldsEveryKeyOnce() {
    QList<int> seen;
    for (int row = 0; row < curv::keypad::Rows; ++row) {
        for (int column = 0; column < curv::keypad::Columns; ++column) {
            seen << curv::keypad::indexAt(row, column);
        }
    }
    std::sort(seen.begin(), seen.end());
    // After sorting, position i must hold i. A key placed twice or left out shifts the values: 0,
    // 1, 1 fails at position 2.
    for (int i = 0; i < curv::keypad::Count; ++i)
        QCOMPARE(seen.at(i), i);
}

void CalculatorWidgetsTest::deleteSelectedLine_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("current");
    QTest::newRow("middle") << 3 << 1 << QStringList{"0", "2"} << 1;
    QTest::newRow("last") << 3 << 2 << QStringList{"0", "1"} << 1;
    QTest::newRow("first") << 3 << 0 << QStringList{"1", "2"} << 0;
    QTest::newRow("only") << 1 << 0 << QStringList{} << -1;
    // Without a selection nothing may be deleted, even though there are lines.
    QTest::newRow("nothing selected") << 2 << -1 << QStringList{"0", "1"} << -1;
    QTest::newRow("empty") << 0 << -1 << QStringList{} << -1;
}

void CalculatorWidgetsTest::deleteSelectedLine() {
    QFETCH(int, lines);
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    QFETCH(int, current);
    curv::History history;
    std::vector<std::string> start;
    for (int i = 0; i < lines; ++i)
        start.push_back(std::to_string(i));
    history.assign(start, selected);
    curv::deleteSelectedLine(history);
    QStringList got;
    for (const std::string& line : history.lines())
        got << QString::fromStdString(line);
    QCOMPARE(got, left);
    QCOMPARE(history.current(), current);
}

void CalculatorWidgetsTest::multiLineText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("inserted");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("caretAfter");
    // Caret positions count CR and LF as one character each. In "y=x\r\ny=2" the second line
    // starts at 5 and the text ends at 8, so adding one character there moves the caret to 9. An
    // inserted break counts the same way: "\r\nb" at 1 moves it by three to 4.
    QTest::newRow("first line") << QByteArray("y=x\r\ny=2") << 3 << QByteArray("\xFD")
                                << QByteArray("y=x\xFD\r\ny=2") << 4;
    QTest::newRow("second line counts the CR LF")
        << QByteArray("y=x\r\ny=2") << 8 << QByteArray("x") << QByteArray("y=x\r\ny=2x") << 9;
    QTest::newRow("start of the second line")
        << QByteArray("a\r\nb") << 3 << QByteArray("c") << QByteArray("a\r\ncb") << 4;
    QTest::newRow("a line break inserted")
        << QByteArray("a") << 1 << QByteArray("\r\nb") << QByteArray("a\r\nb") << 4;
}

void CalculatorWidgetsTest::multiLineText() {
    QFETCH(QByteArray, text);
    QFETCH(int, caret);
    QFETCH(QByteArray, inserted);
    QFETCH(QByteArray, after);
    QFETCH(int, caretAfter);
    curv::MultiLineInput line;
    line.setText(text.toStdString());
    QCOMPARE(QByteArray::fromStdString(line.text()), text);
    line.setSelection(caret, 0);
    // The caret is read back before the insertion, so a wrong count of line breaks shows here and
    // not as a misplaced insertion.
    QCOMPARE(line.caret(), caret);
    line.insertAt(line.caret(), inserted.toStdString());
    QCOMPARE(QByteArray::fromStdString(line.text()), after);
    QCOMPARE(line.caret(), caretAfter);
}

void CalculatorWidgetsTest::multiLineLimit() {
    curv::MultiLineInput multi;
    curv::OneLineInput one;
    // One character short of the limit, so only the "2" of "23" fits. It goes in front of the
    // first "1", which makes the text start with "21", and the rest is dropped.
    const std::string almost(curv::InputLine::MaxLength - 1, '1');
    // Going through the base class holds both kinds of input to the same limit.
    for (curv::InputLine* line : std::initializer_list<curv::InputLine*>{&multi, &one}) {
        line->setText(almost);
        line->insertAt(0, "23");
        QCOMPARE(static_cast<int>(line->text().size()), curv::InputLine::MaxLength);
        QCOMPARE(line->text().substr(0, 2), std::string("21"));
    }
}

void CalculatorWidgetsTest::viewFollowsHistory() {
    curv::History history;
    curv::LineListModel model(history);
    curv::LineListView view(model);
    // The model and view already exist, so every line has to reach them as an insertion and not
    // through a first load.
    for (int i = 0; i < 3000; ++i)
        history.append("      Add/Sub     : " + std::to_string(i));
    QCOMPARE(model.rowCount(), 3000);
    QCOMPARE(model.data(model.index(2999), Qt::DisplayRole).toString(),
             QString("      Add/Sub     : 2999"));
    history.setCurrent(2998);
    QCOMPARE(view.currentIndex().row(), 2998);
    QVERIFY(view.selectionModel()->isSelected(model.index(2998)));
    // The selected line goes: the history decides what is selected next, not the view.
    history.remove(2998);
    QCOMPARE(history.current(), 2998);
    QCOMPARE(view.currentIndex().row(), 2998);
    history.clear();
    QVERIFY(!view.selectionModel()->hasSelection());
    QCOMPARE(history.current(), -1);
    // Glyphs are shown as Unicode.
    history.append(
        "Eqn: \xFB"
        "2");
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QString::fromUtf8("Eqn: √2"));
}

void CalculatorWidgetsTest::clickSelectsInHistory() {
    curv::History history;
    curv::LineListModel model(history);
    curv::LineListView view(model);
    view.resize(300, 200);
    view.show();
    history.assign({"a", "b", "c"}, -1);
    QSignalSpy again(&view, &curv::LineListView::selectedLineClicked);
    // visualRect answers in viewport coordinates, so the clicks are sent to the viewport and not
    // to the view itself.
    const QPoint second = view.visualRect(model.index(1)).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(history.current(), 1);
    // The click that selects a line gives no signal; only a click on the line that is already
    // selected does, as the second one shows.
    QCOMPARE(again.count(), 0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(again.count(), 1);
    // Empty space below the lines changes nothing.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, 190));
    QCOMPARE(history.current(), 1);
    QVERIFY(view.selectionModel()->isSelected(model.index(1)));
}

// The macro supplies main with the application object that widgets need. The moc output is
// included below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CalculatorWidgetsTest)
#include "CalculatorWidgetsTest.moc"
