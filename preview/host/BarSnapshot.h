#pragma once

#include <QString>
#include <QVector>

class QWidget;

// What a built bar holds, read the way a host can: its buttons among the widget's
// children, in the order the module's own look-ups use. Everything that looks into a bar
// takes this one reading.
struct BarSnapshot
{
    struct Button
    {
        int position = 0; // in the bar and in the child search
        int id = -1;      // in the button group; -1 for the error button
        QString key;      // the object name
        QString caption;
        bool checked = false;
    };

    static BarSnapshot of(const QWidget *bar);

    // The single error button, with no button group, instead of a bar.
    bool errorBar = false;
    QVector<Button> buttons;

    // The checked position, or -1 when no button is checked.
    int checkedPosition() const;
};
