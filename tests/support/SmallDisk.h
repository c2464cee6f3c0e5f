#pragma once

#include <QString>
#include <QTemporaryDir>

// A tmpfs of a few kilobytes mounted on a folder of the test's own, for what a full disk
// does to a write. Mounting takes root; unmounted when the object goes.
class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Empty when mounted, else why not (for a skip).
    QString unavailable() const { return m_unavailable; }
    QString path() const { return m_dir.path(); }
    // Fills what is left with one file, so that the next write of any size fails.
    bool fill() const;

private:
    QTemporaryDir m_dir;
    QString m_unavailable;
    bool m_mounted = false;
};
