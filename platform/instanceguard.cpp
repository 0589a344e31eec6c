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

// A folder the user owns and nobody else may write.
bool ownedAlone(const struct stat &info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 022) == 0;
}

// The home's cache folder ($XDG_CACHE_HOME, or ~/.cache), whose missing folders are made 0700
// as XDG asks.
QString cacheHome()
{
    const QString set = qEnvironmentVariable("XDG_CACHE_HOME");
    if (QDir::isAbsolutePath(set))
        return QDir::cleanPath(set);
    QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) {
        const passwd *entry = ::getpwuid(::geteuid());
        home = entry ? QString::fromLocal8Bit(entry->pw_dir) : QString();
    }
    return home.isEmpty() ? QString() : QDir::cleanPath(home) + "/.cache";
}

bool makeFolders(const QByteArray &path)
{
    for (int at = path.indexOf('/', 1);; at = path.indexOf('/', at + 1)) {
        if (::mkdir((at < 0 ? path : path.left(at)).constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (at < 0)
            return true;
    }
}

// $XDG_RUNTIME_DIR where it names a folder of the user's alone; otherwise (unset, missing, or
// another's) a folder of the user's own under the home's cache folder, made 0700 when missing.
// A folder any user may make (Qt's <temp>/runtime-<user>) would let another user keep the
// program from starting. Empty, with `why` set, when the folder cannot be made or is a link or
// not the user's alone.
QString runtimeFolder(QString &why)
{
    const QString set = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat info {};
    if (QDir::isAbsolutePath(set) && ::stat(QFile::encodeName(set).constData(), &info) == 0 && ownedAlone(info))
        return set;
    const QString cache = cacheHome();
    if (cache.isEmpty()) {
        why = QString("no home folder to keep the single-instance lock in");
        return QString();
    }
    const QString own = cache + "/mousecfg-runtime";
    const QByteArray path = QFile::encodeName(own);
    if (!makeFolders(path)) {
        why = QString("cannot make the folder %1: %2").arg(own, systemError(errno));
        return QString();
    }
    if (::lstat(path.constData(), &info) != 0) {
        why = QString("cannot use the folder %1: %2").arg(own, systemError(errno));
        return QString();
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        why = QString("%1 is not a folder of the user's own").arg(own);
        return QString();
    }
    // As XDG asks of a runtime folder: the user's alone.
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
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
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
