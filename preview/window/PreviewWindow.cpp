#include "PreviewWindow.h"

#include "BarModel.h"
#include "BarTableModel.h"
#include "ConfigChecker.h"
#include "ConfigFile.h"
#include "ConfigWatcher.h"
#include "DesignDocument.h"
#include "DesignPanel.h"
#include "DiagnosticsModel.h"
#include "LaidBack.h"
#include "ModuleLog.h"
#include "PreviewHost.h"
#include "PrivateTree.h"
#include "Quoted.h"
#include "RegularFile.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <ctime>

namespace {

// Why a file that is there cannot be read (a folder, a FIFO, no permission); empty when it
// can be, or is missing. A FIFO is never opened.
QString unreadable(const QString &file)
{
    if (!QFileInfo::exists(file))
        return QString();
    QString problem;
    if (!RegularFile::check(file, &problem))
        return problem;
    QFile opened(file);
    return opened.open(QIODevice::ReadOnly) ? QString() : opened.errorString();
}

QTableView *tableFor(QAbstractItemModel *model, const QString &name, const QString &accessibleName)
{
    auto *view = new QTableView;
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    // Tab leaves the table, as from any other control; the arrows move between cells.
    view->setTabKeyNavigation(false);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns take the width of the rows in view and a sample of the rest, not of every row.
    view->horizontalHeader()->setResizeContentsPrecision(100);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setIconSize(QSize(20, 20));
    return view;
}

// The window is a window to an assistive technology, not a generic container: Qt gives
// plain widgets that role, top-level or not.
QAccessibleInterface *windowInterface(const QString &key, QObject *object)
{
    if (key != QLatin1String("PreviewWindow") || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}

// The program's own tree: <tree>/bin/<arch>/program.
QString programTree()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
}

QPushButton *control(const QString &text, const QString &name, const QString &tip)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

// The processor time this thread has taken, in milliseconds: what a reload costs, whatever
// else the machine runs meanwhile.
double processorMs()
{
    timespec now{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0;
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

PreviewWindow::PreviewWindow(PreviewHost &host, const Source &source, bool editMode, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_source(source)
    , m_privateTree(!source.moduleFile.isEmpty()
                    && QFileInfo(source.moduleFile).absoluteFilePath() != QFileInfo(source.file).absoluteFilePath())
    , m_barArea(new QScrollArea)
    , m_editMode(new QCheckBox(QStringLiteral("&Edit mode")))
    , m_design(new QCheckBox(QStringLiteral("&Design")))
    , m_document(new DesignDocument(source.file, this))
    , m_panel(new DesignPanel(m_document, QDir(source.imageDir)))
    , m_index(new QSpinBox)
    , m_status(new QLabel)
    , m_tabs(new QTabWidget)
    , m_log(new QPlainTextEdit)
    , m_table(new BarTableModel(this))
    , m_diagnostics(new DiagnosticsModel(this))
    , m_watcher(new ConfigWatcher(source.file, source.imageDir, this))
{
    static const bool accessible = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    Q_UNUSED(accessible)
    setWindowTitle(QStringLiteral("%1[*] - ButtonGroupWidget preview").arg(QFileInfo(source.file).fileName()));
    // A bar wider than the window scrolls instead of widening it.
    m_barArea->setObjectName(QStringLiteral("bararea"));
    m_barArea->setWidgetResizable(true);
    m_barArea->setFrameShape(QFrame::NoFrame);
    m_barArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_barArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_barArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The buttons take the focus, not the area around them; a button reached by keyboard
    // is scrolled into view.
    m_barArea->setFocusPolicy(Qt::NoFocus);
    // A touch pan starts on the area itself, not on the bar's buttons: else every event to
    // every widget of the bar goes through the pan recognizer, and a new bar of thousands of
    // buttons sends each of them several. The scroll bar and the keys scroll it.
    m_barArea->viewport()->grabGesture(Qt::PanGesture, Qt::DontStartGestureOnChildren);
    m_barArea->setAccessibleName(QStringLiteral("The bar as a host shows it"));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_bar && m_bar->isAncestorOf(now))
            m_barArea->ensureWidgetVisible(now);
    });
    m_editMode->setObjectName(QStringLiteral("editmode"));
    m_editMode->setChecked(editMode);
    m_editMode->setToolTip(QStringLiteral("Makes a new bar with createWidget(parent, editMode): in edit mode the "
                                          "buttons check but a press emits nothing"));
    m_index->setObjectName(QStringLiteral("index"));
    m_index->setRange(-1, 9999);
    m_index->setToolTip(QStringLiteral("The index given to onButtonClicked and setCheckedButton; one outside the "
                                       "bar means the first button"));
    auto *press = control(QStringLiteral("P&ress"), QStringLiteral("press"),
                          QStringLiteral("onButtonClicked(int index): the button's signal, then it is checked"));
    auto *setChecked = control(QStringLiteral("Set chec&ked"), QStringLiteral("setchecked"),
                               QStringLiteral("setCheckedButton(int index): checks the button, emits nothing"));
    auto *query = control(QStringLiteral("&Query"), QStringLiteral("query"),
                          QStringLiteral("getCheckedButton(): the checked button's position, 0 when none is"));
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(10000);
    m_log->setAccessibleName(QStringLiteral("Log"));
    m_log->setToolTip(QStringLiteral("What the host hears and the calls it makes, and the module's log records"));
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_buttons = tableFor(m_table, QStringLiteral("buttons"), QStringLiteral("Buttons"));
    m_tabs->addTab(m_buttons, QStringLiteral("Buttons"));
    m_design->setObjectName(QStringLiteral("design"));
    m_design->setToolTip(QStringLiteral("Design mode: change the bar's configuration here; the file is written on Save "
                                        "(not the module's editMode)"));
    m_panel->hide();
    // The findings in line order, sortable by any column, as a compiler's error list.
    auto *sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(m_diagnostics);
    sorted->setSortRole(DiagnosticsModel::SortRole);
    auto *findings = tableFor(sorted, QStringLiteral("diagnostics"), QStringLiteral("Checker findings"));
    findings->setSortingEnabled(true);
    findings->sortByColumn(DiagnosticsModel::Where, Qt::AscendingOrder);
    m_tabs->addTab(findings, QStringLiteral("Checker"));
    // A finding leads to its entry by double click, Return or Space.
    connect(findings, &QTableView::activated, this, [this](const QModelIndex &index) {
        showEntry(index.data(DiagnosticsModel::KeyRole).toString());
    });
    auto *follow = new QAction(QStringLiteral("Show the entry"), findings);
    follow->setShortcut(Qt::Key_Space);
    follow->setShortcutContext(Qt::WidgetShortcut);
    connect(follow, &QAction::triggered, this, [this, findings] {
        const QModelIndex current = findings->currentIndex();
        if (current.isValid())
            showEntry(current.data(DiagnosticsModel::KeyRole).toString());
    });
    findings->addAction(follow);

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_editMode);
    controls->addWidget(m_design);
    controls->addStretch();
    auto *indexLabel = new QLabel(QStringLiteral("&Index"));
    indexLabel->setBuddy(m_index);
    controls->addWidget(indexLabel);
    controls->addWidget(m_index);
    controls->addWidget(press);
    controls->addWidget(setChecked);
    controls->addWidget(query);

