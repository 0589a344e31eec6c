#include "storelocks.h"

#include "storelogging.h"

#include <QCoreApplication>
#include <QDateTime>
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
#include <map>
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

std::function<void(LockStep, const QString &)> g_stepHook;

void testingStep(LockStep step, const QByteArray &name)
{
    if (g_stepHook)
        g_stepHook(step, QFile::decodeName(name));
}

// Whether a lock nobody holds the flock of is one left behind, as far as one look tells.
enum class Unheld { Left, Young, MaybeBeingLetGo };
Unheld judge(const LockFileLook &look)
{
    if (look.pid() > 0 && look.namesThisHost())
        return NoSuchProcess(look.pid()) ? Unheld::Left : Unheld::MaybeBeingLetGo;
    return qAbs(look.ageMs()) > kSettingsLockStaleMs ? Unheld::Left : Unheld::Young;
}

// A try that may not wait takes its second look at its next try: whether the lock at `path`
// was found unheld, as it is now, by the try before. What this try found is kept for the next.
bool seenUnheldAtTheLastTry(const QString &path, const QByteArray &identity)
{
    static std::mutex mutex;
    static std::map<QString, QByteArray> lastSeen;
    const std::lock_guard<std::mutex> guard(mutex);
    QByteArray &seen = lastSeen[path];
    const bool same = seen == identity;
    seen = identity;
    return same;
}

// Whom the lock file names, for the log.
QString namedText(const LockFileLook &look)
{
    if (look.pid() <= 0)
        return QStringLiteral("no holder (empty or unreadable)");
    return QStringLiteral("process %1 (%2) on %3").arg(look.pid()).arg(look.application(), look.host());
}

// Who holds the lock, for the warning.
QString holderText(const LockFileLook &look)
{
    if (look.state() == LockFileLook::Making)
        return QStringLiteral("being taken (made, its holder not written yet)");
    if (look.state() == LockFileLook::Unreadable || look.pid() <= 0)
        return QStringLiteral("it names no holder (empty or unreadable)");
    QString text = "held by " + namedText(look);
    if (look.state() == LockFileLook::Unheld && look.namesThisHost() && NoSuchProcess(look.pid()))
        text += QStringLiteral(", which has ended");
    return text;
}

