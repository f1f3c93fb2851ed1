#pragma once

// Undo steps of the pages: an edit of an input line, a change of a list (the history or the
// variable list), and a step made of several of these. Each step is pushed after its change has
// been made, so its first redo does nothing; later undos and redos apply the change again.

#include <QObject>
#include <QUndoCommand>
#include <functional>
#include <string>
#include <vector>

namespace curv {

class LineList;
class InputLine;

// A step that belongs to one page of the window (-1: to the whole session, such as a memory
// image loaded). With children it is a compound step: undo undoes them last to first.
class EditStep : public QUndoCommand {
public:
    explicit EditStep(int page, const QString& text = {}, QUndoCommand* parent = nullptr)
        : QUndoCommand(text, parent), page_(page) {}
    int page() const { return page_; }

private:
    int page_;
};

// A step whose change was made before it was pushed.
class DoneStep : public EditStep {
public:
    using EditStep::EditStep;
    void redo() final;
    void undo() final;

protected:
    virtual void applyRedo() = 0;
    virtual void applyUndo() = 0;

private:
    bool pushed_ = true;  // the first redo (the push) finds the change made already
};

// One change of an input line's text (code page 437 positions): `removed` at `position` became
// `inserted`. Typed characters that follow each other merge into one step until a blank.
class LineEditStep : public DoneStep {
public:
    static constexpr int kTypingId = 1;
    static constexpr int kShowValueId = 2;

    // id: kTypingId or kShowValueId to merge with the like step before it, -1 never.
    LineEditStep(InputLine& line, int page, int position, std::string removed, std::string inserted,
                 int id, QUndoCommand* parent = nullptr);

    int id() const override { return id_; }
    bool mergeWith(const QUndoCommand* other) override;

    int position() const { return position_; }
    const std::string& removed() const { return removed_; }
    const std::string& inserted() const { return inserted_; }

protected:
    void applyRedo() override;
    void applyUndo() override;

private:
    void replace(const std::string& from, const std::string& to);

    InputLine& line_;
    int position_;
    std::string removed_;
    std::string inserted_;
    int id_;
};

// Lines of a list replaced: `removed` at `position` became `inserted`, and the selection moved
// from `currentBefore` to `currentAfter`.
class ListEditStep : public DoneStep {
public:
    ListEditStep(LineList& list, int page, int position, std::vector<std::string> removed,
                 std::vector<std::string> inserted, int currentBefore, int currentAfter,
                 QUndoCommand* parent = nullptr);
    // The step from `before` to what the list holds now; nothing when they are the same.
    static ListEditStep* between(LineList& list, int page, const std::vector<std::string>& before,
                                 int currentBefore, QUndoCommand* parent = nullptr);

protected:
    void applyRedo() override;
    void applyUndo() override;

private:
    void replace(const std::vector<std::string>& from, const std::vector<std::string>& to,
                 int current);

    LineList& list_;
    int position_;
    std::vector<std::string> removed_;
    std::vector<std::string> inserted_;
    int currentBefore_;
    int currentAfter_;
};

// Where a recorder puts the steps it makes.
class StepSink {
public:
    virtual ~StepSink() = default;
    // True while a step is undone or redone: the change is not a new step.
    virtual bool applyingStep() const = 0;
    // The compound step being built, or nullptr: a new step goes in as its child.
    virtual QUndoCommand* openStep() = 0;
    // Takes a step that has no parent.
    virtual void addStep(EditStep* step) = 0;
};

// Turns every change of an input line, typed or made by the program, into a LineEditStep, so
// that the steps always match the line's text. Characters typed one after another merge; a
// change made by the program (a key pad insertion, Clear, Enter) is always a step of its own.
class LineRecorder : public QObject {
    Q_OBJECT
public:
    LineRecorder(InputLine& line, int page, StepSink& sink, QObject* parent = nullptr);

    // Changes until endShowValue() show a list line's value; a run of them is one step.
    void beginShowValue() { showValue_ = true; }
    void endShowValue() { showValue_ = false; }
    // The line's text is taken as it stands, without a step (after a load at start).
    void resync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lineChanged();

    InputLine& line_;
    int page_;
    StepSink& sink_;
    std::string shadow_;
    bool typing_ = false;  // a key press is being handled by the line
    bool showValue_ = false;
};

}  // namespace curv
