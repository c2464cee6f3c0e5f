#pragma once

#include <QByteArray>
#include <QString>

// Saving a configuration so that nothing is lost: the new text goes to a temporary file in
// the same folder, is flushed, takes the original's permissions and is renamed over it. A
// file that changed on disk since it was read is not overwritten.
namespace ConfigFile {

// The file's bytes; empty when it cannot be read.
QByteArray read(const QString &path);

// Writes text to path if the file still holds loaded, what it held when it was read.
bool save(const QString &path, const QByteArray &loaded, const QByteArray &text, QString *error);

// The change from before to after as a unified diff of lines, labelled with path.
QByteArray unifiedDiff(const QString &path, const QByteArray &before, const QByteArray &after);

} // namespace ConfigFile
