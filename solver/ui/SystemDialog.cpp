/*
 * Lets the user type several equations, pick which of their names to solve for and run the solve.
 * Each edit of the text rebuilds one row per variable name, a check box and a start value, and the
 * maps of these boxes are keyed by the code page 437 name. Solving reads the text and the boxes
 * afresh, passes them to the callback given at construction, and shows either the values with
 * their residual or the reason for failure. A second callback supplies the variable lines' values,
 * which fill the start boxes when a row is created and again when the dialog is shown.
 */
#include "solver/ui/SystemDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "engine/Engine.h"
#include "engine/ui/Cp437Text.h"
#include "solver/VarList.h"

namespace curv {

namespace {

// Dynamic property set on a check box the user has clicked. A box without it reads as false, so
// new boxes stay under automatic choice.
constexpr const char* kChosenByUser = "chosenByUser";

// The equations as the program holds them: the non-empty lines, code page 437. Nothing when a
// line holds a character the code page has no place for.
std::optional<std::vector<std::string>> equationLines(const QString& text) {
    std::vector<std::string> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) continue;
        // One line that cannot be converted rejects the whole text, so a system is never solved
        // with an equation silently dropped.
        std::optional<std::string> cp437 = toCp437(line.trimmed());
        if (!cp437) return std::nullopt;
        lines.push_back(std::move(*cp437));
    }
    return lines;
}

}  // namespace

