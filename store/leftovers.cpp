#include "leftovers.h"

#include "macrofiles.h"
#include "profilefiles.h"
#include "settings.h"
#include "stagedfile.h"
#include "storelocks.h"
#include "storelogging.h"
#include "temporarynames.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Long beside the instant between QLockFile's making its file and taking its flock.
constexpr int kBeingTakenPauseMs = 100;

std::function<void(const QString &)> g_secondLookHook;

// A process that is gone, or an earlier one that had our id (the ids come round again).
bool leftBehindBy(qint64 pid) { return pid == qint64(::getpid()) || NoSuchProcess(pid); }

// The files of ours that QSettings writes, as their paths are built; every product's list of
// profiles, since a copy for another product may share the folder.
bool isOurFile(const QString &path)
{
    if (path == ConfigIniPath() || path == LangConfigIniPath())
        return true;
    const QFileInfo info(path);
    const QString name = info.fileName();
    const auto builtBy = [&](QString (*build)(const QString &), const QString &suffix) {
        return name.endsWith(suffix) && build(name.chopped(suffix.size())) == path;
    };
    if (builtBy(ProfileFilePath, QStringLiteral(".prof")) || builtBy(MacroFilePath, QStringLiteral(".MSMACRO")))
        return true;
    const QString folder = info.path();
    return name == QLatin1String("Config.ini") && QFileInfo(folder).path() == GetConfigDir()
           && folder != QFileInfo(ProfileFilePath(name)).path() && folder != QFileInfo(MacroFilePath(name)).path();
}

bool isRegularFile(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// An empty lock nobody held at the first look, and the file it was then. Being taken, it is
// held or holds its id an instant later; left behind, it is still empty and unheld. `pinned`
// keeps that file's inode from being freed until the second look, so that a lock made anew at
// the name meanwhile cannot get it again and pass for the same file.
struct EmptyLock {
    QString path;
    dev_t device;
    ino_t inode;
    int pinned;  // an O_PATH descriptor of it: no flock of ours, no read
};

// QLockFile takes the file's flock before it writes "<pid>\n<application>\n<host>\n" into it
// and holds it as long as the lock: a free flock is a lock nobody holds, or one of another
// host, whose process we cannot see, or one still being taken while the file is new and empty.
// At the first look an empty one goes into `emptyLocks`, to be looked at again after a pause
// (`seen` then, the file it was: another one at the name now is kept). The file is removed
// under our own flock, as QLockFile removes a stale one, and only while the name is still that file.
bool removeIfStale(const QString &path, QList<EmptyLock> *emptyLocks, const EmptyLock *seen = nullptr)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct Closed {
        int fd;
        ~Closed() { ::close(fd); }
    } closed{fd};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    if (seen && (opened.st_dev != seen->device || opened.st_ino != seen->inode))
        return false;
    char text[1024];
    const ssize_t size = ::read(fd, text, sizeof text);
    if (size < 0)
        return false;
    if (size == 0 && emptyLocks) {
        const int pinned = ::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        if (pinned >= 0 && ::fstat(pinned, &info) == 0 && info.st_dev == opened.st_dev && info.st_ino == opened.st_ino)
            emptyLocks->append(EmptyLock{path, opened.st_dev, opened.st_ino, pinned});
        else if (pinned >= 0)
            ::close(pinned);
        return false;
    }
    const QList<QByteArray> lines = QByteArray(text, int(size)).split('\n');
    bool number = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&number);
    if (number && pid > 0) {
        const QString host = QString::fromUtf8(lines.value(2));
        if (!host.isEmpty() && host != QSysInfo::machineHostName())
            return false;
        if (!leftBehindBy(pid))
            return false;
    }
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev)
        return false;
    if (::unlink(name.constData()) == 0)
        return true;
    qCWarning(lcStore) << "cannot remove the leftover" << path;
    return false;
}

void removeTemporary(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (isRegularFile(name) && ::unlink(name.constData()) != 0)
        qCWarning(lcStore) << "cannot remove the leftover" << path;
}

// Our temporaries of processes gone, from any folder, by this version's names alone.
void sweepTemporaries(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const qint64 owner = StagedFileOwner(name);
        if (owner != 0 && leftBehindBy(owner))
            removeTemporary(folder + '/' + name);
    }
}

// One of our folders: our temporaries (older versions' only beside the file they are named
// after) and stale locks, and the folders our links there lead to (where the stager writes the
// linked file's temporaries) added to `linkedFolders`, and empty locks to `emptyLocks`.
void sweep(const QString &folder, QSet<QString> &linkedFolders, QList<EmptyLock> &emptyLocks)
{
    const QString lockSuffix = QStringLiteral(".lock");
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = folder + '/' + name;
        const qint64 owner = StagedFileOwner(name);
        QString target;
        const qint64 olderOwner = OlderStagedFileOwner(name, &target);
        if (owner != 0) {
            if (leftBehindBy(owner))
                removeTemporary(path);
        } else if (olderOwner != 0) {
            if (isOurFile(folder + '/' + target) && leftBehindBy(olderOwner))
                removeTemporary(path);
        } else if (name.endsWith(lockSuffix)) {
            if (isOurFile(path.chopped(lockSuffix.size())))
                removeIfStale(path, &emptyLocks);
        } else if (QFileInfo(path).isSymLink() && isOurFile(path)) {
            bool refused = false;
            const QString end = LinkedFile(path, &refused);
            const QString endFolder = QFileInfo(QFileInfo(end).path()).canonicalFilePath();
            if (!refused && end != path && !endFolder.isEmpty())
                linkedFolders.insert(endFolder);
        }
    }
}

} // namespace

void SetLeftoverSecondLookForTesting(std::function<void(const QString &lock)> hook)
{
    g_secondLookHook = std::move(hook);
}

void RemoveStoreLeftovers()
{
    const QString configs = GetConfigDir();
    QSet<QString> linkedFolders;
    QList<EmptyLock> emptyLocks;
    sweep(configs, linkedFolders, emptyLocks);
    for (const QString &sub : QDir(configs).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        sweep(configs + '/' + sub, linkedFolders, emptyLocks);
    // One pause for them all: a start after a kill is as quick as any other.
    if (!emptyLocks.isEmpty())
        QThread::msleep(kBeingTakenPauseMs);
    for (const EmptyLock &lock : qAsConst(emptyLocks)) {
        if (g_secondLookHook)
            g_secondLookHook(lock.path);
        removeIfStale(lock.path, nullptr, &lock);
        ::close(lock.pinned);
    }
    for (const QString &folder : qAsConst(linkedFolders))
        sweepTemporaries(folder);
}
