// Exploring the graph picture: the mouse, the keys and the context menu entries that zoom, pan,
// trace and mark points, and the overlays drawn over the kept image.

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "grapher/ui/GraphWindow.h"

namespace curv::ui {

namespace {

// Wheel notches further apart than this start a new step of the view history.
constexpr qint64 kWheelGestureMs = 600;
// One notch of the wheel zooms by this factor; + and - by two.
constexpr double kWheelZoom = 1.2;
// The factor sent with zoomRequested scales the window, not the picture: zooming in sends 1 / 2 =
// 0.5, zooming out sends 2.
constexpr double kKeyZoom = 2.0;
// A press that moves less than this many pixels is a click, not a drag.
constexpr double kDragStart = 4.0;
// A click this close to a mark of a point of interest picks it.
constexpr double kMarkRadius = 6.0;

const QColor kTraceColour(200, 0, 0);
const QColor kPointColour(0, 90, 200);

// An alpha of 215 out of 255 keeps the text readable while the curves still show faintly through
// the label.
QString infoStyle() {
    return QStringLiteral(
        "background: rgba(255, 255, 255, 215); border: 1px solid #999; "
        "padding: 1px 3px;");
}

}  // namespace

// The labels are children of the picture, which deletes them. They start hidden and get their
// place from placeInfoLabels() once they have text.
void GraphWindow::createExploreLabels() {
    traceInfo_ = new QLabel(this);
    traceInfo_->setObjectName(QStringLiteral("TraceInfo"));
    traceInfo_->setAccessibleName(QStringLiteral("Trace"));
    // Without this the label would swallow presses and moves meant for the picture under it.
    traceInfo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    traceInfo_->setStyleSheet(infoStyle());
    traceInfo_->hide();

    pointInfo_ = new QLabel(this);
    pointInfo_->setObjectName(QStringLiteral("PointInfo"));
    pointInfo_->setAccessibleName(QStringLiteral("Point of interest"));
    // Unlike the trace label, this one takes the mouse, so that its coordinates can be selected.
    pointInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pointInfo_->setStyleSheet(infoStyle());
    pointInfo_->hide();
    createInstrumentLabel();

    faithfulInfo_ = new QLabel(this);
    faithfulInfo_->setObjectName(QStringLiteral("FaithfulInfo"));
    faithfulInfo_->setAccessibleName(QStringLiteral("Faithful graph"));
    faithfulInfo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    faithfulInfo_->setStyleSheet(infoStyle());
    faithfulInfo_->hide();
}

void GraphWindow::setFaithfulReadOut(const QString& text) {
    faithfulInfo_->setText(text);
    faithfulInfo_->setVisible(!text.isEmpty());
    // Placing comes last because it sizes the label to its new text.
    placeInfoLabels();
}

// Stacks the trace, point and instrument labels down the left edge, skipping hidden ones, and puts
// the faithful read-out at the bottom. It must run after each change of a label's text or
// visibility and after a resize.
void GraphWindow::placeInfoLabels() {
    if (!traceInfo_) return;
    traceInfo_->adjustSize();
    traceInfo_->move(4, 4);
    pointInfo_->adjustSize();
    // bottom() is the last row inside the label: a trace label 20 pixels high at y = 4 ends at 23,
    // so the next one starts at 27.
    const int top = traceInfo_->isVisible() ? traceInfo_->geometry().bottom() + 4 : 4;
    pointInfo_->move(4, top);
    placeInstrumentLabel(pointInfo_->isVisible() ? pointInfo_->geometry().bottom() + 4 : top);
    faithfulInfo_->adjustSize();
    faithfulInfo_->move(4, height() - faithfulInfo_->height() - 4);
}

// The scale counts y downward and the plane upward, hence the sign change, which fromPlane()
// undoes.
QPointF GraphWindow::toPlane(QPointF position) const {
    const QPointF user = toUser(position);
    return {user.x(), -user.y()};
}

// Inverse of toPlane(). With left and top at -10, width and height 20 and a widget of 400 by 400,
// the point (5, 5) lands at x = 15 / 20 * 400 = 300 and y = 5 / 20 * 400 = 100. The scale's width
// and height must not be zero.
QPointF GraphWindow::fromPlane(QPointF point) const {
    const UserScale& s = range_.scale();
    const double w = std::max(1, width());
    const double h = std::max(1, height());
    return {(point.x() - s.left) / s.width * w, (-point.y() - s.top) / s.height * h};
}

void GraphWindow::setTraceMarker(std::optional<QPointF> point, const QString& readOut) {
    // tracing() looks at this value alone, so it also switches what the arrow keys, Escape, Enter
    // and the first menu entry do.
    marker_ = point;
    if (point) {
        traceInfo_->setText(readOut);
        traceInfo_->show();
        // Screen readers hear the read-out as the picture's description changes.
        setAccessibleDescription(readOut);
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
        QAccessibleEvent nameEvent(traceInfo_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameEvent);
    } else {
        traceInfo_->hide();
        setAccessibleDescription(QString());
    }
    placeInfoLabels();
    update();
}

// selected is an index into points; a negative value means that no mark is selected and hides the
// label. Colours are kept in a separate list matched by index, so a new order of points needs a
// new order of colours too.
void GraphWindow::setPointMarks(std::vector<QPointF> points, int selected,
                                const QString& selectedText) {
    pointMarks_ = std::move(points);
    selectedPoint_ = selected;
    if (selected >= 0) {
        pointInfo_->setText(selectedText);
        pointInfo_->show();
        QAccessibleEvent event(pointInfo_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    } else {
        pointInfo_->hide();
    }
    placeInfoLabels();
    update();
}

// Just stored: the context menu is built afresh each time it opens and reads the values then.
void GraphWindow::setExploreChecks(bool pointsShown, bool allBranches) {
    pointsShown_ = pointsShown;
    allBranches_ = allBranches;
}

// Returns the index of the nearest mark within kMarkRadius, or -1. Distances are measured in
// widget pixels, so the catch area stays the same at every zoom: of marks 5 and 3 pixels away the
// second wins, and one 7 pixels away is not found.
int GraphWindow::pointMarkAt(QPointF position) const {
    int best = -1;
    double bestDistance = kMarkRadius;
    for (std::size_t i = 0; i < pointMarks_.size(); ++i) {
        const QPointF d = fromPlane(pointMarks_[i]) - position;
        const double distance = std::hypot(d.x(), d.y());
        // On a tie the later mark wins, which is also the one painted on top.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Draws from the bottom up: instruments, point marks, trace marker, zoom box. Positions go through
// fromPlane() and so follow the range in force, even while the kept image is still shown moved or
// scaled from an older view.
void GraphWindow::paintExploreOverlays(QPainter& painter) {
    paintInstrumentOverlays(painter);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (std::size_t i = 0; i < pointMarks_.size(); ++i) {
        const QPointF at = fromPlane(pointMarks_[i]);
        const bool selected = static_cast<int>(i) == selectedPoint_;
        // The colour list may be shorter than the list of marks or hold invalid entries; both fall
        // back to the default.
        const QColor colour =
            i < markColours_.size() && markColours_[i].isValid() ? markColours_[i] : kPointColour;
        painter.setPen(QPen(colour, selected ? 2.0 : 1.5));
        painter.setBrush(selected ? QBrush(colour) : QBrush(Qt::white));
        painter.drawEllipse(at, 3.5, 3.5);
    }
    if (marker_) {
        const QPointF at = fromPlane(*marker_);
        const QColor colour = traceColour_.value_or(kTraceColour);
        painter.setPen(QPen(colour, 1.0, Qt::DotLine));
        painter.drawLine(QPointF(at.x(), 0), QPointF(at.x(), height()));
        painter.drawLine(QPointF(0, at.y()), QPointF(width(), at.y()));
        painter.setPen(QPen(colour, 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 4.5, 4.5);
    }
    if (drag_ == Drag::Box && dragMoved_) {
        painter.setPen(QPen(Qt::darkGray, 1.0, Qt::DashLine));
        painter.setBrush(QColor(0, 90, 200, 30));
        // normalized() lets the box be dragged in any direction from the press.
        painter.drawRect(QRectF(pressAt_, lastAt_).normalized());
    }
}

// Decides what a press may become; dragTo() and mouseReleaseEvent() carry it on. A left press on a
// mark is reported at once and starts no drag, so its release goes to the base class.
void GraphWindow::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (event->button() == Qt::LeftButton) {
        const int mark = pointMarkAt(at);
        // With Shift held a mark is ignored, so a zoom box can start on top of one.
        if (mark >= 0 && !(event->modifiers() & Qt::ShiftModifier)) {
            emit pointClicked(mark);
            return;
        }
        drag_ = (event->modifiers() & Qt::ShiftModifier) ? Drag::Box : Drag::Pan;
    } else if (event->button() == Qt::RightButton) {
        drag_ = Drag::Box;
    } else {
        QWidget::mousePressEvent(event);
        return;
    }
    dragButton_ = event->button();
    pressAt_ = lastAt_ = at;
    dragMoved_ = false;
    setFocus(Qt::MouseFocusReason);
}

// Called for every mouse move. Mouse tracking is on, so moves also arrive with no button down, and
// those leave at the first test.
void GraphWindow::dragTo(QMouseEvent* event) {
    if (drag_ == Drag::None) return;
    const QPointF at = event->position();
    if (!dragMoved_) {
        const QPointF d = at - pressAt_;
        // lastAt_ still equals pressAt_ while this holds, so the first pan step covers the whole
        // way from the press and nothing is lost. A move of (3, 2) is about 3.6 pixels and still a
        // click; (3, 3) is about 4.2 and starts the drag.
        if (std::hypot(d.x(), d.y()) < kDragStart) return;
        dragMoved_ = true;
        if (drag_ == Drag::Pan) setCursor(Qt::ClosedHandCursor);
    }
    if (drag_ == Drag::Pan) {
        // The plane follows the pointer: a move to the right shows what lies to the left.
        const QPointF d = at - lastAt_;
        // Has to be read before lastAt_ is overwritten, as it tells the first step from the later
        // ones.
        const bool first = lastAt_ == pressAt_;
        lastAt_ = at;
        // The step is sent as a fraction of the widget: 40 pixels to the right in a width of 400
        // gives -0.1, moving the window left. A drag downward gives a positive second value,
        // moving it up.
        emit panRequested(-d.x() / std::max(1, width()), d.y() / std::max(1, height()), first);
    } else {
        lastAt_ = at;
        update();
    }
}

void GraphWindow::mouseReleaseEvent(QMouseEvent* event) {
    // The release of another button does not end the drag.
    if (drag_ == Drag::None || event->button() != dragButton_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Drag drag = drag_;
    // Cleared before the signals go out, so a slot that asks gestureUnderWay() no longer sees the
    // pan.
    drag_ = Drag::None;
    setCursor(Qt::CrossCursor);
    if (drag == Drag::Pan && dragMoved_) emit gestureEnded();
    if (drag == Drag::Box && dragMoved_) {
        update();
        // Both corners are converted with the scale in force at the release and may come in any
        // order.
        emit boxZoomRequested(toPlane(pressAt_), toPlane(event->position()));
    } else if (dragButton_ == Qt::RightButton && menuAfterRelease_) {
        // A right click that did not drag: the context menu it asked for.
        menuAfterRelease_ = false;
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, event->position().toPoint(),
                                    event->globalPosition().toPoint(), event->modifiers());
        // While this is set deferContextMenu() lets the event through. The menu runs inside
        // contextMenuEvent(), which returns when it closes.
        showingDeferredMenu_ = true;
        contextMenuEvent(&menuEvent);
        showingDeferredMenu_ = false;
    }
    // Also drops a menu that was asked for at the press of a right button which then dragged a
    // box.
    menuAfterRelease_ = false;
    dragMoved_ = false;
}

// True means that the menu is put off until mouseReleaseEvent() knows whether the press was a
// click. This matters where the menu event comes at the press; once the release has cleared drag_,
// the menu opens at once. Menus asked for by the keyboard are not put off.
bool GraphWindow::deferContextMenu(QContextMenuEvent* event) {
    if (showingDeferredMenu_ || event->reason() != QContextMenuEvent::Mouse) return false;
    if (drag_ == Drag::Box && dragButton_ == Qt::RightButton) {
        menuAfterRelease_ = true;
        return true;
    }
    return false;
}

// A zoom box does not count, since it leaves the view alone until the release. The wheel has no
// release, so it counts as turning for 600 ms after its last step: true at 500 ms, false at 700.
bool GraphWindow::gestureUnderWay() const {
    const bool dragging = drag_ == Drag::Pan && dragMoved_;
    const bool wheeling = sinceWheel_.isValid() && sinceWheel_.elapsed() <= kWheelGestureMs;
    return dragging || wheeling;
}

void GraphWindow::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 for one notch of a common wheel. Finer devices send less, so a delta of 60
    // gives half a notch and a factor of 1.2 to the power -0.5.
    const double notches = event->angleDelta().y() / 120.0;
    // A purely sideways turn is left to the parent.
    if (notches == 0.0) {
        event->ignore();
        return;
    }
    // Must be worked out before the restart below, which sets the elapsed time back to zero.
    const bool newGesture = !sinceWheel_.isValid() || sinceWheel_.elapsed() > kWheelGestureMs;
    sinceWheel_.restart();
    // Turning the wheel away from the user zooms in.
    emit zoomRequested(toPlane(event->position()), std::pow(kWheelZoom, -notches), newGesture);
    event->accept();
}

void GraphWindow::keyPressEvent(QKeyEvent* event) {
    if (handleExploreKey(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Returns false for a key it does not use, and keyPressEvent() then hands the event to the base
// class.
bool GraphWindow::handleExploreKey(QKeyEvent* event) {
    // Keypad keys carry an extra modifier; removing it makes the keypad's arrows, plus and minus
    // act like the others.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (mods == Qt::AltModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        if (key == Qt::Key_Left) {
            emit viewBackRequested();
        } else {
            emit viewForwardRequested();
        }
        return true;
    }
    // Comes after the Alt+arrow test, which would otherwise be cut off here. Shift is let through,
    // because plus and underscore need it on many keyboards and the arrows give it a meaning.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QPointF centre(width() / 2.0, height() / 2.0);
    const bool shift = mods & Qt::ShiftModifier;
    switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            // Each key press counts as a gesture of its own, unlike wheel steps, which are grouped
            // by time.
            emit zoomRequested(toPlane(centre), 1.0 / kKeyZoom, true);
            return true;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            emit zoomRequested(toPlane(centre), kKeyZoom, true);
            return true;
        case Qt::Key_Home:
            emit standardViewRequested();
            return true;
        case Qt::Key_T: {
            const QPointF pointer = mapFromGlobal(QCursor::pos());
            // With the pointer outside the picture, the trace starts from the centre.
            emit traceRequested(toPlane(rect().contains(pointer.toPoint()) ? pointer : centre));
            return true;
        }
        case Qt::Key_P:
            emit pointsToggled();
            return true;
        case Qt::Key_V:
            emit tableRequested();
            return true;
        case Qt::Key_E:
            emit equalScaleRequested();
            return true;
        case Qt::Key_F:
            emit faithfulToggled(!faithful_);
            return true;
        case Qt::Key_Escape:
            // Outside a trace Escape stays unused, so that the window around the picture can still
            // react to it; Enter below works the same way.
            if (!tracing()) return false;
            emit traceEndRequested();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!tracing()) return false;
            emit traceOfferRequested();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (tracing()) {
                // Right gives 1 and Shift+Left gives -10.
                emit traceStepRequested((key == Qt::Key_Right ? 1 : -1) * (shift ? 10 : 1));
            } else {
                emit panRequested(key == Qt::Key_Right ? 0.1 : -0.1, 0.0, true);
            }
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (tracing()) {
                emit traceSwitchRequested(key == Qt::Key_Down ? 1 : -1);
            } else {
                // Up sends +0.1, the same sign as dragging the picture downward: both bring what
                // lies above into view.
                emit panRequested(0.0, key == Qt::Key_Up ? 0.1 : -0.1, true);
            }
            return true;
        default:
            // Reached just by keys without a case above, so an instrument key must not be one of
            // those.
            return handleInstrumentKey(key, shift);
    }
}

// The loop runs after both groups are added and covers every entry the menu holds by then,
// including those added before this call.
void GraphWindow::addExploreActions(QMenu& menu) {
    addExploreEntries(menu);
    addLooksEntries(menu);
    // The keys that do the same while the picture has the focus stand beside each entry.
    for (QAction* action : menu.actions()) {
        if (!action->shortcut().isEmpty()) action->setShortcutVisibleInContextMenu(true);
    }
}

void GraphWindow::addExploreEntries(QMenu& menu) {
    menu.addSeparator();
    const QPointF at = mapFromGlobal(QCursor::pos());
    // Fixed when the menu is built, because the pointer then moves away to pick an entry. A menu
    // opened by keyboard with the pointer elsewhere uses the centre.
    const QPointF point = toPlane(rect().contains(at.toPoint()) ? at : rect().center());
    QAction* trace = menu.addAction(tracing() ? QStringLiteral("End trace")
                                              : QStringLiteral("Trace curve here"));
    // The shortcuts in this menu repeat the cases of handleExploreKey(); a key changed there has
    // to be changed here as well.
    trace->setShortcut(tracing() ? QKeySequence(Qt::Key_Escape) : QKeySequence(Qt::Key_T));
    connect(trace, &QAction::triggered, this, [this, point] {
        // Asked again at the click, since the trace may have started or ended while the menu was
        // open.
        if (tracing()) {
            emit traceEndRequested();
        } else {
            emit traceRequested(point);
        }
    });
    QAction* points = menu.addAction(QStringLiteral("Points of interest"));
    points->setCheckable(true);
    points->setChecked(pointsShown_);
    points->setShortcut(QKeySequence(Qt::Key_P));
    connect(points, &QAction::triggered, this, &GraphWindow::pointsToggled);
    if (selectedPoint_ >= 0) {
        QAction* copy = menu.addAction(QStringLiteral("Copy point coordinates"));
        connect(copy, &QAction::triggered, this, &GraphWindow::copyPointRequested);
    }
    addInstrumentEntries(menu);
    QAction* branches = menu.addAction(QStringLiteral("Every branch of implicit curves"));
    branches->setCheckable(true);
    // Set before the connection is made; the other way round, opening the menu with the option on
    // would itself emit the signal. The two checkable entries below keep the same order.
    branches->setChecked(allBranches_);
    connect(branches, &QAction::toggled, this, &GraphWindow::allBranchesToggled);
    QAction* faithful = menu.addAction(QStringLiteral("Faithful graph (every pixel proved)"));
    faithful->setCheckable(true);
    faithful->setChecked(faithful_);
    faithful->setShortcut(QKeySequence(Qt::Key_F));
    // toggled passes on the new state, the same value that the F key sends as !faithful_.
    connect(faithful, &QAction::toggled, this, &GraphWindow::faithfulToggled);
    QAction* parametric = menu.addAction(QStringLiteral("Parametric curves x=F(t); y=G(t)"));
    parametric->setCheckable(true);
    parametric->setChecked(parametric_);
    connect(parametric, &QAction::toggled, this, &GraphWindow::parametricToggled);
    QAction* table = menu.addAction(QStringLiteral("Table of values"));
    table->setShortcut(QKeySequence(Qt::Key_V));
    connect(table, &QAction::triggered, this, &GraphWindow::tableRequested);

    menu.addSeparator();
    QAction* zoomIn = menu.addAction(QStringLiteral("Zoom in"));
    zoomIn->setShortcut(QKeySequence(Qt::Key_Plus));
    // Zooms about the point where the menu was opened, while the plus key zooms about the centre.
    connect(zoomIn, &QAction::triggered, this,
            [this, point] { emit zoomRequested(point, 1.0 / kKeyZoom, true); });
    QAction* zoomOut = menu.addAction(QStringLiteral("Zoom out"));
    zoomOut->setShortcut(QKeySequence(Qt::Key_Minus));
    connect(zoomOut, &QAction::triggered, this,
            [this, point] { emit zoomRequested(point, kKeyZoom, true); });
    QAction* standard = menu.addAction(QStringLiteral("Standard window"));
    standard->setShortcut(QKeySequence(Qt::Key_Home));
    connect(standard, &QAction::triggered, this, &GraphWindow::standardViewRequested);
    QAction* back = menu.addAction(QStringLiteral("Previous view"));
    back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    connect(back, &QAction::triggered, this, &GraphWindow::viewBackRequested);
    QAction* forward = menu.addAction(QStringLiteral("Next view"));
    forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    connect(forward, &QAction::triggered, this, &GraphWindow::viewForwardRequested);
}

}  // namespace curv::ui
