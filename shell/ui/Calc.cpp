/*
 * Builds the main window, with its page tabs, key pad, command buttons and status row, and routes
 * input to the code that acts on it. Keys and window commands are QActions shared by button and
 * shortcut, so enabling an action governs both. One page number indexes tabs, pages and input
 * lines alike. Long work reaches the window through BusyWindow, which switches groups of controls;
 * stopping is a request that the computation picks up at a poll. The constructor's order matters:
 * pages and right column come first, then connections, undo and the start state.
 */
#include "shell/ui/Calc.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "calculator/CalculatorPageController.h"
#include "calculator/ui/InputLine.h"
#include "calculator/ui/KeyPad.h"
#include "calculator/ui/LineListView.h"
#include "engine/ui/Cp437Text.h"
#include "shell/ui/AccessibleText.h"
#include "shell/ui/CalcMode.h"
#include "shell/ui/CalculatorPageAdapter.h"
#include "shell/ui/CommandTips.h"
#include "shell/ui/NotationWindow.h"
#include "shell/ui/PageCommands.h"
#include "shell/ui/PageParts.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Pictures.h"
#include "shell/ui/StatusLine.h"
#include "shell/ui/WorkProgress.h"
#include "shell/ui/undo/EditSteps.h"
#include "shell/ui/undo/SessionUndo.h"

namespace curv {

namespace {

// The picture buttons use this width too. Three of them with two 3 pixel gaps take 3 * 58 + 2 * 3
// = 180 pixels, the same steps as three key pad columns.
constexpr int kPadButtonWidth = 58;
constexpr int kPadButtonHeight = 30;

// Code page 437 has no copyright sign, and the banner is only ever shown, so it is Unicode.
const char* const kBanner =
    "Curvimetry v1.10.  Copyright \u00A9 2026 the Curvimetry developers, who reserve all rights "
    "in it.";

}  // namespace

// The controls each group of the busy state stands for.
class Calc::BusyWindow : public BusyState::Window {
public:
    // Only stores the reference, so it can be made before the window has any widget. The methods
    // below need the pages, actions and progress display to exist when they are called.
    explicit BusyWindow(Calc& calc) : calc_(calc) {}

    void setControlsEnabled(BusyState::Controls group, bool enabled) override {
        switch (group) {
            case BusyState::MemoryButtons:
                calc_.setMemoryButtonsEnabled(enabled);
                break;
            case BusyState::PageTabs:
                calc_.setTabSwitchingEnabled(enabled);
                break;
            case BusyState::SolverCommands:
                for (int i = 0; i < 4; ++i)
                    calc_.solverPage_->action(i)->setEnabled(enabled);
                break;
            case BusyState::KeyPad:
                // Goes through the pad's own methods because enabling must also reapply the rule
                // for "Del", which depends on the page on view.
                if (enabled) {
                    calc_.ButtonPadEnable();
                } else {
                    calc_.ButtonPadDisable();
                }
                break;
            case BusyState::GraphCommands:
                for (int i = 0; i < 8; ++i)
                    calc_.graphingPage_->action(i)->setEnabled(enabled);
                break;
        }
    }
    void setStopEnabled(bool enabled) override {
        calc_.windowActions_[pagecommands::StopCalc]->setEnabled(enabled);
    }
    void setStatus(std::string_view text) override { calc_.setStatus(text); }
    void workStarted() override { calc_.progress_->start(); }
    void workFinished(BusyState::Kind kind) override {
        // After a plot the picture on view has the keys again.
        if (kind == BusyState::Kind::Plot && calc_.graphShown()) calc_.graphWidget()->setFocus();
        calc_.progress_->finish();
    }

private:
    Calc& calc_;
};

Calc::Calc(QWidget* parent)
    : QWidget(parent),
      busyWindow_(std::make_unique<BusyWindow>(*this)),
      busyState_(std::make_unique<BusyState>(*busyWindow_)) {
    setObjectName("Calc");
    setWindowTitle("Curvimetry");
    setWindowIcon(pictures::program());
    // CustomizeWindowHint turns off the default title bar buttons, so only those listed here
    // appear. There is no maximize button, which fits the fixed size set below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    varList_.append("EQN:");
    varList_.append("eqn=");

    // Has to come before the right column, connections and undo: it sets the tabs, pages and input
    // lines that the later steps use.
    createPages();

    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);  // the etched line: dark above, white below
    status_ = new StatusLine;
    status_->setObjectName("StatusBar");

