#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <utility>

// The writers' lock: an advisory lock for the folder that holds a file, taken by every save
// of this program's around its read, compare and rename, so that two saves never
// interleave. It is a lock file in a folder of the writer's own ("bgw-preview-locks" in
// /run/user/UID or ~/.cache), named by the folder's device and inode, removed as the
// lock is let go: no one who may only read the folder can take it and hold the saves up.
//
// A window must not wait inside a save: it takes the lock first, trying again with its event
// loop running (lock() with no wait, then wasBusy()), and shares it with its thread, whose
// saves in that folder then join it instead of waiting for it.
class FolderLock
{
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Waits up to waitMs for another writer to finish; error names that writer if it does not.
    // A file system without locks is noted, not refused: the compare before the rename still holds.
    [[nodiscard]] bool lock(int folder, const QString &folderPath, int waitMs, QString *error, QString *note);
    void unlock();

    // After a lock() that failed: whether another writer held the lock all the while, and who,
    // as the kernel's list of locks says (empty when it does not).
    bool wasBusy() const { return m_busy; }
    const QString &holder() const { return m_holder; }

    // The lock file held, as /proc names it; empty when none is.
    QString lockFile() const;

    // Until this lock is released, locks of the same folder taken on this thread join it.
    void shareWithThread();

    static constexpr int defaultWaitMs = 10000;

private:
    int m_folder = -1; // the lock file
    int m_place = -1; // the folder it is in
    QByteArray m_name;
    std::pair<dev_t, ino_t> m_key;
    bool m_shared = false;
    bool m_busy = false;
    QString m_holder;
};
