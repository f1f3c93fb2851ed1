#include "solver/ui/ParameterPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/ui/Cp437Text.h"
#include "solver/Sensitivity.h"
#include "solver/VarList.h"
#include "solver/ui/ParameterAnimation.h"
#include "solver/ui/ParameterPanelHost.h"

namespace curv {

namespace {

// A page's search or plot is running when a slider moves: the update waits this long and tries
// again, so that it never runs inside the other computation's yield.
constexpr int kBusyRetryMs = 20;

enum Column { NameColumn, FromColumn, SliderColumn, ToColumn, StepColumn, ValueColumn, DColumn };

QString numberShown(double value) {
    return fromCp437(displayText(value));
}

QString settingsKey(const std::string& name, const char* part) {
    return QString::fromLatin1(ParameterPanel::kSettingsGroup) + QLatin1Char('/') +
           fromCp437(name) + QLatin1Char('/') + QLatin1String(part);
}

}  // namespace

ParameterPanel::ParameterPanel(ParameterPanelHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool), host_(host) {
    setObjectName("ParameterPanel");
    setWindowTitle(QStringLiteral("Parameters"));
    heading_ = new QLabel;
    heading_->setObjectName("ParameterHeading");
    note_ = new QLabel;
    note_->setObjectName("ParameterNote");
    rowsWidget_ = new QWidget;
    grid_ = new QGridLayout(rowsWidget_);
    grid_->setColumnStretch(SliderColumn, 1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(rowsWidget_);
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(760, 170);
    animation_ = new ParameterAnimation(*this, host_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(scroll, 1);
    layout->addWidget(animation_->controls());
    layout->addWidget(note_);
    syncWithList();
}

ParameterPanel::~ParameterPanel() = default;

void ParameterPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncWithList();
}

void ParameterPanel::hideEvent(QHideEvent* event) {
    animation_->stop();
    QWidget::hideEvent(event);
}

// ---- rows ----------------------------------------------------------------------------------

ParameterPanel::Shape ParameterPanel::shapeOfList() const {
    const LineList& list = host_.varList();
    Shape shape;
    shape.equation = list.line(0);
    const int k = solverTarget(list);
    // Only a variable line can be the unknown here: the equation line's own x has no line.
    if (k < 1) return shape;
    shape.unknown = k;
    for (int i = 1; i < list.count(); ++i) {
        const VarLineParts parts = splitVarLine(list.line(i));
        shape.names.emplace_back(i == k || !parts.hasSeparator ? std::string_view() : parts.name);
    }
    return shape;
}

void ParameterPanel::syncWithList() {
    if (updating_ || syncing_) return;
    syncing_ = true;
    const Shape shape = shapeOfList();
    if (!built_ || !(shape == shape_)) rebuildRows(shape);
    // A solve on the page or a value typed there: the next move starts from the answer in the
    // line, and the rates of change are those at it.
    if (shape_.unknown >= 1) {
        if (const auto root = varLineNumber(host_.varList().line(shape_.unknown))) lastRoot_ = root;
    }
    showValues();
    showSensitivities();
    syncing_ = false;
}

void ParameterPanel::scheduleSync() {
    if (syncScheduled_) return;
    syncScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        syncScheduled_ = false;
        if (isVisible()) syncWithList();
    });
}

void ParameterPanel::rebuildRows(const Shape& shape) {
    animation_->stop();
    if (dragging_) {
        // The held slider goes with its row and will tell of no release: the drag ends here.
        dragging_ = false;
        releasePending_ = false;
        endChange();
    }
    for (Row& row : rows_) {
        for (QWidget* w : std::initializer_list<QWidget*>{row.label, row.from, row.slider, row.to,
                                                          row.step, row.value, row.sensitivity}) {
            // Later: the rows may be rebuilt while a slider of theirs is still held.
            w->hide();
            w->deleteLater();
        }
    }
    rows_.clear();
    shape_ = shape;
    built_ = true;
    const LineList& list = host_.varList();
    if (shape.unknown < 1) {
        heading_->setText(QStringLiteral(
            "Select the variable to solve for on the solver page; every other one gets a "
            "slider here."));
        lastRoot_.reset();
        animation_->rowsChanged();
        return;
    }
    for (std::size_t i = 0; i < shape.names.size(); ++i) {
        if (!shape.names[i].empty()) addRow(static_cast<int>(i) + 1, shape.names[i]);
    }
    lastRoot_ = varLineNumber(list.line(shape.unknown));
    showSensitivities();
    animation_->rowsChanged();
}

