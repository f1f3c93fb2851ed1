#pragma once

// The small dialog that asks for the two bounds of a signed area. Its boxes are read by the
// leading-number rule, as every box of the program is: a text that does not begin with a
// number counts as 0.

#include <QDialog>

class QLineEdit;
class QLabel;

namespace curv::ui {

class AreaDialog : public QDialog {
    Q_OBJECT
public:
    explicit AreaDialog(QWidget* parent = nullptr);

    // The letter of the bounds ("x", "y" or "Θ") and their texts to start from.
    void setBounds(const QString& letter, double from, double to);
    double from() const;
    double to() const;
    QLineEdit* fromBox() { return from_; }
    QLineEdit* toBox() { return to_; }

private:
    QLabel* fromLabel_ = nullptr;
    QLabel* toLabel_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
};

}  // namespace curv::ui