    auto *lower = new QSplitter(Qt::Vertical);
    lower->addWidget(m_tabs);
    lower->addWidget(m_log);
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_barArea);
    layout->addLayout(controls);
    layout->addWidget(m_panel);
    layout->addWidget(m_status);
    layout->addWidget(lower, 1);

    connect(&m_host, &PreviewHost::logged, this, &PreviewWindow::appendLog);
    connect(m_editMode, &QCheckBox::toggled, this, [this](bool on) { recreateBar(on); });
    connect(press, &QPushButton::clicked, this, [this] { m_host.press(m_index->value()); });
    connect(setChecked, &QPushButton::clicked, this, [this] { m_host.check(m_index->value()); });
    connect(query, &QPushButton::clicked, this, [this] { m_host.query(); });
    connect(m_watcher, &ConfigWatcher::changed, this, &PreviewWindow::reload);
    connect(m_design, &QCheckBox::toggled, this, &PreviewWindow::setDesign);
    connect(m_panel, &DesignPanel::imagesListed, this, [this](const QString &folder) {
        if (m_announce)
            m_host.print(QStringLiteral("listed: ") + folder);
    });
    // A change is timed from the start of the edit, before the form and the bar follow it.
    connect(m_document, &DesignDocument::changing, this, [this] {
        if (!m_designing) {
            m_sinceDesignChange.start();
            m_processorAtChange = processorMs();
            m_editTimed = true;
        }
    });
    // An edit that changed nothing paints nothing: what comes next is timed from its own start.
    connect(m_document, &DesignDocument::unchanged, this, [this] { m_editTimed = false; });
    connect(m_document, &DesignDocument::textChanged, this, [this] {
        const bool timed = m_editTimed;
        m_editTimed = false;
        if (m_document->text() != m_shownText) {
            if (!m_designing && !timed) {
                m_sinceDesignChange.start();
                m_processorAtChange = processorMs();
            }
            m_designing = true;
            showDesign();
        } else {
            markSelection();
        }
    });
    connect(m_document, &DesignDocument::modifiedChanged, this, &PreviewWindow::showMark);
    // Told once, where the author looks and in the log, with the path tried.
    connect(m_document, &DesignDocument::recoveryFailed, this, [this](const QString &problem) {
        m_recoveryProblem = QStringLiteral("No recovery file: %1.").arg(problem);
        appendLog(QStringLiteral("preview: ") + m_recoveryProblem);
        m_status->setText(m_status->text() + QLatin1Char(' ') + m_recoveryProblem);
    });
    connect(m_document, &DesignDocument::recoveryWritten, this, [this] { m_recoveryProblem.clear(); });
    // The document's own save is no foreign change.
    connect(m_document, &DesignDocument::aboutToSave, m_watcher, &ConfigWatcher::pause);
    connect(m_document, &DesignDocument::saved, this, [this] {
        m_watcher->resume();
        showDesign();
    });
    // A file the next build or update lays back: the sample in the program's own tree, or a
    // file in a build tree, found where it really is (with --config the program runs from a
    // private tree, which holds neither).
    m_panel->setOwnFile(LaidBack::why(source.file, programTree()));
    connect(m_document, &DesignDocument::fileMoved, this, &PreviewWindow::follow);
    auto *quit = new QAction(QStringLiteral("Quit"), this);
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
    connect(m_buttons->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_design->isChecked() && current.isValid())
            m_panel->select(m_table->index(current.row(), BarTableModel::Key).data().toString());
    });

    m_moduleLog = std::make_unique<ModuleLog>([this](const std::string &level, const std::string &message) {
        appendLog(QStringLiteral("module log: %1 %2").arg(QString::fromStdString(level), QString::fromStdString(message)));
    });
    appendLog(QStringLiteral("file: ") + QFileInfo(source.file).absoluteFilePath());
    appendLog(QStringLiteral("images: ") + QFileInfo(source.imageDir).absoluteFilePath());
    appendLog(QStringLiteral("module: ") + m_host.modulePath());

    // Looked up before there is a bar: a search by name goes through all of its buttons first.
    for (const char *name : {"editmode", "design", "index", "press", "setchecked", "query", "caption"})
        m_controlsInTabOrder << findChild<QWidget *>(QLatin1String(name));
    recreateBar(editMode);
    fitToScreen(QSize(900, 560));
    // A file not made yet, an empty one or one without entries is a new bar: Design is where
    // it is made.
    const BarModel start = BarModel::fromText(m_document->text());
    if (m_document->isNew() || m_document->text().trimmed().isEmpty() || (start.parsed() && !start.topIsArray && start.entries.isEmpty()))
        m_design->setChecked(true);
    // Asked once the window is up, so that the question has a window to belong to.
    QTimer::singleShot(0, this, &PreviewWindow::offerRecovery);
}

