#pragma once

#include <QIcon>

namespace curv::pictures {

// Small pictures of our own, drawn at start (no image files to find or decode).
QIcon calculator();  // tab "Calculator"
QIcon graphing();    // tab "Graphing"
QIcon solver();      // tab "Solver"
QIcon open();        // picture button "Open"
QIcon save();        // picture button "Save"
QIcon stop();        // picture button "Stop"
QIcon program();     // the window's icon

}  // namespace curv::pictures
