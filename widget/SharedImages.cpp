#include "SharedImages.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <map>

namespace SharedImages {

namespace {

// The path and what tells this version of the file from any other.
QString keyOf(const QString &path, const ImageFile::Identity &identity)
{
    return QStringLiteral("%1:%2:%3:%4:").arg(identity.device).arg(identity.inode).arg(identity.size).arg(identity.modified) + path;
}

struct Entry
{
    Shown shown;
    qint64 bytes = 0;
    int users = 0; // bars built with it and not yet destroyed
};

qint64 bytesOf(const QList<QImage> &images)
{
    qint64 bytes = 0;
    for (const QImage &image : images)
        bytes += image.sizeInBytes();
    return bytes;
}

class Store
{
public:
    Shown find(const QString &path, const void *bar)
    {
        // A bar made on another thread (which it should not be) keeps its images to itself.
        if (QThread::currentThread() != m_context.thread())
            return decoded(ImageFile::load(path));
        ImageFile::Identity identity;
        const ImageFile::State state = ImageFile::identify(path, &identity);
        if (state != ImageFile::State::Readable) {
            Shown missing;
            missing.state = state;
            return missing;
        }
        QMutexLocker lock(&m_mutex);
        const auto known = m_entries.find(keyOf(path, identity));
        if (known != m_entries.end())
            return use(known->first, known->second, bar);
        lock.unlock();

        // Decoded without the lock: a decode may take long, and takes no shared state.
        const ImageFile::Image image = ImageFile::load(path);
        Entry entry;
        entry.shown = decoded(image);
        entry.bytes = bytesOf(image.images);
        // Keyed by what was opened and decoded, which may have changed since the look above.
        if (!image.identity.isValid())
            return entry.shown;

        lock.relock();
        const QString key = keyOf(path, image.identity);
        const auto raced = m_entries.find(key);
        if (raced != m_entries.end())
            return use(key, raced->second, bar);
        if (m_bytes + entry.bytes > byteLimit)
            dropUnused();
        if (m_bytes + entry.bytes > byteLimit)
            return entry.shown;
        m_bytes += entry.bytes;
        return use(key, m_entries.emplace(key, entry).first->second, bar);
    }

    void barGone(const void *bar)
    {
        QMutexLocker lock(&m_mutex);
        const auto uses = m_uses.find(bar);
        if (uses == m_uses.end())
            return;
        bool unused = false;
        for (const QString &key : qAsConst(uses->second)) {
            const auto entry = m_entries.find(key);
            if (entry != m_entries.end() && --entry->second.users == 0)
                unused = true;
        }
        m_uses.erase(uses);
        // Not at once: a host that replaces its bars deletes the old ones before it makes
        // the new, which show the same images.
        if (unused && !m_dropPending) {
            m_dropPending = true;
            QMetaObject::invokeMethod(&m_context, [this] { dropUnusedNow(); }, Qt::QueuedConnection);
        }
    }

private:
    static Shown decoded(const ImageFile::Image &image)
    {
        Shown shown;
        shown.state = image.state;
        shown.size = image.size;
        shown.pixels = image.pixels;
        for (const QImage &each : image.images) {
            const QPixmap pixmap = QPixmap::fromImage(each);
            if (shown.pixmap.isNull())
                shown.pixmap = pixmap;
            shown.icon.addPixmap(pixmap);
        }
        return shown;
    }

    Shown use(const QString &key, Entry &entry, const void *bar)
    {
        QStringList &used = m_uses[bar];
        if (!used.contains(key)) {
            used << key;
            ++entry.users;
        }
        return entry.shown;
    }

    void dropUnusedNow()
    {
        QMutexLocker lock(&m_mutex);
        m_dropPending = false;
        dropUnused();
    }

    void dropUnused()
    {
        for (auto entry = m_entries.begin(); entry != m_entries.end();) {
            if (entry->second.users == 0) {
                m_bytes -= entry->second.bytes;
                entry = m_entries.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    QMutex m_mutex;
    std::map<QString, Entry> m_entries;
    // The images each bar was built with.
    std::map<const void *, QStringList> m_uses;
    qint64 m_bytes = 0;
    bool m_dropPending = false;
    // Gone with the module, and with it any drop still queued.
    QObject m_context;
};

Store &store()
{
    static Store images;
    return images;
}

} // namespace

Shown find(const QString &path, const void *bar)
{
    return store().find(path, bar);
}

void barGone(const void *bar)
{
    store().barGone(bar);
}

} // namespace SharedImages
