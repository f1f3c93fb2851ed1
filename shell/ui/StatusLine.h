#pragma once

#include <QLabel>
#include <QString>

namespace curv {

// The status line: one line of text across the bottom of the window. The window has a fixed
// size, so a long message never widens the line: it is cut short in the middle with an ellipsis,
// and the whole text is its tooltip.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    // Shadows QLabel::setText so the tooltip follows at once; text set through a QLabel pointer
    // is caught up at the next paint.
    void setText(const QString& text);
    // The text as drawn: the whole text, or its two ends around an ellipsis.
    QString shownText() const;
    bool elided() const { return shownText() != text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followText();

    QString followed_;  // the text the tooltip was last set for
};

}  // namespace curv
