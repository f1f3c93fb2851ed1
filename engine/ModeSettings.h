#pragma once

#include <string>
#include <string_view>

namespace curv {

// The accuracies a new session starts with.
inline constexpr std::string_view kStandardEqnAcc = "75";
inline constexpr std::string_view kStandardGraphAcc = "55";

// The user's mode settings, as the Mode Settings dialog shows them. The dialog keeps one
// instance current on every edit; the engine, the root finder and the plotter read it at the
// moment they need a value, so a change acts on the next read with no apply step.
// The two accuracy settings are free text: readers take their leading number.
struct ModeSettings {
    bool showWork = false;                // "Show all work"
    bool radian = false;                  // TrigMode: "Radian" selected (else "Degree")
    std::string eqnAcc{kStandardEqnAcc};  // "Eqn accuracy (1-100):"
    int notation = 0;                     // Notation index (shown, no effect)
    bool axesFlag = true;                 // "Show x and y axes"
    bool axesLabel = false;               // "Show axes labels"
    bool showCoord = true;                // "Show coordinates"
    bool graphDots = false;               // GraphLine(1) "Graph dots" (else "Graph lines")
    int simulGraph = 1;  // SimulGraph index (shown, no effect); 1 = "Sequential graphing"
    std::string graphAcc{kStandardGraphAcc};  // "Graphing accuracy (1-100):"
};

}  // namespace curv
