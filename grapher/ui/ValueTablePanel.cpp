/*
 * A modeless window over the table model, with boxes for start and step, keys to move along the
 * rows and a CSV copy. Typing in a box runs readBoxes, which parses both texts, passes changed
 * numbers to the model and stores the texts; showPicture sets the curves and then takes the same
 * path. The model holds just a short run of rows, so followValue and moveCurrent scroll by
 * shifting its first row and then selecting the wanted one. The event filter sends the table's
 * plain arrow and page keys to moveCurrent.
 */
#include "grapher/ui/ValueTablePanel.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/ui/Cp437Text.h"
#include "grapher/ui/ValueTableModel.h"

namespace curv::ui {

ValueTablePanel::ValueTablePanel(QWidget* parent)
    : QDialog(parent), model_(new ValueTableModel(this)) {
    setObjectName(QStringLiteral("ValueTable"));
    setWindowTitle(QStringLiteral("Table of values"));
    setModal(false);

    start_ = new QLineEdit(this);
    start_->setObjectName(QStringLiteral("TableStart"));
    start_->setAccessibleName(QStringLiteral("Start"));
    start_->setAlignment(Qt::AlignRight);
    step_ = new QLineEdit(this);
    step_->setObjectName(QStringLiteral("TableStep"));
    step_->setAccessibleName(QStringLiteral("Step"));
    step_->setAlignment(Qt::AlignRight);
    // The boxes are stored as text. With nothing stored yet they come up empty, which showPicture
    // takes as the sign to fill them from the picture.
    QSettings settings;
    start_->setText(settings.value(QLatin1String(kStartKey)).toString());
    step_->setText(settings.value(QLatin1String(kStepKey)).toString());

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("TableRows"));
    view_->setAccessibleName(QStringLiteral("Values"));
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    // Room for a number in fifteen digits, so a column keeps its width as the rows move.
    view_->setWordWrap(false);
    view_->horizontalHeader()->setMinimumSectionSize(
        view_->fontMetrics().horizontalAdvance(QStringLiteral("-0.333333333333333")) + 12);
    // The filter sees a key before the table does; the table's own arrow and page keys would stop
    // at the edges of the run.
    view_->installEventFilter(this);

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("TableProblem"));
    problem_->hide();
    copy_ = new QPushButton(QStringLiteral("Copy as CSV"), this);
    copy_->setToolTip(QStringLiteral("Copies the selected rows, or every row shown (Ctrl+C)"));
    connect(copy_, &QPushButton::clicked, this, &ValueTablePanel::copyCsv);

    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Start:"), start_);
    boxes->addRow(QStringLiteral("Step:"), step_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(problem_, 1);
    bottom->addStretch();
    bottom->addWidget(copy_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(view_, 1);
    layout->addLayout(bottom);
    resize(300, 560);

    // textEdited reports typing but not setText, so showPicture can fill both boxes without
    // readBoxes running while only one is ready. It calls readBoxes itself afterwards.
    connect(start_, &QLineEdit::textEdited, this, &ValueTablePanel::readBoxes);
    connect(step_, &QLineEdit::textEdited, this, &ValueTablePanel::readBoxes);
}

void ValueTablePanel::showPicture(const std::optional<Picture>& picture) {
    if (picture) {
        // Until the user types them, the table starts at the window's left edge by its ticks.
        const GraphBounds w = picture->range.GetGraphRange();
        if (start_->text().isEmpty()) start_->setText(fromCp437(displayText(w.xMin)));
        if (step_->text().isEmpty()) {
            // A tick that is not positive gives way to 1, because a step of 0 would leave the
            // table without rows.
            const float tick = picture->range.XScale();
            step_->setText(fromCp437(displayText(tick > 0 ? tick : 1.0)));
        }
        model_->setCurves(ValueTableColumns(picture->text, picture->options.parametricCurves),
                          picture->settings);
    } else {
        // With no picture the curve columns go and only the column of row values remains; the
        // boxes keep their texts.
        model_->setCurves({}, ModeSettings());
    }
    // A changed start or step sends the model back to first row 0, so the first row is noted
    // before readBoxes and put back after it.
    const long long first = model_->first();
    const int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : 0;
    readBoxes();
    model_->setFirst(first);
    selectRow(row);
    fitColumns();
}

void ValueTablePanel::fitColumns() {
    view_->resizeColumnsToContents();
    QHeaderView* header = view_->horizontalHeader();
    int wanted = view_->verticalScrollBar()->sizeHint().width() + 2 * view_->frameWidth();
    // From what the columns hold, not their widths: the last one stretches with the window.
    for (int c = 0; c < model_->columnCount(); ++c) {
        // QTableView makes sizeHintForColumn protected while its base class has it public, hence
        // the cast. The call is virtual and still reaches the table's version.
        wanted += std::max({static_cast<const QAbstractItemView*>(view_)->sizeHintForColumn(c),
                            header->sectionSizeHint(c), header->minimumSectionSize()});
    }
    // The window grows to show every column, up to a width that leaves the graph in view.
    constexpr int kWidest = 720;
    const QMargins m = layout()->contentsMargins();
    const int margins = m.left() + m.right();
    const int fitted = std::min(kWidest, wanted + margins);
    // The window is only ever widened here, so one the user has made larger keeps its width.
    if (fitted > width()) resize(fitted, height());
}

void ValueTablePanel::placeBeside(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    QPoint at(frame.right() + 8, frame.top());
    if (const QScreen* screen = window.screen()) {
        const QRect free = screen->availableGeometry();
        // On a screen whose free area ends at x = 1919, a panel 300 wide that would start at 1808
        // is moved to 1619. The left and top limits are applied last, so they win when the panel
        // is larger than the free area and its upper left corner stays in view.
        if (at.x() + width() > free.right()) at.setX(free.right() - width());
        if (at.y() + height() > free.bottom()) at.setY(free.bottom() - height());
        at.setX(std::max(at.x(), free.left()));
        at.setY(std::max(at.y(), free.top()));
    }
    move(at);
}

void ValueTablePanel::readBoxes() {
    const double start = typedNumber(start_->text());
    const double step = typedNumber(step_->text());
    // An edit that leaves both numbers equal, such as one that only respells them, must not reach
    // the model: setStartStep would reset it, losing the selection and the place in the table.
    const bool changed = start != model_->start() || step != model_->step();
    if (changed) model_->setStartStep(start, step);
    if (step == 0.0) {
        problem_->setText(QStringLiteral("The step must not be 0"));
        problem_->show();
    } else {
        problem_->hide();
    }
    QSettings settings;
    settings.setValue(QLatin1String(kStartKey), start_->text());
    settings.setValue(QLatin1String(kStepKey), step_->text());
    if (changed) selectRow(0);
}

// The clamp keeps the index valid. Setting the current index gives the keys the row they count
// from, and the explicit select then replaces whatever was selected with this one row.
void ValueTablePanel::selectRow(int row) {
    if (!model_->hasRows()) return;
    row = std::clamp(row, 0, ValueTableModel::kRows - 1);
    view_->setCurrentIndex(model_->index(row, 0));
    view_->selectionModel()->select(
        model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(model_->index(row, 0));
}

void ValueTablePanel::followValue(double value) {
    if (!model_->hasRows()) return;
    const long long k = model_->rowNear(value);
    const long long first = model_->first();
    if (k < first || k >= first + ValueTableModel::kRows) {
        // A value outside the run brings its row to the middle: k = 50 makes 40 the first row and
        // selects row 10. A value inside the run moves only the selection.
        model_->setFirst(k - ValueTableModel::kRows / 2);
    }
    selectRow(static_cast<int>(k - model_->first()));
}

void ValueTablePanel::moveCurrent(int rows) {
    if (!model_->hasRows()) return;
    const int at = view_->currentIndex().isValid() ? view_->currentIndex().row() : 0;
    const int wanted = at + rows;
    const int last = ValueTableModel::kRows - 1;
    // Only the part of the move that passes an edge shifts the run. From row 18, a move of 20
    // wants row 38, which is 18 past the last row, 20; the run moves on by 18 and row 20 is
    // selected. Above the top, wanted is itself the negative overshoot.
    if (wanted < 0) {
        model_->setFirst(model_->first() + wanted);
    } else if (wanted > last) {
        model_->setFirst(model_->first() + (wanted - last));
    }
    selectRow(std::clamp(wanted, 0, last));
}

bool ValueTablePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Copy is matched before the modifiers are tested, because Ctrl+C carries a modifier that
        // the next test would hand back to the table.
        if (key->matches(QKeySequence::Copy)) {
            copyCsv();
            return true;
        }
        // Returning false leaves the key to the table. The keypad flag does not count as a
        // modifier here, since Qt may set it on arrow keys.
        if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return false;
        if (key->modifiers() & Qt::ShiftModifier) return false;  // extends the selection
        switch (key->key()) {
            case Qt::Key_Up:
                moveCurrent(-1);
                return true;
            case Qt::Key_Down:
                moveCurrent(1);
                return true;
            case Qt::Key_PageUp:
                moveCurrent(-(ValueTableModel::kRows - 1));
                return true;
            case Qt::Key_PageDown:
                // A page is one row less than the run, so when the whole run moves on, its old
                // last row stays in view as the new first one.
                moveCurrent(ValueTableModel::kRows - 1);
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// No selection and a single selected row both end as an empty list, which csv() takes to mean
// every row shown; two or more selected rows are copied alone.
QString ValueTablePanel::selectedCsv() const {
    QList<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        rows.append(index.row());
    // One row selected is the current row, not a choice: copy the table as shown.
    if (rows.size() == 1) rows.clear();
    return model_->csv(rows);
}

void ValueTablePanel::copyCsv() {
    QGuiApplication::clipboard()->setText(selectedCsv());
}

}  // namespace curv::ui
