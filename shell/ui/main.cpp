#include <QApplication>

#include "shell/ui/Calc.h"
#include "shell/ui/GraphingPage.h"
#include "solver/ui/SolverPageController.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Curvimetry");
    QApplication::setDesktopFileName("org.curvimetry.Curvimetry");

    curv::Calc calc;
    curv::attachGraphingPage(calc);
    new curv::SolverPageController(calc);  // owned by the window
    calc.show();
    return QApplication::exec();
}