PreviewWindow::~PreviewWindow()
{
    // Out of the window, so not deleted with it.
    delete m_oldBar.data();
}

void PreviewWindow::fitToScreen(const QSize &wanted)
{
    const QScreen *shown = screen();
    if (!shown) {
        resize(wanted);
        return;
    }
    // The frame counts too: a window manager's title bar is not known before the window is
    // shown, so room is left for one.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 40);
    resize(wanted.boundedTo(shown->availableGeometry().size() - frame));
}

void PreviewWindow::offerRecovery()
{
    const QVector<RecoveryFile::Record> records = m_document->recovered();
    const QByteArray onDisk = ConfigFile::read(m_source.file);
    const QString cannotRead = unreadable(m_source.file);
    for (int i = 0; i < records.size(); ++i) {
        const RecoveryFile::Record &record = records.at(i);
        // An earlier version's record does not say what the design began from.
        const bool changed = !record.early && RecoveryFile::digest(onDisk) != record.baseDigest();
        const QString when = record.written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QString text = QStringLiteral("An earlier preview of %1 ended at %2 with a design that was not saved. Restore it?")
                           .arg(m_source.file, when);
        QString details = record.early
            ? QStringLiteral("What the design changes in the file as it is now:\n")
                + QString::fromUtf8(ConfigFile::unifiedDiff(m_source.file, onDisk, record.design))
            : QStringLiteral("The design (begun %1):\n")
                    .arg(record.began.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                + QString::fromUtf8(ConfigFile::unifiedDiff(m_source.file, record.base, record.design));
        if (record.early)
            text += QStringLiteral(" It was kept by an earlier version of this program in %1, which did not record what the "
                                   "file held when the design began: restored, it replaces the file's text as it is now, as "
                                   "the details show, once you save.")
                        .arg(m_document->recoveryFolder() + QLatin1Char('/') + record.name);
        if (!record.copies.isEmpty()) {
            details += QStringLiteral("\nCopied into the image folder on Save:");
            for (auto copy = record.copies.cbegin(); copy != record.copies.cend(); ++copy)
                details += QStringLiteral("\n  %1 from %2").arg(copy.key(), copy.value());
        }
        if (changed && !cannotRead.isEmpty()) {
            text += QStringLiteral(" The file cannot be read now (%1), so whether it changed since the design began is not "
                                   "known: restored, the design is kept apart from it.").arg(cannotRead);
        } else if (changed) {
            text += QStringLiteral(" The file has changed since the design began: restored, the design is kept apart "
                                   "from it, and Save asks how to join the two.");
            details += QStringLiteral("\nChanged in the file since:\n")
                + QString::fromUtf8(ConfigFile::unifiedDiff(m_source.file, record.base, onDisk));
        }
        QMessageBox question(QMessageBox::Question, QStringLiteral("Restore the unsaved design?"), text, QMessageBox::NoButton, this);
        question.setObjectName(QStringLiteral("recovery"));
        question.setDetailedText(details);
        QPushButton *restore = question.addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
        question.addButton(QStringLiteral("Discard it"), QMessageBox::DestructiveRole);
        question.exec();
        if (question.clickedButton() != restore) {
            m_document->dropRecovered(record);
            continue;
        }
        m_design->setChecked(true);
        m_document->restore(record);
        // Another window's design, if any, waits for the next start.
        for (int later = i + 1; later < records.size(); ++later)
            m_document->keepRecovered(records.at(later));
        const QStringList gone = m_panel->restoreCopies(record.copies);
        m_status->setText((changed ? QStringLiteral("Restored the unsaved design; %1 changed since it began: Save asks how to "
                                                    "join them.").arg(m_source.file)
                                   : QStringLiteral("Restored the unsaved design; Save writes it to %1.").arg(m_source.file))
                          + (gone.isEmpty() ? QString()
                                            : QStringLiteral(" Not to be found any more, so not copied in: %1; Browse… for them again.")
                                                  .arg(gone.join(QStringLiteral(", ")))));
        if (changed)
            m_panel->reread();
        return;
    }
}

void PreviewWindow::follow(const QString &file)
{
    m_source.file = file;
    setWindowTitle(QStringLiteral("%1[*] - ButtonGroupWidget preview").arg(QFileInfo(file).fileName()));
    // The old file's changes are no news now; the copy's are.
    disconnect(m_document, nullptr, m_watcher, nullptr);
    m_watcher->disconnect(this);
    m_watcher->deleteLater();
    m_watcher = new ConfigWatcher(file, m_source.imageDir, this);
    connect(m_watcher, &ConfigWatcher::changed, this, &PreviewWindow::reload);
    connect(m_document, &DesignDocument::aboutToSave, m_watcher, &ConfigWatcher::pause);
    m_panel->setOwnFile(LaidBack::why(file, programTree()));
    m_host.print(QStringLiteral("config: ") + file);
    if (m_privateTree) {
        // The module's link points at the copy: the bar is the copy's.
        showDesign();
        return;
    }
    // This module reads the program's own sample whatever the window designs: a preview on
    // the copy takes over, unless the window is closing.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            Q_EMIT designMovedTo(m_source.file, m_source.imageDir, m_editMode->isChecked());
    });
    m_statusNote = QStringLiteral(" The bar shows %1, which this window's module reads; a preview with --config %2 shows the copy.")
                       .arg(m_source.moduleFile, file);
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    if (!m_document->isModified()) {
        event->accept();
        return;
    }
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Unsaved design"),
                         QStringLiteral("The design of %1 is not saved.").arg(m_source.file),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setObjectName(QStringLiteral("unsaved"));
    question.setDefaultButton(QMessageBox::Save);
    const int answer = question.exec();
    if (answer == QMessageBox::Save && m_panel->save()) {
        event->accept();
    } else if (answer == QMessageBox::Discard) {
        m_document->discard();
        event->accept();
    } else {
        event->ignore();
    }
}

