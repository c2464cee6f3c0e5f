#include "BarHooks.h"

#include "BarAccessible.h"
#include "BarButtonAccessible.h"
#include "BarKeyFilter.h"
#include "CButtonGroupWidget.h"
#include "SeparatorAccessible.h"

#include "Logger.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <log4cplus/loggingmacros.h>

#include <atomic>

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

// Whether the bar is being made on the GUI thread; said once, through the module's logger, when
// it is not: Qt's own warnings would say only that event filters cannot be installed.
bool onGuiThread()
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        return true;
    static std::atomic_bool said{false};
    if (said.exchange(true))
        return false;
    bool ok = false;
    const log4cplus::Logger logger = ovra_public::getLogger(ok);
    if (ok) {
        LOG4CPLUS_WARN(logger, LOG4CPLUS_TEXT("CButtonGroupWidget warning: createWidget was called on a thread that is not the "
                                              "GUI thread. A bar belongs on the GUI thread, as every widget does: made on another, "
                                              "its keys are Qt's own (an arrow presses) and a screen reader does not see it as a bar"));
    }
    return false;
}

} // namespace

BarHooks::BarHooks(CButtonGroupWidget *bar)
    : m_bar(bar)
    , m_outer(building)
    , m_hooked(onGuiThread())
{
    if (!m_hooked)
        return;
    installed();
    building = bar;
    // The first bar was made before the factory was there.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(bar);
    if (accessible && !dynamic_cast<BarAccessible *>(accessible))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible));
}

BarHooks::~BarHooks()
{
    if (!m_hooked)
        return;
    building = m_outer;
    const QList<QPushButton *> buttons = m_bar->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    BarKeyFilter &keys = installed().keys;
    for (QPushButton *button : buttons)
        button->installEventFilter(&keys);
    // Until a button takes the focus, Qt makes every one of them a Tab stop.
    keys.settleTabStop(m_bar);
}
