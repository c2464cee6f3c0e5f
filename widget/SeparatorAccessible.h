#pragma once

#include <QAccessibleWidget>

class QLabel;

// A separator image between two buttons of a bar, kept from assistive technology: its bar
// does not list it, and should anyone reach it, it is an invisible separator.
class SeparatorAccessible : public QAccessibleWidget
{
public:
    explicit SeparatorAccessible(QLabel *separator);

    QAccessible::State state() const override;
};
