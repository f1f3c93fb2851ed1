#include <QApplication>

#include "shell/ui/Calc.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Curvimetry");
    QApplication::setDesktopFileName("org.curvimetry.Curvimetry");

    curv::Calc calc;
    calc.show();
    return QApplication::exec();
}
