/*
 * Decides which changes become steps and replays them. A line's change is pushed through
 * addStep(), or becomes a child of open_ while step() runs. undo() and redo() work inside
 * applying(), so the change signals they cause record nothing. An event filter on the application
 * keeps the undo keys from the input lines.
 */
#include "shell/ui/undo/SessionUndo.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "calculator/ui/InputLine.h"

namespace curv {

namespace {

const QKeySequence kRedoY(Qt::CTRL | Qt::Key_Y);
const QKeySequence kRedoShiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);

bool isUndoOrRedoKey(const QKeyEvent* key) {
    const QKeySequence pressed(key->keyCombination());
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           pressed == kRedoY || pressed == kRedoShiftZ;
}

}  // namespace

SessionUndo::SessionUndo(QWidget& window, Window hooks)
    : QObject(&window), window_(window), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("SessionUndo"));
    // Qt accepts a limit only while the stack is empty, so this comes before any push.
    stack_.setUndoLimit(kUndoLimit);

    undo_ = new QAction(QStringLiteral("Undo"), &window);
    undo_->setObjectName(QStringLiteral("UndoAction"));
    undo_->setShortcut(QKeySequence::Undo);
    redo_ = new QAction(QStringLiteral("Redo"), &window);
    redo_->setObjectName(QStringLiteral("RedoAction"));
    redo_->setShortcuts({kRedoShiftZ, kRedoY});
    for (QAction* action : {undo_, redo_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
    }
    // Always enabled: with nothing to undo the keys must still not reach a line's own undo.
    connect(undo_, &QAction::triggered, this, &SessionUndo::undo);
    connect(redo_, &QAction::triggered, this, &SessionUndo::redo);
    // The input lines would take these keys for their own undo; the window's steps come first.
    qApp->installEventFilter(this);
}

SessionUndo::~SessionUndo() {
    qApp->removeEventFilter(this);
}

void SessionUndo::watch(InputLine& line, int page) {
    // at() throws for a page outside 0 to 2. The recorder is a child of this object and is deleted
    // with it.
    recorders_.at(static_cast<std::size_t>(page)) = new LineRecorder(line, page, *this, this);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(line.widget()))
        edit->setUndoRedoEnabled(false);  // its steps are this stack's
}

LineRecorder* SessionUndo::recorder(int page) {
    return recorders_.at(static_cast<std::size_t>(page));
}

void SessionUndo::addStep(EditStep* step) {
    stack_.push(step);
}

void SessionUndo::step(int page, const QString& text, const std::function<void()>& change) {
    if (open_) {  // already inside a step: part of it
        change();
        return;
    }
    open_ = std::make_unique<EditStep>(page, text);
    // Recorders and list steps find open_ through openStep() and attach themselves as children. It
    // is moved out before the push, so nothing can join a finished step. The push runs each
    // child's first redo, which does nothing.
    change();
    std::unique_ptr<EditStep> done = std::move(open_);
    if (done->childCount() > 0) stack_.push(done.release());
}

void SessionUndo::addListStep(ListEditStep* listStep) {
    // ListEditStep::between() returns nullptr when the list did not change.
    if (!listStep) return;
    if (open_) return;  // made with openStep() as its parent already
    stack_.push(listStep);
}

void SessionUndo::withoutSteps(const std::function<void()>& change) {
    applying(change);
    stack_.clear();
}

void SessionUndo::applying(const std::function<void()>& change) {
    // A counter and not a flag, so a nested call does not end the outer one early.
    ++applying_;
    change();
    --applying_;
    for (LineRecorder* recorder : recorders_)
        if (recorder) recorder->resync();
}

bool SessionUndo::bringIntoView(const QUndoCommand* step) {
    const auto* edit = dynamic_cast<const EditStep*>(step);
    // A step of the whole session has no page to show. If a page cannot be shown, the undo or redo
    // is given up and the step stays where it is.
    if (!edit || edit->page() < 0) return true;
    return hooks_.showPage(edit->page());
}

void SessionUndo::undo() {
    if (hooks_.busy() || !stack_.canUndo()) return;
    // index() counts the steps now applied: with three made and one undone it is 2, so undo looks
    // at command 1 and redo at command 2.
    if (!bringIntoView(stack_.command(stack_.index() - 1))) return;
    ++replaying_;
    applying([this] { stack_.undo(); });
    --replaying_;
}

void SessionUndo::redo() {
    if (hooks_.busy() || !stack_.canRedo()) return;
    if (!bringIntoView(stack_.command(stack_.index()))) return;
    ++replaying_;
    applying([this] { stack_.redo(); });
    --replaying_;
}

bool SessionUndo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Other windows, such as dialogs, keep these keys for their own fields.
    if (!widget || widget->window() != &window_) return false;
    // Not claimed by the focused line, so the window's Undo and Redo take the keys.
    return isUndoOrRedoKey(static_cast<QKeyEvent*>(event));
}

}  // namespace curv
