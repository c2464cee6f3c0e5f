#pragma once

#include "ReloadClock.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

struct BarModel;
class BarStage;
class BarTableModel;
class ConfigWatcher;
class DesignDocument;
class DesignPanel;
class DiagnosticsModel;
class ModuleLog;
class PreviewHost;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

// The preview on a display: the bar as a host shows it, the host's controls, a table of
// what each button does, the checker's findings, and the log of what the host hears. It
// follows the configuration file and its image folder as they change.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    struct Source
    {
        QString file;     // the configuration the author edits
        QString imageDir; // its image folder
        // Where the module reads it. In a private tree this is a link to file, which Design
        // mode replaces with the unsaved design, so that the bar shows it at once.
        QString moduleFile;
    };

    PreviewWindow(PreviewHost &host, const Source &source, bool editMode, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // Prints where the bar's buttons and the controls are on screen, by object name, each
    // time a bar is shown ("at NAME X,Y" lines, then "announced"), for tools that drive the
    // window from outside.
    void setAnnounce(bool announce);
    // The bar in a host this many pixels wide (0: as wide as it asks); the window fits it.
    void setHostWidth(int width);

    // Makes a new bar from the file as it is now, keeping the checked position. The bar is
    // painted first, the checker's findings and the tables follow.
    void reload();
    // Whether the tables and the status speak of the bar shown.
    bool isUpToDate() const;
    // The program ends without a close: an unsaved design goes to its recovery file now.
    void keepUnsavedDesign();

Q_SIGNALS:
    // The design went on in a copy that this window's module cannot read (it reads the
    // program's own sample, not a private tree's link): a preview on file should take over.
    void designMovedTo(const QString &file, const QString &imageDir, bool editMode);

protected:
    // With an unsaved design: Save, Discard or Cancel.
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls(bool editMode);
    void createTables();
    void createLayout();
    void createActions();
    void connectDesign();
    void startLog();
    // A file not made yet, an empty one or one without entries is a new bar: Design is where
    // it is made.
    void openNewBarInDesign();

    // refreshNow false: the tables and the status follow once the new bar is painted.
    void recreateBar(bool refreshNow = true);
    // The selected entry's button checked in the bar, in Design mode.
    void markSelection();
    // The entry under key selected in the Buttons table and in Design.
    void showEntry(const QString &key);
    void offerRecovery();
    // The window designs file from now on (a copy saved): the title, the watcher and what the
    // bar shows follow it.
    void follow(const QString &file);
    void watch(const QString &file);
    void showTitle();
    // The window at the size wanted, or the screen's when that is smaller.
    void fitToScreen(const QSize &wanted);
    // At first: wide enough for the whole bar, as a host that fits it shows it, and never wider
    // than the screen; a later, wider bar scrolls.
    void fitBar();
    void refresh();
    // The summary of the bar shown; checked: the text the checker made model of.
    void printSummary(const QByteArray &checked, const BarModel &model);
    void setDesign(bool on);
    void showMark();
    // The module's file holds the design while it is not saved, and is the author's file again
    // once it is.
    void showDesign();
    // In a private tree, the module's image folder holds the images waiting to be copied in.
    void showImages();
    QByteArray currentText() const;
    // The new bar and its buttons are painted: the tables follow.
    void barPainted();
    void announce();
    void appendLog(const QString &line);

    PreviewHost &m_host;
    Source m_source;
    // The module reads a link of the window's own (a private tree), which may point anywhere.
    bool m_privateTree;
    BarStage *m_stage;
    ReloadClock m_clock;
    DesignDocument *m_document;
    DesignPanel *m_panel;
    BarTableModel *m_table;
    DiagnosticsModel *m_diagnostics;
    ConfigWatcher *m_watcher = nullptr;
    std::unique_ptr<ModuleLog> m_moduleLog;
    QCheckBox *m_editMode = nullptr;
    QCheckBox *m_design = nullptr;
    QSpinBox *m_index = nullptr;
    QSpinBox *m_hostWidth = nullptr;
    QPushButton *m_press = nullptr;
    QPushButton *m_setChecked = nullptr;
    QPushButton *m_query = nullptr;
    QLabel *m_status = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTableView *m_buttons = nullptr;
    QTableView *m_findings = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QByteArray m_shownText; // the text the bar was last made from
    QString m_statusNote;   // what the status adds about the design shown, once refreshed
    QString m_recoveryProblem; // why there is no recovery file, while there is none
    quint64 m_barsMade = 0;
    bool m_refreshPending = false;
    bool m_summaryPending = false;
    bool m_announce = false;
};
