#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <sys/stat.h>

class FolderLock;
class SaveTarget;
class TemporaryCopy;

// A save of a configuration in its two steps, under the writers' lock from the first to the
// end. prepare() resolves the path once, reads the file, makes the new text from it and
// writes that to a temporary copy beside the file, with the original's owner, group and
// mode; commit() checks that the file in place is still the one read, with the same bytes,
// and renames the copy over it. A change made on disk meanwhile is never overwritten;
// nothing but a commit touches the original.
class PendingSave
{
public:
    // Makes the text to write from the text on disk, or says why it cannot.
    using Producer = std::function<bool(const QByteArray &onDisk, QByteArray *text, QString *error)>;

    // Writes text if the file still holds loaded.
    PendingSave(QString path, QByteArray loaded, QByteArray text);
    // expected: what the caller read of the file, if it did; where the file still holds it,
    // produce is given that text, compared with the file rather than read into a copy.
    PendingSave(QString path, Producer produce, QByteArray expected = QByteArray());
    ~PendingSave();
    PendingSave(const PendingSave &) = delete;
    PendingSave &operator=(const PendingSave &) = delete;

    // notes, when given, receives what the save did besides (a leftover temporary copy of an
    // earlier, interrupted save removed).
    [[nodiscard]] bool prepare(QString *error, QStringList *notes = nullptr);
    [[nodiscard]] bool commit(QString *error);

    // What was on disk when the save read it, and what it writes.
    const QByteArray &onDisk() const { return m_onDisk; }
    const QByteArray &text() const { return m_text; }

    static QString changedText(const QString &path);

private:
    QString m_path;
    Producer m_produce;
    QByteArray m_expected;
    QByteArray m_onDisk;
    QByteArray m_text;
    struct stat m_original{};
    std::unique_ptr<SaveTarget> m_target;
    std::unique_ptr<FolderLock> m_lock;
    std::unique_ptr<TemporaryCopy> m_copy;
};
