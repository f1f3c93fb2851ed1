/*
 * Passes text between Qt strings and code page 437 by way of UTF-8, and checks typed text one code
 * point at a time.
 */
#include "engine/ui/Cp437Text.h"

#include <QValidator>

#include "engine/Cp437.h"
#include "engine/Engine.h"

namespace curv {

QString fromCp437(std::string_view text) {
    return QString::fromStdString(cp437::toUtf8(text));
}

std::optional<std::string> toCp437(const QString& text) {
    return cp437::fromUtf8(text.toStdString());
}

bool cp437CanHold(const QString& text) {
    // UCS-4 joins surrogate pairs, so a character beyond U+FFFF is looked up whole, not as two
    // halves.
    for (const char32_t c : text.toUcs4()) {
        if (!cp437::fromUnicode(c)) return false;
    }
    return true;
}

namespace {

class Cp437Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Never Intermediate: an empty box is already Acceptable, since the check finds no character
    // to refuse.
    State validate(QString& input, int&) const override {
        return cp437CanHold(input) ? Acceptable : Invalid;
    }
};

}  // namespace

QValidator* newCp437Validator(QObject* parent) {
    return new Cp437Validator(parent);
}

double typedNumber(const QString& text) {
    const std::optional<std::string> cp437 = toCp437(text);
    // One character that cannot be held voids the whole text: "12€" gives 0, not 12.
    return cp437 ? leadingNumber(*cp437) : 0.0;
}

}  // namespace curv
