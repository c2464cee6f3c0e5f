#include "BarButtonAccessible.h"

#include "ButtonInfoSchema.h"

#include <QKeySequence>
#include <QPushButton>

BarButtonAccessible::BarButtonAccessible(QPushButton *button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

QPushButton *BarButtonAccessible::button() const
{
    // The cast holds because the constructor takes nothing but a QPushButton.
    return static_cast<QPushButton *>(widget());
}

QString BarButtonAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        // A name set on the button, as for a caption that reads blank, goes before the caption.
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? ButtonInfoSchema::spokenCaption(button()->text()) : name;
    }
    if (t == QAccessible::Accelerator) {
        // A caption "&Open" gives Alt+O; one without a mnemonic falls through to the base class.
        const QKeySequence mnemonic = QKeySequence::mnemonic(button()->text());
        if (!mnemonic.isEmpty())
            return mnemonic.toString(QKeySequence::NativeText);
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State BarButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const QPushButton *pushButton = button();
    state.checkable = pushButton->isCheckable();
    state.checked = pushButton->isChecked();
    state.pressed = pushButton->isDown();
    return state;
}

QStringList BarButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void BarButtonAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // The button may have been disabled since the caller read the action names.
    if (!widget()->isEnabled())
        return;
    // One click per press, after the request has been answered: a host that opens a
    // dialog for the press must not hold the screen reader's call.
    QMetaObject::invokeMethod(button(), &QAbstractButton::click, Qt::QueuedConnection);
}

QStringList BarButtonAccessible::keyBindingsForAction(const QString &actionName) const
{
    // The key that presses the button from anywhere in its window, as Qt's own buttons say:
    // its caption's Alt letter. Without one, Space presses it once it has the focus.
    if (actionName == pressAction()) {
        const QKeySequence shortcut = button()->shortcut();
        return {(shortcut.isEmpty() ? QKeySequence(Qt::Key_Space) : shortcut).toString(QKeySequence::NativeText)};
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
