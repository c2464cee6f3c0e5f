/*
 * Compares two files' contents; a failed read of either makes the answer false, its message
 * dropped.
 */
#include "SameFile.h"

#include "RegularFile.h"

#include <QByteArray>

namespace SameFile {

bool bytes(const QString &a, const QString &b)
{
    QByteArray first;
    QByteArray second;
    QString ignored;
    return RegularFile::read(a, &first, &ignored) && RegularFile::read(b, &second, &ignored) && first == second;
}

} // namespace SameFile
