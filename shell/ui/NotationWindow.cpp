/*
 * Shows the notation topics in a filterable window and opens it from an application-wide shortcut.
 * Work is split in two: refresh computes the example results and stores them as HTML rows, one
 * entry per topic, and showMatchingTopics builds the page from those rows. Showing the window runs
 * both, while typing in the filter runs only the second, so no example is worked out again on a
 * keystroke. The two are joined by topic position alone.
 */
#include "shell/ui/NotationWindow.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "shell/NotationReference.h"

namespace curv {

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Beside the main window on the right when the screen has room there, else over its right edge,
// so the reference and the pages can be read together.
void placeBeside(QWidget& reference, const QWidget& window) {
    // With the window's right edge at 1500, a reference 560 wide and a screen ending at 1919, x
    // starts at 1508; 1508 + 560 passes 1919, so x becomes 1359.
    const QRect frame = window.frameGeometry();
    QPoint at(frame.right() + 8, frame.top());
    if (const QScreen* screen = window.screen()) {
        const QRect free = screen->availableGeometry();
        if (at.x() + reference.width() > free.right()) at.setX(free.right() - reference.width());
        if (at.y() + reference.height() > free.bottom())
            at.setY(free.bottom() - reference.height());
        // These limits come last, so a reference larger than the screen keeps its top left corner
        // visible and overflows on the right or at the bottom.
        at.setX(std::max(at.x(), free.left()));
        at.setY(std::max(at.y(), free.top()));
    }
    reference.move(at);
}

}  // namespace

NotationWindow::NotationWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Curvimetry Notation"));
    setModal(false);
    filter_ = new QLineEdit(this);
    filter_->setPlaceholderText(tr("Filter, e.g. percent, Ctrl+2, restriction"));
    filter_->setClearButtonEnabled(true);
    filter_->setToolTip(tr("Shows only the topics that hold every word typed here"));
    count_ = new QLabel(this);
    view_ = new QTextBrowser(this);
    // A click on a link must not make the browser load another page in place of the topics.
    view_->setOpenLinks(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(filter_);
    layout->addWidget(count_);
    layout->addWidget(view_, 1);
    resize(560, 600);

    connect(filter_, &QLineEdit::textChanged, this, &NotationWindow::showMatchingTopics);
}

void NotationWindow::showEvent(QShowEvent* event) {
    // The text is filled in before the base class handles the event. Selecting the old filter then
    // lets the first key typed replace it.
    refresh();
    filter_->setFocus();
    filter_->selectAll();
    QDialog::showEvent(event);
}

void NotationWindow::refresh() {
    results_.clear();
    for (const notation::Topic& topic : notation::topics()) {
        QString rows;
        for (std::string_view example : notation::examplesOf(topic)) {
            const notation::ExampleResult result = notation::workExample(topic.kind, example);
            rows += QStringLiteral(
                        "<tr><td><code>%1</code></td><td>&nbsp;→&nbsp;</td>"
                        "<td style=\"white-space:pre-wrap\"><code>%2</code></td></tr>")
                        .arg(fromUtf8(notation::exampleInput(example)).toHtmlEscaped(),
                             fromUtf8(result.text).toHtmlEscaped());
        }
        // Appended even when a topic has no examples, since a skipped entry would shift the rows
        // of the topics after it.
        results_.append(rows);
    }
    showMatchingTopics();
}

void NotationWindow::showMatchingTopics() {
    const std::string filter = filter_->text().toStdString();
    QString html;
    shown_.clear();
    int index = 0;
    for (const notation::Topic& topic : notation::topics()) {
        // The index moves on before the filter test: if topic 1 is filtered out, topic 2 must
        // still read entry 2. value() gives an empty string when refresh has not filled the list
        // yet.
        const QString rows = results_.value(index++);
        if (!notation::topicMatches(topic, filter)) continue;
        const QString title = fromUtf8(topic.title);
        shown_.append(title);
        // The three texts go into one arg call, so a percent sign followed by a digit inside a
        // topic is not taken for a placeholder. The rows are already HTML and were escaped when
        // built.
        html += QStringLiteral("<h3>%1</h3><p>%2</p><table cellspacing=\"2\">%3</table>")
                    .arg(title.toHtmlEscaped(), fromUtf8(topic.text).toHtmlEscaped(), rows);
    }
    const qsizetype all = static_cast<qsizetype>(notation::topics().size());
    if (shown_.isEmpty()) {
        count_->setText(tr("No topic holds every word of the filter."));
    } else if (shown_.size() == all) {
        count_->setText(
            tr("%1 topics. Results are worked out by this program, in degree mode.").arg(all));
    } else {
        count_->setText(tr("%1 of %2 topics").arg(shown_.size()).arg(all));
    }
    view_->setHtml(html);
}

void installNotationReference(QWidget* window) {
    auto* open = new QAction(QObject::tr("Notation reference"), window);
    open->setShortcut(QKeySequence::HelpContents);
    // From the mode and range dialogs too, not only from the main window.
    open->setShortcutContext(Qt::ApplicationShortcut);
    // The shortcut takes effect only once the action belongs to a widget.
    window->addAction(open);
    // The slot needs a pointer that survives between triggers and that it can assign, hence the
    // shared holder. QPointer turns null if the dialog is deleted, and the next trigger then
    // creates a new one.
    auto reference = std::make_shared<QPointer<NotationWindow>>();
    QObject::connect(open, &QAction::triggered, window, [window, reference] {
        if (!*reference) {
            *reference = new NotationWindow(window);
            // Placed only on creation, so a reference the user has moved is not put back beside
            // the window.
            placeBeside(**reference, *window);
        }
        NotationWindow* shown = *reference;
        // For a hidden window this leads to showEvent and fresh results. For one already visible
        // it changes nothing, and the next two calls bring it to the front.
        shown->show();
        shown->raise();
        shown->activateWindow();
    });
}

}  // namespace curv
