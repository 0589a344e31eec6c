#include "storelocks.h"

#include "storelogging.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kGuiThreadWaitMs = 1000;  // the window stalls while it waits
constexpr int kWaitMs = 10000;
// Steady, short tries: QLockFile's own wait doubles its pause up to 5 s, in which a writer
// that saves every few milliseconds takes the lock back each time.
constexpr int kRetryMs = 2;

std::atomic<int> g_waitForTesting{0};
std::mutex g_inTheWayMutex;
QString g_inTheWay;  // guarded by g_inTheWayMutex

void setLockInTheWay(const QString &path)
{
    const std::lock_guard<std::mutex> guard(g_inTheWayMutex);
    g_inTheWay = path;
}

// The GUI thread's one deadline for a write: its StoreWriteLock's wait and the file locks' under it.
QDeadlineTimer g_guiWriteDeadline(QDeadlineTimer::Forever);

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

int longestWaitMs()
{
    const StoreRetry *retry = StoreRetry::current();
    if (retry && !retry->waits())
        return 0;
    if (onGuiThread())
        return g_guiWriteDeadline.isForever() ? kGuiThreadWaitMs : int(g_guiWriteDeadline.remainingTime());
    const int testing = g_waitForTesting.load();
    return testing > 0 ? testing : kWaitMs;
}

// Something at the lock's name that QLockFile neither makes nor can ever remove.
bool isNoLockFile(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Whether a process of this host is the program a lock names, judged as QLockFile judges it:
// where its executable can be seen, it must be that program (an id come round again to another
// program is no holder).
bool runsAs(qint64 pid, const QString &application)
{
    const QString executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return executable.isEmpty() || QFileInfo(executable).fileName() == QFileInfo(application).fileName();
}

// Who the lock file names, for the warning; whether that process runs, so that the lock is no
// stale one; and whether it is a lock QLockFile would take over and cannot: a process of this
// host that has ended, in a file we may not open for writing (another user's), which QLockFile
// opens to remove. Waiting for it would only run out the bound.
struct Holder {
    QString text;
    bool runs = false;
    bool staleForGood = false;
};
Holder holderOf(const QLockFile &lock, const QString &path)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return {QStringLiteral("it names no holder (empty or unreadable)")};
    Holder holder{QStringLiteral("held by process %1 (%2) on %3").arg(pid).arg(application, host)};
    if (host != QSysInfo::machineHostName())
        return holder;
    if (!NoSuchProcess(pid)) {
        holder.runs = runsAs(pid, application);
        return holder;
    }
    holder.staleForGood = ::access(QFile::encodeName(path).constData(), W_OK) != 0;
    holder.text += holder.staleForGood ? QStringLiteral(", which has ended: its lock cannot be removed")
                                       : QStringLiteral(", which has ended");
    return holder;
}

// A free lock taken as QLockFile takes it (made anew, its flock, then the holder's lines as
// QLockFile writes them), but without QLockFile's sync to disk of those few bytes, which would
// keep the lock for a round trip to the disk on each of our saves, while a QSettings writer
// that meets it pauses 100 ms or more. -1 when the name is taken or no file can be made there.
int takeFreeLock(const QString &path)
{
    static const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                                     + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
                                     + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId()
                                     + '\n' + QSysInfo::bootUniqueId() + '\n';
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::write(fd, holder.constData(), size_t(holder.size())) == holder.size())
        return fd;
    ::unlink(name.constData());
    ::close(fd);
    return -1;
}

} // namespace

std::recursive_mutex &StoreWriteMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

StoreWriteLock::StoreWriteLock()
{
    const StoreRetry *retry = StoreRetry::current();
    if (retry && !retry->waits()) {
        if (!(m_locked = StoreWriteMutex().try_lock()))
            StoreRefusal() << "not written: another write of the program runs";
        return;
    }
    if (!onGuiThread()) {
        StoreWriteMutex().lock();
        m_locked = true;
        return;
    }
    m_outermost = g_guiWriteDeadline.isForever();
    if (m_outermost)
        g_guiWriteDeadline.setRemainingTime(kGuiThreadWaitMs);
    // Tried again at the file lock's steady interval (a timed mutex would do the same, but the
    // thread sanitizer cannot see its timed lock).
    while (!(m_locked = StoreWriteMutex().try_lock()) && !g_guiWriteDeadline.hasExpired())
        QThread::msleep(kRetryMs);
    if (!m_locked)
        StoreRefusal() << "not written: another write of the program still runs after" << kGuiThreadWaitMs << "ms";
}

StoreWriteLock::~StoreWriteLock()
{
    if (m_locked)
        StoreWriteMutex().unlock();
    if (m_outermost)
        g_guiWriteDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
}

SettingsFileLock::SettingsFileLock(const QString &file)
    : m_path(QFileInfo(file).absoluteFilePath() + QLatin1String(".lock"))  // as QSettings names it
    , m_lock(m_path)
{
    // A QSettings writer holds its lock for one sync, and QLockFile's flock keeps a held lock
    // from being taken over at any age.
    m_lock.setStaleLockTime(kSettingsLockStaleMs);
    // What lies in the way is the user's to be told of; a retry of the program's own leaves it.
    const bool forTheUser = !StoreRetry::current();
    if (forTheUser)
        setLockInTheWay(QString());
    const int waitMs = longestWaitMs();
    const QDeadlineTimer deadline(waitMs);
    // A free lock is taken directly; QLockFile, which also takes over a stale one, only when
    // the name is taken by a lock file it could remove, that no running process holds: for any
    // other it would make and remove its ".rmlock" beside it at every try, each a wait on the
    // disk.
    for (;;) {
        if ((m_fd = takeFreeLock(m_path)) >= 0)
            return;
        const int error = errno;  // of the lock file's making
        if (isNoLockFile(m_path)) {
            StoreRefusal() << "cannot lock" << m_path << ": it is a folder or a link, not a lock file";
            if (forTheUser)
                setLockInTheWay(m_path);
            return;
        }
        const Holder holder = holderOf(m_lock, m_path);
        if (holder.staleForGood) {
            StoreRefusal() << "cannot lock" << m_path << ":" << qPrintable(holder.text);
            return;
        }
        if (!holder.runs && m_lock.tryLock(0))
            return;
        if (holder.runs ? error != EEXIST : m_lock.error() != QLockFile::LockFailedError) {
            StoreRefusal() << "cannot lock" << m_path << ":" << strerror(error);
            return;
        }
        if (waitMs == 0) {
            StoreRefusal() << "cannot lock" << m_path << ": taken," << qPrintable(holder.text);
            return;
        }
        if (deadline.hasExpired()) {
            StoreRefusal() << "cannot lock" << m_path << ": still taken after" << waitMs << "ms,"
                           << qPrintable(holder.text);
            return;
        }
        QThread::msleep(kRetryMs);
    }
}

SettingsFileLock::~SettingsFileLock()
{
    if (m_fd < 0)
        return;
    // Gone before its flock is let go, so that nobody takes the file for a stale lock between.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

QString LockInTheWay()
{
    const std::lock_guard<std::mutex> guard(g_inTheWayMutex);
    return g_inTheWay;
}

bool NoSuchProcess(qint64 pid)
{
    // Cut to pid_t, an id past its range would name another process, or all of them.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void SetSettingsLockWaitForTesting(int offGuiThreadMs) { g_waitForTesting = offGuiThreadMs; }
