#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

class SaveTarget;

// The new text of a file on its way: a file of its own beside the real one (in the folder
// that really holds it), under a name no author would give a file, written, flushed and
// checked at every step before it replaces the real one. Until then the real file is
// untouched; a copy never renamed is removed.
class TemporaryCopy
{
public:
    // durable false: nothing is flushed to the disk.
    explicit TemporaryCopy(const SaveTarget &target, bool durable = true);
    ~TemporaryCopy();
    TemporaryCopy(const TemporaryCopy &) = delete;
    TemporaryCopy &operator=(const TemporaryCopy &) = delete;

    // Writes bytes to a new copy with like's owner, group and mode (mode, if not negative,
    // wins; with neither, a new file's usual mode).
    [[nodiscard]] bool write(const QByteArray &bytes, const struct stat *like, int mode, QString *error);
    // Renames the copy over the file and flushes the folder.
    [[nodiscard]] bool replace(QString *error);
    // The same where no name stands: stood tells that one did, and nothing was replaced.
    [[nodiscard]] bool place(bool *stood, QString *error);
    void discard();

    // Removes copies that an interrupted save left beside the target: only regular files of
    // the user this save writes as, with one name, under the copies' own names. Returns
    // what it did, for the user.
    static QStringList sweep(const SaveTarget &target);
    // Whether candidate is a name such a copy of the file name has.
    static bool isCopyName(const QByteArray &candidate, const QByteArray &name);

private:
    // Whether name in the folder is the copy this one made.
    bool holds(const QByteArray &name) const;
    QString swappedText() const;

    const SaveTarget &m_target;
    QByteArray m_name;
    bool m_durable;
    bool m_made = false;
    int m_fd = -1; // the copy, open from its write to its rename
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
