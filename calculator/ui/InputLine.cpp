/*
 * Two Qt edit fields whose text goes in and out as code page 437 bytes and is held to a maximum
 * length. The one-line field lets Qt make the edit and then cuts what is over the limit, while the
 * multi-line field tests typed and pasted text before it goes in. A line break is one character in
 * the multi-line widget but CR LF in the program's text, so its positions pass through
 * toTextPosition and toWidgetPosition on the way out and in.
 */
#include "calculator/ui/InputLine.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QValidator>
#include <algorithm>

namespace curv {

namespace {

// The widget's text with line breaks as the program writes them.
std::string withCrLf(const QString& plain) {
    QString text = plain;
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // If the conversion gives no result, the caller gets an empty string, not part of the text.
    return toCp437(text).value_or(std::string());
}

QString withNewlines(std::string_view text) {
    QString plain = fromCp437(text);
    // CR LF must go first: replacing lone CRs before it would turn each CR LF into two breaks.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain;
}

}  // namespace

// ---- one line ----

OneLineInput::OneLineInput(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(MaxLength);
    setValidator(newCp437Validator(this));
    // textEdited reports the user's edits but not setText, so text set by the program is not cut
    // here.
    connect(this, &QLineEdit::textEdited, this, &OneLineInput::cutBeyondLimit);
}

// Example: a limit of 10 and five characters pasted at position 3 of eight give length 13 and
// caret 8. Three are over, so positions 5 to 7 go, the tail of the pasted text.
void OneLineInput::cutBeyondLimit() {
    if (!limit_ || cutting_) return;
    const int limit = std::clamp(limit_(), 0, int(MaxLength));
    const int length = static_cast<int>(QLineEdit::text().size());
    const int over = length - limit;
    if (over <= 0) return;
    // del() is an edit too and can signal textEdited again; the flag stops that nested call.
    cutting_ = true;
    // What just came in ends at the caret; the text before it stays.
    const int end = cursorPosition() >= over ? cursorPosition() : length;
    QLineEdit::setSelection(end - over, over);
    del();
    cutting_ = false;
    emit cutToLimit(limit);
}

std::string OneLineInput::text() const {
    return toCp437(QLineEdit::text()).value_or(std::string());
}

void OneLineInput::setText(std::string_view text) {
    QLineEdit::setText(fromCp437(text));
}

int OneLineInput::caret() const {
    // With a selection the caret counts as its start, whichever way it was dragged; without one
    // selectionStart() is -1.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int OneLineInput::selectionLength() const {
    return static_cast<int>(selectedText().size());
}

void OneLineInput::setSelection(int start, int length) {
    start = std::clamp(start, 0, static_cast<int>(QLineEdit::text().size()));
    // QLineEdit takes a negative length as a selection to the left, so here it only places the
    // caret.
    if (length <= 0) {
        setCursorPosition(start);
    } else {
        QLineEdit::setSelection(start, length);
    }
}

void OneLineInput::insertAt(int position, std::string_view text) {
    // Moving the caret drops any selection, which insert() would otherwise replace.
    setCursorPosition(std::clamp(position, 0, static_cast<int>(QLineEdit::text().size())));
    insert(fromCp437(text));  // one undo step; the line's maximum length applies
}

// ---- multi-line ----

MultiLineInput::MultiLineInput(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
}

std::string MultiLineInput::text() const {
    return withCrLf(toPlainText());
}

void MultiLineInput::setText(std::string_view text) {
    setPlainText(withNewlines(text).left(MaxLength));
}

int MultiLineInput::textLength() const {
    // Each block break is CR LF: two characters of the program's text.
    return document()->characterCount() - 1 + document()->blockCount() - 1;
}

int MultiLineInput::toTextPosition(int widgetPosition) const {
    const QTextBlock block = document()->findBlock(widgetPosition);
    // The block number equals the breaks before the position, and each adds one character. An
    // invalid block has number -1, so max keeps the position unchanged.
    return widgetPosition + std::max(0, block.blockNumber());
}

// Walks the blocks with both counts side by side. For "ab", CR LF, "cd", position 4 passes the
// first block, which moves text to 4 and widgetPosition to 3, and the second block returns 3. A
// position past the end gives the end of the document.
int MultiLineInput::toWidgetPosition(int textPosition) const {
    int widgetPosition = 0;
    int text = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;  // without the break
        if (textPosition <= text + length) return widgetPosition + (textPosition - text);
        text += length + 2;
        widgetPosition += length + 1;
        if (textPosition < text) return widgetPosition;  // between CR and LF: the next line
    }
    return document()->characterCount() - 1;
}

