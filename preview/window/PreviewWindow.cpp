#include "PreviewWindow.h"

#include "BarModel.h"
#include "BarStage.h"
#include "BarSummary.h"
#include "BarTableModel.h"
#include "ConfigChecker.h"
#include "ConfigFile.h"
#include "ConfigWatcher.h"
#include "DesignDocument.h"
#include "DesignPanel.h"
#include "DiagnosticsModel.h"
#include "LaidBack.h"
#include "ModuleLog.h"
#include "NativePath.h"
#include "PreviewHost.h"
#include "PrivateTree.h"
#include "Quoted.h"
#include "ReadProblem.h"
#include "RecoveryQuestion.h"
#include "RegularFile.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QTimer>

#include <algorithm>

namespace {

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

void giveWindowRole()
{
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    Q_UNUSED(installed)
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

} // namespace

PreviewWindow::PreviewWindow(PreviewHost &host, const Source &source, bool editMode, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_source(source)
    , m_privateTree(!source.moduleFile.isEmpty()
                    && QFileInfo(source.moduleFile).absoluteFilePath() != QFileInfo(source.file).absoluteFilePath())
    , m_stage(new BarStage(host, this))
    , m_clock([this] { return m_watcher->sinceChange(); }, [this](const QString &line) { m_host.print(line); })
    , m_document(new DesignDocument(source.file, this))
    , m_panel(new DesignPanel(m_document, QDir(source.imageDir)))
    , m_table(new BarTableModel(this))
    , m_diagnostics(new DiagnosticsModel(this))
{
    giveWindowRole();
    watch(source.file);
    showTitle();
    createControls(editMode);
    createTables();
    createLayout();
    createActions();
    connectDesign();
    startLog();
    recreateBar();
    fitBar();
    openNewBarInDesign();
    // Asked once the window is up, so that the question has a window to belong to.
    QTimer::singleShot(0, this, &PreviewWindow::offerRecovery);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::createControls(bool editMode)
{
    m_editMode = new QCheckBox(tr("&Edit mode"));
    m_editMode->setObjectName(QStringLiteral("editmode"));
    m_editMode->setChecked(editMode);
    m_editMode->setToolTip(tr("Makes a new bar with createWidget(parent, editMode): in edit mode the "
                                          "buttons check but a press emits nothing"));
    m_design = new QCheckBox(tr("&Design"));
    m_design->setObjectName(QStringLiteral("design"));
    m_design->setToolTip(tr("Design mode: change the bar's configuration here; the file is written on Save "
                                        "(not the module's editMode)"));
    m_panel->hide();
    m_hostWidth = new QSpinBox;
    m_hostWidth->setObjectName(QStringLiteral("hostwidth"));
    m_hostWidth->setRange(0, 100000);
    m_hostWidth->setSingleStep(10);
    m_hostWidth->setSuffix(tr(" px"));
    //: The host width field at 0: the bar as wide as it asks.
    m_hostWidth->setSpecialValueText(tr("the bar's own"));
    m_hostWidth->setToolTip(tr("Lays the bar out in this many pixels, as a host of that width does"));
    m_index = new QSpinBox;
    m_index->setObjectName(QStringLiteral("index"));
    m_index->setRange(-1, 9999);
    m_index->setToolTip(tr("The index given to onButtonClicked and setCheckedButton; one outside the "
                                       "bar means the first button"));
    m_press = control(tr("P&ress"), QStringLiteral("press"),
                      tr("onButtonClicked(int index): the button's signal, then it is checked"));
    m_setChecked = control(tr("Set chec&ked"), QStringLiteral("setchecked"),
                           tr("setCheckedButton(int index): checks the button, emits nothing"));
    m_query = control(tr("&Query"), QStringLiteral("query"),
                      tr("getCheckedButton(): the checked button's position, 0 when none is"));
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_log = new QPlainTextEdit;
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(10000);
    m_log->setAccessibleName(tr("Log"));
    m_log->setToolTip(tr("What the host hears and the calls it makes, and the module's log records"));
}

void PreviewWindow::createTables()
{
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_buttons = tableFor(m_table, QStringLiteral("buttons"), tr("Buttons"));
    m_tabs->addTab(m_buttons, tr("Buttons"));
    // The findings in line order, sortable by any column, as a compiler's error list.
    auto *sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(m_diagnostics);
    sorted->setSortRole(DiagnosticsModel::SortRole);
    m_findings = tableFor(sorted, QStringLiteral("diagnostics"), tr("Checker findings"));
    m_findings->setSortingEnabled(true);
    m_findings->sortByColumn(DiagnosticsModel::Where, Qt::AscendingOrder);
    m_tabs->addTab(m_findings, tr("Checker"));
}

void PreviewWindow::createLayout()
{
    auto *controls = new QHBoxLayout;
    controls->addWidget(m_editMode);
    controls->addWidget(m_design);
    controls->addStretch();
    auto *indexLabel = new QLabel(tr("&Index"));
    indexLabel->setBuddy(m_index);
    controls->addWidget(indexLabel);
    controls->addWidget(m_index);
    controls->addWidget(m_press);
    controls->addWidget(m_setChecked);
    controls->addWidget(m_query);

    auto *lower = new QSplitter(Qt::Vertical);
    lower->addWidget(m_tabs);
    lower->addWidget(m_log);
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_stage->area());
    layout->addLayout(controls);
    // A row of its own: beside the host calls the window would no longer fit a small screen.
    auto *hostRow = new QHBoxLayout;
    auto *widthLabel = new QLabel(tr("Host &width"));
    widthLabel->setBuddy(m_hostWidth);
    hostRow->addWidget(widthLabel);
    hostRow->addWidget(m_hostWidth);
    hostRow->addStretch();
    layout->addLayout(hostRow);
    layout->addWidget(m_panel);
    layout->addWidget(m_status);
    layout->addWidget(lower, 1);
}

void PreviewWindow::createActions()
{
    // A finding leads to its entry by double click, Return or Space.
    connect(m_findings, &QTableView::activated, this, [this](const QModelIndex &index) {
        showEntry(index.data(DiagnosticsModel::KeyRole).toString());
    });
    auto *follow = new QAction(tr("Show the entry"), m_findings);
    follow->setShortcut(Qt::Key_Space);
    follow->setShortcutContext(Qt::WidgetShortcut);
    connect(follow, &QAction::triggered, this, [this] {
        const QModelIndex current = m_findings->currentIndex();
        if (current.isValid())
            showEntry(current.data(DiagnosticsModel::KeyRole).toString());
    });
    m_findings->addAction(follow);

    connect(&m_host, &PreviewHost::logged, this, &PreviewWindow::appendLog);
    connect(m_editMode, &QCheckBox::toggled, this, [this] { recreateBar(); });
    connect(m_hostWidth, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int width) {
        m_stage->setHostWidth(width);
        recreateBar();
    });
    connect(m_press, &QPushButton::clicked, this, [this] { m_host.press(m_index->value()); });
    connect(m_setChecked, &QPushButton::clicked, this, [this] { m_host.check(m_index->value()); });
    connect(m_query, &QPushButton::clicked, this, [this] { m_host.query(); });
    connect(m_stage, &BarStage::painted, this, &PreviewWindow::barPainted);

    auto *quit = new QAction(tr("Quit"), this);
    // Named, as Save and Save a copy are: a platform theme may leave Quit without a key (qt5ct).
    QList<QKeySequence> quitKeys{QKeySequence(QStringLiteral("Ctrl+Q"))};
    const QList<QKeySequence> themeKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    for (const QKeySequence &key : themeKeys) {
        if (!quitKeys.contains(key))
            quitKeys << key;
    }
    quit->setShortcuts(quitKeys);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
}

void PreviewWindow::connectDesign()
{
    connect(m_design, &QCheckBox::toggled, this, &PreviewWindow::setDesign);
    connect(m_panel, &DesignPanel::imagesListed, this, [this](const QString &folder) {
        if (m_announce)
            m_host.print(QStringLiteral("listed: ") + NativePath::display(folder));
    });
    // A change is timed from the start of the edit, before the form and the bar follow it.
    connect(m_document, &DesignDocument::changing, this, [this] { m_clock.editBegins(); });
    // An edit that changed nothing paints nothing: what comes next is timed from its own start.
    connect(m_document, &DesignDocument::unchanged, this, [this] { m_clock.editUnchanged(); });
    connect(m_document, &DesignDocument::textChanged, this, [this] {
        if (m_document->text() != m_shownText) {
            m_clock.designChanged();
            showDesign();
        } else {
            m_clock.editUnchanged();
            markSelection();
        }
    });
    connect(m_document, &DesignDocument::modifiedChanged, this, &PreviewWindow::showMark);
    // An image picked to be copied in on Save shows in the bar at once; copied, from the folder.
    connect(m_document, &DesignDocument::copiesChanged, this, &PreviewWindow::showDesign);
    // Told once, where the author looks and in the log, with the path tried.
    connect(m_document, &DesignDocument::recoveryFailed, this, [this](const QString &problem) {
        m_recoveryProblem = tr("No recovery file: %1.").arg(problem);
        appendLog(tr("preview: %1").arg(m_recoveryProblem));
        m_status->setText(m_status->text() + QLatin1Char(' ') + m_recoveryProblem);
    });
    connect(m_document, &DesignDocument::recoveryWritten, this, [this] { m_recoveryProblem.clear(); });
    connect(m_document, &DesignDocument::saved, this, [this] {
        m_watcher->resume();
        showDesign();
    });
    // A file the next build or update lays back: the sample in the program's own tree, or a
    // file in a build tree, found where it really is (with --config the program runs from a
    // private tree, which holds neither).
    m_panel->setOwnFile(LaidBack::why(m_source.file, programTree()));
    connect(m_document, &DesignDocument::fileMoved, this, &PreviewWindow::follow);
    // In Design, a row dragged elsewhere moves its entry there, the keys staying as Move's do.
    m_buttons->setDragEnabled(true);
    m_buttons->setAcceptDrops(true);
    m_buttons->setDropIndicatorShown(true);
    m_buttons->setDragDropMode(QAbstractItemView::DragDrop);
    m_buttons->setDefaultDropAction(Qt::MoveAction);
    connect(m_table, &BarTableModel::entryDropped, this, [this](const QString &key, int row) {
        if (m_design->isChecked())
            m_panel->moveEntry(key, row);
    });
    connect(m_buttons->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_design->isChecked() && current.isValid())
            m_panel->select(m_table->index(current.row(), BarTableModel::Key).data().toString());
    });
}

