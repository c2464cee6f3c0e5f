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

QList<QPushButton *> buttonsOf(const QWidget *bar)
{
    return bar->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// Whether an arrow can move the focus to button now.
bool canTakeFocus(const QPushButton *button)
{
    return button->isEnabled() && button->isVisible() && button->focusPolicy() != Qt::NoFocus;
}

// Whether button can take the focus once its bar is enabled and shown: what the host did to
// the button itself, not to the bar around it, which says nothing of where the stop belongs.
bool couldTakeFocus(const QPushButton *button)
{
    const QWidget *bar = button->parentWidget();
    return button->isEnabledTo(bar) && button->isVisibleTo(bar) && button->focusPolicy() != Qt::NoFocus;
}

bool holdsTabStop(const QPushButton *button)
{
    return (button->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Keypad arrows and Enter carry the keypad's flag: that is no modifier held.
bool plain(const QKeyEvent *event)
{
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

enum class BarKey { None, Move, Press };

BarKey barKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return BarKey::Move;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        return BarKey::Press;
    default:
        return BarKey::None;
    }
}

// Keys that change what others mean and do not stop another key's repeat.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

// The bar's button that a navigation key leads to from button, or null.
QPushButton *target(QPushButton *button, int key)
{
    const QWidget *bar = button->parentWidget();
    // The bar's order, as the host's index slots count it.
    const QList<QPushButton *> buttons = buttonsOf(bar);
    const int at = int(buttons.indexOf(button));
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

} // namespace

void BarKeyFilter::settleTabStop(const QWidget *bar)
{
    const QList<QPushButton *> buttons = buttonsOf(bar);
    QPushButton *stop = nullptr;
    // Qt gives the stop to the button that takes the focus; the last one keeps it.
    for (QPushButton *button : buttons) {
        if (button->hasFocus() || (!stop && holdsTabStop(button) && couldTakeFocus(button)))
            stop = button;
    }
    for (QPushButton *button : buttons) {
        if (!stop && button->isChecked() && couldTakeFocus(button))
            stop = button;
    }
    for (QPushButton *button : buttons) {
        if (!stop && couldTakeFocus(button))
            stop = button;
    }
    m_stranded.removeAll(QPointer<const QWidget>());
    m_stranded.removeAll(bar);
    // No button can take the focus: the stop stays where it is until one can.
    if (!stop) {
        m_stranded << bar;
        return;
    }
    for (QPushButton *button : buttons) {
        const Qt::FocusPolicy policy = button->focusPolicy();
        if (button == stop && !holdsTabStop(button))
            button->setFocusPolicy(Qt::FocusPolicy(policy | Qt::TabFocus));
        else if (button != stop && holdsTabStop(button))
            button->setFocusPolicy(Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

bool BarKeyFilter::repeats(const QKeyEvent *event)
{
    const int key = event->key();
    // An X server repeats a held key as a release and a press of the same moment; Qt flags
    // the pair only when it finds the press already queued behind the release, which under
    // load it often does not. No hand releases and presses a key within one millisecond.
    const bool sameMoment = m_released != 0 && key == m_released && event->timestamp() != 0 && event->timestamp() == m_releasedAt;
    const bool repeat = event->isAutoRepeat() || (m_held != 0 && key == m_held) || sameMoment;
    // The keyboard repeats only the key pressed last; a modifier pressed meanwhile does not
    // stop it.
    if (!isModifierKey(key)) {
        m_held = key;
        m_released = 0;
    }
    return repeat;
}

void BarKeyFilter::released(const QKeyEvent *event)
{
    if (event->isAutoRepeat() || event->key() != m_held)
        return;
    m_held = 0;
    m_released = event->key();
    m_releasedAt = event->timestamp();
}

void BarKeyFilter::forgetHeld()
{
    // What was held before the focus came or went was released where this filter does not
    // see it.
    m_held = 0;
    m_released = 0;
    m_pressPending = false;
}

bool BarKeyFilter::keyPress(QPushButton *button, QKeyEvent *event)
{
    const bool repeat = m_pressPending ? m_pressRepeats : repeats(event);
    m_pressPending = false;
    const BarKey kind = barKey(event->key());
    if (kind == BarKey::None)
        return false;
    if (!plain(event)) {
        // The host's key: it goes on to the bar's parents, and Qt's own handling (which would
        // move along the group and click, or take Shift+Space for Space) never sees it.
        event->ignore();
        return true;
    }
    switch (kind) {
    case BarKey::Press:
        // Space too, where Qt's own would click on each release: a release is told from a
        // repeat only by the press that follows it.
        if (!repeat)
            button->click();
        return true;
    case BarKey::Move:
        if (QPushButton *next = target(button, event->key())) {
            // Moved by keyboard, so the style draws the focus where it went.
            const QList<QPushButton *> buttons = buttonsOf(button->parentWidget());
            next->setFocus(buttons.indexOf(next) < buttons.indexOf(button) ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        }
        return true;
    case BarKey::None:
        break;
    }
    return false;
}

bool BarKeyFilter::shortcut(QPushButton *button, QEvent *event)
{
    const auto *shortcut = static_cast<QShortcutEvent *>(event);
    // Known only while a bar's button has the focus and saw the press; elsewhere the
    // flagged repeats are all the keyboard sends.
    const bool repeat = m_pressPending && m_pressRepeats;
    m_pressPending = false;
    // Two buttons with the same letter: Qt moves the focus between them and presses neither.
    if (shortcut->isAmbiguous())
        return false;
    // A held key's repeats are no presses: Qt's shortcut map then leaves the flagged ones out.
    button->setShortcutAutoRepeat(shortcut->shortcutId(), false);
    // At once, as Return does: Qt's own animated click would press a moment later.
    if (!repeat)
        button->click();
    return true;
}

bool BarKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    QPushButton *button = barButton(watched);
    if (!button)
        return QObject::eventFilter(watched, event);

    switch (type) {
    case QEvent::ShortcutOverride: {
        // Every press comes here first while a bar's button has the focus.
        const auto *key = static_cast<QKeyEvent *>(event);
        // A bridge to a screen reader takes the press after its override and hands it on
        // later as a press of its own, which Qt overrides again: that is still one press.
        if (!m_pressPending || key->key() != m_pendingKey || key->modifiers() != m_pendingModifiers) {
            m_pressRepeats = repeats(key);
            m_pressPending = true;
            m_pendingKey = key->key();
            m_pendingModifiers = key->modifiers();
        }
        // The focused button's keys are the bar's, not a shortcut of the window's; with a
        // modifier they are the host's.
        if (plain(key) && barKey(key->key()) != BarKey::None)
            event->accept();
        return false;
    }
    case QEvent::KeyPress:
        return keyPress(button, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        // A press that the host's shortcut took never reached the button.
        m_pressPending = false;
        released(static_cast<QKeyEvent *>(event));
        return false;
    case QEvent::Shortcut:
        return shortcut(button, event);
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        forgetHeld();
        return false;
    default:
        break;
    }
    // Enabled, shown or hidden by the host.
    if (holdsTabStop(button) ? !couldTakeFocus(button) : (couldTakeFocus(button) && m_stranded.contains(button->parentWidget())))
        settleTabStop(button->parentWidget());
    return false;
}
