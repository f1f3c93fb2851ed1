/*
 * Makes the widgets that pages share. Buttons come from commandButton, showAction ties them to
 * their actions, and commandRow writes the captions and lays the buttons out in one row.
 */
#include "shell/ui/PageParts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGridLayout>
#include <QPushButton>
#include <QWidget>

namespace curv::pageparts {

QFont lineFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    return font;
}

QPushButton* commandButton(const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void showAction(QAbstractButton* button, QAction* action) {
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    // The button is the connection's context object, so this handler goes away with the button and
    // cannot reach a deleted one.
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
}

QWidget* commandRow(QPushButton* const* buttons, const char* const* captions, const int* slotOf,
                    int count) {
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    // An empty slot gets the same minimum width and stretch as a filled one, so the other buttons
    // keep their places.
    for (int c = 0; c < 8; ++c) {
        grid->setColumnMinimumWidth(c, kSlotWidth);
        grid->setColumnStretch(c, 1);
    }
    for (int i = 0; i < count; ++i) {
        if (!buttons[i]) continue;
        buttons[i]->setText(captions[i]);
        // Slots count from 1 and grid columns from 0, so slot 3 lands in column 2.
        grid->addWidget(buttons[i], 0, slotOf[i] - 1);
    }
    return row;
}

}  // namespace curv::pageparts