void PreviewWindow::showEntry(const QString &key)
{
    const int rows = m_table->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (m_table->index(row, BarTableModel::Key).data().toString() != key)
            continue;
        m_tabs->setCurrentIndex(0);
        m_buttons->selectRow(row);
        m_buttons->scrollTo(m_table->index(row, 0));
        break;
    }
    if (!key.isEmpty())
        m_panel->select(key);
}

void PreviewWindow::setAnnounce(bool announce)
{
    m_announce = announce;
}

void PreviewWindow::appendLog(const QString &line)
{
    m_log->appendPlainText(line);
    // The newest line stays in view, wherever the user left the scroll bar.
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void PreviewWindow::recreateBar(bool editMode, bool refreshNow)
{
    const int checked = m_host.checkedPosition();
    const bool hadFocusInBar = m_bar && m_bar->isAncestorOf(focusWidget());
    // Exactly one bar at a time: the old one goes, and its signals with it. When the new bar
    // is painted first, the old one leaves the window now and is deleted once the new one is
    // painted: deleting thousands of buttons is no part of what the author waits for.
    if (!refreshNow && m_bar && m_barArea->widget() == m_bar) {
        QWidget *old = m_barArea->takeWidget();
        QObject::disconnect(old, nullptr, &m_host, nullptr);
        old->removeEventFilter(this);
        if (m_oldBar)
            m_oldBar->deleteLater();
        m_oldBar = old;
    } else {
        delete m_bar.data();
    }
    // Made where it is shown, as a host makes it: moving thousands of buttons to another
    // parent afterwards would resolve each one's font and palette again.
    m_bar = m_host.createBar(m_barArea->viewport(), editMode);
    m_bar->setObjectName(QStringLiteral("bar"));
    m_bar->setMinimumHeight(48);
    m_barArea->setFixedHeight(m_bar->sizeHint().expandedTo(QSize(0, 48)).height()
                              + m_barArea->horizontalScrollBar()->sizeHint().height());
    // Laid out at the size the area gives it while it is not shown yet: laying out thousands
    // of buttons that are already on screen costs each of them a walk over all its siblings.
    m_bar->resize(QLayout::closestAcceptableSize(m_bar, m_barArea->viewport()->size()));
    if (QLayout *barLayout = m_bar->layout())
        barLayout->activate();
    m_barArea->setWidget(m_bar);
    // Each widget shown asks to be painted on its own, and the window's painting compares every
    // widget that asked with all its siblings. One request for the bar paints its buttons too.
    m_foldingUpdates = true;
    qApp->installEventFilter(this);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    qApp->removeEventFilter(this);
    m_foldingUpdates = false;
    m_bar->update();
    const QList<QPushButton *> buttons = m_bar->findChildren<QPushButton *>();
    if (checked >= 0 && checked < buttons.size())
        QMetaObject::invokeMethod(m_bar, "setCheckedButton", Q_ARG(int, checked));
    m_bar->installEventFilter(this);
    // The bar first, then the controls in reading order; a new bar takes the focus from
    // the old one. The buttons, made one after the other, follow each other already: the
    // controls follow the last.
    QList<QWidget *> order = m_controlsInTabOrder;
    if (!buttons.isEmpty())
        order.prepend(buttons.constLast());
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // In Design mode a button selects its entry; the selected one stays checked. Design
    // turned on or off makes a new bar.
    if (m_design->isChecked()) {
        for (QPushButton *button : buttons) {
            const QString key = button->objectName();
            connect(button, &QPushButton::clicked, this, [this, key] {
                if (m_design->isChecked())
                    m_panel->select(key);
            });
        }
    }
    markSelection();
    if (!buttons.isEmpty() && (!focusWidget() || hadFocusInBar))
        buttons.constFirst()->setFocus();
    m_refreshPending = true;
    if (refreshNow)
        refresh();
}

void PreviewWindow::markSelection()
{
    if (!m_bar || !m_design->isChecked())
        return;
    const QList<QPushButton *> buttons = m_bar->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->objectName() == m_document->selectedKey())
            button->setChecked(true);
    }
}