    auto* top = new QHBoxLayout;
    top->addWidget(tabs_, 1);
    // Making the right column also fills windowActions_ and keyActions_, which createConnections()
    // and setStartState() index without a check.
    top->addWidget(createRightColumn());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->addLayout(top);
    layout->addWidget(separator);
    // How far a long plot or search has got shows beside the status line, never in it.
    progress_ = new WorkProgress;
    // The cap follows the status line's own height, so the progress display can add at most 4
    // pixels to the row when the window's size is fixed.
    progress_->setMaximumHeight(status_->sizeHint().height() + 4);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(progress_);
    layout->addLayout(statusRow);
    workHost_ = std::make_unique<WorkHost>(*busyState_, *progress_,
                                           [this](std::string_view text) { setStatus(text); });
    // Fixed size: the border cannot be dragged, and nothing shown later (a long status text, a
    // long history line) changes the size the controls first asked for.
    setFixedSize(sizeHint());

    // Connections come before the start state, which therefore blocks the tab signals while it
    // picks the first page. The descriptions and tool tips follow once the controls they apply to
    // exist.
    createConnections();
    createUndo();
    setStartState();
    describeControls(*this);
    applyToolTips();
    installNotationReference(this);  // F1
    // A filter on the application object sees events for the program's other objects as well,
    // before they are delivered. Work done in it runs very often and should stay short.
    qApp->installEventFilter(this);
}

Calc::~Calc() = default;

// ---- building the window ----

void Calc::createPages() {
    calculatorPage_ = new CalculatorPageWidget(history_);
    graphingPage_ = new GraphingPageWidget;
    solverPage_ = new SolverPageWidget(varList_);
    tabs_ = new QTabWidget;
    tabs_->setObjectName("TabBar");
    // Without focus on the tabs, a click on one leaves the keyboard to the input line that
    // applyPageRules() picks.
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
    tabs_->addTab(calculatorPage_, pictures::calculator(), "Calculator");
    tabs_->addTab(graphingPage_, pictures::graphing(), "Graphing");
    tabs_->addTab(solverPage_, pictures::solver(), "Solver");
    // The order here, in pages_ and in the addTab() calls above must agree, because currentPage()
    // returns the tab index and page() and inputLine() use that number directly.
    inputs_ = {&calculatorPage_->inputLine(), &graphingPage_->inputLine(),
               &solverPage_->inputLine()};
    pages_ = {calculatorPage_, graphingPage_, solverPage_};
}

QWidget* Calc::createKeyPad() {
    auto* pad = new QWidget;
    pad->setObjectName("ButtonPad");
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    const QFont font = pageparts::lineFont();
    for (int row = 0; row < keypad::Rows; ++row) {
        for (int column = 0; column < keypad::Columns; ++column) {
            const int index = keypad::indexAt(row, column);
            const keypad::Key& key = keypad::key(index);
            auto* action = new QAction(QString::fromUtf8(key.caption), this);
            action->setObjectName(QString("ButtonPad%1Action").arg(index));
            action->setToolTip(QString::fromUtf8(key.toolTip));
            // An empty string means the key has no shortcut. With one, the action must also be
            // added to the window, since Qt fires a shortcut only for an action that belongs to a
            // widget.
            if (*key.shortcut) {
                action->setShortcut(QKeySequence(QString::fromLatin1(key.shortcut)));
                addAction(action);
            }
            // The index is captured by value, so each action keeps its own key number after the
            // loop has moved on.
            connect(action, &QAction::triggered, this, [this, index] { clickKeyPad(index); });
            keyActions_[static_cast<std::size_t>(index)] = action;
            auto* button =
                pageparts::commandButton(action->text(), QString("ButtonPad%1").arg(index));
            button->setFont(font);
            button->setFixedSize(kPadButtonWidth, kPadButtonHeight);
            // Clicking a key must not take the focus from the input line that receives its text.
            button->setFocusPolicy(Qt::NoFocus);
            button->setToolTip(action->toolTip());
            button->setAccessibleName(QString::fromUtf8(key.accessibleName));
            button->setAccessibleDescription(QString::fromUtf8(key.description));
            pageparts::showAction(button, action);
            buttonPad_[static_cast<std::size_t>(index)] = button;
            // Grid row 1 stays empty: a little space under "Clear", "Del" and "Entry".
            grid->addWidget(button, row == 0 ? 0 : row + 1, column);
        }
    }
    // Key row 0 sits in grid row 0 and key row 1 in grid row 2, so grid row 1 has no button to
    // give it height; this minimum of 6 pixels makes the gap.
    grid->setRowMinimumHeight(1, 6);
    return pad;
}

