#pragma once

// The three pages of the main window's tab control. Each builds its own controls (input line,
// content area, row of command slots) and tells what the user did with them by its signals; the
// main window joins them to their commands and to the key pad that serves all three, and asks
// each page, through PageWidget, what differs from page to page.

#include <QWidget>
#include <array>
#include <memory>
#include <span>

#include "shell/ui/PageCommands.h"

class QAction;
class QPushButton;
class QStackedWidget;

namespace curv {

class InputLine;
class LineList;
class LineListModel;
class LineListView;
class MultiLineInput;
class OneLineInput;

// What the window asks of any page, whichever it is.
class PageWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The page's input line, InputLine(k) for page k.
    virtual InputLine& line() = 0;
    // Enter in the page's input line: true when it is the page's command (lineEntered is then
    // emitted), false when the line takes the key itself (a line break in the equation list).
    virtual bool enterLine() { return false; }
    // Whether the input line, and with it the key pad's use, is on view; the graph picture may
    // cover the equation list.
    virtual bool lineOnView() const { return true; }
    // Brings the input line back into view in the place of what covers it.
    virtual void showLine() {}
    // Up and Down in the input line: the selection of the page's list moves by step, within it.
    virtual void stepSelection(int step) { (void)step; }
    // Whether the history is on view here, so that "Del", which deletes a history line, acts.
    virtual bool showsHistory() const { return false; }

    // The button of the row at index i and the action it shows and triggers; nullptr where the
    // row has no such index.
    QPushButton* pad(int i) { return pad_.at(static_cast<std::size_t>(i)); }
    QAction* action(int i) { return actions_.at(static_cast<std::size_t>(i)); }

signals:
    void lineEntered();
    void padClicked(int index);  // the action of the row's button at index was triggered

protected:
    // Makes the row's actions and their buttons from the page's table; the row to lay out.
    QWidget* createCommandRow(std::span<const pagecommands::Command> table);

private:
    std::array<QPushButton*, 8> pad_{};
    std::array<QAction*, 8> actions_{};
};

// Page 0: the calculator line over the history (TextWindow) and the CalcPad row, in which only
// "mode" is shown.
class CalculatorPageWidget : public PageWidget {
    Q_OBJECT
public:
    explicit CalculatorPageWidget(LineList& history, QWidget* parent = nullptr);
    ~CalculatorPageWidget() override;

    InputLine& line() override;
    bool enterLine() override;
    void stepSelection(int step) override;
    bool showsHistory() const override { return true; }

    OneLineInput& inputLine() { return *line_; }
    LineListView* historyView() { return historyView_; }

signals:
    void historyLineDoubleClicked();

private:
    LineList& history_;
    std::unique_ptr<LineListModel> historyModel_;
    OneLineInput* line_ = nullptr;
    LineListView* historyView_ = nullptr;
};

// Page 1: the equation list, which is this page's input line, or the graph picture in its
// place, and the GraphPad row.
class GraphingPageWidget : public PageWidget {
    Q_OBJECT
public:
    explicit GraphingPageWidget(QWidget* parent = nullptr);

    InputLine& line() override;
    bool lineOnView() const override { return !graphShown(); }
    void showLine() override { setGraphShown(false); }

    MultiLineInput& inputLine() { return *line_; }

    // The picture (with its read-out) that takes the equation list's place when shown; the
    // page takes ownership and lets a previous one go.
    void setGraphWidget(QWidget* graph);
    QWidget* graphWidget() const { return graphWidget_; }
    void setGraphShown(bool shown);  // true: the graph, false: the equation list
    bool graphShown() const;

    // The one mark that the picture no longer matches what it would show now. Every edit of the
    // equation list sets it here; the Mode Settings dialog, the range boxes and a loaded memory
    // image set it, and a plot clears it, through setGraphDirty.
    bool graphDirty() const { return dirty_; }
    void setGraphDirty(bool dirty) { dirty_ = dirty; }

private:
    MultiLineInput* line_ = nullptr;
    QStackedWidget* area_ = nullptr;
    QWidget* graphWidget_ = nullptr;
    bool dirty_ = true;
};

// Page 2: the solver line over the variable list (VarList) and the SolverPad row. The list
// never keeps the focus: typing always goes to the line.
class SolverPageWidget : public PageWidget {
    Q_OBJECT
public:
    explicit SolverPageWidget(LineList& varList, QWidget* parent = nullptr);
    ~SolverPageWidget() override;

    InputLine& line() override;
    bool enterLine() override;
    void stepSelection(int step) override;

    OneLineInput& inputLine() { return *line_; }
    LineListView* varListView() { return varListView_; }

signals:
    void currentRowChanged(int row);  // the list's selection was set, by a click or by code
    void selectedLineClicked(int row);

private:
    LineList& varList_;
    std::unique_ptr<LineListModel> varListModel_;
    OneLineInput* line_ = nullptr;
    LineListView* varListView_ = nullptr;
};

}  // namespace curv
