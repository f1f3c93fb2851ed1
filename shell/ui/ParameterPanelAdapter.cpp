/*
 * Builds the parameter panel for the main window and gives it a host object that forwards its
 * requests to the window, its undo session and the graphing commands. An action opens the panel by
 * key or from the variable list's menu, and signals from that list ask a visible panel to sync. A
 * change of page goes to the host instead, which redraws the solver's graph if its equation text
 * has changed meanwhile. The window and the graphing commands are held by reference, so both must
 * outlive the host.
 */
#include "shell/ui/ParameterPanelAdapter.h"

#include <QAction>
#include <QKeySequence>
#include <cstdint>

#include "calculator/ui/LineListModel.h"
#include "calculator/ui/LineListView.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/ForwardsWork.h"
#include "shell/ui/SolverPageAdapter.h"
#include "shell/ui/undo/SessionUndo.h"
#include "solver/VarList.h"
#include "solver/ui/ParameterPanel.h"
#include "solver/ui/ParameterPanelHost.h"

namespace curv {

namespace {

// The key named in this text is set separately as the action's shortcut, so a new key has to be
// changed in both places.
constexpr const char* kOpenToolTip =
    "Parameters: a slider for every variable but the one selected, which is solved again as "
    "they move\nKey: F6";

// The window as the parameter panel sees it.
class ParameterPanelAdapter : public QObject, public ForwardsWork<ParameterPanelHost> {
public:
    ParameterPanelAdapter(Calc& calc, ui::GraphingCommands& graphing)
        : QObject(&calc), ForwardsWork(calc), graphing_(graphing) {}

    LineList& varList() override { return calc_.varList(); }
    const ModeSettings& settings() override { return calc_.settings(); }

    void asOneStep(std::string_view name, const std::function<void()>& change) override {
        varListStep(calc_, name, change);
    }

    void outsideSteps(const std::function<void()>& change) override {
        calc_.undo().applying(change);
    }

    bool busy() const override { return calc_.busy(); }
    // The picture in the graphing page's place, on view, drawn from the solver page.
    bool solverGraphShown() const override {
        return calc_.currentPage() == Calc::GraphingPage && calc_.graphShown() &&
               showsSolverPicture();
    }
    void replotSolverGraph(std::string_view GraphEqn) override { graphing_.plotOnScreen(GraphEqn); }
    QImage graphImage() const override { return graphing_.graphWindow()->image(); }

    // Back on the graphing page, the solver's graph catches up with the sliders moved while
    // another page was on view.
    void catchUpGraph() {
        // The test for a shown solver graph also proves that shownPicture() holds a value, which
        // the comparison below dereferences unchecked. Equal text means the picture is already up
        // to date, so merely returning to the page plots nothing.
        if (!solverGraphShown() || calc_.busy()) return;
        const std::string text = SolverGraphText(calc_.varList());
        if (!text.empty() && text != graphing_.shownPicture()->text) graphing_.plotOnScreen(text);
    }

private:
    bool showsSolverPicture() const {
        const std::optional<Picture>& shown = graphing_.shownPicture();
        return shown && shown->source == PictureSource::SolverPage;
    }

    ui::GraphingCommands& graphing_;
};

void placeBeside(QWidget& panel, const QWidget& window) {
    const QRect frame = window.frameGeometry();
    // QRect::right() is left + width - 1: a frame at 100 that is 400 wide gives 499, so the panel
    // starts at 507 and leaves 7 free columns.
    panel.move(frame.right() + 8, frame.top());
}

}  // namespace

ParameterPanel& attachParameterPanel(Calc& calc, ui::GraphingCommands& graphing) {
    auto* host = new ParameterPanelAdapter(calc, graphing);
    auto* panel = new ParameterPanel(*host, &calc);
    panel->hide();

    auto* open = new QAction(QStringLiteral("Parameters\u2026"), &calc);
    open->setObjectName("ParametersAction");
    open->setToolTip(QString::fromUtf8(kOpenToolTip));
    open->setShortcut(QKeySequence(Qt::Key_F6));
    open->setShortcutVisibleInContextMenu(true);
    calc.addAction(open);
    QObject::connect(open, &QAction::triggered, panel, [panel, &calc] {
        // Placed only when it goes from hidden to shown, so a panel dragged elsewhere stays there
        // when F6 is pressed again.
        if (!panel->isVisible()) placeBeside(*panel, calc);
        panel->show();
        panel->raise();
        panel->activateWindow();
    });

    // Without a list of this name the key still opens the panel; the menu entry and the following
    // of the list are left out.
    auto* view = calc.findChild<LineListView*>("VarList");
    if (view) {
        view->addContextAction(open);
        const auto follow = [panel] {
            if (panel->isVisible()) panel->scheduleSync();
        };
        LineListModel& model = view->listModel();
        QObject::connect(&model, &QAbstractItemModel::modelReset, panel, follow);
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, panel, follow);
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, panel, follow);
        QObject::connect(&model, &LineListModel::currentRowChanged, panel, follow);
    }
    QObject::connect(&calc, &Calc::currentPageChanged, host, [host] { host->catchUpGraph(); });
    return *panel;
}

}  // namespace curv
