#include "PendingSave.h"

#include "FolderLock.h"
#include "NativePath.h"
#include "SaveTarget.h"
#include "TemporaryCopy.h"

#include <QCoreApplication>

PendingSave::PendingSave(QString path, QByteArray loaded, QByteArray text)
    : m_path(std::move(path))
    , m_expected(loaded)
{
    const QString shownPath = m_path;
    m_produce = [shownPath, loaded = std::move(loaded), text = std::move(text)](const QByteArray &onDisk, QByteArray *result,
                                                                                 QString *error) {
        if (onDisk != loaded) {
            *error = changedText(shownPath);
            return false;
        }
        *result = text;
        return true;
    };
}

PendingSave::PendingSave(QString path, Producer produce, QByteArray expected)
    : m_path(std::move(path))
    , m_produce(std::move(produce))
    , m_expected(std::move(expected))
{
}

PendingSave::~PendingSave()
{
    // The copy goes before the lock: no other save may see it.
    m_copy.reset();
    m_lock.reset();
    m_target.reset();
}

bool PendingSave::prepare(QString *error, QStringList *notes)
{
    m_copy.reset();
    m_lock.reset();
    m_target = std::make_unique<SaveTarget>();
    const QString shown = NativePath::display(m_path);
    if (!m_target->resolve(m_path, SaveTarget::Links::Follow, true, error)) {
        *error = QCoreApplication::translate("PendingSave", "cannot read %1 again before saving: %2").arg(shown, *error);
        return false;
    }
    if (!m_target->mayReplace(error))
        return false;
    m_lock = std::make_unique<FolderLock>();
    QString note;
    if (!m_lock->lock(m_target->folder(), m_target->folderPath(), FolderLock::defaultWaitMs, error, &note))
        return false;
    if (notes && !note.isEmpty())
        *notes << note;
    // The text as read before, where the file still holds it: a large file is not read into
    // a second copy.
    bool same = false;
    if (!m_expected.isNull() && !m_target->holds(m_expected, &same, &m_original, error)) {
        *error = QCoreApplication::translate("PendingSave", "cannot read %1 again before saving: %2").arg(shown, *error);
        return false;
    }
    if (same) {
        m_onDisk = m_expected;
    } else if (!m_target->read(&m_onDisk, &m_original, error)) {
        *error = QCoreApplication::translate("PendingSave", "cannot read %1 again before saving: %2").arg(shown, *error);
        return false;
    }
    if (!m_produce(m_onDisk, &m_text, error))
        return false;
    if (m_original.st_nlink > 1) {
        *error = QCoreApplication::translate("PendingSave", "%1 has %2 hard links; a save writes a new file under this name only and would part it from "
                                "the others, so it is not saved (save a copy, or remove the other links first)")
                     .arg(shown)
                     .arg(m_original.st_nlink);
        return false;
    }
    const QStringList swept = TemporaryCopy::sweep(*m_target);
    if (notes)
        *notes << swept;
    // No direct-write fallback: in a folder where no temporary file can be made, the save
    // fails and the original stays as it was.
    m_copy = std::make_unique<TemporaryCopy>(*m_target);
    return m_copy->write(m_text, &m_original, -1, error);
}

bool PendingSave::commit(QString *error)
{
    if (!m_copy) {
        *error = QCoreApplication::translate("PendingSave", "cannot write %1: the save was not prepared").arg(NativePath::display(m_path));
        return false;
    }
    // A change made while the new text was written is not overwritten either, nor a file
    // put in this one's place.
    bool same = false;
    struct stat now{};
    QString ignored;
    if (!m_target->holds(m_onDisk, &same, &now, &ignored) || !same || now.st_dev != m_original.st_dev
        || now.st_ino != m_original.st_ino) {
        *error = changedText(m_path);
        m_copy.reset();
        m_lock.reset();
        return false;
    }
    const bool replaced = m_copy->replace(error);
    m_copy.reset();
    m_lock.reset();
    return replaced;
}

QString PendingSave::changedText(const QString &path)
{
    return QCoreApplication::translate("PendingSave", "%1 changed on disk since it was read; it is not overwritten").arg(NativePath::display(path));
}
