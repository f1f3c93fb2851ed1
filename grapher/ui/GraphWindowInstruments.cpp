// The graph's instruments on the picture: the tangent, the shaded area with its read-out and the
// derivative curve's entry, as keys, context menu entries and overlays over the kept image.

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "grapher/ui/GraphWindow.h"

namespace curv::ui {

namespace {

const QColor kTangentColour(0, 130, 60);
// Above the axis (a positive area) and below it.
const QColor kAboveTint(40, 110, 230, 70);
// An alpha of 70 out of 255 covers about 27 percent, so the picture beneath stays readable through
// either tint.
const QColor kBelowTint(230, 60, 40, 70);
const QColor kBoundColour(120, 60, 160);

}  // namespace

// The label is a child of the window, which therefore deletes it. It starts hidden and stays so
// until setInstrumentOverlay brings an area text.
void GraphWindow::createInstrumentLabel() {
    areaInfo_ = new QLabel(this);
    areaInfo_->setObjectName(QStringLiteral("AreaInfo"));
    areaInfo_->setAccessibleName(QStringLiteral("Area"));
    areaInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    areaInfo_->setStyleSheet(QStringLiteral(
        "background: rgba(255, 255, 255, 215); border: 1px solid #999; padding: 1px 3px;"));
    areaInfo_->hide();
}

// Fits the label to its present text before moving it, since no layout does that here. Does
// nothing while the label has not been made.
void GraphWindow::placeInstrumentLabel(int top) {
    if (!areaInfo_) return;
    areaInfo_->adjustSize();
    areaInfo_->move(4, top);
}

// Replaces the whole overlay; nothing of the earlier one is merged in. An empty area text hides
// only the label: a region, bound or tangent in the same overlay is still painted.
void GraphWindow::setInstrumentOverlay(const InstrumentOverlay& overlay) {
    // Must be compared before instruments_ is overwritten; afterwards the two texts would be equal
    // and no change would be announced.
    const bool newText = overlay.areaText != instruments_.areaText;
    instruments_ = overlay;
    if (overlay.areaText.isEmpty()) {
        areaInfo_->hide();
    } else {
        areaInfo_->setText(overlay.areaText);
        areaInfo_->show();
        if (newText) {
            QAccessibleEvent event(areaInfo_, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    placeInfoLabels();
    update();
}

// Only stores the states: addInstrumentEntries shows them as ticks and the D key inverts the
// derivative one.
void GraphWindow::setInstrumentChecks(bool tangent, bool derivative) {
    tangentShown_ = tangent;
    derivativeShown_ = derivative;
}

// Paints region, bound and tangent in that order, so the lines lie over the tint. The overlay
// holds plane coordinates, converted at each paint, so it follows the window's present scale.
void GraphWindow::paintInstrumentOverlays(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!instruments_.region.isEmpty()) {
        QPolygonF shape;
        for (const QPointF& p : instruments_.region)
            shape << fromPlane(p);
        const QPointF origin = fromPlane(QPointF(0, 0));
        const QRectF all = rect();
        painter.setPen(Qt::NoPen);
        // The restore after the switch takes away the clip set in between; without it the bound
        // and the tangent would be cut off at the axis.
        painter.save();
        switch (instruments_.split) {
            case InstrumentOverlay::Split::AlongXAxis:
                // The same polygon is painted twice, each time clipped to one side of the axis, so
                // a curve that crosses it need not be cut at its zeros. Pixel rows grow downwards:
                // with the origin at row 150 of 400, rows 0 to 150 take the above tint and 150 to
                // 400 the below tint.
                painter.setClipRect(QRectF(all.left(), all.top(), all.width(), origin.y()));
                painter.setBrush(kAboveTint);
                painter.drawPolygon(shape, Qt::WindingFill);
                painter.setClipRect(
                    QRectF(all.left(), origin.y(), all.width(), all.height() - origin.y()));
                painter.setBrush(kBelowTint);
                painter.drawPolygon(shape, Qt::WindingFill);
                break;
            case InstrumentOverlay::Split::AlongYAxis:
                painter.setClipRect(
                    QRectF(origin.x(), all.top(), all.width() - origin.x(), all.height()));
                painter.setBrush(kAboveTint);
                painter.drawPolygon(shape, Qt::WindingFill);
                painter.setClipRect(QRectF(all.left(), all.top(), origin.x(), all.height()));
                painter.setBrush(kBelowTint);
                painter.drawPolygon(shape, Qt::WindingFill);
                break;
            case InstrumentOverlay::Split::Swept:
                // No axis divides this shape, so it takes one tint. Winding fill keeps a part the
                // outline circles twice in the same direction filled, where drawPolygon's odd-even
                // default would leave a hole.
                painter.setBrush(kAboveTint);
                painter.drawPolygon(shape, Qt::WindingFill);
                break;
        }
        painter.restore();
    }
    if (instruments_.firstBound) {
        // Across the variable the bound is in: upright at an x, level at a y, along the ray at
        // an angle.
        const QPointF at = fromPlane(*instruments_.firstBound);
        painter.setPen(QPen(kBoundColour, 1.5, Qt::DashLine));
        switch (instruments_.split) {
            case InstrumentOverlay::Split::AlongXAxis:
                painter.drawLine(QPointF(at.x(), 0), QPointF(at.x(), height()));
                break;
            case InstrumentOverlay::Split::AlongYAxis:
                painter.drawLine(QPointF(0, at.y()), QPointF(width(), at.y()));
                break;
            case InstrumentOverlay::Split::Swept:
                painter.drawLine(fromPlane(QPointF(0, 0)), at);
                break;
        }
        painter.setBrush(kBoundColour);
        painter.drawEllipse(at, 3.0, 3.0);
    }
    if (instruments_.tangent) {
        painter.setPen(QPen(kTangentColour, 1.5));
        painter.drawLine(
            QLineF(fromPlane(instruments_.tangent->p1()), fromPlane(instruments_.tangent->p2())));
    }
}

// Returns whether the key was used. L and plain A count only while tracing; Shift+A and D work at
// any time.
bool GraphWindow::handleInstrumentKey(int key, bool shift) {
    switch (key) {
        case Qt::Key_L:
            if (!tracing()) return false;
            emit tangentToggled();
            return true;
        case Qt::Key_A:
            if (shift) {
                emit areaDialogRequested();
                return true;
            }
            if (!tracing()) return false;
            emit areaBoundRequested();
            return true;
        case Qt::Key_D:
            // Sends the wanted state and leaves derivativeShown_ alone; setInstrumentChecks stores
            // the new one.
            emit derivativeToggled(!derivativeShown_);
            return true;
        default:
            return false;
    }
}

void GraphWindow::addInstrumentEntries(QMenu& menu) {
    QAction* tangent = menu.addAction(QStringLiteral("Tangent line"));
    tangent->setCheckable(true);
    tangent->setChecked(tangentShown_);
    tangent->setEnabled(tracing());
    tangent->setShortcut(QKeySequence(Qt::Key_L));
    connect(tangent, &QAction::triggered, this, &GraphWindow::tangentToggled);
    QAction* bound = menu.addAction(QStringLiteral("Mark area bound"));
    bound->setEnabled(tracing());
    bound->setShortcut(QKeySequence(Qt::Key_A));
    connect(bound, &QAction::triggered, this, &GraphWindow::areaBoundRequested);
    QAction* between = menu.addAction(QStringLiteral("Area between bounds\u2026"));
    between->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_A));
    connect(between, &QAction::triggered, this, &GraphWindow::areaDialogRequested);
    // A lone first bound is enough for this entry, so a half-marked area can be dropped too.
    if (!instruments_.areaText.isEmpty() || instruments_.firstBound) {
        QAction* clear = menu.addAction(QStringLiteral("Clear area"));
        connect(clear, &QAction::triggered, this, &GraphWindow::areaClearRequested);
    }
    QAction* derivative = menu.addAction(QStringLiteral("Derivative curve"));
    derivative->setCheckable(true);
    derivative->setChecked(derivativeShown_);
    derivative->setShortcut(QKeySequence(Qt::Key_D));
    // Connected after setChecked, so giving the entry its initial tick emits nothing.
    connect(derivative, &QAction::toggled, this, &GraphWindow::derivativeToggled);
}

}  // namespace curv::ui
