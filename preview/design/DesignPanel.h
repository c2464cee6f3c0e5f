#pragma once

#include <QByteArray>
#include <QDir>
#include <QGroupBox>
#include <QUndoStack>

#include <functional>

class ConfigEditor;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Design mode: changes the bar's configuration from the window. Every change is a small edit
// of the file's own text (the editing engine), undoable, shown at once, and written to the
// file only on Save, atomically and never over a file that changed on disk meanwhile.
class DesignPanel : public QGroupBox
{
    Q_OBJECT

public:
    DesignPanel(const QString &file, const QDir &imageDir, QWidget *parent = nullptr);

    // The text being designed, saved or not.
    QByteArray text() const { return m_text; }
    bool isModified() const { return m_text != m_loaded; }
    QString selectedKey() const { return m_key; }

    // Reads the file as it is on disk now: the new starting point unless there are unsaved
    // changes, which are kept (and a later Save says the file changed).
    void reread();
    // Selects the entry under key (a button clicked in the bar, a row of the table).
    void select(const QString &key);

Q_SIGNALS:
    // The designed text changed: the bar and the tables show it.
    void textChanged();
    // The file on disk was written by this panel; it is no foreign change.
    void aboutToSave();
    void saved();

private:
    void change(const QString &what, const std::function<bool(ConfigEditor &)> &edit, const QString &keyAfter);
    void setText(const QByteArray &text, const QString &key);
    void showSelection();
    // The Icon list: the images the folder holds now.
    void fillImages();
    void save();
    void saveAs();
    void reloadFromDisk();
    // The shown neighbour of the selected entry, to the left (-1) or right (+1); empty when none.
    QString neighbour(int direction) const;

    friend class TextChange;

    QString m_file;
    QDir m_imageDir;
    QByteArray m_text;
    QByteArray m_loaded;
    QString m_key;
    QUndoStack m_undo;
    QLabel *m_selected;
    QLineEdit *m_caption;
    QCheckBox *m_shown;
    QComboBox *m_action;
    QLineEdit *m_payload;
    QComboBox *m_icon;
    QLabel *m_moves;
    QPushButton *m_left;
    QPushButton *m_right;
    QPushButton *m_remove;
    QLabel *m_state;
    bool m_showing = false;
};
