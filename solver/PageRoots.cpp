#include "solver/PageRoots.h"

#include "solver/VarList.h"

namespace curv {

PageRoots FindRootsOfSelected(const LineList& list, double From, double To, const EvalContext& ctx,
                              SolverHost& host) {
    PageRoots out;
    const int k = solverTarget(list);
    if (k < 0) return out;
    const Prepared prepared = PrepareEquation(BuildSolverEquation(list, k));
    if (prepared.error != CalcError::None) return out;
    // Set only once the equation has passed preparation, so both early returns leave ran false and
    // line at -1.
    out.ran = true;
    out.line = k;
    out.search = findAllRootsBusy(prepared.text, From, To, ctx, host);
    return out;
}

bool WriteValueToLine(LineList& list, int line, double value) {
    if (line < 1 || line >= list.count()) return false;
    const std::string old = list.line(line);
    const VarLineParts parts = splitVarLine(old);
    if (!parts.hasSeparator || parts.name.empty()) return false;
    // Lines are never edited in place: the old line goes and the new one takes its index.
    list.remove(line);
    // The prefix comes from the copy made before the removal, so the text ahead of the value stays
    // as typed.
    list.insert(line, old.substr(0, parts.prefixLength) + numberText(value));
    list.setCurrent(line);
    return true;
}

std::map<std::string, double, std::less<>> listValues(const LineList& list) {
    std::map<std::string, double, std::less<>> values;
    for (int i = 1; i < list.count(); ++i) {
        const VarLineParts parts = splitVarLine(list.line(i));
        if (!parts.hasSeparator || parts.name.empty()) continue;
        // Of two lines with the same name emplace keeps the first, the one lineNamed finds.
        values.emplace(std::string(parts.name), leadingNumber(parts.valueText));
    }
    return values;
}

int lineNamed(const LineList& list, std::string_view name) {
    for (int i = 1; i < list.count(); ++i) {
        const VarLineParts parts = splitVarLine(list.line(i));
        if (parts.hasSeparator && parts.name == name) return i;
    }
    return -1;
}

}  // namespace curv
