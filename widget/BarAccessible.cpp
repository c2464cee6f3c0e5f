/*
 * Presents a bar to assistive technology as a tool bar. Counting, lookup by index and the reverse
 * lookup each build the same filtered list anew, so an index names the same widget in all three
 * while the bar's children stay unchanged.
 */
#include "BarAccessible.h"

#include "CButtonGroupWidget.h"

#include <QCoreApplication>
#include <QLabel>

BarAccessible::BarAccessible(CButtonGroupWidget *bar)
    : QAccessibleWidget(bar, QAccessible::ToolBar)
{
}

QString BarAccessible::text(QAccessible::Text t) const
{
    // A name set on the widget wins over this default.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return QCoreApplication::translate("CButtonGroupWidget", "Button bar");
    return QAccessibleWidget::text(t);
}

QList<QWidget *> BarAccessible::shownChildren() const
{
    // A bar's only labels are its separators.
    QList<QWidget *> shown;
    const QObjectList children = widget()->children();
    for (QObject *child : children) {
        // The layout and the button group are children too, but no widgets, so the cast drops
        // them.
        auto *childWidget = qobject_cast<QWidget *>(child);
        if (childWidget && !childWidget->isWindow() && !qobject_cast<QLabel *>(childWidget))
            shown << childWidget;
    }
    return shown;
}

int BarAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface *BarAccessible::child(int index) const
{
    const QList<QWidget *> shown = shownChildren();
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
}

int BarAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // An object that is no widget casts to null, which is never listed, so the result is -1.
    return int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
}
