#pragma once

#include <QAccessibleWidget>

class CButtonGroupWidget;

// What an assistive technology sees of a bar: a named tool bar whose children are its
// buttons. The separator images between them are left out: they say nothing.
class BarAccessible : public QAccessibleWidget
{
public:
    explicit BarAccessible(CButtonGroupWidget *bar);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QList<QWidget *> shownChildren() const;
};
