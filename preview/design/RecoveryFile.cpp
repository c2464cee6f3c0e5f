#include "RecoveryFile.h"

#include "CheckedFile.h"
#include "PathWalk.h"
#include "TemporaryCopy.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString suffix = QStringLiteral(".design");
const QString lockSuffix = QStringLiteral(".lock");
// An earlier version's record: "<file hash>.json", the design's text alone.
const QString earlySuffix = QStringLiteral(".json");
// Far above any real design; a record beyond it is no record of ours.
constexpr qint64 maxRecord = qint64(256) << 20;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString &name)
{
    return QFile::encodeName(name);
}

// A text as the record keeps it: readable when it is UTF-8, else in Base64.
void putText(QJsonObject &object, const QString &name, const QByteArray &text)
{
    // Bytes that are not valid UTF-8 are replaced when decoded, so encoding the result again no
    // longer gives the same text. That comparison decides the member's name: "base" holds readable
    // text, "baseBase64" the exact bytes.
    const QString decoded = QString::fromUtf8(text);
    if (decoded.toUtf8() == text)
        object.insert(name, decoded);
    else
        object.insert(name + QStringLiteral("Base64"), QString::fromLatin1(text.toBase64()));
}

QByteArray takeText(const QJsonObject &object, const QString &name)
{
    // The readable member wins. With neither member present the result is an empty array, not an
    // error.
    if (object.contains(name))
        return object.value(name).toString().toUtf8();
    return QByteArray::fromBase64(object.value(name + QStringLiteral("Base64")).toString().toLatin1());
}

// A name of an image to copy into the image folder, as the record keeps it: a name alone.
// One with a folder part, or "..", would have Save write elsewhere; such a record was not
// written by a window, and the name is dropped.
bool isImageName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
        && !name.contains(QChar(0));
}

} // namespace

QByteArray RecoveryFile::Record::baseDigest() const
{
    return digest(base);
}

