#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>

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
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTableView;
class QVBoxLayout;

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
    bool eventFilter(QObject *watched, QEvent *event) override;
    // With an unsaved design: Save, Discard or Cancel.
    void closeEvent(QCloseEvent *event) override;

private:
    // refreshNow false: the tables and the status follow once the new bar is painted.
    void recreateBar(bool editMode, bool refreshNow = true);
    // The selected entry's button checked in the bar, in Design mode.
    void markSelection();
    // The entry under key selected in the Buttons table and in Design.
    void showEntry(const QString &key);
    void offerRecovery();
    // The window designs file from now on (a copy saved): the title, the watcher and what the
    // bar shows follow it.
    void follow(const QString &file);
    // The window at the size wanted, or the screen's when that is smaller.
    void fitToScreen(const QSize &wanted);
    void refresh();
    void setDesign(bool on);
    void showMark();
    // The module's file holds the design while it is not saved, and is the author's file again
    // once it is.
    void showDesign();
    QByteArray currentText() const;
    // The new bar and its buttons are painted: the old bar goes, the times are told, the
    // tables follow.
    void barPainted();
    void announce();
    void appendLog(const QString &line);

    PreviewHost &m_host;
    Source m_source;
    // The module reads a link of the window's own (a private tree), which may point anywhere.
    bool m_privateTree;
    QScrollArea *m_barArea;
    QCheckBox *m_editMode;
    QCheckBox *m_design;
    DesignDocument *m_document;
    DesignPanel *m_panel;
    QByteArray m_shownText; // the text the bar was last made from
    QString m_statusNote;   // what the status adds about the design shown, once refreshed
    QString m_recoveryProblem; // why there is no recovery file, while there is none
    QSpinBox *m_index;
    QLabel *m_status;
    QTabWidget *m_tabs;
    QTableView *m_buttons;
    QPlainTextEdit *m_log;
    BarTableModel *m_table;
    DiagnosticsModel *m_diagnostics;
    ConfigWatcher *m_watcher;
    std::unique_ptr<ModuleLog> m_moduleLog;
    QList<QWidget *> m_controlsInTabOrder; // what follows the bar on Tab
    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_oldBar; // out of the window, deleted once the new bar is painted
    bool m_reloading = false;
    bool m_designing = false; // a design change waits to be painted
    bool m_editTimed = false; // the clock runs from the start of an edit of the document
    QElapsedTimer m_sinceDesignChange;
    qint64 m_settled = 0; // from the change to the start of the reload
    double m_processorAtChange = 0; // the processor time at the start of the reload or design change
    bool m_refreshPending = false;
    bool m_summaryPending = false;
    bool m_announce = false;
    bool m_foldingUpdates = false;
};