QWidget* Calc::createRightColumn() {
    auto picture = [](const QIcon& icon, const QString& caption, const QString& name) {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setIcon(icon);
        button->setIconSize(QSize(24, 24));
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedWidth(kPadButtonWidth);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    const auto commands = pagecommands::window();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const pagecommands::Command& command = commands[i];
        auto* action = new QAction(QString::fromUtf8(command.text), this);
        action->setObjectName(QString::fromLatin1(command.objectName) + QStringLiteral("Action"));
        action->setToolTip(QString::fromUtf8(command.toolTip));
        if (*command.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut)));
            addAction(action);
        }
        // Stored by position but looked up by WindowCommand, so the command table must list its
        // entries in the order of that enumeration. A mismatch would tie a button to another
        // command's action.
        windowActions_[i] = action;
    }
    // Gives a button the tip, description and action of one command. It reads windowActions_, so
    // it can be used only after the loop above.
    const auto button = [this, commands](QAbstractButton* b, pagecommands::WindowCommand c) {
        QAction* action = windowActions_[c];
        b->setToolTip(action->toolTip());
        b->setAccessibleDescription(QString::fromUtf8(commands[c].description));
        pageparts::showAction(b, action);
    };
    const auto text = [this](pagecommands::WindowCommand c) { return windowActions_[c]->text(); };
    openMemory_ = picture(pictures::open(), text(pagecommands::OpenMemory), "OpenMemory");
    saveMemory_ = picture(pictures::save(), text(pagecommands::SaveMemory), "SaveMemory");
    stopCalc_ = picture(pictures::stop(), text(pagecommands::StopCalc), "StopCalc");
    button(openMemory_, pagecommands::OpenMemory);
    button(saveMemory_, pagecommands::SaveMemory);
    button(stopCalc_, pagecommands::StopCalc);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->setSpacing(3);
    pictureRow->addWidget(openMemory_);
    pictureRow->addWidget(saveMemory_);
    pictureRow->addWidget(stopCalc_);

    exit_ = pageparts::commandButton(text(pagecommands::Exit), "Exit");
    button(exit_, pagecommands::Exit);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(pictureRow);
    layout->addSpacing(10);
    layout->addWidget(createKeyPad());
    layout->addStretch(1);
    layout->addWidget(exit_);
    return column;
}

void Calc::createConnections() {
    connect(tabs_, &QTabWidget::currentChanged, this, &Calc::applyPageRules);
    // The lambdas below read calculator_ when a signal arrives, not when they are connected, so it
    // must stay valid for as long as the page can send signals.
    calculator_ = &attachCalculatorController(*this);
    connect(calculatorPage_, &PageWidget::lineEntered, this, [this] { calculator_->enterLine(); });
    connect(calculatorPage_, &PageWidget::padClicked, this,
            [this](int i) { calculator_->clickPad(i); });
    // The graphing and solver pages' commands attach to these (attachGraphingCommands,
    // attachSolverController); each handles its own "mode" and its own guards.
    connect(graphingPage_, &PageWidget::padClicked, this, &Calc::graphPadClicked);
    connect(solverPage_, &PageWidget::padClicked, this, &Calc::solverPadClicked);
    connect(solverPage_, &PageWidget::lineEntered, this, &Calc::solverLineEntered);
    using pagecommands::WindowCommand;
    connect(windowActions_[WindowCommand::OpenMemory], &QAction::triggered, this,
            &Calc::openMemoryClicked);
    connect(windowActions_[WindowCommand::SaveMemory], &QAction::triggered, this,
            &Calc::saveMemoryClicked);
    connect(windowActions_[WindowCommand::StopCalc], &QAction::triggered, this,
            [this] { busyState_->requestStop(); });
    connect(windowActions_[WindowCommand::Exit], &QAction::triggered, this, &Calc::exitProgram);

    connect(calculatorPage_, &CalculatorPageWidget::historyLineDoubleClicked, this, [this] {
        // The line is recalled first and the focus moved afterwards, so typing goes on in the
        // input line instead of the history list.
        calculator_->entry();
        focusCurrentInputLine();
    });
    // Every change of the variable list's selection counts as a click on it.
    connect(solverPage_, &SolverPageWidget::currentRowChanged, this, &Calc::showVarListValue);
    // Passed on directly, unlike a change of selection, which goes through showVarListValue() and
    // its check for a row below 0. Both end in varListClicked, so its receivers handle the two
    // alike.
    connect(solverPage_, &SolverPageWidget::selectedLineClicked, this, &Calc::varListClicked);
}

