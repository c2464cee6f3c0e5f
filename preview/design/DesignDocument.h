#pragma once

#include "BarModel.h"
#include "RecoveryFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUndoStack>

#include <chrono>
#include <functional>

class ConfigEditor;

// The configuration being designed: the text as loaded, the text now, the selected entry,
// the undo stack and the save. Every change is a small edit of the text by the editing
// engine. An unsaved design is also written, a moment after each change, to this window's
// recovery file in the user's data folder (never beside the author's file), with the text it
// was made from, so that a crash or a kill does not lose it; a save or a discard removes that
// file.
class DesignDocument : public QObject
{
    Q_OBJECT

public:
    explicit DesignDocument(const QString &file, QObject *parent = nullptr);
    ~DesignDocument() override;

    // How long after the last change the unsaved design goes to its recovery file, for the
    // documents made from then on. The program keeps its few seconds; tests, which wait for
    // that file, shorten it.
    static void setRecoveryDelay(std::chrono::milliseconds delay);

    QString file() const { return m_file; }
    QByteArray text() const { return m_text; }
    QByteArray loaded() const { return m_loaded; }
    bool isModified() const { return m_text != m_loaded; }
    // The bar the text makes, parsed once for each change of the text, for all that asks.
    const BarModel &model() const { return m_model; }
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
    // Writes the design to another file, which this document designs from then on, as Save
    // As does: the undo steps stay, the recovery file follows, the old file is as it was.
    [[nodiscard]] bool saveCopy(const QString &path, QString *error);

    // When the unsaved design began: the first change since the file was loaded or saved.
    QDateTime began() const { return m_began; }

    // The file as it is now (onDisk) becomes what was loaded, and the design joined with it
    // (joined) the design, as one undo step.
    void takeJoined(const QByteArray &onDisk, const QByteArray &joined);
    // The file as it is now becomes what was loaded, the design staying as it is: a save
    // then overwrites what changed on disk.
    void takeDisk();

    // The recovery files of earlier windows on this file that ended with a design not in the
    // file, newest first.
    QVector<RecoveryFile::Record> recovered();
    QString recoveryPath() const { return m_recovery.path(); }
    QString recoveryFolder() const { return m_recovery.folder(); }
    // Takes a recovered design as one undoable change. When the file changed since the design
    // began, the design stays one of the text it began from, and Save then asks. An earlier
    // version's record, which does not say what it began from, is a change of the file as it
    // is now; its file goes once the design is in this window's own record.
    void restore(const RecoveryFile::Record &record);
    // The recovered design is not wanted: its file goes.
    void dropRecovered(const RecoveryFile::Record &record);
    void keepRecovered(const RecoveryFile::Record &record);
    void dropRecovery();
    // The images from elsewhere waiting to be copied into the image folder on Save (name, then
    // the source): kept in the recovery record with the design, so that a restore brings them
    // back.
    const QMap<QString, QString> &copies() const { return m_copies; }
    // More images to wait; one under a name that waits already takes its place.
    void addCopies(const QMap<QString, QString> &copies);
    // Those of a restored design's images whose source is still an image wait again; the
    // others are said, one a line, by name and source.
    QStringList restoreCopies(const QMap<QString, QString> &copies);
    // The waiting images that the design names, by name: those a save copies in.
    QStringList namedCopies() const;
    // The image under name is in the image folder now: it waits no more.
    void copiedIn(const QString &name);
    // A design waiting for its recovery file goes there now: the program ends.
    void writePendingRecovery();

Q_SIGNALS:
    // An edit of the text begins (what an author waits for from here on).
    void changing();
    // That edit ended with the text as it was: refused, or the same bytes.
    void unchanged();
    // The text or the selection changed.
    void textChanged();
    // The images waiting to be copied in changed.
    void copiesChanged();
    // The document designs another file now (a copy saved).
    void fileMoved(const QString &file);
    void modifiedChanged(bool modified);
    // Around the document's own writes of the file: they are no foreign change.
    void aboutToSave();
    void saved();
    // The unsaved design is in its recovery file now.
    void recoveryWritten();
    // The recovery file cannot be written, and why (with the path tried); told once until a
    // write succeeds again.
    void recoveryFailed(const QString &problem);

private:
    bool push(const QString &what, const std::function<bool(ConfigEditor &)> &edit, const QString &keyAfter, const QString &run,
              QString *error);
    bool writeRecovery();
    // Whether the file is there now decides whether a save makes it or replaces it.
    void takeExistence();
    // The text now is text, and its bar is parsed.
    void setTextOnly(const QByteArray &text);
    // The waiting images go to the recovery file with the design.
    void copiesSet();

    QString m_file;
    bool m_new = false;
    QByteArray m_text;
    BarModel m_model; // of m_text
    QByteArray m_loaded;
    QString m_key;
    QUndoStack m_undo;
    QTimer m_recoveryDelay;
    RecoveryFile m_recovery;
    QString m_recoveryProblem;
    QMap<QString, QString> m_copies;
    QDateTime m_began;
    bool m_wasModified = false;
    int m_typingRun = 0;
};
