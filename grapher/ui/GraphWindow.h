#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

#include "engine/ModeSettings.h"
#include "grapher/PlotRange.h"

class QAction;
class QLabel;
class QMenu;
class QPainter;

namespace curv::ui {

// The graph picture: a kept image that plots draw into and that is shown on every paint, so it
// survives hiding and changes of the window's scale until the next plot. White, with a
// cross-hair pointer and the read-out GraphInfo along its bottom edge, which follows the pointer
// in the graph's units while "Show coordinates" is checked.
//
// The picture can also be explored: the wheel zooms about the pointer, a drag pans, a drag with
// Shift or with the right button zooms into its box; + and - zoom about the centre, the arrow
// keys pan by a tenth, Home goes to the standard window, Alt+Left and Alt+Right go back and
// forward through the views. T starts a trace at the pointer, the arrows then move it (Shift:
// ten samples) and switch curves, Enter offers the traced x, Escape ends it. P shows or hides
// the points of interest; a click on a mark shows its coordinates. The widget only turns input
// into requests (signals) and draws the overlays it is given.
class GraphWindow : public QWidget {
    Q_OBJECT
public:
    GraphWindow(const PlotRange& range, const ModeSettings& settings, QWidget* parent = nullptr);

    // The kept image. Before a plot, prepareImage() sizes it to the widget (cleared to white).
    QImage& image() { return image_; }
    void prepareImage();
    // A white image of the picture's size, to draw a picture into before it replaces the kept one.
    QImage blankImage() const;
    // The window the kept image shows while a new view of it is being drawn: until then the
    // image is shown moved and scaled to where that window lies in the range. Nothing: the image
    // is the range's own picture, shown as it is.
    void setImageView(std::optional<GraphBounds> drawn);
    // Where the kept image is shown, in widget pixels.
    QRectF imagePlace() const;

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

    // Exploring the graph. Positions in signals are points of the plane (y upward).
    QPointF toPlane(QPointF position) const;
    QPointF fromPlane(QPointF point) const;
    // The overlays drawn over the kept image (never into it): the trace marker with its read-out
    // (TraceInfo, also told to screen readers), and the marks of the points of interest, one of
    // them selected with its coordinates shown (PointInfo).
    void setTraceMarker(std::optional<QPointF> point, const QString& readOut);
    void setPointMarks(std::vector<QPointF> points, int selected, const QString& selectedText);
    QLabel* traceInfo() { return traceInfo_; }
    QLabel* pointInfo() { return pointInfo_; }
    bool tracing() const { return marker_.has_value(); }
    // What the explore entries of the context menu show as checked.
    void setExploreChecks(bool pointsShown, bool allBranches);
    void setFaithfulCheck(bool faithful) { faithful_ = faithful; }
    // The read-out of a faithful picture (FaithfulInfo): how many pixels stayed undecided;
    // empty text hides it.
    void setFaithfulReadOut(const QString& text);
    QLabel* faithfulInfo() { return faithfulInfo_; }
    // A drag is panning the picture or the wheel is turning.
    bool gestureUnderWay() const;

signals:
    void saveRequested();
    void printRequested();
    void copyRequested();

    // newGesture: the first step of a wheel turn or drag, which goes into the view history.
    void zoomRequested(QPointF point, double factor, bool newGesture);
    void panRequested(double fractionX, double fractionY, bool newGesture);
    void boxZoomRequested(QPointF corner1, QPointF corner2);
    void standardViewRequested();
    void viewBackRequested();
    void viewForwardRequested();
    void traceRequested(QPointF point);
    void traceStepRequested(int steps);
    void traceSwitchRequested(int direction);
    void traceOfferRequested();
    void traceEndRequested();
    void pointsToggled();
    void pointClicked(int index);
    void copyPointRequested();
    void allBranchesToggled(bool on);
    void faithfulToggled(bool on);
    // The drag that panned the picture was let go.
    void gestureEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createOutputActions();
    // The entries that send the picture somewhere: save, print, copy.
    void addOutputEntries(QMenu& menu);
    void createExploreLabels();
    void paintExploreOverlays(QPainter& painter);
    void dragTo(QMouseEvent* event);
    // A right-button press may start a box: the menu then waits for the release.
    bool deferContextMenu(QContextMenuEvent* event);
    void addExploreActions(QMenu& menu);
    void addExploreEntries(QMenu& menu);
    bool handleExploreKey(QKeyEvent* event);
    int pointMarkAt(QPointF position) const;
    void placeInfoLabels();

    const PlotRange& range_;
    const ModeSettings& settings_;
    QImage image_;
    std::optional<GraphBounds> imageView_;
    QLabel* graphInfo_ = nullptr;
    std::optional<QPointF> pointer_;  // the pointer's last position over the picture
    QAction* save_ = nullptr;
    QAction* print_ = nullptr;
    QAction* copy_ = nullptr;

    // Exploring.
    enum class Drag { None, Pan, Box };
    QLabel* traceInfo_ = nullptr;
    QLabel* pointInfo_ = nullptr;
    QLabel* faithfulInfo_ = nullptr;
    std::optional<QPointF> marker_;
    std::vector<QPointF> pointMarks_;
    int selectedPoint_ = -1;
    bool pointsShown_ = false;
    bool allBranches_ = false;
    bool faithful_ = false;
    Drag drag_ = Drag::None;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPointF pressAt_;
    QPointF lastAt_;
    bool dragMoved_ = false;
    bool menuAfterRelease_ = false;
    bool showingDeferredMenu_ = false;
    QElapsedTimer sinceWheel_;
};

}  // namespace curv::ui
