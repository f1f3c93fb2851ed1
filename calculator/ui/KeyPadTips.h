#pragma once

namespace curv::keypad {

// The tool tip of ButtonPad(index), UTF-8: what the button does or puts in at the caret, and the
// key that does the same where there is one.
const char* toolTip(int index);

}  // namespace curv::keypad
