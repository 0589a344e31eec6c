#include "firststart.h"

#include "iniedit.h"
#include "settings.h"
#include "storelogging.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A copy of the sample takes well under a second; a holder past this is stuck.
constexpr int kSetUpLockWaitMs = 10000;
constexpr int kSetUpLockRetryMs = 10;

// Made last in a set-up's Configs/: one that a write made anew (the settings folder removed
// while the program ran) lacks it, and is completed at the next start.
const QString kSetUpMark = QStringLiteral(".set-up");

enum class Existing { Replace, Keep };

// `existing` Keep: a file already at a target stays as it is. Empty, or what failed.
QString copyTree(const QString &from, const QString &to, Existing existing)
{
    if (!QDir().mkpath(to))
        return QString("cannot make the folder %1").arg(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return QString("cannot make the folder %1").arg(target);
            continue;
        }
        if (existing == Existing::Keep && QFileInfo(target).isFile())
            continue;
        QFile file(source);
        if (!file.copy(target))
            return QString("cannot copy %1 to %2: %3").arg(source, target, file.errorString());
        // QFile::copy keeps the installed files' read-only mode: the copies are the user's to write.
        if (!QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner))
            return QString("cannot make %1 writable").arg(target);
    }
    return QString();
}

// The set-up lock's flock, on a file of the user's own that no other user may open (a folder's
// own flock would be anyone's who may read the folder); the kernel drops it with the process.
class SetUpLock {
public:
    explicit SetUpLock(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        // No link followed: one at the name would lock, or make, a file elsewhere.
        m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            m_failure = errno == ELOOP ? QString("%1 is a link, not a file of the user's own").arg(path)
                                       : QString("cannot open %1: %2").arg(path, qt_error_string(errno));
            return;
        }
        struct stat info {};
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            fail(QString("%1 is not a file of the user's own").arg(path));
            return;
        }
        if ((info.st_mode & 07777) != 0600 && ::fchmod(m_fd, 0600) != 0) {
            fail(QString("cannot make %1 the user's alone: %2").arg(path, qt_error_string(errno)));
            return;
        }
        QElapsedTimer waited;
        waited.start();
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                fail(QString("cannot lock %1: %2").arg(path, qt_error_string(errno)));
                return;
            }
            if (waited.elapsed() > kSetUpLockWaitMs) {
                fail(QString("another copy of the program holds %1 and has not finished in %2 s")
                         .arg(path)
                         .arg(kSetUpLockWaitMs / 1000));
                return;
            }
            QThread::msleep(kSetUpLockRetryMs);
        }
    }
    ~SetUpLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SetUpLock(const SetUpLock &) = delete;
    SetUpLock &operator=(const SetUpLock &) = delete;
    // Empty once the lock is held.
    QString failure() const { return m_failure; }

private:
    // Refused: the file is closed, and `why` is the failure.
    void fail(const QString &why)
    {
        ::close(m_fd);
        m_fd = -1;
        m_failure = why;
    }

    int m_fd = -1;
    QString m_failure;
};

// What stands at `path` where only a folder of the user's own may: empty when nothing does,
// or such a folder (or a link to one).
QString inTheWay(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? QString() : QString("cannot use %1: %2").arg(path, qt_error_string(errno));
    if (S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0) {
        return errno == ENOENT ? QString("%1 is a link to %2, which does not exist").arg(path, QFileInfo(path).symLinkTarget())
                               : QString("cannot use %1: %2").arg(path, qt_error_string(errno));
    }
    if (!S_ISDIR(info.st_mode))
        return QString("%1 is not a folder").arg(path);
    if (info.st_uid != ::geteuid())
        return QString("%1 is another user's folder").arg(path);
    return QString();
}

bool isSetUp(const QString &configs) { return QFileInfo(configs + '/' + kSetUpMark).isFile(); }

// Empty, or what failed.
QString markSetUp(const QString &configs)
{
    QFile mark(configs + '/' + kSetUpMark);
    if (!mark.open(QIODevice::WriteOnly))
        return QString("cannot write %1: %2").arg(mark.fileName(), mark.errorString());
    return QString();
}

// Empty, or the file that could not be removed and why. A link is removed, not followed.
QString removeTree(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? QString() : QString("%1: %2").arg(path, qt_error_string(errno));
    if (S_ISDIR(info.st_mode)) {
        for (const QString &entry : QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            const QString failed = removeTree(path + '/' + entry);
            if (!failed.isEmpty())
                return failed;
        }
    }
    if ((S_ISDIR(info.st_mode) ? ::rmdir(name.constData()) : ::unlink(name.constData())) == 0 || errno == ENOENT)
        return QString();
    return QString("%1: %2").arg(path, qt_error_string(errno));
}

