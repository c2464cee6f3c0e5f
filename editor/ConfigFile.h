#pragma once

#include "PendingSave.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Saving a configuration so that nothing is lost: the new text goes to a temporary file in
// the folder that holds the file, is flushed, takes the original's owner, group and mode and
// is renamed over it, under the writers' lock. A file that changed on disk since it was read
// is not overwritten, and only regular files are read or written.
namespace ConfigFile {

// The file's bytes; empty when it cannot be read or is not a regular file.
QByteArray read(const QString &path);
// The same, with why it cannot be read.
[[nodiscard]] bool read(const QString &path, QByteArray *text, QString *error);

// Writes text to path if the file still holds loaded, what it held when it was read.
// notes, when given, receives what the save did besides (a leftover temporary copy of an
// earlier, interrupted save removed).
[[nodiscard]] bool save(const QString &path, const QByteArray &loaded, const QByteArray &text, QString *error,
                        QStringList *notes = nullptr);
// Writes what produce makes of the file's text as it is under the lock: a save that had to
// wait for another one can build on what that one wrote. written receives the text saved.
// expected: what the caller read of the file, which the save compares with the file rather
// than read it again into a copy.
[[nodiscard]] bool save(const QString &path, const PendingSave::Producer &produce, QString *error, QStringList *notes = nullptr,
                        QByteArray *written = nullptr, const QByteArray &expected = QByteArray());

// Makes folder and the folders above it that are missing, by the name's own bytes; true
// when it is a folder then, else why not. Below a folder another user may write on, root
// makes them as that user, with that user's rights; a link another user may have put on
// the way is not followed.
[[nodiscard]] bool makeFolders(const QString &folder, QString *why = nullptr);

// Whether anything stands at path, a link that leads nowhere too.
bool stands(const QString &path);

// Makes the file at path, and the folders it needs, with text, if nothing stands there yet:
// a file made meanwhile by someone else is never replaced. The file appears whole or not at
// all, with the mode a new file takes under the umask.
[[nodiscard]] bool create(const QString &path, const QByteArray &text, QString *error);

// The change from before to after as a unified diff of lines, labelled with path; empty when
// there is none or it cannot be shown (see tooWideToShow). When diff cannot make it, error
// is told why and the result is empty; without error, the result is a line that says why.
QByteArray unifiedDiff(const QString &path, const QByteArray &before, const QByteArray &after, QString *error = nullptr);
// Why a diff would not show the change, if so: where it is when its lines are too long to
// read (a whole file on one line, say). Empty when a diff shows it.
QString tooWideToShow(const QByteArray &before, const QByteArray &after);

} // namespace ConfigFile