// A free lock taken as QLockFile takes it (made anew, its flock, then the holder's lines as
// QLockFile writes them), but without QLockFile's sync to disk of those few bytes, which would
// keep the lock for a round trip to the disk on each of our saves, while a QSettings writer
// that meets it pauses 100 ms or more. The holder's lines come after the flock, so that a look
// that finds them finds the flock taken. -1 when the name is taken (EEXIST), when another's
// look held the flock of the file as we made it (EWOULDBLOCK: the file is removed again), or
// when no file can be made there.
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
    testingStep(LockStep::Made, name);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::write(fd, holder.constData(), size_t(holder.size())) == holder.size())
        return fd;
    const int error = errno;
    ::unlink(name.constData());
    ::close(fd);
    errno = error;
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
{
    // What lies in the way is the user's to be told of; a retry of the program's own leaves it.
    const bool forTheUser = !StoreRetry::current();
    if (forTheUser)
        setLockInTheWay(QString());
    const int waitMs = longestWaitMs();
    const QDeadlineTimer deadline(waitMs);
    bool goneJustNow = false;
    for (;;) {
        if ((m_fd = takeFreeLock(m_path)) >= 0)
            return;
        const int error = errno;  // of the lock file's making
        LockFileLook look(m_path);
        bool left = false;
        if (look.state() == LockFileLook::Unheld) {
            switch (judge(look)) {
            case Unheld::Left:
                left = true;
                break;
            case Unheld::MaybeBeingLetGo:
                if (waitMs == 0) {
                    left = seenUnheldAtTheLastTry(m_path, look.identity());
                    break;
                }
                look.letGo();
                QThread::msleep(kLockSecondLookMs);
                look.lookAgain();
                left = look.state() == LockFileLook::Unheld && !look.changed();
                break;
            case Unheld::Young:
                break;
            }
        }
        if (look.state() == LockFileLook::NoLockFile) {
            StoreRefusal() << "cannot lock" << m_path << ": it is a folder or a link, not a lock file";
            if (forTheUser)
                setLockInTheWay(m_path);
            return;
        }
        // EWOULDBLOCK: our file, met by another's look, removed again: the name is free.
        if (error != EEXIST && error != EWOULDBLOCK) {
            StoreRefusal() << "cannot lock" << m_path << ":" << strerror(error);
            return;
        }
        bool gone = look.state() == LockFileLook::Gone;
        if (left) {
            // QLockFile opens a lock to remove it: one we may not write stays for it too.
            if (::access(QFile::encodeName(m_path).constData(), W_OK) == 0 && look.remove()) {
                qCInfo(lcStore) << "took over" << m_path << qPrintable("left behind, naming " + namedText(look));
                continue;
            }
            gone = errno == ENOENT;
            if (!gone) {
                StoreRefusal() << "cannot lock" << m_path << ":" << qPrintable(holderText(look) + ": its lock cannot be removed");
                return;
            }
        }
        // Let go of while looked at: free, tried again at once (past the bound, once).
        if (gone && !(goneJustNow && deadline.hasExpired())) {
            goneJustNow = true;
            continue;
        }
        goneJustNow = false;
        const QString holder = gone ? QStringLiteral("let go of and taken again while looked at") : holderText(look);
        if (waitMs == 0) {
            StoreRefusal() << "cannot lock" << m_path << ": taken," << qPrintable(holder);
            return;
        }
        if (deadline.hasExpired()) {
            StoreRefusal() << "cannot lock" << m_path << ": still taken after" << waitMs << "ms," << qPrintable(holder);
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

LockFileLook::LockFileLook(const QString &path) : m_name(QFile::encodeName(path))
{
    m_fd = ::open(m_name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        struct stat info {};
        if (errno == ENOENT)
            m_state = Gone;
        else  // a link, a socket: no lock file; a file we may not read
            m_state = ::lstat(m_name.constData(), &info) == 0 && !S_ISREG(info.st_mode) ? NoLockFile : Unreadable;
        return;
    }
    look(false);
}

LockFileLook::~LockFileLook()
{
    if (m_fd >= 0)
        ::close(m_fd);  // our flock, if any, with it
}

void LockFileLook::look(bool emptyAPauseAgo)
{
    struct stat opened {};
    if (::fstat(m_fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        m_state = NoLockFile;
        return;
    }
    char text[1024];
    const ssize_t size = ::pread(m_fd, text, sizeof text, 0);
    m_text = QByteArray(text, int(qMax<ssize_t>(size, 0)));
    m_info = opened;
    const QList<QByteArray> lines = m_text.split('\n');
    m_pid = qMax<qint64>(lines.value(0).trimmed().toLongLong(), 0);
    m_application = QString::fromUtf8(lines.value(1));
    m_host = QString::fromUtf8(lines.value(2));
    // Its maker writes the holder's lines once it holds the flock: a young file still empty may
    // be one whose maker is about to take it, and would go on without it were it ours.
    const bool making = size == 0 && !emptyAPauseAgo && qAbs(ageMs()) <= kSettingsLockStaleMs;
    const bool flocked = size >= 0 && !making && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    testingStep(LockStep::Looked, m_name);
    struct stat named {};
    if (size < 0 || ::lstat(m_name.constData(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        m_state = size < 0 ? Unreadable : Gone;
    else
        m_state = making ? Making : flocked ? Unheld : Held;
}

bool LockFileLook::namesThisHost() const { return m_host.isEmpty() || m_host == QSysInfo::machineHostName(); }

qint64 LockFileLook::ageMs() const
{
    const qint64 changedMs = qint64(m_info.st_mtim.tv_sec) * 1000 + m_info.st_mtim.tv_nsec / 1000000;
    return QDateTime::currentMSecsSinceEpoch() - changedMs;
}

QByteArray LockFileLook::identity() const
{
    return QByteArray::number(quint64(m_info.st_ino)) + ' ' + QByteArray::number(qint64(m_info.st_mtim.tv_sec)) + '.'
           + QByteArray::number(qint64(m_info.st_mtim.tv_nsec)) + '\n' + m_text;
}

void LockFileLook::letGo() { ::flock(m_fd, LOCK_UN); }

void LockFileLook::lookAgain()
{
    if (m_state != Unheld && m_state != Held && m_state != Making)
        return;
    const QByteArray before = m_text;
    look(before.isEmpty());
    m_changed = m_text != before;
}

bool LockFileLook::remove()
{
    testingStep(LockStep::Removing, m_name);
    struct stat named {};
    if (::lstat(m_name.constData(), &named) != 0)
        return false;
    if (named.st_dev != m_info.st_dev || named.st_ino != m_info.st_ino) {
        errno = ENOENT;
        return false;
    }
    return ::unlink(m_name.constData()) == 0;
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

void SetLockStepsForTesting(std::function<void(LockStep step, const QString &lock)> hook) { g_stepHook = std::move(hook); }
