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
#include <QThread>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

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

// A lock of ours nobody held at the first look, that may have been in use: empty (its maker
// takes the flock an instant after making it) or naming a running process (its holder removes
// it an instant after letting go of the flock). Looked at again after a pause; the look keeps
// the file open meanwhile, so that a lock made anew at the name cannot pass for it.
struct SecondLook {
    QString path;
    std::unique_ptr<LockFileLook> look;
};

// A process of this host the lock names that is gone: nobody removes the lock but us.
bool namesAProcessGone(const LockFileLook &look) { return look.pid() > 0 && look.namesThisHost() && leftBehindBy(look.pid()); }

void removeLock(const QString &path, LockFileLook &look)
{
    if (!look.remove() && errno != ENOENT)
        qCWarning(lcStore) << "cannot remove the leftover" << path;
}

// QLockFile takes a lock's flock before it writes "<pid>\n<application>\n<host>\n" into its
// file and holds it as long as the lock: a lock nobody holds the flock of is no lock in use,
// unless it is one being taken or let go of this instant (`secondLooks` then: one being made
// also before its flock is tried), or one of another host, whose flocks may not reach us.
// Removed under our own flock, as QLockFile removes a stale one, and only while the name still
// leads to the file looked at.
void removeIfLeft(const QString &path, std::vector<SecondLook> &secondLooks)
{
    auto look = std::make_unique<LockFileLook>(path);
    if (look->state() == LockFileLook::Making) {
        secondLooks.push_back(SecondLook{path, std::move(look)});
        return;
    }
    if (look->state() != LockFileLook::Unheld || (look->pid() > 0 && !look->namesThisHost()))
        return;
    if (look->isEmpty() || (look->pid() > 0 && !namesAProcessGone(*look))) {
        look->letGo();
        secondLooks.push_back(SecondLook{path, std::move(look)});
        return;
    }
    removeLock(path, *look);
}

// Left so over the pause, the same file unheld and unchanged, or naming a process gone now.
void removeIfStillLeft(SecondLook &second)
{
    LockFileLook &look = *second.look;
    look.lookAgain();
    if (look.state() == LockFileLook::Unheld && (!look.changed() || namesAProcessGone(look)))
        removeLock(second.path, look);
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
// after) and locks left, and the folders our links there lead to (where the stager writes the
// linked file's temporaries) added to `linkedFolders`, and locks to look at again to
// `secondLooks`.
void sweep(const QString &folder, QSet<QString> &linkedFolders, std::vector<SecondLook> &secondLooks)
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
                removeIfLeft(path, secondLooks);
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
    std::vector<SecondLook> secondLooks;
    sweep(configs, linkedFolders, secondLooks);
    for (const QString &sub : QDir(configs).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        sweep(configs + '/' + sub, linkedFolders, secondLooks);
    // One pause for them all: a start after a kill is as quick as any other.
    if (!secondLooks.empty())
        QThread::msleep(kLockSecondLookMs);
    for (SecondLook &second : secondLooks) {
        if (g_secondLookHook)
            g_secondLookHook(second.path);
        removeIfStillLeft(second);
    }
    for (const QString &folder : qAsConst(linkedFolders))
        sweepTemporaries(folder);
}