int MultiLineInput::caret() const {
    return toTextPosition(textCursor().selectionStart());
}

int MultiLineInput::selectionLength() const {
    const QTextCursor cursor = textCursor();
    return toTextPosition(cursor.selectionEnd()) - toTextPosition(cursor.selectionStart());
}

void MultiLineInput::setSelection(int start, int length) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(toWidgetPosition(std::max(0, start)));
    if (length > 0) {
        // KeepAnchor leaves the anchor at the start, so the caret ends up after the selected text.
        cursor.setPosition(toWidgetPosition(start + length), QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
}

void MultiLineInput::insertAt(int position, std::string_view text) {
    QString piece = withNewlines(text);
    const int room = MaxLength - textLength();
    if (room <= 0) return;
    if (piece.size() + piece.count(QLatin1Char('\n')) > room) piece = piece.left(room);
    QTextCursor cursor = textCursor();
    // Moving without KeepAnchor gives up the selection, so the piece is inserted and replaces
    // nothing.
    cursor.setPosition(toWidgetPosition(std::max(0, position)));
    cursor.insertText(piece);
    setTextCursor(cursor);
}

bool MultiLineInput::accepts(const QString& typed) const {
    if (!cp437CanHold(typed)) return false;
    const QTextCursor cursor = textCursor();
    // Selected text will be replaced, so its length is given back: in a full field, a line break
    // still fits over two selected characters.
    const int replaced =
        toTextPosition(cursor.selectionEnd()) - toTextPosition(cursor.selectionStart());
    QString normal = typed;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Each break counts twice, to match textLength().
    const int added = static_cast<int>(normal.size() + normal.count(QLatin1Char('\n')));
    return textLength() - replaced + added <= MaxLength;
}

void MultiLineInput::keyPressEvent(QKeyEvent* event) {
    QString typed = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) typed = "\n";
    // Keys such as Backspace carry a control character; clearing it skips the check, so they still
    // work when the field is full. Return was made "\n" above so that it is checked.
    if (!typed.isEmpty() && typed.at(0).isPrint() == false && typed != "\n") typed.clear();
    if (!typed.isEmpty() && !accepts(typed)) {
        // Refused: it never enters the line. A full list says why.
        if (cp437CanHold(typed)) emit cutToLimit(MaxLength);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineInput::inputMethodEvent(QInputMethodEvent* event) {
    // Text still being composed has an empty commit string and passes through; only the committed
    // text is tested.
    if (!event->commitString().isEmpty() && !accepts(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool MultiLineInput::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText() && QPlainTextEdit::canInsertFromMimeData(source);
}

void MultiLineInput::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    const QString typed = source->text();
    if (accepts(typed)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Text with a character the code page lacks is refused whole, with no signal, instead of being
    // cut.
    if (!cp437CanHold(typed)) return;
    // Too long for the room left: as much as fits goes in, whole line breaks only.
    QString normal = typed;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor = textCursor();
    const int replaced =
        toTextPosition(cursor.selectionEnd()) - toTextPosition(cursor.selectionStart());
    // The selection's length counts as room because insertText below replaces it.
    int room = MaxLength - (textLength() - replaced);
    qsizetype take = 0;
    while (take < normal.size()) {
        // With room for 3, "a", a break and "b" keep "a" and the break; with room for 2 only "a"
        // goes in, as the break costs 2.
        const int cost = normal.at(take) == QLatin1Char('\n') ? 2 : 1;
        if (cost > room) break;
        room -= cost;
        ++take;
    }
    cursor.insertText(normal.left(take));
    setTextCursor(cursor);
    emit cutToLimit(MaxLength);
}

}  // namespace curv
