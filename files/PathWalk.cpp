#include "PathWalk.h"

#include "FileRights.h"
#include "NativePath.h"

#include <QCoreApplication>
#include <QList>

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace PathWalk {

namespace {

// How many links a path may pass through, as the kernel allows.
constexpr int maxLinks = 40;

uid_t fileUser()
{
    // The thread's file-system user, asked with an id no user has.
    return uid_t(::syscall(SYS_setfsuid, uid_t(-1)));
}

std::deque<QByteArray> namesOf(const QByteArray &path)
{
    std::deque<QByteArray> names;
    const QList<QByteArray> parts = path.split('/');
    for (int i = 0; i < parts.size(); ++i) {
        // A "." is no step, but a last one still names a folder, not a file.
        if (parts.at(i).isEmpty() || (parts.at(i) == "." && i + 1 < parts.size()))
            continue;
        names.push_back(parts.at(i));
    }
    return names;
}

QByteArray readLink(int entry)
{
    QByteArray target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlinkat(entry, "", target.data(), size_t(target.size()));
        if (length < 0)
            return QByteArray();
        if (length < target.size())
            return target.left(int(length));
        target.resize(target.size() * 2);
    }
}

// A folder the user may keep private things in: the user's or root's, and where others may
// write, sticky, so that they cannot rename or remove what the user makes there.
bool isPrivate(const struct stat &folder)
{
    return (folder.st_uid == fileUser() || folder.st_uid == 0) && (!othersMayWrite(folder) || (folder.st_mode & S_ISVTX));
}

bool linkAllowed(const struct stat &folder, const struct stat &link)
{
    // As the kernel's protected-symlinks rule has it for sticky folders, and here for every
    // folder others may write: a link of the follower's own or of the folder's owner.
    return !othersMayWrite(folder) || link.st_uid == fileUser() || link.st_uid == folder.st_uid;
}

QByteArray joined(const QByteArray &folder, bool absolute, const QByteArray &name)
{
    if (folder.isEmpty())
        return absolute ? '/' + name : name;
    return folder + '/' + name;
}

class Walker
{
public:
    Walker(const Options &options, FileRights *rights, Failure *failure)
        : m_options(options)
        , m_rights(rights)
        , m_failure(failure)
    {
    }
    ~Walker()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Walker(const Walker &) = delete;
    Walker &operator=(const Walker &) = delete;

    bool run(const QByteArray &path, Result *result);

private:
    bool fail(int error)
    {
        m_failure->error = error;
        return false;
    }
    bool refuse(const QString &text)
    {
        m_failure->text = text;
        return false;
    }
    bool start(bool absolute)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_absolute = absolute;
        m_shown.clear();
        m_fd = !absolute && m_options.from >= 0 ? ::fcntl(m_options.from, F_DUPFD_CLOEXEC, 0)
                                                : ::open(absolute ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return m_fd >= 0 || fail(errno);
    }
    QString shownFolder() const { return NativePath::display(NativePath::decode(folderName())); }
    QByteArray folderName() const { return m_shown.isEmpty() ? QByteArray(m_absolute ? "/" : ".") : m_shown; }

    const Options &m_options;
    FileRights *m_rights;
    Failure *m_failure;
    int m_fd = -1;
    bool m_absolute = false;
    QByteArray m_shown;
};

bool Walker::run(const QByteArray &path, Result *result)
{
    std::deque<QByteArray> left = namesOf(path);
    const auto namesAFolder = [&](const QByteArray &named) {
        return left.empty() || left.back() == "." || left.back() == ".." || named.endsWith('/');
    };
    if (m_options.lastIsEntry && namesAFolder(path))
        return fail(EISDIR);
    if (!start(path.startsWith('/')))
        return false;
    int hops = 0;
    while (!left.empty()) {
        const QByteArray name = left.front();
        left.pop_front();
        const bool last = left.empty();
        struct stat folder{};
        if (::fstat(m_fd, &folder) != 0)
            return fail(errno);
        if (m_options.policy == Policy::Private && !isPrivate(folder))
            return refuse(QCoreApplication::translate("PathWalk", "the folder %1 is not this user's own, and other users may change what is in it")
                              .arg(shownFolder()));
        if (name == ".")
            continue;
        // The entry itself, held open: what is decided on is what is followed or opened.
        struct stat status{};
        const int entry = ::openat(m_fd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        const bool found = entry >= 0 && ::fstat(entry, &status) == 0;
        const int lookError = errno;
        // Each folder on the way decides with what rights to go on, on the very entry that is
        // then followed or opened.
        uid_t uid = 0;
        gid_t gid = 0;
        if (m_rights && !m_rights->adopted() && FileRights::writerOf(folder, found ? &status : nullptr, &uid, &gid)) {
            QString error;
            if (!m_rights->adopt(uid, gid, &error)) {
                if (entry >= 0)
                    ::close(entry);
                return refuse(error);
            }
        }
        if (!found) {
            if (entry >= 0)
                ::close(entry);
            if (lookError == ENOENT && last && m_options.lastIsEntry) {
                result->name = name;
                break;
            }
            if (lookError == ENOENT && m_options.make && ++hops <= maxLinks) {
                const mode_t mode = m_options.policy == Policy::Private ? 0700 : 0777;
                if (::mkdirat(m_fd, name.constData(), mode) != 0 && errno != EEXIST)
                    return fail(errno);
                left.push_front(name);
                continue;
            }
            return fail(lookError);
        }
        if (S_ISLNK(status.st_mode)) {
            if (last && m_options.refuseLast) {
                ::close(entry);
                return fail(ELOOP);
            }
            const QByteArray shownLink = joined(m_shown, m_absolute, name);
            if (!linkAllowed(folder, status)) {
                ::close(entry);
                return refuse(QCoreApplication::translate("PathWalk", "the link %1 is another user's, in a folder that other users may write; it is not followed")
                                  .arg(NativePath::display(NativePath::decode(shownLink))));
            }
            const QByteArray target = readLink(entry);
            ::close(entry);
            if (++hops > maxLinks)
                return fail(ELOOP);
            if (target.isEmpty())
                return fail(ENOENT);
            const std::deque<QByteArray> more = namesOf(target);
            left.insert(left.begin(), more.cbegin(), more.cend());
            if (m_options.lastIsEntry && last && namesAFolder(target))
                return fail(EISDIR);
            if (target.startsWith('/') && !start(true))
                return false;
            continue;
        }
        if (last && m_options.lastIsEntry) {
            ::close(entry);
            result->name = name;
            break;
        }
        ::close(entry);
        if (!S_ISDIR(status.st_mode))
            return fail(ENOTDIR);
        const int next = ::openat(m_fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return fail(errno);
        struct stat opened{};
        if (::fstat(next, &opened) != 0 || opened.st_dev != status.st_dev || opened.st_ino != status.st_ino) {
            // Another folder was put in its place as it was looked at: the rights were chosen for the first.
            ::close(next);
            return fail(EAGAIN);
        }
        ::close(m_fd);
        m_fd = next;
        m_shown = joined(m_shown, m_absolute, name);
    }
    if (!m_options.lastIsEntry && m_options.policy == Policy::Private) {
        struct stat folder{};
        if (::fstat(m_fd, &folder) != 0)
            return fail(errno);
        if (!isPrivate(folder))
            return refuse(QCoreApplication::translate("PathWalk", "the folder %1 is not this user's own, and other users may change what is in it")
                              .arg(shownFolder()));
    }
    result->folder = m_fd;
    result->folderName = folderName();
    m_fd = -1;
    return true;
}

} // namespace

bool othersMayWrite(const struct stat &folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool walk(const QByteArray &path, const Options &options, FileRights *rights, Result *result, Failure *failure)
{
    *failure = Failure();
    Walker walker(options, rights, failure);
    return walker.run(path, result);
}

} // namespace PathWalk
