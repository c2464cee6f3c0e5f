#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QPushButton;
class QWidget;

// The keys of a bar's buttons, as on a toolbar: the arrows, Home and End move the focus
// along the bar and press nothing; Space, Return and Enter press the focused button once,
// on the key's press, as a click does, and a caption's Alt letter presses its button once. Qt's default for
// buttons of an exclusive group would instead click each button that an arrow moves to,
// with a modifier held too.
//
// Only a press presses: a key with a modifier (Shift, Ctrl, Alt, Super) is the host's, and
// a held key presses once however it repeats: with Qt's auto-repeat flag, without it (a
// release and a press of the same moment), and when its releases are lost.
//
// The bar is one Tab stop: the button that last had the focus, or another when that one
// can no longer take it.
//
// One filter serves all bars of the module. It is installed only on the bars' buttons and
// is not in any bar's object tree.
class BarKeyFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Gives the bar's Tab stop to a button that can take the focus, when the one that has it
    // cannot. Qt moves it only when a button takes the focus.
    void settleTabStop(const QWidget *bar);

private:
    bool keyPress(QPushButton *button, QKeyEvent *event);
    bool shortcut(QPushButton *button, QEvent *event);
    // Whether event is a repeat of the key held, and the key it leaves held.
    bool repeats(const QKeyEvent *event);
    void released(const QKeyEvent *event);
    void forgetHeld();

    // The key last pressed on a bar's button and not released since: the only key the
    // keyboard repeats. 0 when none.
    int m_held = 0;
    // The key released last, and when, while no other was pressed: a press of it at the
    // same moment is the keyboard's repeat.
    int m_released = 0;
    ulong m_releasedAt = 0;
    // A press whose shortcut override a bar's button has seen, and whether it repeats, for
    // the key press or shortcut event that follows.
    bool m_pressPending = false;
    bool m_pressRepeats = false;
    int m_pendingKey = 0;
    Qt::KeyboardModifiers m_pendingModifiers;
    // Bars none of whose buttons could take the focus when the stop had to move: the next
    // button that can takes it.
    QList<QPointer<const QWidget>> m_stranded;
};
