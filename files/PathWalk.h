#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

class FileRights;

// A path followed one name at a time, each name looked up in the open folder before it, so
// that no link anywhere on the way is followed unseen. Where a name stands in a folder that
// other users may write, a link there is followed only as the kernel's protected-symlinks
// rule allows in a sticky folder (a link of the follower's own or of the folder's owner);
// and root, given rights to take, goes on
// with the rights of the user who may write there (see FileRights::writerOf).
namespace PathWalk {

enum class Policy {
    Shared, // any folder on the way: rights are taken where another user may write
    Private, // a folder of this user's own (a private tree's, the recovery records'): every
             // folder on the way is the user's or root's, and one that others may write is sticky
};

struct Options
{
    Policy policy = Policy::Shared;
    // true: the last name is a file, not opened.
    bool lastIsEntry = false;
    bool refuseLast = false; // a link as the last name is refused (ELOOP), not followed
    bool make = false; // missing folders are made (Private: 0700, else 0777 under the umask)
    int from = -1; // a relative path starts here, not in the current folder
};

struct Result
{
    int folder = -1; // the folder that holds the last name (or, for a folder, the folder itself)
    QByteArray folderName; // for messages
    QByteArray name; // the last name, with lastIsEntry
};

struct Failure
{
    int error = 0; // errno, when text is empty
    QString text; // why the walk refused, where no system error says it
};

// rights: where the thread takes another user's rights (Shared), or nullptr.
[[nodiscard]] bool walk(const QByteArray &path, const Options &options, FileRights *rights, Result *result, Failure *failure);

// Whether users other than the owner may add, remove or rename names in the folder.
bool othersMayWrite(const struct stat &folder);

} // namespace PathWalk