void Calc::createUndo() {
    // The hooks are functions, not values, so the page and the busy state are read when a step is
    // undone and not when the window is built.
    SessionUndo::Window hooks;
    hooks.currentPage = [this] { return currentPage(); };
    hooks.busy = [this] { return busy(); };
    hooks.showPage = [this](int page) { return showPageForUndo(page); };
    undo_ = new SessionUndo(*this, std::move(hooks));
    undo_->watch(calculatorPage_->inputLine(), CalculatorPage);
    undo_->watch(graphingPage_->inputLine(), GraphingPage);
    undo_->watch(solverPage_->inputLine(), SolverPage);
}

// A step is undone where it was made, with that page's input line on view.
bool Calc::showPageForUndo(int k) {
    PageWidget& target = page(k);
    if (tabs_->currentWidget() != &target) {
        // Refuses only a switch of pages while the tabs are disabled. A step on the page already
        // on view skips this test and can go ahead.
        if (!tabs_->tabBar()->isEnabled()) return false;
        // The switch emits currentChanged, so applyPageRules() has set the keys and the focus for
        // the target page before its line is checked below.
        tabs_->setCurrentWidget(&target);
    }
    if (!target.lineOnView()) {
        // As "function" does on the graphing page: the line comes back into view with the key
        // pad.
        ButtonPadEnable();
        target.showLine();
        target.line().widget()->setFocus();
    }
    return true;
}

// Every change of the variable list's selection counts as a click on it, a memory image's
// selection included; the solver page's controller shows the line's value.
void Calc::showVarListValue(int row) {
    // A negative row stands for no selection and is dropped, so receivers of varListClicked get a
    // row of 0 or more from here.
    if (row >= 0) emit varListClicked(row);
}

void Calc::setStartState() {
    // The window opens on the solver page without running the page-switch rules, so "Del"
    // stays shown (and disabled) there.
    tabs_->blockSignals(true);
    tabs_->setCurrentIndex(SolverPage);
    tabs_->blockSignals(false);
    buttonPad_[keypad::Del]->setVisible(true);
    keyActions_[keypad::Del]->setEnabled(false);
    windowActions_[pagecommands::StopCalc]->setEnabled(false);
    graphingPage_->setGraphShown(false);
    status_->setText(QString::fromUtf8(kBanner));
    // With the signals blocked above, applyPageRules() did not run, so the focus it would have
    // given the line is set here.
    inputLineWidget(SolverPage)->setFocus();
}

// ---- pages ----

int Calc::currentPage() const {
    return tabs_->currentIndex();
}

void Calc::setCurrentPage(int k) {
    tabs_->setCurrentIndex(k);
}

PageWidget& Calc::page(int k) {
    // at() checks the index, and the cast turns a negative page into a very large number, so -1 is
    // caught as out of range just as 3 is.
    return *pages_.at(static_cast<std::size_t>(k));
}

PageWidget& Calc::shownPage() {
    return page(currentPage());
}

void Calc::applyPageRules(int k) {
    PageWidget& shown = page(k);
    // Visibility depends on the page, while whether the key can be used is decided separately
    // below. A hidden button alone would leave the action's shortcut working.
    buttonPad_[keypad::Del]->setVisible(shown.showsHistory());
    // The key pad puts text into the line, so it is usable only with the line on view.
    const bool lineOnView = shown.lineOnView();
    for (QAction* action : keyActions_)
        action->setEnabled(lineOnView);
    // Must follow the loop, which enables "Del" together with the other keys whenever the line is
    // on view.
    updateDelButton();
    // When the line is not on view the focus is left alone, since a hidden widget cannot take
    // typed text.
    if (lineOnView) shown.line().widget()->setFocus();
    // Sent last, so receivers find the keys and the focus already settled for the new page.
    emit currentPageChanged(k);
}

// "Del" deletes a history line, so it acts only where the history is on view.
void Calc::updateDelButton() {
    // Only ever disables. Enabling is left to the callers, which set all the keys first and then
    // call this to take "Del" back out.
    if (!shownPage().showsHistory()) keyActions_[keypad::Del]->setEnabled(false);
}

bool Calc::graphDirty() const {
    return graphingPage_->graphDirty();
}

void Calc::setGraphDirty(bool dirty) {
    graphingPage_->setGraphDirty(dirty);
}

void Calc::setGraphWidget(QWidget* graph) {
    graphingPage_->setGraphWidget(graph);
}

QWidget* Calc::graphWidget() const {
    return graphingPage_->graphWidget();
}

void Calc::setGraphShown(bool shown) {
    graphingPage_->setGraphShown(shown);
}

bool Calc::graphShown() const {
    return graphingPage_->graphShown();
}

// ---- input lines and controls ----

InputLine& Calc::inputLine(int k) {
    return *inputs_.at(static_cast<std::size_t>(k));
}

QWidget* Calc::inputLineWidget(int k) {
    return inputLine(k).widget();
}