void PreviewWindow::startLog()
{
    m_moduleLog = std::make_unique<ModuleLog>([this](const std::string &level, const std::string &message) {
        //: The module's own log record: its level (INFO, ERROR) and message, as the module wrote them.
        appendLog(tr("module log: %1 %2").arg(QString::fromStdString(level), QString::fromStdString(message)));
    });
    appendLog(tr("file: %1").arg(NativePath::display(QFileInfo(m_source.file).absoluteFilePath())));
    appendLog(tr("images: %1").arg(NativePath::display(QFileInfo(m_source.imageDir).absoluteFilePath())));
    appendLog(tr("module: %1").arg(NativePath::display(m_host.modulePath())));
}

void PreviewWindow::openNewBarInDesign()
{
    const BarModel start = BarModel::fromText(m_document->text());
    if (m_document->isNew() || m_document->text().trimmed().isEmpty() || (start.parsed() && !start.topIsArray && start.entries.isEmpty()))
        m_design->setChecked(true);
}

void PreviewWindow::watch(const QString &file)
{
    m_watcher = new ConfigWatcher(file, m_source.imageDir, this);
    connect(m_watcher, &ConfigWatcher::changed, this, &PreviewWindow::reload);
    // The document's own save is no foreign change.
    connect(m_document, &DesignDocument::aboutToSave, m_watcher, &ConfigWatcher::pause);
}

