#pragma once

// The dialogs of the solver page's every-root search: one asks for the interval, one lists the
// roots found, to read, copy, and choose one to write into the variable's line.

#include <QDialog>
#include <string_view>

#include "solver/AllRoots.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace curv {

// "From:" and "To:", typed as the range boxes are (leading-number rule).
class RootIntervalDialog : public QDialog {
    Q_OBJECT
public:
    RootIntervalDialog(double From, double To, QWidget* parent = nullptr);
    double from() const;
    double to() const;

private:
    QLineEdit* from_;
    QLineEdit* to_;
};

// One row per root, "NAME=VALUE" in number text form with its residual beside it. "Copy" (and
// Ctrl+C in the list) puts the selected rows, or all of them, on the clipboard as "NAME=VALUE"
// lines; "Use" (or a double click) closes the dialog with the selected root chosen.
class RootListDialog : public QDialog {
    Q_OBJECT
public:
    RootListDialog(std::string_view name, const RootSearch& search, QWidget* parent = nullptr);

    // The row chosen with "Use", or -1.
    int chosen() const { return chosen_; }
    // What "Copy" puts on the clipboard.
    QString copiedText() const;
    QListWidget* list() const { return list_; }

public slots:
    void copy();
    void useSelected();

private:
    QListWidget* list_;
    QPushButton* use_;
    std::vector<QString> values_;  // "NAME=VALUE" of each row
    int chosen_ = -1;
};

}  // namespace curv
