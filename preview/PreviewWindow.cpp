/*
 * Stacks the host's bar, a row of controls and a log in one window, wired to a PreviewHost held by
 * reference, which must outlive the window. Press and Check send the spin box's index to the host,
 * and what the host prints comes back as log lines. Toggling edit mode replaces the bar, and a
 * timer reports screen positions once the window is exposed.
 */
#include "PreviewWindow.h"

#include "PreviewHost.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>

PreviewWindow::PreviewWindow(PreviewHost &host, bool editMode)
    : m_host(host)
    , m_barSlot(new QVBoxLayout)
    , m_index(new QSpinBox)
    , m_log(new QPlainTextEdit)
{
    setWindowTitle(QStringLiteral("ButtonGroupWidget preview"));
    auto *editModeBox = new QCheckBox(QStringLiteral("Edit mode"));
    // The object names here and below must match the list in announceWhenShown(), which finds the
    // controls by them.
    editModeBox->setObjectName(QStringLiteral("editmode"));
    editModeBox->setChecked(editMode);
    auto *press = new QPushButton(QStringLiteral("Press"));
    auto *check = new QPushButton(QStringLiteral("Check"));
    auto *query = new QPushButton(QStringLiteral("Query"));
    press->setObjectName(QStringLiteral("press"));
    check->setObjectName(QStringLiteral("check"));
    query->setObjectName(QStringLiteral("query"));
    m_index->setRange(-1, 999);
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(10000);

    auto *controls = new QHBoxLayout;
    controls->addWidget(editModeBox);
    controls->addStretch();
    controls->addWidget(new QLabel(QStringLiteral("Index")));
    controls->addWidget(m_index);
    controls->addWidget(press);
    controls->addWidget(check);
    controls->addWidget(query);

    auto *layout = new QVBoxLayout(this);
    // The slot keeps the bar's place above the controls, however often recreateBar() fills it
    // again.
    layout->addLayout(m_barSlot);
    layout->addLayout(controls);
    layout->addWidget(m_log, 1);

    connect(&m_host, &PreviewHost::printed, m_log, &QPlainTextEdit::appendPlainText);
    connect(editModeBox, &QCheckBox::toggled, this, &PreviewWindow::recreateBar);
    connect(press, &QPushButton::clicked, this, [this] { m_host.press(m_index->value()); });
    connect(check, &QPushButton::clicked, this, [this] { m_host.check(m_index->value()); });
    connect(query, &QPushButton::clicked, this, [this] { m_host.query(); });

    // setChecked() ran before toggled was connected, so the first bar has to be made by hand. The
    // log is already connected and receives its "edit mode" line.
    recreateBar(editMode);
    resize(720, 360);
}

void PreviewWindow::recreateBar(bool editMode)
{
    // Deleting the old bar also takes it out of m_barSlot, so the new one does not end up below
    // it.
    delete m_host.bar();
    QWidget *bar = m_host.createBar(this, editMode);
    bar->setMinimumHeight(48);
    m_barSlot->addWidget(bar);
    m_host.print(QStringLiteral("edit mode %1").arg(editMode ? QStringLiteral("on") : QStringLiteral("off")));
    // A new bar on screen has new buttons: say where they are once it is laid out.
    if (isVisible())
        announceWhenShown();
}

void PreviewWindow::announceWhenShown()
{
    // Positions mean something only once the window manager has placed the window.
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (!windowHandle() || !windowHandle()->isExposed())
            return;
        // Stopped first, so that no further tick repeats the report; deleteLater() because this
        // runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        m_host.printSummary(true);
        for (const char *name : {"editmode", "press", "check", "query"}) {
            const auto *control = findChild<QAbstractButton *>(QLatin1String(name));
            const QPoint center = control->mapToGlobal(control->rect().center());
            m_host.print(QStringLiteral("control %1 screen=%2,%3").arg(QLatin1String(name)).arg(center.x()).arg(center.y()));
        }
        // Printed last: whoever reads the output up to this line has the summary and the four
        // control positions.
        m_host.print(QStringLiteral("ready"));
    });
    poll->start(50);
}
