#pragma once

#include <QByteArray>
#include <QString>

// Only regular files are opened: a FIFO blocks open() until a writer comes, and a device
// such as /dev/zero never ends. Links are followed to what they name.
namespace RegularFile {

// Whether path names a regular file.
bool is(const QString &path);

// The same, with why not: "no such file", "not a regular file" or the system's word.
[[nodiscard]] bool check(const QString &path, QString *problem);

// The bytes of the regular file at path, or false with why not.
[[nodiscard]] bool read(const QString &path, QByteArray *text, QString *problem);

} // namespace RegularFile
