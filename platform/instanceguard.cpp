#include "instanceguard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user's own private group (as umask 002 goes with on Debian): the user is among its
// members, and nobody else is, neither listed in it nor having it as primary group. A group
// that cannot be looked up, or lists a name that is no user, is not.
bool groupOfTheUsersAlone(gid_t gid)
{
    const uid_t self = ::geteuid();
    const group *entry = ::getgrgid(gid);
    if (!entry)
        return false;
    // Copied first: the user look-ups below may reuse the group's buffers.
    QList<QByteArray> listed;
    for (char *const *member = entry->gr_mem; *member; ++member)
        listed << QByteArray(*member);
    bool member = false;
    for (const QByteArray &name : listed) {
        const passwd *user = ::getpwnam(name.constData());
        if (!user || user->pw_uid != self)
            return false;
        member = true;
    }
    bool alone = true;
    ::setpwent();
    while (const passwd *user = ::getpwent()) {
        if (user->pw_gid != gid)
            continue;
        alone = user->pw_uid == self;
        if (!alone)
            break;
        member = true;
    }
    ::endpwent();
    return alone && member;
}

// A folder the user owns and nobody else may write: the group may only where it is the
// user's own private group.
bool ownedAlone(const struct stat &info)
{
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & S_IWOTH) != 0)
        return false;
    return (info.st_mode & S_IWGRP) == 0 || groupOfTheUsersAlone(info.st_gid);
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

// A folder opened for openat(), closed with the object.
class OpenFolder {
public:
    OpenFolder() = default;
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;
    ~OpenFolder() { close(); }
    // `name` in `at` (AT_FDCWD: a path), with `flags` added to O_RDONLY | O_DIRECTORY |
    // O_CLOEXEC; false, errno set, when it cannot be opened.
    bool open(int at, const QString &name, int flags, const QString &path)
    {
        close();
        m_fd = ::openat(at, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
        m_path = path;
        return m_fd >= 0 && ::fstat(m_fd, &m_info) == 0;
    }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int fd() const { return m_fd; }
    QString path() const { return m_path; }
    const struct stat &info() const { return m_info; }

private:
    int m_fd = -1;
    QString m_path;
    struct stat m_info {};
};

// $XDG_RUNTIME_DIR where it names a folder of the user's alone; otherwise (unset, missing, or
// another's) a folder of the user's own under the home's cache folder, made 0700 when missing
// or found open to others. A folder any user may make (Qt's <temp>/runtime-<user>) would let
// another user keep the program from starting, and so would a cache folder others may write:
// that is refused. Each folder is looked at as opened, so that none can be put in its place
// meanwhile, and no link is followed at the folder's own name. Not open, with `why` set, when
// the folder cannot be made or used.
void openRuntimeFolder(OpenFolder &runtime, QString &why)
{
    const QString set = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(set) && runtime.open(AT_FDCWD, set, 0, set) && ownedAlone(runtime.info()))
        return;
    runtime.close();
    const QString cache = cacheHome();
    if (cache.isEmpty()) {
        why = QString("no home folder to keep the single-instance lock in");
        return;
    }
    const QString name = "mousecfg-runtime";
    const QString own = cache + '/' + name;
    if (!makeFolders(QFile::encodeName(cache))) {
        why = QString("cannot make the folder %1: %2").arg(cache, qt_error_string(errno));
        return;
    }
    OpenFolder parent;
    if (!parent.open(AT_FDCWD, cache, 0, cache)) {
        why = QString("cannot use the folder %1: %2").arg(cache, qt_error_string(errno));
        return;
    }
    // Judged before anything is made in it.
    if (!ownedAlone(parent.info())) {
        why = QString("%1 is not a folder of the user's alone: another user could make %2 there").arg(cache, name);
        return;
    }
    if (::mkdirat(parent.fd(), QFile::encodeName(name).constData(), 0700) != 0 && errno != EEXIST) {
        why = QString("cannot make the folder %1: %2").arg(own, qt_error_string(errno));
        return;
    }
    if (!runtime.open(parent.fd(), name, O_NOFOLLOW, own) || runtime.info().st_uid != ::geteuid()) {
        why = runtime.fd() < 0 && errno == ENOENT ? QString("cannot use the folder %1: %2").arg(own, qt_error_string(errno))
                                                  : QString("%1 is not a folder of the user's own").arg(own);
        runtime.close();
        return;
    }
    // As XDG asks of a runtime folder: the user's alone.
    if ((runtime.info().st_mode & 07777) != 0700 && ::fchmod(runtime.fd(), 0700) != 0) {
        why = QString("cannot make the folder %1 the user's alone: %2").arg(own, qt_error_string(errno));
        runtime.close();
    }
}

} // namespace

InstanceGuard::InstanceGuard(const QString &name)
{
    OpenFolder folder;
    openRuntimeFolder(folder, m_failure);
    if (folder.fd() < 0)
        return;
    // The name may hold any character; a hash keeps the file name safe and distinct.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QByteArray fileName = "mousecfg-" + hash + ".lock";
    const QString lockPath = folder.path() + '/' + QString::fromLatin1(fileName);
    // CLOEXEC: programs we start must not inherit (and so keep) the lock.
    const int fd = ::openat(folder.fd(), fileName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_failure = QString("cannot open the lock %1: %2").arg(lockPath, qt_error_string(errno));
        return;
    }
    // One another user left while the folder was open to others would be theirs to hold too.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        m_failure = QString("the lock %1 is not a file of the user's own").arg(lockPath);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            m_failure = QString("cannot lock %1: %2").arg(lockPath, qt_error_string(error));
        return;
    }
    m_fd = fd;
}

InstanceGuard::~InstanceGuard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
