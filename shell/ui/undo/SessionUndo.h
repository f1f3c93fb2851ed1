#pragma once

#include <QObject>
#include <QUndoStack>
#include <array>
#include <functional>
#include <memory>

#include "shell/ui/undo/EditSteps.h"

class QAction;
class QWidget;

namespace curv {

class InputLine;

// Undo and redo for the whole window: one QUndoStack of the steps made on every page, in the
// order they were made, so each undo finds the state its step left. Every change of the three
// input lines is recorded (typed, inserted by the key pad, emptied by Clear or Enter); the pages
// add the steps of their lists (Clear, Del, Enter) and the shell the loading of a memory image.
// Ctrl+Z undoes the latest step and Ctrl+Shift+Z or Ctrl+Y redoes it; a step made on another page
// brings that page into view first, so the user sees what changes. Nothing is undone while a
// computation runs.
class SessionUndo : public QObject, public StepSink {
    Q_OBJECT
public:
    static constexpr int kUndoLimit = 1000;

    // What the window tells and does for the undo: its current page, whether a computation runs,
    // and bringing a page's input line into view (false when the page cannot be shown now).
    struct Window {
        std::function<int()> currentPage;
        std::function<bool()> busy;
        std::function<bool(int page)> showPage;
    };

    SessionUndo(QWidget& window, Window hooks);
    ~SessionUndo() override;

    QUndoStack& stack() { return stack_; }
    QAction* undoAction() { return undo_; }
    QAction* redoAction() { return redo_; }

    // Records every change of the line as steps of the page.
    void watch(InputLine& line, int page);
    LineRecorder* recorder(int page);

    // Runs `change` as one step of the page: the line edits it makes and the list steps added
    // with addListStep() undo together. A change that changed nothing leaves no step.
    void step(int page, const QString& text, const std::function<void()>& change);
    // Inside step(): a change of a list, made already.
    void addListStep(ListEditStep* listStep);
    // The change runs as no step at all, and the lines take their new texts as they are (a
    // memory image read at start-up). The steps before it are dropped: they no longer fit.
    void withoutSteps(const std::function<void()>& change);
    // Applies a change that is itself being undone or redone: the lines' changes are no steps.
    void applying(const std::function<void()>& change);

    bool applyingStep() const override { return applying_ > 0; }
    // True only while a step of the stack is undone or redone, not while a memory image loads:
    // a load hands its values to the controls as the user's own edits, a step puts back exactly
    // what it recorded.
    bool replayingStep() const { return replaying_ > 0; }
    QUndoCommand* openStep() override { return open_.get(); }
    void addStep(EditStep* step) override;

public slots:
    void undo();
    void redo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool bringIntoView(const QUndoCommand* step);

    QWidget& window_;
    Window hooks_;
    QUndoStack stack_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    std::array<LineRecorder*, 3> recorders_{};
    std::unique_ptr<EditStep> open_;
    int applying_ = 0;
    int replaying_ = 0;
};

}  // namespace curv
