#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

#include "engine/ModeSettings.h"
#include "grapher/PictureLooks.h"
#include "grapher/PlotRange.h"
#include "grapher/ui/InstrumentOverlay.h"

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
// the points of interest; a click on a mark (of a point, or of a root that a search for every
// root found) shows its coordinates. E widens the window to equal scale; the context menu also
// turns the colour per curve, its legend and the grid on and off. V shows the table of values.
// While tracing, L draws the tangent and A marks a bound of an area (two marks shade it); Shift+A
// asks for the bounds, D draws the derivative curves. The widget only turns input into requests
// (signals) and draws the overlays it is given.
class GraphWindow : public QWidget {
    Q_OBJECT
public:
    GraphWindow(const PlotRange& range, const ModeSettings& settings, QWidget* parent = nullptr);

    // The kept image. Before a plot, prepareImage() sizes it to the widget (cleared to white), at
    // the screen's pixel ratio. A widget so big that its picture would hold more than
    // kMaxPicturePixels gets a smaller picture of the same proportions, shown scaled up.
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

    // Ctrl+S "Save graph as…", Ctrl+P "Print graph…" (the print dialog) and Ctrl+C "Copy graph",
    // active while the picture has the focus and listed in its context menu.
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
    // The marks drawn, as points of the plane.
    const std::vector<QPointF>& pointMarks() const { return pointMarks_; }
    QLabel* traceInfo() { return traceInfo_; }
    QLabel* pointInfo() { return pointInfo_; }
    bool tracing() const { return marker_.has_value(); }
    // What the explore entries of the context menu show as checked.
    void setExploreChecks(bool pointsShown, bool allBranches);
    void setParametricCheck(bool parametricCurves) { parametric_ = parametricCurves; }
    void setFaithfulCheck(bool faithful) { faithful_ = faithful; }
    // The read-out of a faithful picture (FaithfulInfo): how many pixels stayed undecided;
    // empty text hides it.
    void setFaithfulReadOut(const QString& text);
    QLabel* faithfulInfo() { return faithfulInfo_; }
    // A drag is panning the picture or the wheel is turning.
    bool gestureUnderWay() const;
    // The instruments' overlays (the area's read-out in AreaInfo) and what their context menu
    // entries show as checked.
    void setInstrumentOverlay(const InstrumentOverlay& overlay);
    const InstrumentOverlay& instrumentOverlay() const { return instruments_; }
    void setInstrumentChecks(bool tangent, bool derivative);
    QLabel* areaInfo() { return areaInfo_; }

    // What the looks entries of the context menu show as checked.
    void setLooksChecks(const PictureLooks& looks);
    // The colours of the overlays: the trace marker and read-out in the traced curve's colour,
    // each mark in its curve's; nothing, or no colour for a mark, keeps the designed red trace
    // and blue marks.
    void setOverlayColours(std::optional<QColor> trace, std::vector<QColor> marks);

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
    // V or "Table of values": the table of values shown beside the window.
    void tableRequested();
    void parametricToggled(bool on);
    void equalScaleRequested();
    void looksChanged(curv::PictureLooks looks);
    void tangentToggled();
    void areaBoundRequested();
    void areaDialogRequested();
    void areaClearRequested();
    void derivativeToggled(bool on);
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
    void addLooksEntries(QMenu& menu);
    bool handleExploreKey(QKeyEvent* event);
    int pointMarkAt(QPointF position) const;
    void placeInfoLabels();
    void createInstrumentLabel();
    void placeInstrumentLabel(int top);
    void paintInstrumentOverlays(QPainter& painter);
    bool handleInstrumentKey(int key, bool shift);
    void addInstrumentEntries(QMenu& menu);

    const PlotRange& range_;
    const ModeSettings& settings_;
    QImage image_;
    QSize imageSize_;  // the widget's size when the kept image was made for it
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
    bool parametric_ = false;
    bool faithful_ = false;
    Drag drag_ = Drag::None;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPointF pressAt_;
    QPointF lastAt_;
    bool dragMoved_ = false;
    bool menuAfterRelease_ = false;
    bool showingDeferredMenu_ = false;
    QElapsedTimer sinceWheel_;

    // Looks.
    PictureLooks looks_;
    std::optional<QColor> traceColour_;
    std::vector<QColor> markColours_;
    QString traceInfoStyle_;  // the read-out's own style, before any colour
    // Instruments.
    QLabel* areaInfo_ = nullptr;
    InstrumentOverlay instruments_;
    bool tangentShown_ = false;
    bool derivativeShown_ = false;
};

}  // namespace curv::ui
