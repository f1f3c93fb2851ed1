#include "shell/ui/PageWidgets.h"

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

// ---- calculator ----

CalculatorPageWidget::CalculatorPageWidget(LineList& history, QWidget* parent)
    : PageWidget(parent),
      history_(history),
      historyModel_(std::make_unique<LineListModel>(history)) {
    line_ = new OneLineInput;
    line_->setObjectName("InputLine0");
    line_->setFont(lineFont());
    historyView_ = new LineListView(*historyModel_);
    historyView_->setObjectName("TextWindow");
    historyView_->setFont(lineFont());
    historyView_->setMinimumSize(kContentWidth, kContentHeight);

    static const char* const captions[8] = {"calculus", "math", "constant", "convert",
                                            "boolean",  "mode", "print",    "catalog"};
    static const int slotOf[8] = {5, 6, 1, 3, 4, 2, 7, 8};
    for (int i = 0; i < 8; ++i) {
        pad_[i] = commandButton(captions[i], QString("CalcPad%1").arg(i));
        pad_[i]->setVisible(i == 5);
    }
    connect(pad_[5], &QPushButton::clicked, this, [this] { emit padClicked(5); });
    connect(historyView_, &QListView::doubleClicked, this,
            &CalculatorPageWidget::historyLineDoubleClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(line_);
    layout->addWidget(historyView_, 1);
    layout->addWidget(commandRow(pad_.data(), captions, slotOf, 8));
}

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
    area_ = new QStackedWidget;
    area_->addWidget(line_);
    area_->setMinimumSize(kContentWidth, kContentHeight);

    static const char* const captions[8] = {"function", "mode", "trace", "range",
                                            "eval",     "math", "print", "graph"};
    static const int slotOf[8] = {1, 2, 4, 3, 5, 6, 7, 8};
    for (int i = 0; i < 8; ++i) {
        pad_[i] = commandButton(captions[i], QString("GraphPad%1").arg(i));
        pad_[i]->setVisible(i != 2 && i != 4 && i != 5);
        connect(pad_[i], &QPushButton::clicked, this, [this, i] { emit padClicked(i); });
    }
    // Any change of the equation list, typed or inserted, means the graph must be drawn anew.
    connect(line_, &QPlainTextEdit::textChanged, this, [this] { dirty_ = true; });

    auto* layout = new QVBoxLayout(this);
    // The equation list is this page's input line and fills the content area itself.
    layout->addWidget(area_, 1);
    layout->addWidget(commandRow(pad_.data(), captions, slotOf, 8));
}

InputLine& GraphingPageWidget::line() {
    return *line_;
}

void GraphingPageWidget::setGraphWidget(QWidget* graph) {
    if (graphWidget_) {
        area_->removeWidget(graphWidget_);
        graphWidget_->deleteLater();
    }
    graphWidget_ = graph;
    if (graph) area_->addWidget(graph);
}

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

    static const char* const captions[8] = {"graph", "solve", "mode", "range", "", "trace", "", ""};
    static const int slotOf[8] = {8, 1, 2, 3, 0, 4, 0, 0};
    for (int i : {0, 1, 2, 3, 5}) {
        pad_[i] = commandButton(captions[i], QString("SolverPad%1").arg(i));
        pad_[i]->setVisible(i != 5);
        connect(pad_[i], &QPushButton::clicked, this, [this, i] { emit padClicked(i); });
    }
    connect(varListModel_.get(), &LineListModel::currentRowChanged, this,
            &SolverPageWidget::currentRowChanged);
    connect(varListView_, &LineListView::selectedLineClicked, this,
            &SolverPageWidget::selectedLineClicked);
    connect(varListView_, &LineListView::focusEntered, this, [this] { line_->setFocus(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(line_);
    layout->addWidget(varListView_, 1);
    layout->addWidget(commandRow(pad_.data(), captions, slotOf, 6));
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
