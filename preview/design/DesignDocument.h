#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUndoStack>

#include <functional>

class ConfigEditor;

// The configuration being designed: the text as loaded, the text now, the selected entry,
// the undo stack and the save. Every change is a small edit of the text by the editing
// engine. An unsaved design is also written, a moment after each change, to a recovery file
// in the user's data folder (never beside the author's file), so that a crash or a kill does
// not lose it; a save or a discard removes that file.
class DesignDocument : public QObject
{
    Q_OBJECT

public:
    explicit DesignDocument(const QString &file, QObject *parent = nullptr);
    ~DesignDocument() override;

    QString file() const { return m_file; }
    QByteArray text() const { return m_text; }
    QByteArray loaded() const { return m_loaded; }
    bool isModified() const { return m_text != m_loaded; }
    // Whether the text parses as an object, or is blank (an empty bar): edits need that.
    bool parses() const;
    // Whether the file did not exist when it was read: the first save makes it.
    bool isNew() const { return m_new; }
    QString selectedKey() const { return m_key; }
    QUndoStack *undoStack() { return &m_undo; }

    void select(const QString &key);

    // Applies edit as one undo step named what, selecting keyAfter. An edit that changes no
    // byte makes no step. False with the engine's reason when it refuses.
    [[nodiscard]] bool change(const QString &what, const std::function<bool(ConfigEditor &)> &edit, const QString &keyAfter,
                              QString *error);
    // The same for a keystroke in field: the keystrokes of one typing run are one undo step.
    // A run ends with endTyping() (the field was left) or with any other step.
    [[nodiscard]] bool type(const QString &field, const QString &what, const std::function<bool(ConfigEditor &)> &edit,
                            QString *error);
    void endTyping() { ++m_typingRun; }
    // For the undo command: the text and the selection it restores.
    void setText(const QByteArray &text, const QString &key);

    enum class Reread { Unchanged, Taken, DesignKept, Missing };
    // Reads the file as it is on disk now: the new starting point unless there is an unsaved
    // design, which is kept (and Save then says the file changed).
    Reread reread();
    // Whether the file on disk is no longer what was loaded.
    bool changedOnDisk() const;
    // Drops the design and its undo steps for the file as it is on disk now.
    void discard();

    // Writes the design to the file, if the file still holds what was loaded.
    [[nodiscard]] bool save(QString *error);
    // Writes the design to another file; this document still designs its own.
    [[nodiscard]] bool saveCopy(const QString &path, QString *error);

    // The recovery file of an earlier run for this file, when it holds a design that differs
    // from the file; empty otherwise.
    QByteArray recovered() const;
    QString recoveryPath() const;
    // Takes the recovered design as an undoable change.
    void restore(const QByteArray &text);
    void dropRecovery();

Q_SIGNALS:
    // The text or the selection changed.
    void textChanged();
    void modifiedChanged(bool modified);
    // Around the document's own writes of the file: they are no foreign change.
    void aboutToSave();
    void saved();
    // The unsaved design is in its recovery file now.
    void recoveryWritten();

private:
    bool push(const QString &what, const std::function<bool(ConfigEditor &)> &edit, const QString &keyAfter, const QString &run,
              QString *error);
    void writeRecovery();

    QString m_file;
    bool m_new = false;
    QByteArray m_text;
    QByteArray m_loaded;
    QString m_key;
    QUndoStack m_undo;
    QTimer m_recoveryDelay;
    bool m_wasModified = false;
    int m_typingRun = 0;
};
