#include "SaveTarget.h"

#include "RegularFile.h"

#include "NativePath.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace SystemError {
QString text(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace SystemError

namespace {

// How many links a path may pass through, as the kernel allows.
constexpr int maxLinks = 40;

void split(const QByteArray &path, QByteArray *folder, QByteArray *name)
{
    const int slash = path.lastIndexOf('/');
    *folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    *name = path.mid(slash + 1);
}

QByteArray readLink(int folder, const QByteArray &name)
{
    QByteArray target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return QByteArray();
        if (length < target.size())
            return target.left(int(length));
        target.resize(target.size() * 2);
    }
}

} // namespace

SaveTarget::~SaveTarget()
{
    m_rights.reset();
    if (m_folder >= 0)
        ::close(m_folder);
}

uid_t SaveTarget::writer() const
{
    // The thread's file-system user (asked with an id no user has): what files made now belong to.
    return uid_t(::syscall(SYS_setfsuid, uid_t(-1)));
}

QString SaveTarget::folderPath() const
{
    return NativePath::decode(m_folderName);
}

bool SaveTarget::resolve(const QString &path, Links links, bool mustExist, QString *error)
{
    m_path = path;
    const QByteArray native = NativePath::encode(path);
    if (native.isEmpty() || native.endsWith('/')) {
        *error = QCoreApplication::translate("SaveTarget", "%1 is a folder, not a file").arg(NativePath::display(path));
        return false;
    }
    QByteArray folderName;
    QByteArray name;
    split(native, &folderName, &name);
    // The folders the caller named are taken as named; from here on nothing is looked up by
    // path again.
    int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Why the file cannot be had: to be read, or to be written.
    const auto failed = [&](int why) {
        const QString shown = NativePath::display(path);
        if (mustExist)
            *error = why == ENOENT ? QCoreApplication::translate("SaveTarget", "no such file %1").arg(shown)
                                   : QCoreApplication::translate("SaveTarget", "cannot read %1: %2").arg(shown, SystemError::text(why));
        else
            *error = QCoreApplication::translate("SaveTarget", "cannot write %1: %2").arg(shown, SystemError::text(why));
        return false;
    };
    if (folder < 0)
        return failed(errno);
    for (int hops = 0;; ++hops) {
        // The entry itself, held open: what is decided on is what is followed, even if the
        // name is given to another file meanwhile.
        struct stat status{};
        const int entry = ::openat(folder, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        const bool found = entry >= 0 && ::fstat(entry, &status) == 0;
        const int lookError = errno;
        // Each folder on the way decides with what rights to go on, on the very entry that is
        // then followed or read: where another user may write, with that user's (root only).
        struct stat folderStatus{};
        uid_t uid = 0;
        gid_t gid = 0;
        if (!m_rights->adopted() && ::fstat(folder, &folderStatus) == 0
            && FileRights::writerOf(folderStatus, found ? &status : nullptr, &uid, &gid) && !m_rights->adopt(uid, gid, error)) {
            if (entry >= 0)
                ::close(entry);
            ::close(folder);
            return false;
        }
        if (!found) {
            if (entry >= 0)
                ::close(entry);
            if (lookError == ENOENT && !mustExist)
                break;
            ::close(folder);
            return failed(lookError);
        }
        const QByteArray target = S_ISLNK(status.st_mode) ? readLink(entry, QByteArray()) : QByteArray();
        ::close(entry);
        if (!S_ISLNK(status.st_mode))
            break;
        if (links == Links::Refuse || hops == maxLinks || target.isEmpty()) {
            ::close(folder);
            if (links != Links::Refuse)
                return failed(ELOOP);
            *error = QCoreApplication::translate("SaveTarget", "%1 is a link; it is not followed").arg(NativePath::display(path));
            return false;
        }
        QByteArray targetFolder;
        split(target, &targetFolder, &name);
        if (name.isEmpty() || name == "." || name == "..") {
            ::close(folder);
            *error = QCoreApplication::translate("SaveTarget", "%1 is a folder, not a file").arg(NativePath::display(path));
            return false;
        }
        const int next = ::openat(folder, targetFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int why = errno;
        ::close(folder);
        if (next < 0)
            return failed(why);
        folder = next;
        if (targetFolder != ".")
            folderName = targetFolder.startsWith('/') ? targetFolder : folderName + '/' + targetFolder;
    }
    m_folder = folder;
    m_folderName = folderName;
    m_name = name;
    return true;
}

bool SaveTarget::entry(struct stat *status) const
{
    return ::fstatat(m_folder, m_name.constData(), status, AT_SYMLINK_NOFOLLOW) == 0;
}

int SaveTarget::open(struct stat *status, QString *error) const
{
    const QString shown = NativePath::display(m_path);
    // Non-blocking: a FIFO put in the file's place must not stop the save.
    const int fd = ::openat(m_folder, m_name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int why = errno;
        *error = why == ENOENT ? QCoreApplication::translate("SaveTarget", "no such file %1").arg(shown)
            : why == ELOOP     ? QCoreApplication::translate("SaveTarget", "%1 was replaced by a link while it was read").arg(shown)
                               : QCoreApplication::translate("SaveTarget", "cannot read %1: %2").arg(shown, SystemError::text(why));
        return -1;
    }
    if (::fstat(fd, status) != 0 || !S_ISREG(status->st_mode)) {
        ::close(fd);
        *error = QCoreApplication::translate("SaveTarget", "%1 is not a regular file").arg(shown);
        return -1;
    }
    return fd;
}

namespace {

// Reads up to size bytes into data; the count read (0 at the end), or -1 with errno set.
ssize_t readSome(int fd, char *data, size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, data, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

} // namespace

bool SaveTarget::readFailed(int fd, QString *error) const
{
    const int why = errno;
    ::close(fd);
    *error = QCoreApplication::translate("SaveTarget", "cannot read %1: %2").arg(NativePath::display(m_path), SystemError::text(why));
    return false;
}

bool SaveTarget::read(QByteArray *text, struct stat *status, QString *error) const
{
    const int fd = open(status, error);
    if (fd < 0)
        return false;
    // A file larger than the tools read, or one that grows past it while it is read, is
    // refused; one that is not is read in place, the size the file says and one more byte
    // to meet its end.
    const auto tooLarge = [&] {
        ::close(fd);
        *error = QCoreApplication::translate("SaveTarget", "%1 is larger than %2 bytes").arg(NativePath::display(m_path)).arg(RegularFile::toolsLimit);
        return false;
    };
    if (status->st_size > RegularFile::toolsLimit)
        return tooLarge();
    constexpr qint64 most = RegularFile::toolsLimit + 1;
    QByteArray bytes(int(status->st_size + 1), Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= most)
                return tooLarge();
            bytes.resize(int(qMin<qint64>(filled * 2, most)));
        }
        const ssize_t got = readSome(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0)
            return readFailed(fd, error);
        if (got == 0)
            break;
        filled += got;
    }
    ::close(fd);
    bytes.resize(int(filled));
    *text = bytes;
    return true;
}

bool SaveTarget::holds(const QByteArray &text, bool *same, struct stat *status, QString *error) const
{
    const int fd = open(status, error);
    if (fd < 0)
        return false;
    *same = status->st_size == text.size();
    // One read past the text's end says whether the file ends there.
    std::vector<char> buffer(size_t(1) << 20);
    qint64 compared = 0;
    while (*same) {
        const ssize_t got = readSome(fd, buffer.data(), buffer.size());
        if (got < 0)
            return readFailed(fd, error);
        if (got == 0)
            break;
        *same = got <= text.size() - compared && std::memcmp(buffer.data(), text.constData() + compared, size_t(got)) == 0;
        compared += got;
    }
    *same = *same && compared == text.size();
    ::close(fd);
    return true;
}
