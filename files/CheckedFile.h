#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The one way the tools write a whole file (a copy of a design, a schema, a recovery file):
// the path resolved once, a new file beside the real one written, flushed and checked at
// every step (a full disk is an error, never a short file reported as written), then renamed
// over it under the writers' lock. An existing file keeps its owner, group and mode.
namespace CheckedFile {

enum class Links {
    Follow, // a link is followed to the file it names, as editors do
    Refuse, // a link in the file's place is an error: for files only this program makes
};

struct Options
{
    Links links = Links::Follow;
    int mode = -1; // the new file's mode; -1: an existing file's, or a new file's usual one
    bool replace = true; // false: only where nothing stands, not even when made meanwhile
    // false: the copy and the rename are not flushed to the disk, for a scratch file that a
    // crash may lose and that is read at once (a private tree's unsaved design, which the
    // recovery file keeps); readers still see the old file or the whole new one.
    bool durable = true;
};

// notes, when given, receives what the write did besides (a leftover copy removed).
[[nodiscard]] bool write(const QString &path, const QByteArray &bytes, QString *error, const Options &options = Options(),
                         QStringList *notes = nullptr);

} // namespace CheckedFile
