#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

// Tells when a configuration file or its image folder changes, in every way editors change
// files: written in place, saved by renaming a new file over it, deleted and made again.
// Changes that come in a burst (an editor's several writes) are told once.
class ConfigWatcher : public QObject
{
    Q_OBJECT

public:
    ConfigWatcher(const QString &file, const QString &imageDir, QObject *parent = nullptr);

    // Milliseconds since the first change of the burst last told.
    qint64 sinceChange() const { return m_sinceChange.elapsed(); }
    // How long the file must be quiet before a change is told: an editor's several writes
    // land as one change.
    static constexpr int settleMs = 40;

    // The watcher's own writes are not changes: call before and after writing the file.
    void pause();
    void resume();

Q_SIGNALS:
    void changed();

private:
    void noticed();
    void watch();
    // What the file and the image folder are now: a change that leaves it alone (another
    // file in the folder, a touch with no effect) is no change.
    QByteArray stamp() const;

    QString m_file;
    QString m_imageDir;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QElapsedTimer m_sinceChange;
    QByteArray m_stamp;
    bool m_paused = false;
};
