#include "BarKeyFilter.h"

#include "CButtonGroupWidget.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

QPushButton *barButton(QObject *object)
{
    auto *button = qobject_cast<QPushButton *>(object);
    return button && qobject_cast<CButtonGroupWidget *>(button->parentWidget()) ? button : nullptr;
}

bool canTakeFocus(const QPushButton *button)
{
    return button->isEnabled() && button->isVisible() && button->focusPolicy() != Qt::NoFocus;
}

} // namespace

bool BarKeyFilter::isBarKey(const QKeyEvent *event)
{
    // With a modifier the key is the host's (a shortcut), not the bar's.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}

QPushButton *BarKeyFilter::target(QPushButton *button, int key)
{
    const QWidget *bar = button->parentWidget();
    // The bar's order, as the host's index slots count it.
    const QList<QPushButton *> buttons = bar->findChildren<QPushButton *>();
    const int at = buttons.indexOf(button);
    const bool mirrored = bar->layoutDirection() == Qt::RightToLeft;
    int step = 0;
    int from = at;
    switch (key) {
    case Qt::Key_Left:
        step = mirrored ? 1 : -1;
        break;
    case Qt::Key_Right:
        step = mirrored ? -1 : 1;
        break;
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_Home:
        step = 1;
        from = -1;
        break;
    case Qt::Key_End:
        step = -1;
        from = int(buttons.size());
        break;
    default:
        return nullptr;
    }
    for (int i = from + step; i >= 0 && i < buttons.size(); i += step) {
        if (canTakeFocus(buttons.at(i)))
            return buttons.at(i);
    }
    return nullptr;
}

bool BarKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QPushButton *button = barButton(watched);
    if (!button || !isBarKey(key))
        return QObject::eventFilter(watched, event);

    // The focused button's keys are the bar's, not a shortcut of the window's.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return false;
    }
    // Space is Qt's own: down on press, one click on release.
    if (key->key() == Qt::Key_Space)
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // A held key repeats; the press is once.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
    if (QPushButton *next = target(button, key->key())) {
        // Moved by keyboard, so the style draws the focus where it went.
        const QList<QPushButton *> buttons = button->parentWidget()->findChildren<QPushButton *>();
        next->setFocus(buttons.indexOf(next) < buttons.indexOf(button) ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }
    return true;
}
