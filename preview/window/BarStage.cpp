#include "BarStage.h"

#include "PreviewHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

BarStage::BarStage(PreviewHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_area(new QScrollArea)
{
    // A bar wider than the window scrolls instead of widening it.
    m_area->setObjectName(QStringLiteral("bararea"));
    m_area->setWidgetResizable(true);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The buttons take the focus, not the area around them; a button reached by keyboard
    // is scrolled into view.
    m_area->setFocusPolicy(Qt::NoFocus);
    // A touch pan starts on the area itself, not on the bar's buttons: else every event to
    // every widget of the bar goes through the pan recognizer, and a new bar of thousands of
    // buttons sends each of them several. The scroll bar and the keys scroll it.
    m_area->viewport()->grabGesture(Qt::PanGesture, Qt::DontStartGestureOnChildren);
    m_area->setAccessibleName(tr("The bar as a host shows it"));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_bar && m_bar->isAncestorOf(now))
            m_area->ensureWidgetVisible(now);
    });
}

void BarStage::setHostWidth(int width)
{
    m_hostWidth = width;
    // The area keeps the bar at the host's width instead of fitting it to itself.
    m_area->setWidgetResizable(width <= 0);
}

BarStage::~BarStage()
{
    // Out of the area, so not deleted with it.
    delete m_oldBar.data();
}

QList<QPushButton *> BarStage::replace(bool editMode, OldBar old)
{
    const int checked = m_host.checkedPosition();
    // Exactly one bar at a time: the old one goes, and its signals with it.
    if (old == OldBar::DeleteOncePainted && m_bar && m_area->widget() == m_bar) {
        QWidget *taken = m_area->takeWidget();
        QObject::disconnect(taken, nullptr, &m_host, nullptr);
        taken->removeEventFilter(this);
        if (m_oldBar)
            m_oldBar->deleteLater();
        m_oldBar = taken;
    } else {
        delete m_bar.data();
    }
    // Made where it is shown, as a host makes it: moving thousands of buttons to another
    // parent afterwards would resolve each one's font and palette again.
    m_bar = m_host.createBar(m_area->viewport(), editMode);
    m_bar->setObjectName(QStringLiteral("bar"));
    m_bar->setMinimumHeight(48);
    m_area->setFixedHeight(m_bar->sizeHint().expandedTo(QSize(0, 48)).height()
                           + m_area->horizontalScrollBar()->sizeHint().height());
    // Laid out at the size the area gives it while it is not shown yet: laying out thousands
    // of buttons that are already on screen costs each of them a walk over all its siblings.
    m_bar->resize(m_hostWidth > 0 ? QSize(m_hostWidth, m_bar->sizeHint().expandedTo(QSize(0, 48)).height())
                                  : QLayout::closestAcceptableSize(m_bar, m_area->viewport()->size()));
    if (QLayout *barLayout = m_bar->layout())
        barLayout->activate();
    m_area->setWidget(m_bar);
    foldUpdates();
    const QList<QPushButton *> buttons = m_bar->findChildren<QPushButton *>();
    if (checked >= 0 && checked < buttons.size())
        QMetaObject::invokeMethod(m_bar, "setCheckedButton", Q_ARG(int, checked));
    m_bar->installEventFilter(this);
    return buttons;
}

void BarStage::foldUpdates()
{
    // Each widget shown asks to be painted on its own, and the window's painting compares every
    // widget that asked with all its siblings. One request for the bar paints its buttons too.
    m_foldingUpdates = true;
    qApp->installEventFilter(this);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    qApp->removeEventFilter(this);
    m_foldingUpdates = false;
    m_bar->update();
}

bool BarStage::eventFilter(QObject *watched, QEvent *event)
{
    if (m_foldingUpdates) {
        return event->type() == QEvent::UpdateLater && watched != m_bar && watched->isWidgetType()
            && m_bar->isAncestorOf(static_cast<QWidget *>(watched));
    }
    if (watched == m_bar && event->type() == QEvent::Paint) {
        m_bar->removeEventFilter(this);
        // The bar's own paint event comes before its buttons are painted and the window is
        // put on the screen: the rest waits until the paint has returned.
        QTimer::singleShot(0, this, [this, painted = QPointer<QWidget>(m_bar)] {
            if (painted && painted == m_bar) {
                if (m_oldBar)
                    m_oldBar->deleteLater();
                Q_EMIT this->painted();
            }
        });
    }
    return QObject::eventFilter(watched, event);
}
