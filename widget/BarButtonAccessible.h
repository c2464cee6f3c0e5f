#pragma once

#include <QAccessibleWidget>

class QPushButton;

// What an assistive technology sees of a bar's button: a push button that can be checked,
// whose one action, Press, is a click. Qt's own view of a checkable button is a check box
// whose Toggle checks it without a click, so the host would hear nothing.
class BarButtonAccessible : public QAccessibleWidget
{
public:
    explicit BarButtonAccessible(QPushButton *button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QPushButton *button() const;
};
