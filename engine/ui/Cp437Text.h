#pragma once

// Expression text is code page 437 inside the program; Qt's widgets hold Unicode. Every widget
// converts at its edge with these, under one rule: code page 437 text always has a Unicode form,
// and Unicode text with a character the code page cannot hold is refused, never changed. Edit
// boxes therefore refuse such characters as they are typed or pasted (newCp437Validator), and
// text from outside the program that may hold them, such as a file name, is shown as it is
// instead of being converted.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

class QObject;
class QValidator;

namespace curv {

QString fromCp437(std::string_view text);
// Nothing when the text holds a character that code page 437 cannot hold.
std::optional<std::string> toCp437(const QString& text);
bool cp437CanHold(const QString& text);
// For a QLineEdit: refuses any edit that would bring in a character code page 437 cannot hold.
QValidator* newCp437Validator(QObject* parent);
// A number typed in a box, read as the program reads every typed number: its leading number, 0
// without one (or when the text is not code page 437).
double typedNumber(const QString& text);

}  // namespace curv