void ParameterPanel::addRow(int line, const std::string& name) {
    const int index = static_cast<int>(rows_.size());
    Row row;
    row.line = line;
    row.name = name;
    row.range = keptRange(name, varLineValue(host_.varList().line(line)));
    row.plan = parameterPositions(row.range);
    row.label = new QLabel(fromCp437(name));
    row.from = new QLineEdit;
    row.to = new QLineEdit;
    row.step = new QLineEdit;
    for (QLineEdit* box : {row.from, row.to, row.step}) {
        box->setFixedWidth(78);
        box->setValidator(newCp437Validator(box));
        connect(box, &QLineEdit::editingFinished, this, [this, index] { editRange(index); });
    }
    row.from->setToolTip(QStringLiteral("The slider's left end"));
    row.to->setToolTip(QStringLiteral("The slider's right end"));
    row.step->setToolTip(QStringLiteral("One step of the slider"));
    row.slider = new QSlider(Qt::Horizontal);
    row.slider->setObjectName(QStringLiteral("ParameterSlider_") + fromCp437(name));
    row.slider->setAccessibleName(fromCp437(name));
    row.slider->setToolTip(QStringLiteral("%1: writes its value into its line as it moves, and the "
                                          "selected variable is solved again")
                               .arg(fromCp437(name)));
    row.slider->setMinimumWidth(130);
    row.value = new QLabel;
    row.value->setMinimumWidth(90);
    row.sensitivity = new QLabel;
    row.sensitivity->setMinimumWidth(140);
    connect(row.slider, &QSlider::valueChanged, this,
            [this, index](int position) { positionChanged(index, position); });
    connect(row.slider, &QSlider::sliderPressed, this, &ParameterPanel::startDrag);
    connect(row.slider, &QSlider::sliderReleased, this, &ParameterPanel::finishDrag);
    grid_->addWidget(row.label, index, NameColumn);
    grid_->addWidget(row.from, index, FromColumn);
    grid_->addWidget(row.slider, index, SliderColumn);
    grid_->addWidget(row.to, index, ToColumn);
    grid_->addWidget(row.step, index, StepColumn);
    grid_->addWidget(row.value, index, ValueColumn);
    grid_->addWidget(row.sensitivity, index, DColumn);
    rows_.push_back(row);
    showRange(rows_.back());
}

void ParameterPanel::showRange(Row& row) {
    row.from->setText(numberShown(row.range.from));
    row.to->setText(numberShown(row.range.to));
    row.step->setText(numberShown(row.range.step));
    const QSignalBlocker block(row.slider);
    row.slider->setRange(0, static_cast<int>(row.plan.count) - 1);
    row.slider->setPageStep(std::max(1, static_cast<int>(row.plan.count) / 10));
}

// Every row shows its line's value, its slider at the nearest position; a slider held by the
// mouse stays where the mouse has it.
void ParameterPanel::showValues() {
    const LineList& list = host_.varList();
    if (shape_.unknown >= 1) {
        // The unknown's line as the page shows it: its answer, or nothing after a failed solve.
        const std::string& line = list.line(shape_.unknown);
        heading_->setText(QStringLiteral("Solving for %1 as the sliders move:   %2")
                              .arg(fromCp437(splitVarLine(line).name), fromCp437(line)));
    }
    for (Row& row : rows_) {
        const double value = varLineValue(list.line(row.line));
        row.value->setText(QStringLiteral("= ") + numberShown(value));
        if (row.slider->isSliderDown()) continue;
        const QSignalBlocker block(row.slider);
        row.slider->setValue(static_cast<int>(nearestPosition(row.plan, value)));
    }
}

ParameterRange ParameterPanel::keptRange(const std::string& name, double value) const {
    const QSettings settings;
    const QVariant from = settings.value(settingsKey(name, "from"));
    const QVariant to = settings.value(settingsKey(name, "to"));
    const QVariant step = settings.value(settingsKey(name, "step"));
    if (from.isValid() && to.isValid() && step.isValid()) {
        const ParameterRange kept{from.toDouble(), to.toDouble(), step.toDouble()};
        if (parameterPositions(kept).problem == SweepProblem::None) return kept;
    }
    return defaultParameterRange(value);
}

void ParameterPanel::keepRange(const Row& row) const {
    QSettings settings;
    settings.setValue(settingsKey(row.name, "from"), row.range.from);
    settings.setValue(settingsKey(row.name, "to"), row.range.to);
    settings.setValue(settingsKey(row.name, "step"), row.range.step);
}

// A box of the range was left: the range takes the three numbers when they make one (read by
// the leading-number rule, as every box of the program reads numbers); else the boxes show the
// range as it was and the note says why.
void ParameterPanel::editRange(int index) {
    if (index < 0 || index >= rowCount()) return;
    Row& row = rows_[static_cast<std::size_t>(index)];
    const auto read = [](const QLineEdit* box) {
        return leadingNumber(toCp437(box->text()).value_or(std::string()));
    };
    const ParameterRange edited{read(row.from), read(row.to), read(row.step)};
    if (edited == row.range) {
        showRange(row);
        return;
    }
    const SweepPlan plan = parameterPositions(edited);
    if (plan.problem != SweepProblem::None) {
        note_->setText(QStringLiteral("Range of %1 not changed: %2")
                           .arg(fromCp437(row.name),
                                QString::fromLatin1(sweepProblemText(plan.problem).data())));
        showRange(row);
        return;
    }
    note_->clear();
    row.range = edited;
    row.plan = plan;
    keepRange(row);
    showRange(row);
    showValues();
}

// ---- updates --------------------------------------------------------------------------------

