#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// One window's unsaved design, kept in the user's data folder so that a crash or a kill does
// not lose it. Each window has a record of its own, "<file hash>-<window id>.design", and
// holds a lock beside it ("….lock") while it lives; a record whose lock is free belongs to a
// window that ended, and is offered to the next window on the same file. No window writes or
// removes another living window's record.
//
// The folder is this user's alone (0700) or it is not used; every file in it is opened
// through the folder's descriptor without following links; a record is written by the tools'
// checked writer (a new file, flushed, renamed over the old one), so that a failed write (a
// full disk) leaves the last good record as it was.
class RecoveryFile
{
public:
    struct Record
    {
        QString name;       // of the record in the folder
        QString file;       // the configuration designed
        QByteArray base;    // its text when the design began
        QByteArray design;  // the unsaved design
        QDateTime began;
        QDateTime written;
        // The images waiting to be copied in on Save: name, then the source. A record written
        // before these were kept has none.
        QMap<QString, QString> copies;
        // Kept by an earlier version as "<file hash>.json", the design alone: what the file
        // held when it began is not known.
        bool early = false;

        // A digest of base, as recorded.
        QByteArray baseDigest() const;
    };

    explicit RecoveryFile(const QString &file);
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile &) = delete;
    RecoveryFile &operator=(const RecoveryFile &) = delete;

    static QByteArray digest(const QByteArray &text);

    // The window designs file from now on (a copy saved under another name): this window's
    // record of the old one goes, the next is one of file's.
    void setFile(const QString &file);

    // Where records are kept, and this window's record.
    QString folder() const { return m_folder; }
    QString path() const;

    // Makes the folder when there is none and takes this window's lock; false with why.
    [[nodiscard]] bool open(QString *error);
    [[nodiscard]] bool write(const Record &record, QString *error);
    // Removes this window's record, when there is one.
    void remove();

    // The records of windows on the same file that have ended, newest first, an earlier
    // version's among them. Their locks are held until take() or drop().
    QVector<Record> orphans(QString *error);
    // This window carries on with the orphan's record as its own (an earlier version's record
    // is dropped instead once the window's own record holds its design).
    void take(const Record &orphan);
    // Removes the orphan's record: its design was restored here or dropped by the author.
    void drop(const Record &orphan);
    // Leaves the orphan's record for a later window.
    void leave(const Record &orphan);

private:
    // Own: this window's, made when missing and waited for; Orphan: an ended window's, made
    // when missing; Stale: a free lock left without a record, never made.
    enum class Lock { Own, Orphan, Stale };
    bool lock(const QString &name, Lock kind, int *fd) const;
    // Removes the free locks among names that no record needs.
    void sweep(const QStringList &names) const;
    // The record's bytes, when it is a regular file of this user's of a sane size.
    QByteArray read(const QString &name) const;
    void release();

    QString m_file;
    QString m_folder;
    QString m_prefix; // "<file hash>-"
    QString m_id;
    int m_dir = -1;
    int m_lock = -1;
    QVector<QPair<QString, int>> m_orphanLocks;
};
