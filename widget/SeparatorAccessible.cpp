/*
 * Overrides two flags of a label's accessible state, afresh on each query.
 */
#include "SeparatorAccessible.h"

#include <QLabel>

SeparatorAccessible::SeparatorAccessible(QLabel *separator)
    : QAccessibleWidget(separator, QAccessible::Separator)
{
}

QAccessible::State SeparatorAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Set even while the label shows on screen.
    state.invisible = true;
    state.focusable = false;
    return state;
}