void PreviewWindow::showTitle()
{
    setWindowTitle(tr("%1[*] - ButtonGroupWidget preview").arg(QFileInfo(m_source.file).fileName()));
}

void PreviewWindow::fitBar()
{
    const QSize least(900, 560);
    resize(least);
    if (QLayout *windowLayout = layout())
        windowLayout->activate();
    // What the window puts around the bar's area: its margins and whatever stands beside it.
    const int around = width() - m_stage->area()->viewport()->width();
    const QWidget *bar = m_stage->bar();
    const int barWidth = m_stage->hostWidth() > 0 ? m_stage->hostWidth() : bar ? bar->sizeHint().width() : 0;
    fitToScreen(QSize(qMax(least.width(), barWidth + around), least.height()));
}

void PreviewWindow::setHostWidth(int width)
{
    m_hostWidth->setValue(width);
    fitBar();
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
    const QString restored = RecoveryQuestion::ask(*m_panel, this, [this] { m_design->setChecked(true); });
    if (!restored.isEmpty())
        m_status->setText(restored);
}

void PreviewWindow::follow(const QString &file)
{
    m_source.file = file;
    showTitle();
    // The old file's changes are no news now; the copy's are.
    disconnect(m_document, nullptr, m_watcher, nullptr);
    m_watcher->disconnect(this);
    m_watcher->deleteLater();
    watch(file);
    m_panel->setOwnFile(LaidBack::why(file, programTree()));
    m_host.print(QStringLiteral("config: ") + NativePath::display(file));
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
    m_statusNote = tr(" The bar shows %1, which this window's module reads; a preview with --config %2 shows the copy.")
                       .arg(m_source.moduleFile, file);
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    if (!m_document->isModified()) {
        event->accept();
        return;
    }
    QMessageBox question(QMessageBox::Warning, tr("Unsaved design"),
                         tr("The design of %1 is not saved.").arg(m_source.file),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setObjectName(QStringLiteral("unsaved"));
    // Each with its Alt letter, whatever the platform theme's own words.
    question.button(QMessageBox::Save)->setText(tr("&Save"));
    question.button(QMessageBox::Discard)->setText(tr("&Discard"));
    question.button(QMessageBox::Cancel)->setText(tr("&Cancel"));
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

void PreviewWindow::recreateBar(bool refreshNow)
{
    ++m_barsMade;
    const bool hadFocusInBar = m_stage->bar() && m_stage->bar()->isAncestorOf(focusWidget());
    const QList<QPushButton *> buttons = m_stage->replace(
        m_editMode->isChecked(), refreshNow ? BarStage::OldBar::DeleteNow : BarStage::OldBar::DeleteOncePainted);
    // The bar first, then the controls in reading order; a new bar takes the focus from
    // the old one. The buttons, made one after the other, follow each other already: the
    // controls follow the last.
    QList<QWidget *> order{m_editMode, m_design, m_hostWidth, m_index, m_press, m_setChecked, m_query, m_panel->firstControl()};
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
    if (!m_stage->bar() || !m_design->isChecked())
        return;
    const QList<QPushButton *> buttons = m_stage->bar()->findChildren<QPushButton *>();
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
    m_table->setMovable(on);
    showMark();
    if (on) {
        fitToScreen(QSize(width(), qMax(height(), 800)));
        m_panel->reread();
    }
    showDesign();
}

void PreviewWindow::showImages()
{
    // The images the design waits to copy in, where they are, for the bar made next.
    QString problem;
    const QMap<QString, QString> waiting = m_design->isChecked() ? m_document->copies() : QMap<QString, QString>();
    if (m_privateTree && !PrivateTree::showImages(m_source.moduleFile, m_source.imageDir, waiting, &problem))
        appendLog(tr("preview: %1").arg(problem));
}

void PreviewWindow::showDesign()
{
    const bool designed = m_design->isChecked() && m_document->isModified();
    QString problem;
    if (m_privateTree) {
        // A design undone to what was loaded, where the file changed on disk meanwhile, is
        // still the design: the bar shows what the form does until the file is taken.
        const bool ownText = designed || (m_design->isChecked() && m_document->changedOnDisk());
        const bool placed = ownText ? PrivateTree::showDesign(m_source.moduleFile, m_document->text(), &problem)
                                    : PrivateTree::showFile(m_source.moduleFile, m_source.file, &problem);
        if (!placed)
            appendLog(tr("preview: %1").arg(problem));
        showImages();
    }
    m_shownText = m_document->text();
    // As a reload: the bar is painted first, the findings, the tables and the summary follow.
    recreateBar(false);
    if (m_design->isChecked()) {
        m_host.print((designed ? QStringLiteral("designed (not saved): ") : QStringLiteral("designed: ")) + m_source.file);
        m_summaryPending = true;
    }
    if (!problem.isEmpty())
        m_statusNote = tr(" The bar may not show the design: %1.").arg(problem);
    else if (!m_privateTree && designed)
        m_statusNote = tr(" The bar shows the design once it is saved; with --config it shows it at once.");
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
    // Design reads the file anew, and a file it takes shows its bar: that bar is the reload's.
    const quint64 made = m_barsMade;
    if (m_design->isChecked())
        m_panel->reread();
    // An image added to the folder joins those waiting in the module's folder of links.
    showImages();
    m_clock.reloadBegins();
    // The new bar is painted first; the checker's findings follow it.
    if (m_barsMade == made)
        recreateBar(false);
    m_host.print(QStringLiteral("reloaded: ") + NativePath::display(QFileInfo(m_source.file).absoluteFilePath()));
    // The summary follows the painted bar, with the tables.
    m_summaryPending = true;
    // What became of an unsaved design is the news; else when the file was read.
    const QString design = m_design->isChecked() ? m_panel->state() : QString();
    if (m_design->isChecked() && m_document->isModified() && !design.isEmpty())
        m_status->setText(design + QLatin1Char(' ') + m_status->text());
    else
        m_status->setText(tr("Reloaded at %1. ").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")))
                          + m_status->text());
}

void PreviewWindow::refresh()
{
    m_refreshPending = false;
    ConfigChecker checker(m_source.file, QDir(m_source.imageDir));
    const bool exists = QFileInfo::exists(m_source.file);
    // A FIFO or a device is not read: the checker says what it is.
    const bool readable = RegularFile::is(m_source.file);
    QByteArray checked;
    if (readable || m_design->isChecked()) {
        checked = currentText();
        (void)checker.check(checked);
    } else {
        (void)checker.run();
    }
    if (m_summaryPending) {
        m_summaryPending = false;
        printSummary(checked, checker.model());
    }
    m_diagnostics->show(checker.diagnostics());
    m_table->show(m_host.snapshot(), checker.model(), QDir(m_source.imageDir),
                  m_design->isChecked() ? m_document->copies() : QMap<QString, QString>());
    m_tabs->setTabText(1, tr("Checker (%1)").arg(checker.diagnostics().size()));

    const QString summary = checker.counts();
    const BarModel &model = checker.model();
    const bool blank = m_design->isChecked()
        && (m_document->text().trimmed().isEmpty() || (model.parsed() && !model.topIsArray && model.entries.isEmpty()));
    const QString cannotRead = m_design->isChecked() ? ReadProblem::of(m_source.file) : QString();
    QString status = !cannotRead.isEmpty() ? tr("%1 cannot be read: %2.").arg(m_source.file, cannotRead)
                   : blank ? tr("A new bar: Add (%1) makes its first button; Save writes %2.")
                                 .arg(QKeySequence(QStringLiteral("Ctrl+N")).toString(QKeySequence::NativeText), m_source.file)
                   : !summary.isEmpty() ? tr("%1.", "the counts of the file, as a sentence").arg(summary)
                   : !exists && !m_design->isChecked()
                       ? tr("The file is missing: the module shows its error button.")
                   : !readable && !m_design->isChecked()
                       ? tr("The file cannot be read: the module shows its error button.")
                       : tr("The file does not parse: the module shows its error button.");
    const QString undrawable = m_host.undrawable();
    if (!undrawable.isEmpty())
        status += tr(" No installed font draws %1: the bar shows boxes, and so may a host machine.")
                      .arg(quoted(undrawable));
    if (!m_recoveryProblem.isEmpty())
        status += QLatin1Char(' ') + m_recoveryProblem;
    m_status->setText(status.trimmed() + m_statusNote);
    m_statusNote.clear();
}

void PreviewWindow::printSummary(const QByteArray &checked, const BarModel &model)
{
    // A reload's log is one line, whatever the size of the bar; a tool that drives the
    // window hears of each button, as at the start.
    const BarSummary::Detail detail = m_announce ? BarSummary::Detail::Buttons : BarSummary::Detail::Bar;
    // The file the module read is mostly the one just checked; a design not saved is not
    // what a module outside a private tree reads.
    QByteArray moduleText;
    QString problem;
    if (!RegularFile::read(m_source.moduleFile, &moduleText, &problem, RegularFile::configurationLimit))
        moduleText.clear();
    if (moduleText == checked && !checked.isEmpty())
        BarSummary::print(m_host, model, detail);
    else
        BarSummary::print(m_host, BarModel::fromText(moduleText), detail);
}

void PreviewWindow::barPainted()
{
    m_clock.painted();
    if (m_refreshPending)
        QTimer::singleShot(0, this, &PreviewWindow::refresh);
    // Positions mean something once the bar is painted on an exposed window.
    if (m_announce)
        QTimer::singleShot(0, this, &PreviewWindow::announce);
}

void PreviewWindow::announce()
{
    QWidget *bar = m_stage->bar();
    if (!bar)
        return;
    // Where the window stands first, then where its controls are.
    const QRect frame = frameGeometry();
    m_host.print(QStringLiteral("window %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    const QList<QPushButton *> buttons = bar->findChildren<QPushButton *>();
    QList<QWidget *> targets(buttons.cbegin(), buttons.cend());
    const QList<QWidget *> controls = QList<QWidget *>{m_editMode, m_design, m_index, m_press, m_setChecked, m_query}
        + m_panel->landmarks();
    for (QWidget *control : controls) {
        if (control->isVisible())
            targets << control;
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
