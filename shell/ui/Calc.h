#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "calculator/History.h"
#include "engine/ModeSettings.h"
#include "shell/BusyState.h"
#include "shell/ui/StatusLine.h"
#include "shell/ui/WorkHost.h"

class QAbstractButton;
class QAction;
class QLabel;
class QListView;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace curv {

class CalcMode;
class CalculatorPageController;
class CalculatorPageWidget;
class PageWidget;
class GraphingPageWidget;
class SessionUndo;
class SolverPageWidget;
class InputLine;
class WorkProgress;

// The main window: three pages on a tab control (CalculatorPageWidget, GraphingPageWidget,
// SolverPageWidget), each with its input line, content area and row of eight command slots; the key
// pad that serves every page; Open, Save, Stop and Exit; the status line. It owns the state the
// pages share (the history, the variable list and the mode settings) and the busy state, with its
// stop request, that locks the window while a search, a plot or a print runs; it routes the keys
// and the pages' signals to them.
//
// Other parts of the program attach to it: the graphing page handles graphPadClicked and puts
// its picture into page 1 with setGraphWidget; the solver page handles solverPadClicked,
// solverLineEntered and varListClicked; the memory image glue handles openMemoryClicked,
// saveMemoryClicked and exitRequested; the About box handles aboutRequested.
class Calc : public QWidget {
    Q_OBJECT
public:
    enum Page { CalculatorPage = 0, GraphingPage = 1, SolverPage = 2 };

    explicit Calc(QWidget* parent = nullptr);
    ~Calc() override;

    // ---- shared state ----
    // Read at the moment of use; the Mode Settings dialog writes every change at once. Code
    // that changes it directly (the memory image) calls modeDialogShowSettings() afterwards,
    // or nothing when no dialog exists yet (it reads the settings when first shown).
    ModeSettings& settings() { return settings_; }
    CalcMode& modeDialog();  // created hidden on first need
    void modeDialogShowSettings();
    // Settings plus the history as the sink of "Show all work" lines: what an evaluation needs.
    EvalContext evalContext() { return EvalContext{settings_, &history_.trace()}; }

    History& history() { return history_; }  // TextWindow, the calculator history
    // Undo and redo of what is done on the pages.
    SessionUndo& undo() { return *undo_; }
    LineList& varList() { return varList_; }  // VarList, the solver page's variables

    // ---- input lines (code page 437 text) ----
    InputLine& inputLine(int k);
    QWidget* inputLineWidget(int k);
    std::string inputText(int k);
    void setInputText(int k, std::string_view text);
    // Inserts text at the caret of the current page's input line (selected text stays, after
    // it); the caret ends just after the insertion.
    void AddInputLine(std::string_view Text);

    // ---- controls ----
    QListView* textWindow();   // the history's view, for its context menu
    QListView* varListView();  // the variable list's view, for its context menu
    // A page's widget: a shortcut set on it works while the focus is on that page.
    QWidget* pageWidget(int k);
    // The calculator page's commands, for the commands the window adds to them.
    CalculatorPageController& calculatorCommands() { return *calculator_; }

    // Puts the graph picture (with its read-out) into page 1, in the place of the equation
    // list; one of the two is shown at a time. The window takes ownership.
    void setGraphWidget(QWidget* graph);
    void setGraphShown(bool shown);  // true: the graph, false: the equation list InputLine(1)
    bool graphShown() const;

    // ---- pages ----
    int currentPage() const;
    // Runs the page-switch rules when the page changes (as a click on the tab would).
    void setCurrentPage(int k);

    // ---- flags ----
    // The graphing page's mark that its picture is out of date.
    bool graphDirty() const;
    void setGraphDirty(bool dirty);

    // ---- busy state and status line ----
    bool busy() const { return busyState_->busy(); }
    bool stopFlag() const { return busyState_->stopFlag(); }
    // What every search and plot runs under, whichever page starts it.
    WorkHost& workHost() { return *workHost_; }
    // Code page 437 text; the label repaints at once, before any long computation goes on.
    void setStatus(std::string_view text);
    // The one writer of the status line, for texts that the code page cannot hold (file names).
    void showStatus(const QString& text);
    void ButtonPadDisable();
    void ButtonPadEnable();

signals:
    void graphPadClicked(int index);   // every GraphPad button
    void solverPadClicked(int index);  // every SolverPad button
    void solverLineEntered();          // Enter in InputLine(2)
    void varListClicked(int row);      // the VarList selection was set or clicked
    void aboutRequested();             // About in Mode Settings; the stop flag is already set
    void openMemoryClicked();
    void saveMemoryClicked();
    // Emitted once before the program ends, by Exit or by closing the window: save here.
    void exitRequested();
    void currentPageChanged(int page);  // after the page-switch rules ran

public slots:
    void showModeDialog();
    void exitProgram();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createPages();
    QWidget* createRightColumn();
    QWidget* createKeyPad();
    void createConnections();
    void createUndo();
    void setStartState();
    bool showPageForUndo(int page);
    void showVarListValue(int row);
    void updateDelButton();
    QWidget* graphWidget() const;
    void applyToolTips();

    void applyPageRules(int page);
    void clickKeyPad(int index);
    void focusCurrentInputLine();
    void setMemoryButtonsEnabled(bool enabled);
    void setTabSwitchingEnabled(bool enabled);
    bool handleInputKeyPress(QObject* line, QKeyEvent* event);
    bool handleInputKeyRelease(QKeyEvent* event);
    bool isInputLineWidget(QObject* object) const;
    PageWidget& page(int k);
    PageWidget& shownPage();

    class BusyWindow;

    ModeSettings settings_;
    History history_;
    LineList varList_;
    std::unique_ptr<BusyWindow> busyWindow_;
    std::unique_ptr<BusyState> busyState_;
    std::unique_ptr<WorkHost> workHost_;
    bool exiting_ = false;

    QTabWidget* tabs_ = nullptr;
    CalculatorPageWidget* calculatorPage_ = nullptr;
    GraphingPageWidget* graphingPage_ = nullptr;
    SolverPageWidget* solverPage_ = nullptr;
    std::array<PageWidget*, 3> pages_{};
    CalculatorPageController* calculator_ = nullptr;  // the calculator page's commands
    std::array<QPushButton*, 24> buttonPad_{};
    std::array<QAction*, 24> keyActions_{};    // the key pad's commands, ButtonPad(i)'s at i
    std::array<QAction*, 4> windowActions_{};  // Open, Save, Stop and Exit
    QToolButton* openMemory_ = nullptr;
    QToolButton* saveMemory_ = nullptr;
    QToolButton* stopCalc_ = nullptr;
    QPushButton* exit_ = nullptr;
    StatusLine* status_ = nullptr;
    WorkProgress* progress_ = nullptr;
    CalcMode* modeDialog_ = nullptr;
    SessionUndo* undo_ = nullptr;
    std::array<InputLine*, 3> inputs_{};
};

}  // namespace curv
