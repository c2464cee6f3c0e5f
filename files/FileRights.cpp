/*
 * Switches the calling thread to another user's file-system ids and groups and back. writerOf
 * picks the user; adopt records the borrowed groups and the thread's own, then switches. suspend
 * and resume move between the two sets without looking them up again. m_active makes a repeated
 * switch do nothing, while m_adopted stays set through a suspend and tells resume that there are
 * rights to take.
 */
#include "FileRights.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The system calls themselves, not the C library's: those set every thread's ids, and a
// save changes only its own thread's.
long threadSetGroups(const std::vector<gid_t> &groups)
{
    return ::syscall(SYS_setgroups, groups.size(), groups.data());
}

uid_t threadFsuid(uid_t uid)
{
    return uid_t(::syscall(SYS_setfsuid, uid));
}

gid_t threadFsgid(gid_t gid)
{
    return gid_t(::syscall(SYS_setfsgid, gid));
}

// primary goes in as the fallback and comes out as the user data base's group; for a user not
// found there, it alone is returned.
std::vector<gid_t> groupsOf(uid_t uid, gid_t *primary)
{
    std::vector<gid_t> groups;
    passwd entry{};
    passwd *found = nullptr;
    QByteArray buffer(16384, Qt::Uninitialized);
    if (::getpwuid_r(uid, &entry, buffer.data(), size_t(buffer.size()), &found) != 0 || !found)
        return {*primary};
    *primary = found->pw_gid;
    int count = 64;
    groups.resize(size_t(count));
    // On a list too short, count comes back as the number needed: 70 groups fail with 64 and fit
    // after the resize.
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
            return {*primary};
    }
    groups.resize(size_t(count));
    return groups;
}

bool mayWrite(const struct stat &folder, uid_t uid)
{
    if (folder.st_mode & S_IWOTH)
        return true;
    if (folder.st_uid == uid)
        return (folder.st_mode & S_IWUSR) != 0;
    if (!(folder.st_mode & S_IWGRP))
        return false;
    gid_t primary = 0;
    const std::vector<gid_t> groups = groupsOf(uid, &primary);
    return std::find(groups.cbegin(), groups.cend(), folder.st_gid) != groups.cend();
}

} // namespace

FileRights::~FileRights()
{
    restore();
}

bool FileRights::writerOf(const struct stat &folder, const struct stat *entry, uid_t *uid, gid_t *gid)
{
    if (::geteuid() != 0)
        return false;
    // The file's owner comes before the folder's, but only if able to write in the folder: in user
    // 1000's 0755 folder, a file of user 1001 leads to 1000's rights.
    if (entry && entry->st_uid != 0 && mayWrite(folder, entry->st_uid)) {
        *uid = entry->st_uid;
        *gid = entry->st_gid;
        return true;
    }
    if (folder.st_uid != 0 && (folder.st_mode & S_IWUSR)) {
        *uid = folder.st_uid;
        *gid = folder.st_gid;
        return true;
    }
    return false;
}

bool FileRights::adopt(uid_t uid, gid_t gid, QString *error)
{
    // The thread's own rights come back first, or getgroups below would record borrowed groups as
    // its own.
    restore();
    m_uid = uid;
    m_gid = gid;
    m_groups = groupsOf(uid, &m_gid);
    const int count = ::getgroups(0, nullptr);
    m_ownGroups.resize(size_t(qMax(count, 0)));
    if (count < 0 || ::getgroups(count, m_ownGroups.data()) != count) {
        *error = QCoreApplication::translate("FileRights", "cannot read this process's groups: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_adopted = true;
    return apply(error);
}

void FileRights::suspend()
{
    restore();
}

bool FileRights::resume(QString *error)
{
    return !m_adopted || apply(error);
}

bool FileRights::apply(QString *error)
{
    if (m_active)
        return true;
    // Set before the first change: restore returns at once while it is false, and a half-made
    // switch would stay.
    m_active = true;
    // The groups first: a thread that has already given up root's file rights keeps the
    // right to change them (CAP_SETGID is not a file right), but the order costs nothing.
    if (threadSetGroups(m_groups) != 0) {
        *error = QCoreApplication::translate("FileRights", "cannot take the groups of user %1: %2").arg(m_uid).arg(QString::fromLocal8Bit(std::strerror(errno)));
        restore();
        return false;
    }
    threadFsgid(m_gid);
    threadFsuid(m_uid);
    // Both calls answer the id before the change; asking again tells whether it took.
    if (threadFsgid(gid_t(-1)) != m_gid || threadFsuid(uid_t(-1)) != m_uid) {
        *error = QCoreApplication::translate("FileRights", "cannot take the file rights of user %1").arg(m_uid);
        restore();
        return false;
    }
    return true;
}

void FileRights::restore()
{
    if (!m_active)
        return;
    m_active = false;
    // The effective ids were never changed, so they tell what to go back to.
    threadFsuid(::geteuid());
    threadFsgid(::getegid());
    (void)threadSetGroups(m_ownGroups);
}
