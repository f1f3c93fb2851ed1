/*
 * Builds the controls of the three pages and turns what the user does with them into signals. A
 * page's constructor creates its input line and content area, then adds the row that
 * createCommandRow makes from the page's command table. A button click triggers the button's
 * action, and the action, whether set off by click or shortcut, emits padClicked. The calculator
 * and solver pages keep references to their LineList objects, which must therefore outlive them.
 */
#include "shell/ui/PageWidgets.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "calculator/ui/InputLine.h"
#include "calculator/ui/LineListModel.h"
#include "calculator/ui/LineListView.h"
#include "engine/LineList.h"
#include "shell/ui/PageParts.h"

namespace curv {

using pageparts::commandButton;
using pageparts::commandRow;
using pageparts::kContentHeight;
using pageparts::kContentWidth;
using pageparts::lineFont;

namespace {

void moveSelection(LineList& list, int step) {
    const int current = list.current();
    if (step > 0 && current >= 0 && current < list.count() - 1) list.setCurrent(current + 1);
    if (step < 0 && current > 0) list.setCurrent(current - 1);
}

}  // namespace

// The table may hold at most eight entries, because the local arrays and pad_ and actions_ have
// eight places and are indexed without a check.
QWidget* PageWidget::createCommandRow(std::span<const pagecommands::Command> table) {
    std::array<const char*, 8> captions{};
    std::array<int, 8> slotOf{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const pagecommands::Command& command = table[i];
        captions[i] = command.text;
        slotOf[i] = command.slot;
        // An entry without an object name gets no button or action. Its places in pad_ and
        // actions_ stay null, and commandRow then leaves the slot empty.
        if (!command.objectName) continue;
        const QString name = QString::fromLatin1(command.objectName);
        auto* action = new QAction(QString::fromUtf8(command.text), this);
        action->setObjectName(name + QStringLiteral("Action"));
        if (command.toolTip) action->setToolTip(QString::fromUtf8(command.toolTip));
        // An empty string means no shortcut. The pointer is read here, so unlike toolTip and
        // accessibleName it must not be null.
        if (*command.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut)));
            // The shortcut acts only while the focus is on this page or a widget inside it. For
            // that the action must belong to the page, which addAction sees to.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);
        }
        auto* button = commandButton(action->text(), name);
        if (command.toolTip) button->setToolTip(action->toolTip());
        if (command.accessibleName)
            button->setAccessibleName(QString::fromUtf8(command.accessibleName));
        button->setAccessibleDescription(QString::fromUtf8(command.description));
        button->setVisible(command.shown);
        // The busy state disables the actions, and with them the buttons.
        pageparts::showAction(button, action);
        const int index = static_cast<int>(i);
        // The signal carries the index in the table, not the slot: an entry at index 2 shown in
        // slot 5 emits padClicked(2). That is also the index pad() and action() take.
        connect(action, &QAction::triggered, this, [this, index] { emit padClicked(index); });
        pad_[i] = button;
        actions_[i] = action;
    }
    return commandRow(pad_.data(), captions.data(), slotOf.data(), static_cast<int>(table.size()));
}

// ---- calculator ----

