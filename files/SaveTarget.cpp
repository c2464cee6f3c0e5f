#include "SaveTarget.h"

#include "RegularFile.h"

#include "NativePath.h"
#include "PathWalk.h"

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
    const QString shown = NativePath::display(path);
    const QByteArray native = NativePath::encode(path);
    // Why the file cannot be had: to be read, or to be written.
    const auto failed = [&](int why) {
        if (mustExist)
            *error = why == ENOENT ? QCoreApplication::translate("SaveTarget", "no such file %1").arg(shown)
                                   : QCoreApplication::translate("SaveTarget", "cannot read %1: %2").arg(shown, SystemError::text(why));
        else
            *error = QCoreApplication::translate("SaveTarget", "cannot write %1: %2").arg(shown, SystemError::text(why));
        return false;
    };
    // Every folder on the way is looked up in the one before it, as the last name is: a link
    // or a rename anywhere on the path can make a save fail, never lead it elsewhere.
    PathWalk::Options options;
    options.lastIsEntry = true;
    options.refuseLast = links == Links::Refuse;
    PathWalk::Result found;
    PathWalk::Failure failure;
    if (!PathWalk::walk(native, options, m_rights.get(), &found, &failure)) {
        if (!failure.text.isEmpty())
            *error = (mustExist ? QCoreApplication::translate("SaveTarget", "cannot read %1: %2") : QCoreApplication::translate("SaveTarget", "cannot write %1: %2")).arg(shown, failure.text);
        else if (failure.error == EISDIR)
            *error = QCoreApplication::translate("SaveTarget", "%1 is a folder, not a file").arg(shown);
        else if (failure.error == ELOOP && links == Links::Refuse)
            *error = QCoreApplication::translate("SaveTarget", "%1 is a link; it is not followed").arg(shown);
        else
            return failed(failure.error);
        return false;
    }
    m_folder = found.folder;
    m_folderName = found.folderName;
    m_name = found.name;
    struct stat status{};
    if (mustExist && !entry(&status))
        return failed(errno);
    return true;
}

bool SaveTarget::mayReplace(QString *error) const
{
    struct stat folder{};
    if (::fstat(m_folder, &folder) != 0) {
        *error = QCoreApplication::translate("SaveTarget", "cannot write %1: %2").arg(NativePath::display(m_path), SystemError::text(errno));
        return false;
    }
    // Anyone may rename a file of their own over the new copy before it takes the file's
    // place, and no user's rights keep them from it: the save would put their text there.
    if ((folder.st_mode & S_IWOTH) && !(folder.st_mode & S_ISVTX)) {
        *error = QCoreApplication::translate("SaveTarget", "%1 is not saved: every user may write in the folder %2, which is not sticky, so another user "
                                "could put a file of their own in its place as it is saved (save it in a folder of your own, "
                                "or make this one sticky with chmod +t)")
                     .arg(NativePath::display(m_path), NativePath::display(folderPath()));
        return false;
    }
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
