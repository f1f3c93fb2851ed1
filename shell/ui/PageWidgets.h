#pragma once

// The three pages of the main window's tab control. Each builds its own controls (input line,
// content area, row of command slots) and tells what the user did with them by its signals; the
// main window joins them to the state they share and to the key pad that serves all three.

#include <QWidget>
#include <array>
#include <memory>

class QPushButton;
class QStackedWidget;

namespace curv {

class LineList;
class LineListModel;
class LineListView;
class MultiLineInput;
class OneLineInput;

// Page 0: the calculator line over the history (TextWindow) and the CalcPad row, in which only
// "mode" is shown.
class CalculatorPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorPageWidget(LineList& history, QWidget* parent = nullptr);
    ~CalculatorPageWidget() override;

    OneLineInput& inputLine() { return *line_; }
    LineListView* historyView() { return historyView_; }
    QPushButton* pad(int i) { return pad_.at(static_cast<std::size_t>(i)); }  // 0..7

signals:
    void modeRequested();  // CalcPad(5); the others are hidden and do nothing
    void historyLineDoubleClicked();

private:
    std::unique_ptr<LineListModel> historyModel_;
    OneLineInput* line_ = nullptr;
    LineListView* historyView_ = nullptr;
    std::array<QPushButton*, 8> pad_{};
};

// Page 1: the equation list, which is this page's input line, or the graph picture in its
// place, and the GraphPad row.
class GraphingPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit GraphingPageWidget(QWidget* parent = nullptr);

    MultiLineInput& inputLine() { return *line_; }
    QPushButton* pad(int i) { return pad_.at(static_cast<std::size_t>(i)); }  // 0..7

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

signals:
    void padClicked(int index);  // every GraphPad button, "mode" included

private:
    MultiLineInput* line_ = nullptr;
    QStackedWidget* area_ = nullptr;
    QWidget* graphWidget_ = nullptr;
    std::array<QPushButton*, 8> pad_{};
    bool dirty_ = true;
};

// Page 2: the solver line over the variable list (VarList) and the SolverPad row. The list
// never keeps the focus: typing always goes to the line.
class SolverPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit SolverPageWidget(LineList& varList, QWidget* parent = nullptr);
    ~SolverPageWidget() override;

    OneLineInput& inputLine() { return *line_; }
    LineListView* varListView() { return varListView_; }
    // 0..3 and 5; nullptr for 4, 6 and 7, for which there is no button.
    QPushButton* pad(int i) { return pad_.at(static_cast<std::size_t>(i)); }

signals:
    void padClicked(int index);
    void currentRowChanged(int row);  // the list's selection was set, by a click or by code
    void selectedLineClicked(int row);

private:
    std::unique_ptr<LineListModel> varListModel_;
    OneLineInput* line_ = nullptr;
    LineListView* varListView_ = nullptr;
    std::array<QPushButton*, 8> pad_{};
};

}  // namespace curv