void PreviewWindow::showMark()
{
    // The mark speaks of what the bar shows: the file itself while Design is off.
    setWindowModified(m_design->isChecked() && m_document->isModified());
}

void PreviewWindow::setDesign(bool on)
{
    m_panel->setVisible(on);
    showMark();
    if (on) {
        fitToScreen(QSize(width(), qMax(height(), 800)));
        m_panel->reread();
    }
    showDesign();
}

void PreviewWindow::showDesign()
{
    const bool designed = m_design->isChecked() && m_document->isModified();
    QString problem;
    if (m_privateTree) {
        const bool placed = designed ? PrivateTree::showDesign(m_source.moduleFile, m_document->text(), &problem)
                                     : PrivateTree::showFile(m_source.moduleFile, m_source.file, &problem);
        if (!placed)
            appendLog(QStringLiteral("preview: ") + problem);
    }
    m_shownText = m_document->text();
    // As a reload: the bar is painted first, the findings, the tables and the summary follow.
    recreateBar(m_editMode->isChecked(), false);
    if (m_design->isChecked()) {
        m_host.print((designed ? QStringLiteral("designed (not saved): ") : QStringLiteral("designed: ")) + m_source.file);
        m_summaryPending = true;
    }
    if (!problem.isEmpty())
        m_statusNote = QStringLiteral(" The bar may not show the design: ") + problem + QLatin1Char('.');
    else if (!m_privateTree && designed)
        m_statusNote = QStringLiteral(" The bar shows the design once it is saved; with --config it shows it at once.");
    else
        m_statusNote.clear();
}

