/*
 * Writes a whole file through a temporary copy, in steps that can each stop the write. The path is
 * resolved and its folder locked before the entry's status is taken, because that status is what
 * the last check compares against. Only after the copy is written and the entry looked at again
 * does the copy take the name.
 */
#include "CheckedFile.h"

#include "FolderLock.h"
#include "NativePath.h"
#include "SaveTarget.h"
#include "TemporaryCopy.h"

#include <QCoreApplication>

namespace CheckedFile {

namespace {

QString madeMeanwhile(const QString &path)
{
    return QCoreApplication::translate("CheckedFile", "cannot make %1: it was made on disk meanwhile, and is not overwritten").arg(NativePath::display(path));
}

} // namespace

bool write(const QString &path, const QByteArray &bytes, QString *error, const Options &options, QStringList *notes)
{
    SaveTarget target;
    const auto links = options.links == Links::Follow ? SaveTarget::Links::Follow : SaveTarget::Links::Refuse;
    if (!target.resolve(path, links, false, error) || !target.mayReplace(error))
        return false;
    FolderLock lock;
    QString note;
    // True with a note means that no lock could be had: the write goes on, and only notes tells of
    // it.
    if (!lock.lock(target.folder(), target.folderPath(), FolderLock::defaultWaitMs, error, &note))
        return false;
    if (notes && !note.isEmpty())
        *notes << note;
    struct stat existing{};
    const bool exists = target.entry(&existing);
    if (exists && !options.replace) {
        *error = madeMeanwhile(path);
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        *error = QCoreApplication::translate("CheckedFile", "%1 is not a regular file; it is not replaced").arg(NativePath::display(path));
        return false;
    }
    // The rename gives this name a new inode, so with a link count of 2 the other name would keep
    // the old content.
    if (exists && existing.st_nlink > 1) {
        *error = QCoreApplication::translate("CheckedFile", "%1 has %2 hard links; a new file under this name would part it from the others, so it is "
                                "not written")
                     .arg(NativePath::display(path))
                     .arg(existing.st_nlink);
        return false;
    }
    const QStringList swept = TemporaryCopy::sweep(target);
    if (notes)
        *notes << swept;
    TemporaryCopy copy(target, options.durable);
    if (!copy.write(bytes, exists ? &existing : nullptr, options.mode, error))
        return false;
    // What is in the file's place now must be what was checked: a link or another file put
    // there meanwhile stops the write.
    struct stat now{};
    if (target.entry(&now) != exists || (exists && (now.st_dev != existing.st_dev || now.st_ino != existing.st_ino))) {
        *error = QCoreApplication::translate("CheckedFile", "%1 was replaced while it was written; it is not overwritten").arg(NativePath::display(path));
        return false;
    }
    if (options.replace)
        return copy.replace(error);
    // Nothing stood at either look. stood tells a file that came after the second one from other
    // failures, whose error is kept.
    bool stood = false;
    if (copy.place(&stood, error))
        return true;
    if (stood)
        *error = madeMeanwhile(path);
    return false;
}

} // namespace CheckedFile
