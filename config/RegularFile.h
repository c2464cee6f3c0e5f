#pragma once

#include <QByteArray>
#include <QString>

// Only regular files are opened: a FIFO blocks open() until a writer comes, and a device
// such as /dev/zero never ends. Links are followed to what they name.
namespace RegularFile {

// The most the module reads of a configuration: thousands of times what a real bar holds,
// and far from what would exhaust a host's memory. A larger file counts as unreadable.
constexpr qint64 configurationLimit = qint64(64) * 1024 * 1024;
// The most the tools (check, edit) read of one: four times the module's bound, so that they
// still say what a file too large for the module holds, and far from what would exhaust
// the memory of the machine they run on.
constexpr qint64 toolsLimit = 4 * configurationLimit;

// Whether path names a regular file.
bool is(const QString &path);

// The same, with why not: "no such file", "not a regular file" or the system's word.
[[nodiscard]] bool check(const QString &path, QString *problem);

// The bytes of the regular file at path, or false with why not. The file that is read is the
// one that was checked: a FIFO or device put in its place meanwhile is refused, never waited
// on. A file of more than limit bytes is refused unread.
[[nodiscard]] bool read(const QString &path, QByteArray *text, QString *problem, qint64 limit = -1);

} // namespace RegularFile
