#pragma once

// The solver page's dialog for a system of equations: the equations one a line, a check box for
// each name they hold to choose the unknowns, and each name's start value, taken from its line in
// the variable list or typed. The equations are kept in the program's settings (never in the
// memory image) from one run to the next.

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "solver/EquationSystem.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace curv {

class SystemDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kEquationsKey = "solver/systemEquations";

    using Solve = std::function<SystemResult(const std::vector<std::string>& equations,
                                             const std::vector<std::string>& unknowns,
                                             const std::vector<double>& start)>;
    // The values of the variable lines, by name (code page 437).
    using LineValues = std::function<std::map<std::string, double, std::less<>>()>;

    SystemDialog(Solve solve, LineValues lineValues, QWidget* parent = nullptr);

    // Start values from the variable lines again (as when the dialog is shown).
    void takeLineValues();

    QPlainTextEdit* equationsBox() const { return equations_; }
    // The check box and start box of a name, nullptr when the equations do not hold it.
    QCheckBox* unknownBox(const QString& name) const;
    QLineEdit* startBox(const QString& name) const;
    QString resultText() const;

public slots:
    void solve();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildNames();

    Solve solve_;
    LineValues lineValues_;
    QPlainTextEdit* equations_;
    QGridLayout* names_;
    QLabel* result_;
    QPushButton* solveButton_;
    std::size_t equationCount_ = 0;
    std::vector<std::string> order_;  // the names, in order of first appearance (code page 437)
    std::map<std::string, QCheckBox*> checks_;
    std::map<std::string, QLineEdit*> starts_;
};

}  // namespace curv
