#pragma once

#include <QDir>
#include <QGroupBox>

#include <functional>

class ConfigEditor;
class DesignDocument;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SaveFlow;

// Design mode's form: the selected entry's members, the separator, and the commands that
// change the document (add, remove, move, undo, redo, save). It holds no text of its own.
class DesignPanel : public QGroupBox
{
    Q_OBJECT

public:
    DesignPanel(DesignDocument *document, const QDir &imageDir, QWidget *parent = nullptr);

    DesignDocument *document() const { return m_document; }

    // Follows the file and the image folder as they are on disk now, and says what became
    // of an unsaved design.
    void reread();
    // Selects the entry under key (a button clicked in the bar, a row of the table).
    void select(const QString &key);
    // Moves the entry under key to stand before the entry at position (among all entries in
    // key order; their number: after the last), as one step. The keys stay where they are,
    // as with Move left and right: the entries between trade places along them.
    void moveEntry(const QString &key, int position);

    // Save, after the diff is shown and confirmed; false when the design is not saved (the
    // author cancelled, or the save failed and said why).
    bool save();
    // Writes the design to a file the author names, which the window designs from then on;
    // false when nothing was written.
    bool saveCopy();
    // Reads the file as it is on disk, after a question naming what it drops when the design
    // is unsaved; false when the author kept the design.
    bool reloadFile();

    // A line for the window's status: what became of the design.
    QString state() const;

    // The file is one a build or an update lays back (the sample in the program's own tree,
    // a file in a build tree): why, said in the form and asked on Save, which offers a copy.
    // Empty: the author's own file.
    void setOwnFile(const QString &why);

    // Where Tab goes from the window's own controls into the form.
    QWidget *firstControl() const;
    // The controls a tool that drives the window from outside presses, in reading order.
    QList<QWidget *> landmarks() const;

Q_SIGNALS:
    // The file dialog of Browse… lists folder now: what tools that drive the window wait for
    // before they choose from it.
    void imagesListed(const QString &folder);

private:
    void createFields();
    void createUndo();
    void createCommands();
    void createLayout();
    void connectFields();
    void connectCommands();
    // The selected entry's member name set to json, as one step; typed, as a keystroke of a
    // typing run.
    void setMember(const char *name, const QByteArray &json);
    void typeMember(const char *name, const QString &text);
    void change(const QString &what, const std::function<bool(ConfigEditor &)> &edit, const QString &keyAfter);
    void showSelection();
    // The Icon and Separator lists: the images the folder holds now, and those waiting to be
    // copied in.
    void fillImages();
    // Icons from any folder: images outside the image folder are copied into it on Save.
    void browseImages();
    void setState(const QString &text);
    // The neighbour of the selected entry, to the left (-1) or right (+1): in the bar, or for a
    // hidden entry among all entries; empty when none.
    QString neighbour(int direction) const;
    void addEntry();
    // One new entry for each image, in the order given, named after its file, the image its
    // icon; copying: what the state adds about the images waiting.
    void addEntriesFor(const QStringList &images, const QString &copying);
    void duplicateEntry();

    DesignDocument *m_document;
    QDir m_imageDir;
    SaveFlow *m_saving;
    QString m_browsed; // the folder last browsed
    QLabel *m_selected;
    QLineEdit *m_caption;
    QCheckBox *m_shown;
    QComboBox *m_action;
    QLineEdit *m_payload;
    QComboBox *m_icon;
    QComboBox *m_separator;
    QLabel *m_moves;
    QPushButton *m_add;
    QPushButton *m_duplicate;
    QPushButton *m_left;
    QPushButton *m_right;
    QPushButton *m_remove;
    QPushButton *m_undo;
    QPushButton *m_redo;
    QPushButton *m_save;
    QPushButton *m_saveCopy;
    QPushButton *m_reload;
    QPushButton *m_browse;
    QLabel *m_state;
    bool m_showing = false;
};