std::string Calc::inputText(int k) {
    return inputLine(k).text();
}

void Calc::setInputText(int k, std::string_view text) {
    inputLine(k).setText(text);
}

void Calc::AddInputLine(std::string_view Text) {
    InputLine& line = inputLine(currentPage());
    // Inserts at the caret of the page on view, so the same key press serves whichever page is
    // current.
    line.insertAt(line.caret(), Text);
}

QListView* Calc::textWindow() {
    return calculatorPage_->historyView();
}

QListView* Calc::varListView() {
    return solverPage_->varListView();
}

QWidget* Calc::pageWidget(int k) {
    return &page(k);
}
// ---- mode settings ----

CalcMode& Calc::modeDialog() {
    // Made on first use and then kept, so the connections below are made once. As a child of this
    // window it is deleted with it.
    if (!modeDialog_) {
        modeDialog_ = new CalcMode(settings_, this);
        describeControls(*modeDialog_);
        connect(modeDialog_, &CalcMode::graphSettingsChanged, this,
                [this] { setGraphDirty(true); });
        connect(modeDialog_, &CalcMode::aboutClicked, this, [this] {
            busyState_->requestStop();  // a running computation ends at its next poll
            emit aboutRequested();
        });
    }
    return *modeDialog_;
}

void Calc::modeDialogShowSettings() {
    // Before the dialog is first opened there is nothing to refresh: callers have already changed
    // settings_, and the dialog is made on that same object.
    if (modeDialog_) modeDialog_->showSettings();
}

void Calc::showModeDialog() {
    CalcMode& dialog = modeDialog();
    // show() alone would not bring forward a dialog that is already open behind another window,
    // hence the raise and the activation.
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

// ---- busy state ----

void Calc::setStatus(std::string_view text) {
    // Takes bytes in code page 437. Text that is already Unicode goes to showStatus() instead, as
    // converting it here would garble characters beyond ASCII.
    showStatus(fromCp437(text));
}

void Calc::showStatus(const QString& text) {
    status_->setText(text);
    status_->repaint();  // the event loop may not run again until the computation yields
}

void Calc::ButtonPadDisable() {
    // Disabling the actions rather than the buttons stops the keys' shortcuts as well.
    for (QAction* action : keyActions_)
        action->setEnabled(false);
}

void Calc::ButtonPadEnable() {
    for (QAction* action : keyActions_)
        action->setEnabled(true);
    // The loop has just enabled "Del" too, so its rule is applied again afterwards.
    updateDelButton();
}

void Calc::setMemoryButtonsEnabled(bool enabled) {
    windowActions_[pagecommands::OpenMemory]->setEnabled(enabled);
    windowActions_[pagecommands::SaveMemory]->setEnabled(enabled);
}

// Only the tabs themselves: the pages' input lines and lists stay usable while busy.
void Calc::setTabSwitchingEnabled(bool enabled) {
    // showPageForUndo() reads this state to tell whether it may change pages, so it matters beyond
    // the look of the tabs.
    tabs_->tabBar()->setEnabled(enabled);
}

// ---- tool tips ----

void Calc::applyToolTips() {
    const auto tip = [](QWidget* widget, const char* text) {
        // A null text leaves the widget's present tool tip as it is.
        if (widget && text) widget->setToolTip(QString::fromUtf8(text));
    };
    for (int page = 0; page < 3; ++page) {
        tabs_->setTabToolTip(page, QString::fromUtf8(tips::pageTab(page)));
        tip(inputs_[page]->widget(), tips::inputLine(page));
    }
}

// ---- shutdown ----

void Calc::exitProgram() {
    // closeAllWindows() below leads to closeEvent(), which finds exiting_ already true and skips
    // its own request. One exit therefore emits exitRequested once, whether it began with the
    // command or with the title bar.
    if (!exiting_) {
        exiting_ = true;
        busyState_->requestStop();  // a running computation gives up at its next poll
        emit exitRequested();
    }
    // Every window goes, shown or hidden; closing this one asks for no second save.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void Calc::closeEvent(QCloseEvent* event) {
    if (!exiting_) {
        // Set before the signal is sent, so a receiver that closes the window again does not start
        // a second round.
        exiting_ = true;
        busyState_->requestStop();
        // Sent while the window and its pages still exist, so a directly connected receiver can
        // read their contents.
        emit exitRequested();
    }
    event->accept();
    if (modeDialog_) modeDialog_->hide();
    // quit() does not interrupt code that is running; the event loop ends once control is back in
    // it. That is why a computation is asked to stop first.
    QCoreApplication::quit();
}

}  // namespace curv
