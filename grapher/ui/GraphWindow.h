#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>

#include "engine/ModeSettings.h"
#include "grapher/GraphRange.h"

class QAction;
class QLabel;
class QMenu;

namespace curv::ui {

// The graph picture: a kept image that plots draw into and that is shown on every paint, so it
// survives hiding and changes of the window's scale until the next plot. White, with a
// cross-hair pointer and the read-out GraphInfo along its bottom edge, which follows the pointer
// in the graph's units while "Show coordinates" is checked.
class GraphWindow : public QWidget {
    Q_OBJECT
public:
    GraphWindow(const GraphRangeModel& range, const ModeSettings& settings,
                QWidget* parent = nullptr);

    // The kept image. Before a plot, prepareImage() sizes it to the widget (cleared to white).
    QImage& image() { return image_; }
    void prepareImage();

    QLabel* graphInfo() { return graphInfo_; }
    // A widget position in the graph's user units (y grows downward, as the scale holds it).
    QPointF toUser(QPointF position) const;
    // What the read-out shows for a pointer at that widget position; the position is kept for
    // refreshPointer().
    void showPointer(QPointF position);
    // The picture or its scale changed under a pointer that did not move: the read-out is
    // worked out again for the pointer's last position, or emptied when the pointer is not over
    // the picture.
    void refreshPointer();

    // Ctrl+S "Save graph as…", Ctrl+P "Print graph…" and Ctrl+C "Copy graph", active while the
    // picture has the focus and listed in its context menu.
    QAction* saveAction() { return save_; }
    QAction* printAction() { return print_; }
    QAction* copyAction() { return copy_; }

    QSize sizeHint() const override;

signals:
    void saveRequested();
    void printRequested();
    void copyRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createOutputActions();
    // The entries that send the picture somewhere: save, print, copy.
    void addOutputEntries(QMenu& menu);

    const GraphRangeModel& range_;
    const ModeSettings& settings_;
    QImage image_;
    QLabel* graphInfo_ = nullptr;
    std::optional<QPointF> pointer_;  // the pointer's last position over the picture
    QAction* save_ = nullptr;
    QAction* print_ = nullptr;
    QAction* copy_ = nullptr;
};

}  // namespace curv::ui
