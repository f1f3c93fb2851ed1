#pragma once

// The picture module: curvimetry-cli draws .png, .svg and .pdf files with Qt, from a shared library
// of its own that the program opens only when a picture is asked for. Everything else the program
// does (the calculator line, solve, notation, points and recordings) then runs without loading any
// Qt library, which keeps its start as quick and small as a plain C++ program's.
//
// The module is built with the program, from the same sources, and installed at a fixed place
// relative to it. What crosses between the two is plain C++ of that one build; both sides check
// they agree on its layout before the module is used.

#include <cstddef>
#include <string>
#include <string_view>

#include "grapher/Picture.h"

namespace curv::cli {

struct PictureRequest {
    std::string_view fileName;         // as given on the command line; its ending chooses the form
    const Picture* picture = nullptr;  // what to draw
    GraphHost* host = nullptr;         // the plot's busy state and stop request
    int width = 0;                     // pixels of a .png, nominal size of a .svg
    int height = 0;
};

struct PictureResult {
    GraphOutcome outcome = GraphOutcome::Nothing;
    bool written = false;  // the file was written in full
    std::string error;     // why not, UTF-8
};

// What program and module must agree on: the sizes of what crosses between them, and the
// program's version.
inline constexpr unsigned long kPictureInterface =
    sizeof(PictureRequest) ^ (sizeof(PictureResult) << 8) ^ (sizeof(Picture) << 16) ^
    (sizeof(EvalContext) << 24) ^ (sizeof(ModeSettings) << 32) ^
    (static_cast<unsigned long>(CURVIMETRY_VERSION_NUMBER) << 40);

// The module's two entry points, found by these names.
using PictureInterface = unsigned long (*)();
using WritePicture = void (*)(const PictureRequest& request, PictureResult& result);
inline constexpr const char* kPictureInterfaceSymbol = "curvimetry_picture_interface";
inline constexpr const char* kWritePictureSymbol = "curvimetry_write_picture";

// Opens the module beside the program; null when it cannot be used, with
// the reason in `problem` (a missing file, or a module of another build).
WritePicture openPictureModule(std::string& problem);

}  // namespace curv::cli
