#pragma once

#include <QObject>

class QKeyEvent;
class QPushButton;

// The keys of a bar's buttons, as on a toolbar: the arrows, Home and End move the focus
// along the bar and press nothing; Return and Enter press the focused button once, as a
// click does (Space is Qt's own and does the same). Qt's default for buttons of an
// exclusive group would instead click each button that an arrow moves to.
//
// One filter serves all bars of the module. It is installed only on the bars' buttons and
// is not in any bar's object tree.
class BarKeyFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isBarKey(const QKeyEvent *event);
    // The bar's button that a navigation key leads to from button, or null.
    static QPushButton *target(QPushButton *button, int key);
};
