#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QWidget;

namespace curv {

// The notation reference on F1: a small window beside the main one, not modal, with a filter box
// over the topics of the reference. Each example's result is worked out by the program's cores
// whenever the window is opened, so it shows what the program does now.
class NotationWindow : public QDialog {
    Q_OBJECT
public:
    explicit NotationWindow(QWidget* parent = nullptr);

    QLineEdit* filterBox() { return filter_; }
    QTextBrowser* view() { return view_; }
    // Titles of the topics the filter lets through, in order.
    QStringList shownTitles() const { return shown_; }
    // Works every example out again and shows the topics the filter lets through.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showMatchingTopics();

    QLineEdit* filter_ = nullptr;
    QLabel* count_ = nullptr;
    QTextBrowser* view_ = nullptr;
    QStringList results_;  // "input → result" lines, one block per topic, worked out on refresh
    QStringList shown_;
};

// Puts F1 on the window (and every window of the program): it opens the notation reference,
// created on first use, or brings it to the front.
void installNotationReference(QWidget* window);

}  // namespace curv