QByteArray RecoveryFile::digest(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

// Nothing on disk is touched here; the folder and the lock wait for the first open(). The random
// id lets two windows on one file keep separate records.
RecoveryFile::RecoveryFile(const QString &file)
    : m_folder(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery"))
    , m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setFile(file);
}

RecoveryFile::~RecoveryFile()
{
    // This must come before m_dir is closed, since release() looks up and removes names relative
    // to it. The window's record is not removed here.
    release();
    if (m_dir >= 0)
        ::close(m_dir);
}

// Closing an orphan's descriptor frees its lock and leaves its record for another window. The
// window's own lock file is removed while the lock is still held, so a window that was waiting on
// it finds the name gone in lock() and tries again. m_dir stays open for the next file.
void RecoveryFile::release()
{
    for (const auto &orphan : qAsConst(m_orphanLocks))
        ::close(orphan.second);
    m_orphanLocks.clear();
    if (m_lock >= 0) {
        // A record that is left is offered to the next window; its lock file goes with it.
        struct stat status{};
        if (::fstatat(m_dir, encoded(m_prefix + m_id + suffix).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            ::unlinkat(m_dir, encoded(m_prefix + m_id + lockSuffix).constData(), 0);
        ::close(m_lock);
        m_lock = -1;
    }
}

void RecoveryFile::setFile(const QString &file)
{
    // The old record and lock go before m_prefix changes, as their names are built from it.
    // remove() comes first, so that release() finds no record and takes the lock file away too. On
    // the constructor's call m_file is still empty and there is nothing to clear.
    if (!m_file.isEmpty()) {
        remove();
        release();
    }
    m_file = QFileInfo(file).absoluteFilePath();
    // Hashing turns a path with slashes into a plain name of fixed length: 40 hex digits and the
    // dash, 41 characters.
    m_prefix = QString::fromLatin1(QCryptographicHash::hash(m_file.toUtf8(), QCryptographicHash::Sha1).toHex()) + QLatin1Char('-');
}

QString RecoveryFile::path() const
{
    return m_folder + QLatin1Char('/') + m_prefix + m_id + suffix;
}

bool RecoveryFile::open(QString *error)
{
    if (m_lock >= 0)
        return true;
    if (m_dir < 0) {
        // Made and opened one name at a time, each in the folder before it: no folder on the
        // way may be one that other users can change (a world-writable XDG_DATA_HOME), and no
        // link another user put there is followed.
        PathWalk::Options options;
        options.policy = PathWalk::Policy::Private;
        options.make = true;
        options.refuseLast = true;
        PathWalk::Result made;
        PathWalk::Failure failure;
        if (!PathWalk::walk(encoded(m_folder), options, nullptr, &made, &failure)) {
            const QString why = !failure.text.isEmpty() ? failure.text
                : failure.error == ELOOP || failure.error == ENOTDIR
                ? QCoreApplication::translate("RecoveryFile", "it is no folder of its own")
                : systemError(failure.error);
            *error = QCoreApplication::translate("RecoveryFile", "cannot open the recovery folder %1: %2").arg(m_folder, why);
            return false;
        }
        const int dir = made.folder;
        struct stat status{};
        if (::fstat(dir, &status) != 0 || status.st_uid != ::geteuid()) {
            *error = QCoreApplication::translate("RecoveryFile", "the recovery folder %1 is not this user's own").arg(m_folder);
            ::close(dir);
            return false;
        }
        // Ours, made open by an earlier version: only this user may enter it.
        if ((status.st_mode & 077) != 0 && ::fchmod(dir, 0700) != 0) {
            *error = QCoreApplication::translate("RecoveryFile", "the recovery folder %1 is open to others and cannot be closed: %2").arg(m_folder, systemError(errno));
            ::close(dir);
            return false;
        }
        m_dir = dir;
    }
    if (!lock(m_prefix + m_id + lockSuffix, Lock::Own, &m_lock)) {
        *error = QCoreApplication::translate("RecoveryFile", "cannot lock the recovery file %1: %2").arg(path(), systemError(errno));
        return false;
    }
    return true;
}

// On success fd receives the locked descriptor, which the caller must close or keep; on failure
// errno says why. Own creates the file and waits for it, Orphan creates it but does not wait, and
// Stale does neither.
bool RecoveryFile::lock(const QString &name, Lock kind, int *fd) const
{
    // A window's own lock is tried again when a sweep of a free lock took the file from under
    // it; a few times, as only a sweep ever removes a lock that is not its own.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Orphan creates a missing lock file, so a record without one can still be claimed. Stale
        // must not, or a sweep would make the very files it clears.
        const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (kind == Lock::Stale ? 0 : O_CREAT);
        const int file = ::openat(m_dir, encoded(name).constData(), flags, 0600);
        if (file < 0)
            return false;
        struct stat status{};
        // Holding the lock is not enough. If a sweep unlinks the file while this window waits, the
        // window ends up with a lock on a file without a name, and the next one to come would
        // create and lock a second file under that name. Comparing device and inode of both tells
        // the two apart.
        struct stat named{};
        // flock, not a lock file with a process id: the kernel frees it when the window's
        // process ends in any way, and two windows in one process exclude each other too. A
        // window's own lock waits: a sweep holds it only for as long as it looks.
        if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || ::flock(file, kind == Lock::Own ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
            // close() may change errno, and open() reports the value to the user.
            const int saved = errno;
            ::close(file);
            errno = saved;
            return false;
        }
        // Held, but of the name only while the name is still this file.
        if (::fstatat(m_dir, encoded(name).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == status.st_dev
            && named.st_ino == status.st_ino) {
            *fd = file;
            return true;
        }
        ::close(file);
        if (kind != Lock::Own) {
            errno = ENOENT;
            return false;
        }
    }
    errno = EAGAIN;
    return false;
}

void RecoveryFile::sweep(const QStringList &names) const
{
    const QSet<QString> present(names.cbegin(), names.cend());
    // A record's write killed part-way left its new copy: its window has ended when the
    // record's lock is free (or gone), and no one will rename that copy.
    static const QString copyMarker = QStringLiteral(".~bgw-saving-");
    for (const QString &name : names) {
        const int marker = name.lastIndexOf(copyMarker);
        if (!name.startsWith(QLatin1Char('.')) || marker < 1)
            continue;
        const QString record = name.mid(1, marker - 1);
        if (!TemporaryCopy::isCopyName(encoded(name), encoded(record)) || !record.endsWith(suffix))
            continue;
        const QString stem = record.left(record.size() - suffix.size());
        if (stem == m_prefix + m_id)
            continue;
        int held = -1;
        const bool locked = lock(stem + lockSuffix, Lock::Stale, &held);
        if (!locked && present.contains(stem + lockSuffix))
            continue; // a living window's, or one being looked at
        struct stat status{};
        if (::fstatat(m_dir, encoded(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)
            && status.st_uid == ::geteuid())
            ::unlinkat(m_dir, encoded(name).constData(), 0);
        if (locked)
            ::close(held);
    }
    for (const QString &name : names) {
        if (!name.endsWith(lockSuffix))
            continue;
        const QString stem = name.left(name.size() - lockSuffix.size());
        if (stem == m_prefix + m_id || present.contains(stem + suffix) || present.contains(stem + earlySuffix))
            continue;
        // Free, so its window has ended; and it left no record, so nothing will ask for it.
        int held = -1;
        if (!lock(name, Lock::Stale, &held))
            continue;
        struct stat status{};
        if (::fstatat(m_dir, encoded(stem + suffix).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
            && ::fstatat(m_dir, encoded(stem + earlySuffix).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            ::unlinkat(m_dir, encoded(name).constData(), 0);
        ::close(held);
    }
}

bool RecoveryFile::write(const Record &record, QString *error)
{
    if (!open(error))
        return false;
    QJsonObject object;
    object.insert(QStringLiteral("format"), 1);
    object.insert(QStringLiteral("file"), m_file);
    object.insert(QStringLiteral("baseSha256"), QString::fromLatin1(record.baseDigest()));
    object.insert(QStringLiteral("began"), record.began.toUTC().toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("written"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    putText(object, QStringLiteral("base"), record.base);
    putText(object, QStringLiteral("design"), record.design);
    if (!record.copies.isEmpty()) {
        QJsonObject copies;
        for (auto copy = record.copies.cbegin(); copy != record.copies.cend(); ++copy)
            copies.insert(copy.key(), copy.value());
        object.insert(QStringLiteral("copies"), copies);
    }
    const QByteArray text = QJsonDocument(object).toJson();

    // The tools' one checked writer: a new file, flushed and checked, renamed over the old.
    CheckedFile::Options options;
    options.links = CheckedFile::Links::Refuse;
    options.mode = 0600;
    QString problem;
    if (!CheckedFile::write(path(), text, &problem, options)) {
        // The last good record stays as it was.
        *error = QCoreApplication::translate("RecoveryFile", "cannot write the recovery file %1: %2").arg(path(), problem);
        return false;
    }
    return true;
}

// The lock stays held, so a later write() can use the same name again. With no folder open this
// window has written nothing, and there is nothing to remove.
void RecoveryFile::remove()
{
    if (m_dir >= 0)
        ::unlinkat(m_dir, encoded(m_prefix + m_id + suffix).constData(), 0);
}

// Returns an empty array for whatever cannot be read, as for an empty file; the caller treats both
// alike.
QByteArray RecoveryFile::read(const QString &name) const
{
    // Opening a pipe for reading would wait for a writer without O_NONBLOCK; the check for a
    // regular file then turns it away.
    const int fd = ::openat(m_dir, encoded(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    struct stat status{};
    QByteArray text;
    // The size is checked before memory is taken for it, and the limit of 268435456 bytes also
    // keeps the casts to int in range.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_size <= maxRecord) {
        text.resize(int(status.st_size));
        qint64 got = 0;
        while (got < text.size()) {
            // One read may return less than was asked for, so the loop goes on from got. If a file
            // of 100 bytes has shrunk to 60, the next read gives 0 and the text is cut to 60.
            const ssize_t n = ::read(fd, text.data() + got, size_t(text.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        text.truncate(int(got));
    }
    ::close(fd);
    return text;
}

QVector<RecoveryFile::Record> RecoveryFile::orphans(QString *error)
{
    QVector<Record> found;
    if (!open(error))
        return found;
    const int listing = ::dup(m_dir);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        *error = QCoreApplication::translate("RecoveryFile", "cannot read the recovery folder %1: %2").arg(m_folder, systemError(errno));
        return found;
    }
    QStringList names;
    while (const dirent *entry = ::readdir(dir))
        names << QFile::decodeName(entry->d_name);
    ::closedir(dir);
    // A window killed before it designed anything left its lock and no record.
    sweep(names);
    const QString early = m_prefix.left(m_prefix.size() - 1) + earlySuffix;
    for (const QString &name : qAsConst(names)) {
        const bool isEarly = name == early;
        if (!isEarly && (!name.startsWith(m_prefix) || !name.endsWith(suffix) || name == m_prefix + m_id + suffix))
            continue;
        const QString stem = name.left(name.size() - (isEarly ? earlySuffix : suffix).size());
        int held = -1;
        // A living window holds its lock; an earlier version's record is offered to one
        // window at a time.
        if (!lock(stem + lockSuffix, Lock::Orphan, &held))
            continue;
        Record record;
        record.name = name;
        const QByteArray text = read(name);
        struct stat status{};
        if (isEarly) {
            if (text.isEmpty() || ::fstatat(m_dir, encoded(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                ::close(held);
                continue;
            }
            record.early = true;
            record.file = m_file;
            record.design = text;
            record.written = QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000,
                                                            Qt::UTC);
        } else {
            const QJsonObject object = QJsonDocument::fromJson(text).object();
            if (object.value(QStringLiteral("format")).toInt() != 1) {
                ::close(held);
                continue;
            }
            record.file = object.value(QStringLiteral("file")).toString();
            record.base = takeText(object, QStringLiteral("base"));
            record.design = takeText(object, QStringLiteral("design"));
            record.began = QDateTime::fromString(object.value(QStringLiteral("began")).toString(), Qt::ISODateWithMs);
            record.written = QDateTime::fromString(object.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
            const QJsonObject copies = object.value(QStringLiteral("copies")).toObject();
            for (auto copy = copies.constBegin(); copy != copies.constEnd(); ++copy) {
                if (copy.value().isString() && isImageName(copy.key()))
                    record.copies.insert(copy.key(), copy.value().toString());
            }
        }
        m_orphanLocks.append({name, held});
        found.append(record);
    }
    std::sort(found.begin(), found.end(), [](const Record &a, const Record &b) { return a.written > b.written; });
    return found;
}

// The window takes over the orphan's identity instead of copying its record: with the orphan's
// lock and id, path() names that record, and the next write() replaces it. The lock is never let
// go on the way, so no other window can claim the record. A name that is not held changes nothing.
void RecoveryFile::take(const Record &orphan)
{
    for (int i = 0; i < m_orphanLocks.size(); ++i) {
        if (m_orphanLocks.at(i).first != orphan.name)
            continue;
        // An earlier version's record stays, locked, until its design is in this window's
        // own record: then the document drops it.
        if (orphan.early)
            return;
        // This has to run while m_id is still the window's old id, since the names of the record
        // and lock to delete are built from it.
        remove();
        if (m_lock >= 0) {
            ::unlinkat(m_dir, encoded(m_prefix + m_id + lockSuffix).constData(), 0);
            ::close(m_lock);
        }
        m_lock = m_orphanLocks.takeAt(i).second;
        // Cuts the id out of the name: of 84 characters, 41 are the prefix and 7 the suffix, which
        // leaves the 36 of the id.
        m_id = orphan.name.mid(m_prefix.size(), orphan.name.size() - m_prefix.size() - suffix.size());
        return;
    }
}

// Record and lock file are both deleted before the lock is closed, so no other window can claim
// the record halfway.
void RecoveryFile::drop(const Record &orphan)
{
    for (int i = 0; i < m_orphanLocks.size(); ++i) {
        if (m_orphanLocks.at(i).first != orphan.name)
            continue;
        const QString stem = orphan.name.left(orphan.name.size() - (orphan.early ? earlySuffix : suffix).size());
        ::unlinkat(m_dir, encoded(orphan.name).constData(), 0);
        ::unlinkat(m_dir, encoded(stem + lockSuffix).constData(), 0);
        ::close(m_orphanLocks.takeAt(i).second);
        return;
    }
}

// Frees the lock and keeps the record, so that it can be offered again.
void RecoveryFile::leave(const Record &orphan)
{
    for (int i = 0; i < m_orphanLocks.size(); ++i) {
        if (m_orphanLocks.at(i).first == orphan.name) {
            ::close(m_orphanLocks.takeAt(i).second);
            return;
        }
    }
}
