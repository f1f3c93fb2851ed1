#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "grapher/ui/GraphRange.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "shell/session/ui/SessionCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/GraphPageAdapter.h"
#include "shell/ui/ParameterPanelAdapter.h"
#include "shell/ui/SolverPageAdapter.h"
#include "shell/ui/StartUp.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The window's own settings, kept outside the memory image, live under Curvimetry/Curvimetry.
    QApplication::setOrganizationName("Curvimetry");
    QApplication::setApplicationName("Curvimetry");
    QApplication::setDesktopFileName("org.curvimetry.Curvimetry");

    // CURVIM.MEM belongs to the folder the program was started in, wherever dialogs go later.
    const QString startFolder = QDir::currentPath();
    std::unique_ptr<curv::Calc> calc;

    // The start-up window shows as the splash while the main window is built and the memory
    // image is read, and is gone once the main window shows.
    auto* startUp = new curv::StartUp;
    startUp->load(curv::StartUp::Role::Splash, [&] {
        calc = std::make_unique<curv::Calc>();
        curv::ui::GraphingCommands& graphing = curv::attachGraphingCommands(*calc);
        curv::attachSolverController(*calc, graphing);
        curv::attachParameterPanel(*calc, graphing);
        auto* commands = new curv::SessionCommands(*calc, graphing.rangeModel(), startFolder);
        // A range dialog already made shows the loaded boxes at once.
        commands->setAfterLoad([&graphing] {
            if (graphing.hasRangeDialog()) graphing.rangeDialog().showTexts();
        });
        commands->loadAtStart();
        // "curvimetry FILE.mem": that image is loaded after CURVIM.MEM, as Open would.
        const QStringList args = QApplication::arguments();
        if (args.size() > 1) commands->openFile(QFileInfo(args.at(1)).absoluteFilePath());
        calc->show();
    });
    return QApplication::exec();
}