CalculatorPageWidget::CalculatorPageWidget(LineList& history, QWidget* parent)
    : PageWidget(parent),
      history_(history),
      historyModel_(std::make_unique<LineListModel>(history)) {
    // The controls are created without a parent; adding them to the page's layout below makes them
    // its children, and the page then deletes them.
    line_ = new OneLineInput;
    line_->setObjectName("InputLine0");
    line_->setFont(lineFont());
    historyView_ = new LineListView(*historyModel_);
    historyView_->setObjectName("TextWindow");
    historyView_->setFont(lineFont());
    historyView_->setMinimumSize(kContentWidth, kContentHeight);

    connect(historyView_, &QListView::doubleClicked, this,
            &CalculatorPageWidget::historyLineDoubleClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(line_);
    layout->addWidget(historyView_, 1);
    layout->addWidget(createCommandRow(pagecommands::calculatorPage()));
}

// Defined here, where LineListModel is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete the model.
CalculatorPageWidget::~CalculatorPageWidget() = default;

InputLine& CalculatorPageWidget::line() {
    return *line_;
}

bool CalculatorPageWidget::enterLine() {
    emit lineEntered();
    return true;
}

void CalculatorPageWidget::stepSelection(int step) {
    moveSelection(history_, step);
}

// ---- graphing ----

GraphingPageWidget::GraphingPageWidget(QWidget* parent) : PageWidget(parent) {
    line_ = new MultiLineInput;
    line_->setObjectName("InputLine1");
    line_->setFont(lineFont());
    // The first widget added to a stack becomes the current one, so the equation list is on view
    // until setGraphShown(true) finds a picture.
    area_ = new QStackedWidget;
    area_->addWidget(line_);
    area_->setMinimumSize(kContentWidth, kContentHeight);

    // Any change of the equation list, typed or inserted, means the graph must be drawn anew.
    connect(line_, &QPlainTextEdit::textChanged, this, [this] { dirty_ = true; });

    auto* layout = new QVBoxLayout(this);
    // The equation list is this page's input line and fills the content area itself.
    layout->addWidget(area_, 1);
    layout->addWidget(createCommandRow(pagecommands::graphingPage()));
}

InputLine& GraphingPageWidget::line() {
    return *line_;
}

// removeWidget only takes the old picture out of the stack, so it has to be deleted separately,
// and deleteLater lets events in progress finish first. If that picture was on view, the stack
// falls back to the equation list. The new one is added behind it and waits for setGraphShown;
// null leaves the list alone in the stack.
void GraphingPageWidget::setGraphWidget(QWidget* graph) {
    if (graphWidget_) {
        area_->removeWidget(graphWidget_);
        graphWidget_->deleteLater();
    }
    graphWidget_ = graph;
    if (graph) area_->addWidget(graph);
}

// Asking for the graph when no picture has been set shows the equation list instead.
void GraphingPageWidget::setGraphShown(bool shown) {
    if (shown && graphWidget_) {
        area_->setCurrentWidget(graphWidget_);
    } else {
        area_->setCurrentWidget(line_);
    }
}

bool GraphingPageWidget::graphShown() const {
    return graphWidget_ && area_->currentWidget() == graphWidget_;
}

// ---- solver ----

SolverPageWidget::SolverPageWidget(LineList& varList, QWidget* parent)
    : PageWidget(parent),
      varList_(varList),
      varListModel_(std::make_unique<LineListModel>(varList)) {
    line_ = new OneLineInput;
    line_->setObjectName("InputLine2");
    line_->setFont(lineFont());
    varListView_ = new LineListView(*varListModel_);
    varListView_->setObjectName("VarList");
    varListView_->setFont(lineFont());
    varListView_->setMinimumSize(kContentWidth, kContentHeight);

    // This signal comes from the model, while the clicks and the focus below come from the view.
    connect(varListModel_.get(), &LineListModel::currentRowChanged, this,
            &SolverPageWidget::currentRowChanged);
    connect(varListView_, &LineListView::selectedLineClicked, this,
            &SolverPageWidget::selectedLineClicked);
    // Passes the focus straight on to the input line, so keys typed after a click in the list
    // still reach the line.
    connect(varListView_, &LineListView::focusEntered, this, [this] { line_->setFocus(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(line_);
    layout->addWidget(varListView_, 1);
    layout->addWidget(createCommandRow(pagecommands::solverPage()));
}

SolverPageWidget::~SolverPageWidget() = default;

InputLine& SolverPageWidget::line() {
    return *line_;
}

bool SolverPageWidget::enterLine() {
    emit lineEntered();
    return true;
}

void SolverPageWidget::stepSelection(int step) {
    moveSelection(varList_, step);
}

}  // namespace curv
