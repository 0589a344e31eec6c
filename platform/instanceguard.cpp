#include "instanceguard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString userName()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid());
}

// $XDG_RUNTIME_DIR, or the user's own runtime folder, made when missing: a folder every user
// shares would let one user's file keep everyone else's program from starting. Empty, with
// `why` set, when the folder is missing and cannot be made, or is not the user's alone.
QString runtimeFolder(QString &why)
{
    const QString set = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!set.isEmpty() && QFileInfo(set).isDir())
        return set;
    const QString own = QDir::tempPath() + "/runtime-" + userName();
    const QByteArray path = QFile::encodeName(own);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        why = QString("cannot make the folder %1: %2").arg(own, systemError(errno));
        return QString();
    }
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        why = QString("cannot use the folder %1: %2").arg(own, systemError(errno));
        return QString();
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        why = QString("%1 is not a folder of the user's own").arg(own);
        return QString();
    }
    // As Qt does: the folder is the user's alone.
    if ((info.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0) {
        why = QString("cannot make the folder %1 the user's alone: %2").arg(own, systemError(errno));
        return QString();
    }
    return own;
}

} // namespace

InstanceGuard::InstanceGuard(const QString &name)
{
    const QString folder = runtimeFolder(m_failure);
    if (folder.isEmpty())
        return;
    // The name may hold any character; a hash keeps the file name safe and distinct.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString lockPath = folder + "/mousecfg-" + QString::fromLatin1(hash) + ".lock";
    const QByteArray path = QFile::encodeName(lockPath);
    // CLOEXEC: programs we start must not inherit (and so keep) the lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_failure = QString("cannot open the lock %1: %2").arg(lockPath, systemError(errno));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            m_failure = QString("cannot lock %1: %2").arg(lockPath, systemError(error));
        return;
    }
    m_fd = fd;
}

InstanceGuard::~InstanceGuard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
