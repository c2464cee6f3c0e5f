#include "BarHooks.h"

#include "BarAccessible.h"
#include "BarButtonAccessible.h"
#include "BarKeyFilter.h"
#include "CButtonGroupWidget.h"
#include "SeparatorAccessible.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

namespace {

// The bar being built on the GUI thread, if any.
const CButtonGroupWidget *building = nullptr;

// Qt asks every factory for every object an assistive technology or an accessibility event
// looks at, with each class name from the object's own up to QObject: the answer must be
// quick, and null for anything that is not one of this module's bars or their buttons and
// separators.
QAccessibleInterface *barInterface(const QString &key, QObject *object)
{
    if (key == QLatin1String("CButtonGroupWidget")) {
        auto *bar = qobject_cast<CButtonGroupWidget *>(object);
        return bar ? new BarAccessible(bar) : nullptr;
    }
    const bool button = key == QLatin1String("QPushButton");
    if (!button && key != QLatin1String("QLabel"))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const bool ours = widget->parent() ? qobject_cast<CButtonGroupWidget *>(widget->parent()) != nullptr : building != nullptr;
    if (!ours)
        return nullptr;
    if (button)
        return new BarButtonAccessible(static_cast<QPushButton *>(widget));
    return new SeparatorAccessible(static_cast<QLabel *>(widget));
}

class Installed
{
public:
    Installed() { QAccessible::installFactory(barInterface); }
    ~Installed() { QAccessible::removeFactory(barInterface); }
    Installed(const Installed &) = delete;
    Installed &operator=(const Installed &) = delete;

    BarKeyFilter keys;
};

// Made with the first bar, destroyed when the module is unloaded or the process ends.
Installed &installed()
{
    static Installed hooks;
    return hooks;
}

} // namespace

BarHooks::BarHooks(CButtonGroupWidget *bar)
    : m_bar(bar)
    , m_outer(building)
{
    installed();
    building = bar;
    // The first bar was made before the factory was there.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(bar);
    if (accessible && !dynamic_cast<BarAccessible *>(accessible))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible));
}

BarHooks::~BarHooks()
{
    building = m_outer;
    const QList<QPushButton *> buttons = m_bar->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    BarKeyFilter &keys = installed().keys;
    for (QPushButton *button : buttons)
        button->installEventFilter(&keys);
    // Until a button takes the focus, Qt makes every one of them a Tab stop.
    keys.settleTabStop(m_bar);
}
