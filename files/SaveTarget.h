#pragma once

#include "FileRights.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <sys/stat.h>

// A file to read or replace, its path resolved once: the folder that really holds it is
// open, and every later step names the file within that folder without following a link,
// so that a link or rename made meanwhile can make a save fail but never lead it elsewhere.
// Where root works in a folder another user may write, every step runs with that user's
// file-system rights.
class SaveTarget
{
public:
    enum class Links { Follow, Refuse };

    SaveTarget() = default;
    ~SaveTarget();
    SaveTarget(const SaveTarget &) = delete;
    SaveTarget &operator=(const SaveTarget &) = delete;

    // Follows path's links (or refuses one) to the folder and name of the file. The file
    // need not exist unless mustExist.
    [[nodiscard]] bool resolve(const QString &path, Links links, bool mustExist, QString *error);
    // Whether a new file may take the file's place here: not in a folder every user may
    // write that is not sticky, where another user's file could take the copy's place.
    [[nodiscard]] bool mayReplace(QString *error) const;

    // The file's bytes and status as they are now, read without following a link.
    [[nodiscard]] bool read(QByteArray *text, struct stat *status, QString *error) const;
    // Whether the file holds text now, byte for byte, compared as it is read without following
    // a link and without a copy of it; false with why when it cannot be read.
    [[nodiscard]] bool holds(const QByteArray &text, bool *same, struct stat *status, QString *error) const;
    // The entry's status now, without following a link; false if there is none.
    [[nodiscard]] bool entry(struct stat *status) const;

    const QString &path() const { return m_path; }
    QString folderPath() const; // for messages
    int folder() const { return m_folder; }
    const QByteArray &name() const { return m_name; }
    FileRights &rights() const { return *m_rights; }
    // The user files made here belong to.
    uid_t writer() const;

private:
    // The file, open for reading, a regular one; -1 with why not.
    int open(struct stat *status, QString *error) const;
    // After a read of fd that failed: closes it, says why in error; false.
    bool readFailed(int fd, QString *error) const;

    QString m_path;
    QByteArray m_folderName;
    int m_folder = -1;
    QByteArray m_name;
    std::unique_ptr<FileRights> m_rights = std::make_unique<FileRights>();
};

namespace SystemError {
QString text(int error);
}
