#include "SaveWait.h"

#include "FolderLock.h"
#include "NativePath.h"
#include "SaveTarget.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Folder
{
    dev_t device;
    ino_t inode;
    int fd;
    QString path;
};

// How soon a lock another program holds is tried again: no one notices the wait for nothing.
constexpr int retryMs = 50;

QString holderOf(const FolderLock &lock)
{
    return lock.holder().isEmpty() ? QCoreApplication::translate("SaveWait", "Another program") : lock.holder();
}

// Tries the lock again and again, a dialog up that says who holds it, until it is taken (or
// cannot be: the save then says why) or the author cancels.
bool waitFor(QWidget *parent, FolderLock &lock, const Folder &folder, QString *why)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("savewait"));
    dialog.setWindowTitle(QCoreApplication::translate("SaveWait", "Waiting for another save"));
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("holder"));
    label->setWordWrap(true);
    const QString shown = NativePath::display(folder.path);
    const auto tell = [&] {
        label->setText(QCoreApplication::translate("SaveWait", "%1 is saving in %2. This save goes on as soon as that one is done; nothing is written "
                                      "until then.")
                           .arg(holderOf(lock), shown));
    };
    tell();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(buttons);

    QTimer retry;
    retry.setInterval(retryMs);
    QObject::connect(&retry, &QTimer::timeout, &dialog, [&] {
        QString error;
        QString note;
        if (lock.lock(folder.fd, folder.path, 0, &error, &note) || !lock.wasBusy())
            dialog.accept();
        else
            tell();
    });
    retry.start();
    if (dialog.exec() == QDialog::Accepted)
        return true;
    *why = QCoreApplication::translate("SaveWait", "Save was cancelled while %1 held the writers' lock of %2").arg(holderOf(lock), shown);
    return false;
}

} // namespace

SaveWait::SaveWait(QWidget *parent)
    : m_parent(parent)
{
}

SaveWait::~SaveWait()
{
    release();
}

void SaveWait::release()
{
    // Each lock is released, and no longer shared, as it goes; the last taken first.
    while (!m_locks.empty())
        m_locks.pop_back();
}

bool SaveWait::take(const QStringList &files, QString *why)
{
    release();
    m_waited = false;
    std::vector<Folder> folders;
    for (const QString &file : files) {
        // The folder as the save resolves it. Only a descriptor of it is kept, not the rights
        // a save in another user's folder takes on this thread while it works.
        SaveTarget target;
        QString ignored;
        struct stat status{};
        if (!target.resolve(file, SaveTarget::Links::Follow, false, &ignored) || ::fstat(target.folder(), &status) != 0)
            continue;
        const bool known = std::any_of(folders.cbegin(), folders.cend(), [&](const Folder &folder) {
            return folder.device == status.st_dev && folder.inode == status.st_ino;
        });
        const int fd = known ? -1 : ::fcntl(target.folder(), F_DUPFD_CLOEXEC, 0);
        if (fd >= 0)
            folders.push_back({status.st_dev, status.st_ino, fd, target.folderPath()});
    }
    // One order for every window: two never hold one folder each, waiting for the other's.
    std::sort(folders.begin(), folders.end(), [](const Folder &a, const Folder &b) {
        return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    });
    bool taken = true;
    for (const Folder &folder : folders) {
        if (taken) {
            auto lock = std::make_unique<FolderLock>();
            QString error;
            QString note;
            if (!lock->lock(folder.fd, folder.path, 0, &error, &note) && lock->wasBusy()) {
                m_waited = true;
                taken = waitFor(m_parent, *lock, folder, why);
            }
            lock->shareWithThread();
            m_locks.push_back(std::move(lock));
        }
        ::close(folder.fd);
    }
    if (!taken)
        release();
    return taken;
}
