#pragma once

#include <QString>

// The writers' lock: an advisory lock on the folder that holds a file, taken by every save
// of this program's around its read, compare and rename, so that two saves never
// interleave. The folder itself is locked, so no lock file is made or left behind.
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

    static constexpr int defaultWaitMs = 10000;

private:
    int m_folder = -1;
};
