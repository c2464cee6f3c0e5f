#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

// A save in its two steps. prepare() checks that the file still holds what was loaded and
// writes the new text to a temporary file beside it, with the original's owner, group and
// mode; commit() checks the file once more and renames the new one over it. A change made on
// disk before the rename is never overwritten; nothing but a commit touches the original.
class PendingSave
{
public:
    PendingSave(QString path, QByteArray loaded, QByteArray text);

    // notes, when given, receives what the save did besides (a leftover temporary copy of an
    // earlier, interrupted save removed).
    [[nodiscard]] bool prepare(QString *error, QStringList *notes = nullptr);
    [[nodiscard]] bool commit(QString *error);

private:
    QString changedText() const;

    QString m_path;
    QByteArray m_loaded;
    QByteArray m_text;
    QSaveFile m_file;
    struct stat m_original{};
};
