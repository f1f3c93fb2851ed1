#include "shell/session/ui/WindowMemory.h"

#include <QDateTime>
#include <QFileInfo>

#include "grapher/GraphRangeModel.h"
#include "shell/session/MemoryFilePolicy.h"
#include "shell/ui/Calc.h"

namespace curv {

namespace {

constexpr int kCalcLine = Calc::CalculatorPage;
constexpr int kEquationList = Calc::GraphingPage;
constexpr int kSolverLine = Calc::SolverPage;

}  // namespace

WindowMemory::WindowMemory(Calc& calc, GraphRangeModel& range) : calc_(calc), range_(range) {}

MemoryState WindowMemory::captureState() const {
    MemoryState s;
    s.eqnList = calc_.inputText(kEquationList);
    s.calcInput = calc_.inputText(kCalcLine);
    s.history = calc_.history().lines();
    s.historyIndex = calc_.history().current();
    s.solverInput = calc_.inputText(kSolverLine);
    s.varList = calc_.varList().lines();
    s.varListIndex = calc_.varList().current();
    const ModeSettings& settings = calc_.settings();
    s.radian = settings.radian;
    s.showWork = settings.showWork;
    s.eqnAcc = settings.eqnAcc;
    s.graphAcc = settings.graphAcc;
    s.showCoord = settings.showCoord;
    for (int i = 0; i < kRangeBoxCount; ++i) {
        const auto box = static_cast<RangeBox>(i);
        s.rangeBoxes[boxIndex(box)] = range_.text(box);
    }
    return s;
}

namespace {

// The key under which a name's pending keep is remembered: the file it stands for.
QString fileKey(const QString& fileName) {
    return QFileInfo(memoryFileTarget(fileName)).absoluteFilePath();
}

}  // namespace

namespace {

// A part of the state that its block cannot hold.
struct LeftPart {
    QString what;      // for the user: "solver page"
    const char* part;  // in the file name
    std::string text;
};

// Takes out of the image each part that its block cannot hold, so that the rest can be saved.
std::vector<LeftPart> takeOutWhatCannotFit(MemoryImage& image) {
    std::vector<LeftPart> left;
    if (image.eqnList.size() > kMemoryBlockLimit) {
        left.push_back({QStringLiteral("equation list"), "equations", partText(image.eqnList)});
        image.eqnList.clear();
    }
    if (image.calcInput.size() + 1 > kMemoryBlockLimit) {
        left.push_back({QStringLiteral("calculator input line"), "calculator-line",
                        partText(image.calcInput)});
        image.calcInput.clear();
    }
    if (joinMemoryBlock(image.solverInput, image.varList).size() > kMemoryBlockLimit) {
        std::vector<std::string> page{image.solverInput};
        page.insert(page.end(), image.varList.begin(), image.varList.end());
        left.push_back({QStringLiteral("solver page"), "solver-page", historyText(page)});
        // The list follows from the line's equation: without the line it is of no use.
        image.solverInput.clear();
        image.varList.clear();
        image.varListIndex = -1;
    }
    return left;
}

}  // namespace

MemoryFileSave WindowMemory::saveState(const QString& fileName, const MemoryState& state) {
    auto& pending = pendingKeeps_;
    const QString key = fileKey(fileName);
    MemoryFileSaveOptions options;
    if (const auto it = pending.find(key); it != pending.end()) {
        options.keep = it->second.reason;
        options.keepAs = it->second.keepAs;
    }
    MemoryImage image = imageFromState(state);
    // What the image cannot hold goes beside it as text first; the image then holds the rest.
    std::vector<std::pair<QString, QString>> keptParts;
    const QString target = memoryFileTarget(fileName);
    for (const LeftPart& part : takeOutWhatCannotFit(image)) {
        const QString name = freeFileName(QString::fromStdString(partFileName(
            target.toStdString(), part.part, fileStamp(QDateTime::currentDateTime()))));
        const QString failure =
            name.isEmpty() ? QStringLiteral("no free file name") : writeTextFile(name, part.text);
        if (!failure.isEmpty()) {
            MemoryFileSave failed;
            failed.reason = QStringLiteral(
                                "the %1 is too long for it and could not be kept "
                                "beside it: %2")
                                .arg(part.what, failure);
            return failed;
        }
        keptParts.emplace_back(part.what, name);
    }
    MemoryFileSave saved = writeMemoryFile(fileName, image, options);
    if (saved.ok) pending.erase(key);
    if (saved.ok && saved.fingerprint) known_[key] = *saved.fingerprint;
    saved.partsKeptIn = std::move(keptParts);
    return saved;
}

MemoryFileSave WindowMemory::SaveMemory(const QString& FileName) {
    return saveState(FileName, captureState());
}

MemoryFileSave WindowMemory::saveAtEnd(const QString& FileName) {
    const MemoryState state = captureState();
    QString keptIn;
    QString notKept;
    if (calculatorBlockSize(state.calcInput, state.history) > kMemoryBlockLimit) {
        const HistoryKeep keep = keepWholeHistory(FileName, state.history);
        keptIn = keep.fileName;
        notKept = keep.reason;
    }
    MemoryFileSave saved = saveState(FileName, state);
    if (saved.ok && !keptIn.isEmpty()) stampHistoryFile(keptIn, memoryFileTarget(FileName));
    saved.historyKeptIn = keptIn;
    saved.historyNotKept = notKept;
    return saved;
}

DiskChange WindowMemory::changeOnDisk(const QString& FileName) const {
    const auto it = known_.find(fileKey(FileName));
    if (it == known_.end()) return DiskChange::Unknown;
    return diskChange(it->second, fingerprintOfFile(memoryFileTarget(FileName)));
}

MemoryFileLoad WindowMemory::LoadMemory(const QString& FileName) {
    MemoryFileLoad loaded = readMemoryFile(FileName);
    const QString key = fileKey(FileName);
    if (loaded.fingerprint) known_[key] = *loaded.fingerprint;
    if (loaded.ok) {
        pendingKeeps_.erase(key);
        applyMemoryImage(loaded.image, *this);
    } else if (loaded.keep) {
        // Named now, when it was found, so the user learns at once where it will be.
        const auto it = pendingKeeps_.find(key);
        if (it != pendingKeeps_.end() && it->second.reason == *loaded.keep) {
            loaded.keepAs = it->second.keepAs;
        } else {
            loaded.keepAs = QString::fromStdString(
                keptFileName(memoryFileTarget(FileName).toStdString(), *loaded.keep,
                             fileStamp(QDateTime::currentDateTime())));
            pendingKeeps_[key] = PendingKeep{*loaded.keep, loaded.keepAs};
        }
    }
    return loaded;
}

void WindowMemory::setEquationList(const std::string& text) {
    // The input line's change handling marks the graph dirty.
    calc_.setInputText(kEquationList, text);
}

void WindowMemory::setCalcInput(const std::string& text) {
    calc_.setInputText(kCalcLine, text);
}

void WindowMemory::setHistory(const std::vector<std::string>& lines) {
    calc_.history().assign(lines, -1);
}

void WindowMemory::settingsChanged() {
    calc_.modeDialogShowSettings();
}

// A graphing setting that the image changes leaves the picture out of date, as the same change in
// the Mode Settings dialog does.
void WindowMemory::markGraphDirtyIf(bool changed) {
    if (changed) calc_.setGraphDirty(true);
}

void WindowMemory::setRadian(bool radian) {
    markGraphDirtyIf(calc_.settings().radian != radian);
    calc_.settings().radian = radian;
    settingsChanged();
}

void WindowMemory::setShowWork(bool on) {
    calc_.settings().showWork = on;
    settingsChanged();
}

void WindowMemory::setEqnAccText(const std::string& text) {
    markGraphDirtyIf(calc_.settings().eqnAcc != text);
    calc_.settings().eqnAcc = text;
    settingsChanged();
}

void WindowMemory::setRangeBox(RangeBox box, const std::string& text) {
    range_.setText(box, text);
    switch (box) {
        case RangeBox::tMin:
        case RangeBox::tMax:
        case RangeBox::tStep:
            break;
        default:
            calc_.setGraphDirty(true);  // as a typed change of an x or y box does
            break;
    }
}

void WindowMemory::setGraphRange(double xMin, double xMax, double yMin, double yMax) {
    range_.plotRange().SetGraphRange(xMin, xMax, yMin, yMax);
}

void WindowMemory::setAxisSpacing(float xScale, float yScale) {
    range_.plotRange().setXScale(xScale);
    range_.plotRange().setYScale(yScale);
}

void WindowMemory::setGraphAccText(const std::string& text) {
    markGraphDirtyIf(calc_.settings().graphAcc != text);
    calc_.settings().graphAcc = text;
    settingsChanged();
}

void WindowMemory::setShowCoord(bool on) {
    calc_.settings().showCoord = on;
    settingsChanged();
}

void WindowMemory::setSolverInput(const std::string& text) {
    calc_.setInputText(kSolverLine, text);
}

void WindowMemory::setVarList(const std::vector<std::string>& lines) {
    calc_.varList().assign(lines, -1);
}

void WindowMemory::selectHistory(int index) {
    calc_.history().setCurrent(index);
}

void WindowMemory::selectVariable(int index) {
    // The window reports the new selection as a click on the list: the solver page puts the
    // line's value into InputLine(2), wholly selected.
    calc_.varList().setCurrent(index);
}

}  // namespace curv