QByteArray PreviewWindow::currentText() const
{
    return m_design->isChecked() ? m_document->text() : ConfigFile::read(m_source.file);
}

bool PreviewWindow::isUpToDate() const
{
    return !m_refreshPending;
}

void PreviewWindow::keepUnsavedDesign()
{
    m_document->writePendingRecovery();
}

void PreviewWindow::reload()
{
    if (m_design->isChecked())
        m_panel->reread();
    m_reloading = true;
    // The settle delay as waited: a loaded machine runs its timer late.
    m_settled = m_watcher->sinceChange();
    m_processorAtChange = processorMs();
    // The new bar is painted first; the checker's findings follow it.
    recreateBar(m_editMode->isChecked(), false);
    m_host.print(QStringLiteral("reloaded: ") + QFileInfo(m_source.file).absoluteFilePath());
    // The summary follows the painted bar, with the tables.
    m_summaryPending = true;
    // What became of an unsaved design is the news; else when the file was read.
    const QString design = m_design->isChecked() ? m_panel->state() : QString();
    if (m_design->isChecked() && m_document->isModified() && !design.isEmpty())
        m_status->setText(design + QLatin1Char(' ') + m_status->text());
    else
        m_status->setText(QStringLiteral("Reloaded at %1. ").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")))
                          + m_status->text());
}

