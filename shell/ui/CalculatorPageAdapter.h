#pragma once

// Joins the calculator page's commands to the main window.

namespace curv {

class Calc;
class CalculatorPageController;

// Creates the calculator page's commands over the window (owned by it). The window calls it once,
// while it is built, and routes the page's Enter, its "mode" and the key pad's "Clear", "Entry"
// and "Del" to them.
CalculatorPageController& attachCalculatorController(Calc& calc);

}  // namespace curv
