/*
 * Mounts a tmpfs of limited size over a temporary folder, fills it on request and detaches it at
 * the end; without a mount only the reason is kept.
 */
#include "SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallDisk::SmallDisk(int kilobytes)
{
    if (::geteuid() != 0) {
        m_unavailable = QStringLiteral("mounting a small tmpfs takes root");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    if (!m_dir.isValid() || ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_unavailable = QStringLiteral("cannot mount a tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // Runs before m_dir is destroyed, so the folder is no mount point when QTemporaryDir removes
    // it.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool SmallDisk::fill() const
{
    const int fd = ::open(QFile::encodeName(m_dir.path() + QStringLiteral("/filler")).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last bytes that fit, one at a time.
    while (::write(fd, "x", 1) > 0) {
    }
    // Read before close() can change errno; a write that stopped for another reason does not count
    // as full.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}