SystemDialog::SystemDialog(Solve solve, LineValues lineValues, QWidget* parent)
    : QDialog(parent),
      solve_(std::move(solve)),
      lineValues_(std::move(lineValues)),
      equations_(new QPlainTextEdit),
      names_(new QGridLayout),
      result_(new QLabel),
      solveButton_(new QPushButton(tr("Solve"))) {
    setWindowTitle(tr("System of equations"));
    equations_->setObjectName("SystemEquations");
    equations_->setPlaceholderText(tr("x\u00B2+y\u00B2=4\ny=x"));
    equations_->setPlainText(QSettings().value(QLatin1String(kEquationsKey)).toString());
    result_->setObjectName("SystemResult");
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    solveButton_->setObjectName("SystemSolve");
    solveButton_->setToolTip(
        tr("Solves the equations together for the checked unknowns from their start values, the "
           "other names at their lines' values, and writes the values into the variable lines"));
    solveButton_->setDefault(true);

    auto* namesBox = new QWidget;
    namesBox->setLayout(names_);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(solveButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    connect(solveButton_, &QPushButton::clicked, this, &SystemDialog::solve);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    // Connected after the saved text is loaded, so loading does not trigger a rebuild; the call at
    // the end of the constructor makes the first rows.
    connect(equations_, &QPlainTextEdit::textChanged, this, &SystemDialog::rebuildNames);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Equations, one a line:")));
    layout->addWidget(equations_, 1);
    layout->addWidget(new QLabel(tr("Unknowns (checked) and start values:")));
    layout->addWidget(namesBox);
    layout->addWidget(result_);
    layout->addWidget(buttons);
    resize(420, 420);
    rebuildNames();
}

QCheckBox* SystemDialog::unknownBox(const QString& name) const {
    const auto it = checks_.find(toCp437(name).value_or(std::string()));
    return it == checks_.end() ? nullptr : it->second;
}

QLineEdit* SystemDialog::startBox(const QString& name) const {
    const auto it = starts_.find(toCp437(name).value_or(std::string()));
    return it == starts_.end() ? nullptr : it->second;
}

QString SystemDialog::resultText() const {
    return result_->text();
}

void SystemDialog::showEvent(QShowEvent* event) {
    takeLineValues();
    QDialog::showEvent(event);
}

// Overwrites typed start values, but only for names that have a variable line; the others keep
// their text.
void SystemDialog::takeLineValues() {
    const auto values = lineValues_ ? lineValues_() : decltype(lineValues_())();
    for (const auto& [name, box] : starts_) {
        const auto it = values.find(name);
        if (it != values.end()) box->setText(fromCp437(numberText(it->second)));
    }
}

void SystemDialog::rebuildNames() {
    const std::vector<std::string> lines =
        equationLines(equations_->toPlainText()).value_or(std::vector<std::string>());
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        for (const NameSpan& span : findNames(line)) {
            const std::string name = line.substr(span.pos, span.length);
            if (isVariableName(name) && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    // The count matters even when the names stay the same: going from "x+y=2" to "x+y=2" and
    // "x-y=0" leaves x and y, but now two unknowns can be checked instead of one.
    if (names == order_ && lines.size() == equationCount_) return;
    equationCount_ = lines.size();

    // A name that stays keeps its check and its start value.
    std::map<std::string, QCheckBox*> checks;
    std::map<std::string, QLineEdit*> starts;
    const auto values = lineValues_ ? lineValues_() : decltype(lineValues_())();
    int row = 0;
    for (const std::string& name : names) {
        QCheckBox* check = checks_.count(name) ? checks_[name] : nullptr;
        QLineEdit* start = starts_.count(name) ? starts_[name] : nullptr;
        if (!check) {
            // The clicked signal comes from the user's action and not from setChecked, so the
            // automatic checking below does not mark a box as chosen.
            check = new QCheckBox(fromCp437(name));
            // Once the user has checked or cleared a box, it stays as the user left it.
            connect(check, &QCheckBox::clicked, check,
                    [check] { check->setProperty(kChosenByUser, true); });
            start = new QLineEdit;
            start->setValidator(newCp437Validator(start));
            const auto it = values.find(name);
            start->setText(fromCp437(numberText(it == values.end() ? 0.0 : it->second)));
        }
        check->setObjectName(QStringLiteral("SystemUnknown_") + fromCp437(name));
        start->setObjectName(QStringLiteral("SystemStart_") + fromCp437(name));
        // Adding a kept box again moves it to its new row, so the rows follow the order in which
        // names first appear.
        names_->addWidget(check, row, 0);
        names_->addWidget(start, row, 1);
        checks.emplace(name, check);
        starts.emplace(name, start);
        ++row;
    }
    // Must run before the maps are replaced, since the old ones hold the last pointers to the
    // boxes of vanished names. Deleting a widget also takes it out of the layout.
    for (auto& [name, check] : checks_) {
        if (!checks.count(name)) {
            delete check;
            delete starts_[name];
        }
    }
    checks_ = std::move(checks);
    starts_ = std::move(starts);
    order_ = std::move(names);

    // The boxes the user has not chosen: the first of them are the unknowns, until there are as
    // many unknowns as equations.
    std::size_t unknowns = 0;
    // The user's checked boxes are counted first so that the automatic ones only fill what
    // remains. With two equations in x, y and z and only z checked by the user, the count starts
    // at 1, x brings it to 2 and y is cleared.
    for (const auto& [name, check] : checks_)
        if (check->property(kChosenByUser).toBool() && check->isChecked()) ++unknowns;
    for (const std::string& name : order_) {
        QCheckBox* check = checks_[name];
        if (check->property(kChosenByUser).toBool()) continue;
        check->setChecked(unknowns < lines.size());
        if (check->isChecked()) ++unknowns;
    }
}

void SystemDialog::solve() {
    const std::optional<std::vector<std::string>> equations =
        equationLines(equations_->toPlainText());
    if (!equations) {
        result_->setText(tr("An equation holds a character the notation has no place for."));
        return;
    }
    // Stored before solving, so the text is remembered even if the solve fails.
    QSettings().setValue(QLatin1String(kEquationsKey), equations_->toPlainText());
    std::vector<std::string> unknowns;
    std::vector<double> start;
    // Both lists are filled in the same pass, so index i means the same name in the unknowns, the
    // start values and the returned values.
    for (const std::string& name : order_) {
        if (!checks_[name]->isChecked()) continue;
        unknowns.push_back(name);
        start.push_back(leadingNumber(toCp437(starts_[name]->text()).value_or(std::string())));
    }
    if (!solve_) return;
    const SystemResult r = solve_(*equations, unknowns, start);
    if (r.outcome != SystemOutcome::Solved) {
        result_->setText(fromCp437(systemOutcomeText(r.outcome)) + tr("; nothing was written."));
        return;
    }
    QStringList values;
    for (std::size_t i = 0; i < unknowns.size(); ++i) {
        values << fromCp437(unknowns[i] + "=" + numberText(r.values[i]));
        // The solution becomes the new start value, so another solve begins from it; after a
        // failure the start boxes are left as they were.
        starts_[unknowns[i]]->setText(fromCp437(numberText(r.values[i])));
    }
    result_->setText(values.join(QStringLiteral("  ")) + QStringLiteral("    Left-Right: ") +
                     fromCp437(numberText(r.residual)));
}

}  // namespace curv
