/*
 * Draws the status text itself, cut to the current width, instead of leaving it to QLabel. Text
 * and width changes both pass through followText, which keeps the tooltip in step.
 */
#include "shell/ui/StatusLine.h"

#include <QPainter>
#include <QStyle>

namespace curv {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // The layout never widens the window for this label's text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusLine::setText(const QString& text) {
    QLabel::setText(text);
    followText();
}

QString StatusLine::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QSize StatusLine::sizeHint() const {
    // The height depends on the font and not on the text, so an empty line is as tall as a full
    // one.
    return QSize(200, fontMetrics().height() + 2 * margin() + 2 * frameWidth());
}

QSize StatusLine::minimumSizeHint() const {
    return sizeHint();
}

void StatusLine::followText() {
    followed_ = text();
    const QString tip = elided() ? text() : QString();
    // Text that fits gets an empty tooltip, which removes an earlier one.
    if (toolTip() != tip) setToolTip(tip);
}

void StatusLine::paintEvent(QPaintEvent*) {
    // QLabel::setText is not virtual, so text set through a base pointer is first noticed here.
    if (followed_ != text()) followText();
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // A new width can change whether the same text fits.
    followText();
}

}  // namespace curv
