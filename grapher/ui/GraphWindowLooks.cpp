// The looks of the graph picture in its context menu (equal scale, a colour per curve, its
// legend, the grid) and the colours of the overlays drawn over it.

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "grapher/ui/GraphWindow.h"

namespace curv::ui {

void GraphWindow::setLooksChecks(const PictureLooks& looks) {
    looks_ = looks;
}

void GraphWindow::setOverlayColours(std::optional<QColor> trace, std::vector<QColor> marks) {
    traceColour_ = trace;
    markColours_ = std::move(marks);
    if (traceInfoStyle_.isEmpty()) traceInfoStyle_ = traceInfo_->styleSheet();
    // The read-out in the curve's colour, with a bar of it down its left side.
    traceInfo_->setStyleSheet(
        trace ? traceInfoStyle_ +
                    QStringLiteral(" color: %1; border-left: 4px solid %1;").arg(trace->name())
              : traceInfoStyle_);
    update();
}

void GraphWindow::addLooksEntries(QMenu& menu) {
    menu.addSeparator();
    QAction* equal = menu.addAction(QStringLiteral("Equal scale"));
    equal->setObjectName(QStringLiteral("EqualScale"));
    equal->setShortcut(QKeySequence(Qt::Key_E));
    equal->setToolTip(QStringLiteral("Widens the window so a unit is as long across as down"));
    connect(equal, &QAction::triggered, this, &GraphWindow::equalScaleRequested);

    const auto toggle = [this, &menu](const QString& text, const QString& name, bool checked,
                                      bool PictureLooks::*which) {
        QAction* action = menu.addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setChecked(checked);
        connect(action, &QAction::toggled, this, [this, which](bool on) {
            PictureLooks looks = looks_;
            looks.*which = on;
            emit looksChanged(looks);
        });
        return action;
    };
    toggle(QStringLiteral("Colour per curve"), QStringLiteral("ColourPerCurve"), looks_.colours,
           &PictureLooks::colours);
    QAction* legend = toggle(QStringLiteral("Legend"), QStringLiteral("Legend"), looks_.legend,
                             &PictureLooks::legend);
    // The legend names the colours: without them it has nothing to say.
    legend->setEnabled(looks_.colours);
    toggle(QStringLiteral("Grid"), QStringLiteral("Grid"), looks_.grid, &PictureLooks::grid);
}

}  // namespace curv::ui