// The keys of the sample's Config.ini that the one in `configs` lacks.
QStringList lackedSampleKeys(const QSettings &sampleIni, const QString &configs)
{
    QStringList lacked;
    ReadIniUncached(configs + "/Config.ini", [&](const QSettings &own) {
        for (const QString &key : sampleIni.allKeys()) {
            if (!own.contains(key))
                lacked << key;
        }
    });
    return lacked;
}

// Empty, or what failed. A Configs/ not marked set up is one an earlier version set up, whose
// Config.ini holds every key of the sample's (no write of ours removes one): the user's as the
// user left it, only marked. Or a write made it anew after the folder was removed (or made
// its Config.ini so): it gets every sample file it lacks and every sample key its Config.ini
// lacks, the user's own kept, and is marked only then, so that a start that cannot finish it
// leaves the work to the next.
QString complete(const QString &sample, const QString &configs)
{
    const QSettings sampleIni(sample + "/Config.ini", QSettings::IniFormat);
    const QStringList lacked = lackedSampleKeys(sampleIni, configs);
    if (!lacked.isEmpty()) {
        const QString failed = copyTree(sample, configs, Existing::Keep);
        if (!failed.isEmpty())
            return failed;
        // Through the store's write path: another program may write the file this instant.
        const auto addLacked = [&](QSettings &own) {
            for (const QString &key : lacked) {
                if (!own.contains(key))
                    own.setValue(key, sampleIni.value(key));
            }
        };
        if (!CommitIniEdit(configs + "/Config.ini", addLacked))
            return QString("cannot add the sample's keys to %1").arg(configs + "/Config.ini");
    }
    return markSetUp(configs);
}

// An existing Configs/ is used whatever befalls it: a completion that cannot be done (the set-up
// lock not taken included), and a partial copy beside it that cannot be removed, are each
// warned of once. Marking Configs/ set up, then removing the partial copy, are the last steps
// of a set-up: looked at in this order, a start that finds no work finds Configs/ whole.
void finishExisting(const QString &sample, const QString &target, const QString &partial, const QString &lockFailure)
{
    if (!isSetUp(target)) {
        const QString failed = lockFailure.isEmpty() ? complete(sample, target) : lockFailure;
        if (!failed.isEmpty()) {
            qCWarning(lcStore).noquote() << "The settings folder" << target << "is used as it is, not set up:" << failed;
            return;
        }
    }
    if (!QFileInfo::exists(partial))
        return;
    QString failed = lockFailure;
    if (failed.isEmpty()) {
        const QString notRemoved = removeTree(partial);
        if (!notRemoved.isEmpty())
            failed = QString("cannot remove it (%1)").arg(notRemoved);
    }
    if (!failed.isEmpty())
        qCWarning(lcStore).noquote() << "The leftover" << partial << "of an earlier first start stays:" << failed;
}

// Empty, or what failed: only a Configs/ that is not there and cannot be made, or what stands
// in the way of one, stops the start.
QString setUp(const QString &sample, const QString &data)
{
    const QString target = data + "/Configs";
    const QString partial = target + ".partial";
    for (const QString &path : {target, partial}) {
        const QString obstacle = inTheWay(path);
        if (!obstacle.isEmpty())
            return obstacle;
    }
    if (isSetUp(target) && !QFileInfo::exists(partial))
        return QString();
    if (!QDir().mkpath(data))
        return QString("cannot make the folder %1").arg(data);
    const SetUpLock lock(data + "/Configs.lock");
    if (QFileInfo(target).isDir()) {
        finishExisting(sample, target, partial, lock.failure());
        return QString();
    }
    if (!lock.failure().isEmpty())
        return lock.failure();
    const QString notRemoved = removeTree(partial);
    if (!notRemoved.isEmpty())
        return QString("cannot remove %1 (%2)").arg(partial, notRemoved);
    QString failed = copyTree(sample, partial, Existing::Replace);
    if (failed.isEmpty())
        failed = markSetUp(partial);
    if (!failed.isEmpty())
        return failed;
    return QDir().rename(partial, target) ? QString() : QString("cannot rename %1 to %2").arg(partial, target);
}

} // namespace

bool SetUpDataFolder(QString *why)
{
    const QString data = DataDir();
    const QString sample = SampleConfigDir();
    if (data == AppDir() && !QFileInfo(sample).isDir())
        return true;
    const QString failed = setUp(sample, data);
    if (failed.isEmpty())
        return true;
    if (why)
        *why = QString("cannot set up the settings folder %1: %2").arg(data + "/Configs", failed);
    return false;
}
