#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QValidator>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Limits.h"
#include "engine/ui/Cp437Text.h"

namespace curv {

// One of the three input lines of the pages, whatever widget shows it. Text, positions and
// lengths are those of the code page 437 text; in the multi-line equation list a line break is
// CR LF and counts as two characters.
class InputLine {
public:
    // Positions are 16-bit in the expression text, so a line holds at most this many characters.
    static constexpr int MaxLength = static_cast<int>(kMaxTextLength);

    virtual ~InputLine() = default;
    virtual QWidget* widget() = 0;
    virtual std::string text() const = 0;
    virtual void setText(std::string_view text) = 0;
    virtual bool isEmpty() const = 0;
    // The caret is the start of the selection.
    virtual int caret() const = 0;
    virtual int selectionLength() const = 0;
    virtual void setSelection(int start, int length) = 0;
    // Puts text in at position (the selection is kept as text, not replaced) and leaves the
    // caret just after it with nothing selected. Characters beyond MaxLength are dropped.
    virtual void insertAt(int position, std::string_view text) = 0;
};

// A one-line input line. A typed or pasted character that code page 437 cannot hold is refused.
class OneLineInput : public QLineEdit, public InputLine {
    Q_OBJECT
public:
    explicit OneLineInput(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    std::string text() const override;
    void setText(std::string_view text) override;
    bool isEmpty() const override { return QLineEdit::text().isEmpty(); }
    int caret() const override;
    int selectionLength() const override;
    void setSelection(int start, int length) override;
    void insertAt(int position, std::string_view text) override;

    // The most characters an edit may leave in the line, asked at each edit since it may depend
    // on other state. What a paste, a drop, an insertion or a typed character brings beyond it
    // is cut at once, at the end of what came in, and cutToLimit tells the limit. Text the
    // program sets with setText is left as it is. Without a limit, MaxLength holds alone.
    void setLimit(std::function<int()> limit) { limit_ = std::move(limit); }

signals:
    void cutToLimit(int limit);

private:
    void cutBeyondLimit();

    std::function<int()> limit_;
    bool cutting_ = false;
};

// The multi-line equation list of the graphing page, with the same refusal of characters.
class MultiLineInput : public QPlainTextEdit, public InputLine {
    Q_OBJECT
public:
    explicit MultiLineInput(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    std::string text() const override;
    void setText(std::string_view text) override;
    bool isEmpty() const override { return document()->isEmpty(); }
    int caret() const override;
    int selectionLength() const override;
    void setSelection(int start, int length) override;
    void insertAt(int position, std::string_view text) override;

signals:
    // A paste was longer than the room left in the list: what fitted went in.
    void cutToLimit(int limit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool accepts(const QString& typed) const;
    int toWidgetPosition(int textPosition) const;
    int toTextPosition(int widgetPosition) const;
    int textLength() const;
};

}  // namespace curv
