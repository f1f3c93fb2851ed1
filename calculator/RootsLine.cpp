/*
 * Logs a root search in the history as one block, but only after the prepared text has proved to
 * hold both "=" and "x", so a refused line leaves the history untouched.
 */
#include "calculator/RootsLine.h"

#include <string>

#include "solver/AllRoots.h"

namespace curv {

bool ListRootsOfLine(std::string_view text, double From, double To, History& history,
                     const ModeSettings& settings, SolverHost& host, RootSearch* found) {
    const Prepared prepared = PrepareEquation(text);
    if (prepared.error != CalcError::None || prepared.text.find('=') == std::string::npos ||
        prepared.text.find('x') == std::string::npos) {
        host.setStatus(kNoEquationInX);
        return false;
    }
    history.append("Eqn: " + std::string(text));
    // Kept now because work lines and roots may follow it.
    const int eqnLine = history.count() - 1;
    const EvalContext ctx{settings, &history.trace()};
    const RootSearch search = findAllRootsBusy(prepared.text, From, To, ctx, host);
    for (const FoundRoot& root : search.roots)
        history.append("x =: " + numberText(root.x));
    history.append("");
    // The last index, count - 1, is the closing empty line, so count - 2 is the last root.
    history.setCurrent(search.roots.empty() ? eqnLine : history.count() - 2);
    if (found) *found = search;
    return true;
}

}  // namespace curv