void ParameterPanel::positionChanged(int row, int position) {
    pending_ = Pending{row, position};
    // An update under way takes the newest position up when it ends.
    if (updating_) return;
    runPending();
}

void ParameterPanel::runPending() {
    if (updating_ || !pending_) return;
    if (host_.busy()) {
        // Another search or plot is running and has yielded to this event.
        QTimer::singleShot(kBusyRetryMs, this, &ParameterPanel::runPending);
        return;
    }
    updating_ = true;
    while (pending_) {
        const Pending next = *pending_;
        pending_.reset();
        const bool ownStep = !changeOpen_;
        if (ownStep) beginChange();
        host_.outsideSteps([&] { apply(next); });
        if (ownStep) endChange();
    }
    updating_ = false;
    if (releasePending_) finishDrag();
    emit updated();
}

void ParameterPanel::apply(const Pending& pending) {
    if (pending.row < 0 || pending.row >= rowCount() || !(shapeOfList() == shape_)) return;
    Row& row = rows_[static_cast<std::size_t>(pending.row)];
    const double value = row.plan.value(static_cast<std::size_t>(pending.position));
    LineList& list = host_.varList();
    const ModeSettings& settings = host_.settings();
    const EvalContext ctx{settings, nullptr};
    const SolverPageSolve outcome =
        resolveWithHeld(list, HeldChange{shape_.unknown, row.line, value, lastRoot_}, ctx, host_);
    // A failed solve has cleared the unknown's value; the next position starts from the last
    // root found.
    if (const std::optional<double> root = varLineNumber(list.line(shape_.unknown))) {
        lastRoot_ = root;
    }
    ++updatesRun_;
    showValues();
    showSensitivities();
    if (host_.solverGraphShown()) {
        host_.replotSolverGraph(SolverGraphText(list));
        // The plot has said "Done": a failed solve keeps its word on the status line.
        if (outcome.error != CalcError::None) host_.setStatus(solverErrorText(outcome.error));
    }
}

void ParameterPanel::showSensitivities() {
    if (rows_.empty()) return;
    const LineList& list = host_.varList();
    const ModeSettings& settings = host_.settings();
    const EvalContext ctx{settings, nullptr};
    const bool solved = varLineNumber(list.line(shape_.unknown)).has_value();
    const QString unknown = fromCp437(splitVarLine(list.line(shape_.unknown)).name);
    const std::vector<Sensitivity> found =
        solved ? sensitivities(list, shape_.unknown, ctx) : std::vector<Sensitivity>();
    for (Row& row : rows_) {
        QString text = QStringLiteral("d%1/d%2 ").arg(unknown, fromCp437(row.name));
        std::optional<double> value;
        for (const Sensitivity& s : found) {
            if (s.line == row.line) value = s.value;
        }
        text += value ? QStringLiteral("= ") + numberShown(shownSensitivity(*value))
                      : QStringLiteral("undefined");
        row.sensitivity->setText(text);
    }
}

// A change of the list (one position, or a whole drag) becomes one undo step when it ends: the
// list goes back to how it was, and the step puts it where the change took it.
void ParameterPanel::beginChange() {
    before_ = host_.varList().lines();
    beforeCurrent_ = host_.varList().current();
    changeOpen_ = true;
}

void ParameterPanel::endChange() {
    if (!changeOpen_) return;
    changeOpen_ = false;
    LineList& list = host_.varList();
    std::vector<std::string> after = list.lines();
    const int current = list.current();
    if (after == before_) return;
    const bool wasUpdating = updating_;
    updating_ = true;  // the list is only put back and forth here
    host_.outsideSteps([&] { list.assign(before_, beforeCurrent_); });
    host_.asOneStep("Parameter", [&] { list.assign(std::move(after), current); });
    updating_ = wasUpdating;
}

void ParameterPanel::startDrag() {
    if (dragging_) return;
    dragging_ = true;
    releasePending_ = false;
    if (!changeOpen_ && !updating_) beginChange();
}

void ParameterPanel::finishDrag() {
    if (updating_) {
        // The last position is still being solved: the drag ends after it.
        releasePending_ = true;
        return;
    }
    releasePending_ = false;
    dragging_ = false;
    endChange();
    syncWithList();
}

// ---- what tests and the window read ---------------------------------------------------------

int ParameterPanel::rowOf(const QString& name) const {
    for (int i = 0; i < rowCount(); ++i) {
        if (rowName(i) == name) return i;
    }
    return -1;
}

QString ParameterPanel::rowName(int row) const {
    return fromCp437(rows_.at(static_cast<std::size_t>(row)).name);
}

QSlider* ParameterPanel::slider(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).slider;
}

QLineEdit* ParameterPanel::fromBox(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).from;
}

QLineEdit* ParameterPanel::toBox(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).to;
}

QLineEdit* ParameterPanel::stepBox(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).step;
}

QString ParameterPanel::sensitivityText(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).sensitivity->text();
}

ParameterRange ParameterPanel::range(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).range;
}

QString ParameterPanel::heading() const {
    return heading_->text();
}

}  // namespace curv
