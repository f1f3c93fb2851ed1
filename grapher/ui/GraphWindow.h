#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include "engine/ModeSettings.h"
#include "grapher/GraphRange.h"

class QLabel;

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
    // What the read-out shows for a pointer at that widget position.
    void showPointer(QPointF position);

    QSize sizeHint() const override;

signals:
    void saveRequested();  // "Save graph as…" from the context menu

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const GraphRangeModel& range_;
    const ModeSettings& settings_;
    QImage image_;
    QLabel* graphInfo_ = nullptr;
};

}  // namespace curv::ui
