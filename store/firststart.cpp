#include "firststart.h"

#include "settings.h"
#include "storelogging.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A copy of the sample takes well under a second; a holder past this is stuck.
constexpr int kFolderLockWaitMs = 10000;
constexpr int kFolderLockRetryMs = 10;

enum class Existing { Replace, Keep };

// `existing` Keep: a file already at a target stays as it is.
bool copyTree(const QString &from, const QString &to, Existing existing)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
            continue;
        }
        if (existing == Existing::Keep && QFileInfo(target).isFile())
            continue;
        // QFile::copy keeps the installed files' read-only mode: the copies are the user's to write.
        if (!QFile::copy(source, target)
            || !QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner))
            return false;
    }
    return true;
}

// The data folder's flock, held while Configs/ is set up; the kernel drops it with the process.
class FolderLock {
public:
    explicit FolderLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        QElapsedTimer waited;
        waited.start();
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (waited.elapsed() > kFolderLockWaitMs) {
                ::close(m_fd);
                m_fd = -1;
                break;
            }
            QThread::msleep(kFolderLockRetryMs);
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd;
};

bool setUp(const QString &sample, const QString &data)
{
    if (!QDir().mkpath(data))
        return false;
    const FolderLock lock(data);
    if (!lock.isLocked())
        return false;
    const QString target = data + "/Configs";
    const QString partial = target + ".partial";
    if (QFileInfo::exists(target)) {
        if (!QFileInfo::exists(partial))
            return true;
        return copyTree(sample, target, Existing::Keep) && QDir(partial).removeRecursively();
    }
    QDir(partial).removeRecursively();
    return copyTree(sample, partial, Existing::Replace) && QDir().rename(partial, target);
}

} // namespace

bool SetUpDataFolder()
{
    const QString data = DataDir();
    if (data == AppDir())
        return true;
    const QString sample = AppDir() + "/Configs";
    if (setUp(sample, data))
        return true;
    qCWarning(lcStore, "Cannot set up the settings folder %s from %s", qPrintable(data + "/Configs"), qPrintable(sample));
    return false;
}
