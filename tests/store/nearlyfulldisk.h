#pragma once
// A disk with a given room left, as a user's nearly full disk: a small tmpfs of its own,
// mounted on a temporary folder for as long as it lives, and filled up to the room asked.
// Writes on it fail with ENOSPC where the room runs out, at whichever write of a file that
// is. Mounting needs root: elsewhere it is not ready and says why.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

class NearlyFullDisk {
public:
    explicit NearlyFullDisk(qint64 size)
    {
        if (::geteuid() != 0) {
            m_why = "mounting a tmpfs needs root";
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(size);
        if (!m_dir.isValid()
            || ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
            m_why = QByteArray("cannot mount a tmpfs: ").append(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~NearlyFullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    NearlyFullDisk(const NearlyFullDisk &) = delete;
    NearlyFullDisk &operator=(const NearlyFullDisk &) = delete;

    bool isReady() const { return m_mounted; }
    // Why it is not ready.
    const char *why() const { return m_why.constData(); }
    QString path() const { return m_dir.path(); }

    // Fills the disk so that `room` bytes (a multiple of its block size) are left.
    bool leave(qint64 room)
    {
        struct statvfs disk {};
        if (::statvfs(QFile::encodeName(path()).constData(), &disk) != 0)
            return false;
        const qint64 fill = qint64(disk.f_bavail) * qint64(disk.f_frsize) - room;
        if (fill < 0)
            return false;
        const int fd = ::open(QFile::encodeName(path() + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const bool filled = fill == 0 || ::posix_fallocate(fd, 0, off_t(fill)) == 0;
        ::close(fd);
        return filled && ::statvfs(QFile::encodeName(path()).constData(), &disk) == 0
               && qint64(disk.f_bavail) * qint64(disk.f_frsize) == room;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_why;
    bool m_mounted = false;
};

// The rows of a _data() function, column "room": from no room left to 24 KiB, a block at a
// time, past the few blocks that a small file's edit takes (our copies, QSettings' lock file
// and its own temporary file).
inline void AddRoomRows()
{
    QTest::addColumn<int>("room");
    for (int kib = 0; kib <= 24; kib += 4)
        QTest::addRow("%d KiB left", kib) << kib * 1024;
}
