#pragma once

// What the main window and its three pages are built of: the font of the input lines and
// lists, the size of a page's content area and the row of eight command slots under it.

#include <QFont>
#include <QString>

class QAbstractButton;
class QAction;
class QPushButton;
class QWidget;

namespace curv::pageparts {

constexpr int kSlotWidth = 70;  // one of the eight command slots under a page
constexpr int kContentWidth = 8 * kSlotWidth + 7 * 4;
constexpr int kContentHeight = 330;

// A fixed-pitch face that holds every glyph of code page 437.
QFont lineFont();

// A command button that takes the focus only by Tab and is never the default button.
QPushButton* commandButton(const QString& caption, const QString& name);

// The button is the action on screen: a click triggers the action, and the button is usable when
// the action is. Text and tool tip are the caller's to set.
void showAction(QAbstractButton* button, QAction* action);

// The row of eight slots: button i, captioned captions[i], goes into slot slotOf[i] (1..8); a
// null button leaves its slot empty.
QWidget* commandRow(QPushButton* const* buttons, const char* const* captions, const int* slotOf,
                    int count);

}  // namespace curv::pageparts
