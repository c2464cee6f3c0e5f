/*
 * Reads a bar from outside through its child widgets, so a position is an index into the
 * findChildren() order, and a missing QButtonGroup marks the error bar. checkedPosition() searches
 * that copy, not the live widget.
 */
#include "BarSnapshot.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QWidget>

// A null bar gives an empty snapshot with errorBar false.
BarSnapshot BarSnapshot::of(const QWidget *bar)
{
    BarSnapshot snapshot;
    if (!bar)
        return snapshot;
    const QButtonGroup *group = bar->findChild<QButtonGroup *>();
    snapshot.errorBar = !group;
    const QList<QPushButton *> buttons = bar->findChildren<QPushButton *>();
    snapshot.buttons.reserve(buttons.size());
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton *button = buttons.at(i);
        snapshot.buttons << Button{i, group ? group->id(button) : -1, button->objectName(), button->text(),
                                   button->isChecked()};
    }
    return snapshot;
}

int BarSnapshot::checkedPosition() const
{
    for (const Button &button : buttons) {
        if (button.checked)
            return button.position;
    }
    return -1;
}
