#pragma once

// Tool tips of the window's tabs and input lines, UTF-8: what each is for. The commands have
// theirs in their tables (PageCommands.h, the key pad's in KeyPad.cpp).

namespace curv::tips {

const char* pageTab(int page);    // 0 calculator, 1 graphing, 2 solver
const char* inputLine(int page);  // InputLine(page)

}  // namespace curv::tips
