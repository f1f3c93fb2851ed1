#pragma once

class QWidget;

namespace curv {

// Gives every control under root that the program names (by its object name) an accessible
// name and description, so a screen reader can tell what each does: the key pad's glyph buttons
// get spoken names ("Square root"), every control a sentence on what it does. Run on the main
// window once it is built and on each dialog when it is made.
void describeControls(QWidget& root);

}  // namespace curv