void PreviewWindow::refresh()
{
    m_refreshPending = false;
    if (m_summaryPending) {
        m_summaryPending = false;
        // A reload's log is one line, whatever the size of the bar; a tool that drives the
        // window hears of each button, as at the start.
        m_host.printSummary(m_announce ? PreviewHost::Summary::Buttons : PreviewHost::Summary::Bar);
    }
    ConfigChecker checker(m_source.file, QDir(m_source.imageDir));
    const bool exists = QFileInfo::exists(m_source.file);
    // A FIFO or a device is not read: the checker says what it is.
    const bool readable = RegularFile::is(m_source.file);
    if (readable || m_design->isChecked())
        (void)checker.check(currentText());
    else
        (void)checker.run();
    m_diagnostics->show(checker.diagnostics());
    m_table->show(m_host.snapshot(), checker.model(), QDir(m_source.imageDir));
    m_tabs->setTabText(1, QStringLiteral("Checker (%1)").arg(checker.diagnostics().size()));

    const QString summary = checker.summary();
    const BarModel &model = checker.model();
    const bool blank = m_design->isChecked()
        && (m_document->text().trimmed().isEmpty() || (model.parsed() && !model.topIsArray && model.entries.isEmpty()));
    const QString cannotRead = m_design->isChecked() ? unreadable(m_source.file) : QString();
    QString status = !cannotRead.isEmpty() ? QStringLiteral("%1 cannot be read: %2.").arg(m_source.file, cannotRead)
                   : blank ? QStringLiteral("A new bar: Add (%1) makes its first button; Save writes %2.")
                                 .arg(QKeySequence(QStringLiteral("Ctrl+N")).toString(QKeySequence::NativeText), m_source.file)
                   : !summary.isEmpty() ? summary.mid(summary.lastIndexOf(QLatin1String(": ")) + 2) + QLatin1Char('.')
                   : !exists && !m_design->isChecked()
                       ? QStringLiteral("The file is missing: the module shows its error button.")
                   : !readable && !m_design->isChecked()
                       ? QStringLiteral("The file cannot be read: the module shows its error button.")
                       : QStringLiteral("The file does not parse: the module shows its error button.");
    const QString undrawable = m_host.undrawable();
    if (!undrawable.isEmpty())
        status += QStringLiteral(" No installed font draws %1: the bar shows boxes, and so may a host machine.")
                      .arg(quoted(undrawable));
    if (!m_recoveryProblem.isEmpty())
        status += QLatin1Char(' ') + m_recoveryProblem;
    m_status->setText(status.trimmed() + m_statusNote);
    m_statusNote.clear();
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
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
            if (painted && painted == m_bar)
                barPainted();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewWindow::barPainted()
{
    if (m_oldBar)
        m_oldBar->deleteLater();
    if (m_designing) {
        m_designing = false;
        m_host.print(QStringLiteral("design painted %1 ms after the change, %2 ms of processor time")
                         .arg(m_sinceDesignChange.elapsed())
                         .arg(processorMs() - m_processorAtChange, 0, 'f', 1));
    }
    if (m_reloading) {
        m_reloading = false;
        m_host.print(QStringLiteral("reload painted %1 ms after the change, %2 ms of it the settle delay, %3 ms of "
                                    "processor time")
                         .arg(m_watcher->sinceChange())
                         .arg(m_settled)
                         .arg(processorMs() - m_processorAtChange, 0, 'f', 1));
    }
    if (m_refreshPending)
        QTimer::singleShot(0, this, &PreviewWindow::refresh);
    // Positions mean something once the bar is painted on an exposed window.
    if (m_announce)
        QTimer::singleShot(0, this, &PreviewWindow::announce);
}

void PreviewWindow::announce()
{
    if (!m_bar)
        return;
    // Where the window stands first, then where its controls are.
    const QRect frame = frameGeometry();
    m_host.print(QStringLiteral("window %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    const QList<QPushButton *> buttons = m_bar->findChildren<QPushButton *>();
    QList<QWidget *> targets(buttons.cbegin(), buttons.cend());
    for (const char *name : {"editmode", "design", "index", "press", "setchecked", "query", "caption", "moveleft", "moveright", "add",
                             "undo", "save"}) {
        QWidget *target = findChild<QWidget *>(QLatin1String(name));
        if (target && target->isVisible())
            targets << target;
    }
    for (const QWidget *target : qAsConst(targets)) {
        const QPoint center = target->mapToGlobal(target->rect().center());
        m_host.print(QStringLiteral("at %1 %2,%3").arg(quoted(target->objectName())).arg(center.x()).arg(center.y()));
    }
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    const auto bars = std::count_if(widgets.cbegin(), widgets.cend(),
                                    [](const QWidget *widget) { return widget->inherits("CButtonGroupWidget"); });
    m_host.print(QStringLiteral("announced: bars=%1").arg(bars));
}
