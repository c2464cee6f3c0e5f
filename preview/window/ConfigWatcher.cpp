#include "ConfigWatcher.h"

#include "RegularFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>

ConfigWatcher::ConfigWatcher(const QString &file, const QString &imageDir, QObject *parent)
    : QObject(parent)
    , m_file(QFileInfo(file).absoluteFilePath())
    , m_imageDir(QFileInfo(imageDir).absoluteFilePath())
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ConfigWatcher::noticed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ConfigWatcher::noticed);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        watch();
        const QByteArray now = stamp();
        if (now == m_stamp)
            return;
        m_stamp = now;
        Q_EMIT changed();
    });
    m_sinceChange.start();
    m_stamp = stamp();
    watch();
}

QByteArray ConfigWatcher::stamp() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Looked at before it is read: a FIFO would block the window for good, /dev/zero would
    // keep it hashing. What cannot be read counts by what it is.
    QByteArray text;
    QString problem;
    if (RegularFile::read(m_file, &text, &problem, RegularFile::configurationLimit)) {
        hash.addData(text);
    } else {
        const QFileInfo info(m_file);
        hash.addData(QStringLiteral("unread %1 %2 %3")
                         .arg(problem)
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch())
                         .toUtf8());
    }
    QDirIterator images(m_imageDir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList entries;
    while (images.hasNext()) {
        images.next();
        const QFileInfo info = images.fileInfo();
        entries << info.fileName() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                       + QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    hash.addData(entries.join(QLatin1Char('\n')).toUtf8());
    return hash.result();
}

void ConfigWatcher::pause()
{
    m_paused = true;
}

void ConfigWatcher::resume()
{
    m_paused = false;
    m_settle.stop();
    m_stamp = stamp();
    watch();
}

void ConfigWatcher::noticed()
{
    // A rename or a deletion takes the file out of the watch: watch its name again.
    watch();
    if (m_paused)
        return;
    if (!m_settle.isActive())
        m_sinceChange.restart();
    m_settle.start();
}

namespace {

// The folder, or where it would be made: the nearest of its parents that is there.
QString nearestThere(QString folder)
{
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

} // namespace

void ConfigWatcher::watch()
{
    // The file's folder tells of a file made anew; the image folder's parent of the image
    // folder made anew. A folder that is not there (a new bar's, or one removed) is told of
    // by the nearest parent that is, until it is made.
    QStringList paths{m_file, nearestThere(QFileInfo(m_file).absolutePath()), m_imageDir,
                      nearestThere(QFileInfo(m_imageDir).absolutePath())};
    paths.removeDuplicates();
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    // A parent watched while a folder was missing tells nothing more once the folder is there.
    QStringList passed;
    for (const QString &path : watched) {
        if (!paths.contains(path))
            passed << path;
    }
    if (!passed.isEmpty())
        m_watcher.removePaths(passed);
    QStringList missing;
    for (const QString &path : qAsConst(paths)) {
        if (!watched.contains(path) && QFileInfo::exists(path))
            missing << path;
    }
    if (!missing.isEmpty())
        m_watcher.addPaths(missing);
}
