/*
 * Checks the file before a trial open and returns the first problem's text.
 */
#include "ReadProblem.h"

#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>

namespace ReadProblem {

QString of(const QString &file)
{
    if (!QFileInfo::exists(file))
        return QString();
    QString problem;
    // Comes before the open, which could block on a FIFO.
    if (!RegularFile::check(file, &problem))
        return problem;
    QFile opened(file);
    return opened.open(QIODevice::ReadOnly) ? QString() : opened.errorString();
}

} // namespace ReadProblem
