// Our lock of Config.ini beside what may lie at the lock's name: a save waits a bounded time
// for a lock it cannot have, then fails with Config.ini as it was and what lay there kept; a
// lock left behind (one nobody holds the flock of, whatever it names) is taken over, and one
// being made is left to its maker. A lock's holder is this test run again (lockholder.h).
#include "../lockholder.h"
#include "../unprivileged.h"
#include "configio.h"
#include "profileio.h"
#include "stagedfile.h"
#include "storefixture.h"
#include "storelocks.h"
#include "storelogging.h"
#include "temporarynames.h"
#include "unsentmark.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

enum class AtName {
    Folder,
    DanglingLink,
    EmptyNew,
    EmptyOld,
    Held,
    HeldOld,
    HeldNamingGone,
    Gone,
    GoneUnwritable,
    PastPidUnwritable,
    OtherHostOld,
    NamingInit,  // nobody holds it; init runs, as the program the lock names or another
    NamingInitAsAnother,
    NamingAnotherUsersProcess  // nobody holds it; the process it names runs as nobody
};

// Above any pid_max: no process has it.
constexpr qint64 kGonePid = 99999999;

bool lies(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// What lies at the lock's name for one row; clear() takes it away (a holder killed).
class LockAtName {
public:
    LockAtName(AtName kind, const QString &path) : m_path(path) { m_ready = make(kind); }
    ~LockAtName()
    {
        m_holder.closeWriteChannel();
        m_holder.waitForFinished();
        m_otherUser.closeWriteChannel();
        m_otherUser.waitForFinished();
    }
    bool isReady() const { return m_ready; }
    // Why the row cannot be made here, if it cannot.
    QByteArray cannotMake() const { return m_cannotMake; }
    // The holder lets go: its lock goes.
    bool letGo()
    {
        m_holder.closeWriteChannel();
        return m_holder.waitForFinished(30000);
    }
    // From any thread: the holder ends and the name is free.
    void clear()
    {
        if (m_holderPid > 0)
            ::kill(pid_t(m_holderPid), SIGKILL);
        ::remove(QFile::encodeName(m_path).constData());
    }

private:
    bool startHolder()
    {
        const bool held = StartLockHolder(m_holder, m_path);
        m_holderPid = m_holder.processId();
        return held;
    }
    // cat, run as nobody: running once it echoes.
    bool startOtherUsersProcess()
    {
        m_otherUser.start("/bin/cat", QStringList());
        struct stat process {};
        if (m_otherUser.write("up\n") == 3 && m_otherUser.waitForReadyRead(30000) && m_otherUser.readAll() == "up\n"
            && ::stat(QByteArray("/proc/" + QByteArray::number(m_otherUser.processId())).constData(), &process) == 0
            && process.st_uid == kNobody)
            return true;
        m_cannotMake = "root cannot run a process as nobody here";
        return false;
    }
    bool killHolder()
    {
        ::kill(pid_t(m_holderPid), SIGKILL);
        m_holderPid = 0;
        return m_holder.waitForFinished();
    }
    bool make(AtName kind)
    {
        const QByteArray name = QFile::encodeName(m_path);
        switch (kind) {
        case AtName::Folder:
            return QDir().mkpath(m_path);
        case AtName::DanglingLink:
            return ::symlink("nowhere", name.constData()) == 0;
        case AtName::EmptyNew:
            return writeFixture(m_path, QByteArray());
        case AtName::EmptyOld:
            return writeFixture(m_path, QByteArray()) && MakeLockOld(m_path);
        case AtName::Held:
            return startHolder();
        case AtName::HeldOld:
            return startHolder() && MakeLockOld(m_path);
        case AtName::HeldNamingGone: {
            // Its text rewritten, its flock still held.
            QFile lock(m_path);
            return startHolder() && lock.open(QIODevice::WriteOnly | QIODevice::Truncate)
                   && lock.write(QByteArray::number(kGonePid) + "\nother-program\n" + QSysInfo::machineHostName().toUtf8() + "\n") > 0;
        }
        case AtName::Gone:
            return startHolder() && killHolder();
        case AtName::GoneUnwritable:
            return startHolder() && killHolder() && ::chmod(name.constData(), 0444) == 0;
        case AtName::PastPidUnwritable:
            // Cut to pid_t the id would be 1, a process that runs.
            return writeFixture(m_path, "4294967297\nother-program\n" + QSysInfo::machineHostName().toUtf8() + "\n")
                   && ::chmod(name.constData(), 0444) == 0;
        case AtName::OtherHostOld:
            return writeFixture(m_path, "4242\nother-program\nanother-host\n") && MakeLockOld(m_path);
        case AtName::NamingInit:
            return PlantLockNaming(m_path, 1);
        case AtName::NamingInitAsAnother:
            return PlantLockNaming(m_path, 1, "other-program");
        case AtName::NamingAnotherUsersProcess:
            if (geteuid() != 0) {
                m_cannotMake = "only root runs a process as another user";
                return false;
            }
            return startOtherUsersProcess() && PlantLockNaming(m_path, m_otherUser.processId());
        }
        return false;
    }

    QString m_path;
    QProcess m_holder;
    NobodyProcess m_otherUser;
    qint64 m_holderPid = 0;
    bool m_ready = false;
    QByteArray m_cannotMake;
};

// Clears the lock's name should a save still wait after 30 s, so that a wait for ever ends
// in a failed row instead of a hung test.
class Watchdog {
public:
    explicit Watchdog(LockAtName &lock)
        : m_thread([this, &lock] {
              std::unique_lock<std::mutex> guard(m_mutex);
              if (!m_ended.wait_for(guard, std::chrono::seconds(30), [this] { return m_done; })) {
                  m_fired = true;
                  lock.clear();
              }
          })
    {
    }
    ~Watchdog() { stop(); }
    // True when the save had to be freed.
    bool stop()
    {
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};

// The lock's warnings of Config.ini while it lives, from any thread: one for each wait that
// failed; and its lines on locks left behind taken over. Every message still goes on to Qt Test.
class LockWarnings {
public:
    LockWarnings()
    {
        s_count = 0;
        s_takeovers.clear();
        s_previous = qInstallMessageHandler(&LockWarnings::take);
    }
    ~LockWarnings() { qInstallMessageHandler(s_previous); }
    int count() const
    {
        const std::lock_guard<std::mutex> guard(s_mutex);
        return s_count;
    }
    QString last() const
    {
        const std::lock_guard<std::mutex> guard(s_mutex);
        return s_last;
    }
    // Whom each lock taken over named.
    QStringList takeovers() const
    {
        const std::lock_guard<std::mutex> guard(s_mutex);
        return s_takeovers;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        static const QRegularExpression named("^cannot lock \".*/Configs/Config\\.ini\\.lock\" : ");
        static const QRegularExpression takenOver("^took over \".*/Configs/Config\\.ini\\.lock\" left behind, naming (.*)$");
        {
            const std::lock_guard<std::mutex> guard(s_mutex);
            if (type == QtWarningMsg && named.match(message).hasMatch()) {
                ++s_count;
                s_last = message;
            }
            const QRegularExpressionMatch takeover = takenOver.match(message);
            if (type == QtInfoMsg && takeover.hasMatch())
                s_takeovers << takeover.captured(1);
        }
        s_previous(type, context, message);
    }
    static std::mutex s_mutex;
    static int s_count;
    static QString s_last;
    static QStringList s_takeovers;
    static QtMessageHandler s_previous;
};
std::mutex LockWarnings::s_mutex;
int LockWarnings::s_count = 0;
QString LockWarnings::s_last;
QStringList LockWarnings::s_takeovers;
QtMessageHandler LockWarnings::s_previous = nullptr;

const QByteArray kUnmarked = "[Config]\nDiff=0\nCount=5\n";

// The text QLockFile writes into its lock for this process, as another program.
QByteArray idOfAnotherProgram()
{
    return QByteArray::number(::getpid()) + "\nother-program\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

// The lock file at `path`, opened with `flags`, held as QLockFile holds it once made: its flock
// taken, then its id written. The descriptor, or -1 when it could not be had.
int holdAsAnotherProgram(const QString &path, int flags)
{
    const QByteArray id = idOfAnotherProgram();
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_RDWR | O_CLOEXEC, 0644);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::write(fd, id.constData(), size_t(id.size())) == id.size())
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Who sets the unsent mark: the window on its thread, a kept write's try there (which does not
// wait), or a job off it.
enum class Writer { Window, Kept, Job };
bool setMarkAs(Writer writer)
{
    if (writer == Writer::Job) {
        bool saved = false;
        std::thread([&] { saved = SetDiff(1); }).join();
        return saved;
    }
    std::optional<StoreRetry> retry;
    if (writer == Writer::Kept)
        retry.emplace();
    return SetDiff(1);
}

// A fresh Config.ini, unmarked, with `kind` at its lock's name under the watchdog, and the
// lock's warnings counted.
class PlantedLock {
public:
    explicit PlantedLock(AtName kind)
        : m_written(writeFixture(ConfigIniPath(), kUnmarked)), m_lock(kind, path()), m_watchdog(m_lock)
    {
    }
    static QString path() { return ConfigIniPath() + ".lock"; }
    bool isReady() const { return m_written && m_lock.isReady(); }
    QByteArray cannotMake() const { return m_lock.cannotMake(); }
    bool letGo() { return m_lock.letGo(); }
    // True when the save had to be freed.
    bool stopWatchdog() { return m_watchdog.stop(); }
    int warnings() const { return m_warnings.count(); }
    QString lastWarning() const { return m_warnings.last(); }
    QStringList takeovers() const { return m_warnings.takeovers(); }

private:
    StoreDir m_dir;
    bool m_written;
    LockAtName m_lock;
    const LockWarnings m_warnings;
    Watchdog m_watchdog;
};

} // namespace

using Save = std::function<bool()>;
Q_DECLARE_METATYPE(AtName)
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Save)

class StoreLocksTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetSettingsLockWaitForTesting(0);
        SetLockStepsForTesting({});
    }

    // The window's own writes (the unsent mark set on a report of the mouse) on its thread.
    void saveOnTheWindowsThread_data()
    {
        QTest::addColumn<AtName>("kind");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("atOnce");  // refused without waiting out the window's 1 s
        QTest::addColumn<QString>("named");  // whom the lock taken over named, as its info line tells
        const QString none;
        QTest::newRow("a folder") << AtName::Folder << false << true << none;
        QTest::newRow("a dangling link") << AtName::DanglingLink << false << true << none;
        QTest::newRow("empty, being taken") << AtName::EmptyNew << false << false << none;
        QTest::newRow("held by a running process") << AtName::Held << false << false << none;
        QTest::newRow("held by a running process, old") << AtName::HeldOld << false << false << none;
        QTest::newRow("held, naming a process gone") << AtName::HeldNamingGone << false << false << none;
        QTest::newRow("left by a process gone, not writable") << AtName::GoneUnwritable << false << true << none;
        QTest::newRow("left by a process gone") << AtName::Gone << true << true << "process \\d+ \\(tst_storelocks\\) on .+";
        QTest::newRow("empty, left long ago") << AtName::EmptyOld << true << true << "no holder \\(empty or unreadable\\)";
        QTest::newRow("another host's, left long ago") << AtName::OtherHostOld << true << true
                                                       << "process 4242 \\(other-program\\) on another-host";
    }
    void saveOnTheWindowsThread()
    {
        QFETCH(AtName, kind);
        QFETCH(bool, saved);
        QFETCH(bool, atOnce);
        QFETCH(QString, named);
        if (kind == AtName::GoneUnwritable || kind == AtName::PastPidUnwritable)
            RUN_ROW_AS_NOBODY_IF_ROOT();  // root opens the lock to remove it
        PlantedLock lock(kind);
        QVERIFY(lock.isReady());
        QElapsedTimer timer;
        timer.start();
        const bool result = SetDiff(1);
        const qint64 tookMs = timer.elapsed();
        QVERIFY2(!lock.stopWatchdog(), "the save waited until the lock was taken away");
        if (atOnce)
            QVERIFY2(tookMs < 500, qPrintable(QString("took %1 ms of its 1000").arg(tookMs)));
        QCOMPARE(lock.warnings(), saved ? 0 : 1);  // one wait, not one more the long way
        QCOMPARE(result, saved);
        QCOMPARE(fileBytes(ConfigIniPath()), saved ? QByteArray("[Config]\nDiff=1\nCount=5\n") : kUnmarked);
        QCOMPARE(lies(lock.path()), !saved);
        const QStringList takeovers = lock.takeovers();
        QCOMPARE(takeovers.size(), named.isEmpty() ? 0 : 1);
        if (!named.isEmpty())
            QVERIFY2(QRegularExpression('^' + named + '$').match(takeovers[0]).hasMatch(), qPrintable(takeovers[0]));
    }

    // A lock left behind whose id a running process has taken since: nobody holds its flock,
    // so it has no holder, and every write takes it over, whatever process it names: at once
    // after its second look, or a kept write, which never pauses, at its next try.
    void unheldLockNamingARunningProcess_data()
    {
        QTest::addColumn<AtName>("kind");
        QTest::addColumn<Writer>("writer");
        const QList<QPair<QString, AtName>> kinds{{"init as its program", AtName::NamingInit},
                                                  {"init as another program", AtName::NamingInitAsAnother},
                                                  {"another user's process", AtName::NamingAnotherUsersProcess}};
        const QList<QPair<QString, Writer>> writers{
            {"the window's write", Writer::Window}, {"a kept write", Writer::Kept}, {"a job's save", Writer::Job}};
        for (const auto &kind : kinds) {
            for (const auto &writer : writers)
                QTest::newRow(qPrintable("naming " + kind.first + ", " + writer.first)) << kind.second << writer.second;
        }
    }
    void unheldLockNamingARunningProcess()
    {
        QFETCH(AtName, kind);
        QFETCH(Writer, writer);
        PlantedLock lock(kind);
        if (!lock.cannotMake().isEmpty())
            QSKIP(lock.cannotMake().constData());
        QVERIFY(lock.isReady());
        bool saved = setMarkAs(writer);
        if (writer == Writer::Kept) {
            QVERIFY2(!saved, "a kept write paused for its second look");
            saved = setMarkAs(writer);
        }
        QVERIFY2(!lock.stopWatchdog(), "the save waited until the lock was taken away");
        QCOMPARE(lock.warnings(), 0);
        QVERIFY(saved);
        QCOMPARE(fileBytes(ConfigIniPath()), QByteArray("[Config]\nDiff=1\nCount=5\n"));
        QVERIFY(!lies(lock.path()));
        const QStringList takeovers = lock.takeovers();
        QCOMPARE(takeovers.size(), 1);
        QVERIFY2(takeovers[0].startsWith("process "), qPrintable(takeovers[0]));
    }

    // A lock naming a running process that nobody holds may be one its holder is removing (it
    // lets go of the flock first): when another process takes the lock anew meanwhile, the
    // write leaves that one alone and waits for it.
    void lockTakenAnewDuringTheSecondLook()
    {
        PlantedLock lock(AtName::NamingInit);
        QVERIFY(lock.isReady());
        QProcess holder;
        int looks = 0;
        bool taken = false;
        SetLockStepsForTesting([&](LockStep step, const QString &path) {
            if (step == LockStep::Looked && ++looks == 2)
                taken = QFile::remove(path) && StartLockHolder(holder, path);
        });
        const bool saved = SetDiff(1);
        SetLockStepsForTesting({});
        QVERIFY2(!lock.stopWatchdog(), "the save waited until the lock was taken away");
        QVERIFY(taken);
        QVERIFY(!saved);
        QCOMPARE(lock.warnings(), 1);
        QVERIFY2(lock.lastWarning().contains("held by process " + QString::number(holder.processId())), qPrintable(lock.lastWarning()));
        QCOMPARE(fileBytes(ConfigIniPath()), kUnmarked);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
    }

    // The lock goes while a write looks at it: its holder lets go of it, or another process
    // removes a lock left. It is free then, and taken within the same bound, also by a write
    // that may not wait.
    void lockGoneWhileLookedAt_data()
    {
        QTest::addColumn<AtName>("kind");
        QTest::addColumn<Writer>("writer");
        QTest::newRow("held, let go of, a kept write") << AtName::Held << Writer::Kept;
        QTest::newRow("held, let go of, the window's write") << AtName::Held << Writer::Window;
        QTest::newRow("left by a process gone, removed, a kept write") << AtName::Gone << Writer::Kept;
        QTest::newRow("left by a process gone, removed, the window's write") << AtName::Gone << Writer::Window;
    }
    void lockGoneWhileLookedAt()
    {
        QFETCH(AtName, kind);
        QFETCH(Writer, writer);
        PlantedLock lock(kind);
        QVERIFY(lock.isReady());
        int looks = 0;
        bool gone = false;
        SetLockStepsForTesting([&](LockStep step, const QString &path) {
            if (step == LockStep::Looked && looks++ == 0)
                gone = kind == AtName::Held ? lock.letGo() : QFile::remove(path);
        });
        const bool saved = setMarkAs(writer);
        SetLockStepsForTesting({});
        QVERIFY2(!lock.stopWatchdog(), "the save waited until the lock was taken away");
        QVERIFY(gone);
        QCOMPARE(lock.warnings(), 0);
        QVERIFY(saved);
        QCOMPARE(fileBytes(ConfigIniPath()), QByteArray("[Config]\nDiff=1\nCount=5\n"));
    }

    // A lock being made (its file made, its flock not yet taken) is busy: the look leaves the
    // flock to its maker, which then writes its id and holds the lock; once let go, the write
    // lands, with no warning, the lock never taken over.
    void lockBeingMadeIsLeftToItsMaker()
    {
        PlantedLock lock(AtName::EmptyNew);
        QVERIFY(lock.isReady());
        int maker = -1;
        int looks = 0;
        SetLockStepsForTesting([&](LockStep step, const QString &path) {
            if (step != LockStep::Looked)
                return;
            if (++looks == 1) {
                maker = holdAsAnotherProgram(path, 0);
            } else if (looks == 2 && maker >= 0) {  // as QLockFile lets go
                QFile::remove(path);
                ::close(maker);
            }
        });
        const bool saved = SetDiff(1);
        SetLockStepsForTesting({});
        QVERIFY2(!lock.stopWatchdog(), "the save waited until the lock was taken away");
        QVERIFY2(maker >= 0, "the look took the flock of the lock being made");
        QCOMPARE(lock.warnings(), 0);
        QVERIFY(saved);
        QCOMPARE(fileBytes(ConfigIniPath()), QByteArray("[Config]\nDiff=1\nCount=5\n"));
        QCOMPARE(lock.takeovers(), QStringList());
    }

    // Our lock file's flock held, as we made it, by another's look: ours is made again at once,
    // also by a write that may not wait, and the write lands.
    void ourLockMadeAgainPastALook_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("the window's write") << Writer::Window;
        QTest::newRow("a kept write") << Writer::Kept;
        QTest::newRow("a job's save") << Writer::Job;
    }
    void ourLockMadeAgainPastALook()
    {
        QFETCH(Writer, writer);
        StoreDir dir;
        QVERIFY(writeFixture(ConfigIniPath(), kUnmarked));
        const LockWarnings warnings;
        int looker = -1;
        int made = 0;
        SetLockStepsForTesting([&](LockStep step, const QString &path) {
            if (step != LockStep::Made || made++ != 0)
                return;
            looker = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            ::flock(looker, LOCK_EX | LOCK_NB);
        });
        const bool saved = setMarkAs(writer);
        SetLockStepsForTesting({});
        ::close(looker);
        QCOMPARE(made, 2);
        QCOMPARE(warnings.count(), 0);
        QVERIFY(saved);
        QCOMPARE(fileBytes(ConfigIniPath()), QByteArray("[Config]\nDiff=1\nCount=5\n"));
    }

    // A lock left behind is removed only while its name still leads to the file looked at:
    // one another writer took anew at the name just before stays, and the save waits for it.
    void lockTakenAnewBeforeTheRemoval()
    {
        PlantedLock lock(AtName::Gone);
        QVERIFY(lock.isReady());
        SetSettingsLockWaitForTesting(200);
        int anew = -1;
        SetLockStepsForTesting([&](LockStep step, const QString &path) {
            if (step == LockStep::Removing && anew < 0 && QFile::remove(path))
                anew = holdAsAnotherProgram(path, O_CREAT | O_EXCL);
        });
        const bool saved = setMarkAs(Writer::Job);
        SetLockStepsForTesting({});
        const QByteArray atTheName = fileBytes(lock.path());
        ::close(anew);
        QVERIFY2(!lock.stopWatchdog(), "the save waited until the lock was taken away");
        QVERIFY(anew >= 0);
        QCOMPARE(atTheName, idOfAnotherProgram());
        QVERIFY(!saved);
        QCOMPARE(lock.warnings(), 1);
        QVERIFY2(lock.lastWarning().contains("held by process " + QString::number(::getpid())), qPrintable(lock.lastWarning()));
        QCOMPARE(fileBytes(ConfigIniPath()), kUnmarked);
        QCOMPARE(lock.takeovers(), QStringList());
    }

    // A job's saves, off the window's thread, with their longer wait shortened here.
    void jobSaveBesideAHeldLock_data()
    {
        QTest::addColumn<Save>("save");
        QTest::newRow("the configuration") << Save([] { return SaveConfig(DeviceConfig()) == kStoreOk; });
        QTest::newRow("the unsent mark") << Save([] { return UnsentMark().set(); });
    }
    void jobSaveBesideAHeldLock()
    {
        QFETCH(Save, save);
        StoreDir dir;
        QVERIFY(writeFixture(ConfigIniPath(), kUnmarked));
        LockAtName lock(AtName::Held, ConfigIniPath() + ".lock");
        QVERIFY(lock.isReady());
        SetSettingsLockWaitForTesting(200);
        const LockWarnings warnings;
        Watchdog watchdog(lock);
        bool saved = true;
        std::thread job([&] { saved = save(); });
        job.join();
        QVERIFY2(!watchdog.stop(), "the save waited until the lock was taken away");
        QCOMPARE(warnings.count(), 1);
        QVERIFY(!saved);
        QCOMPARE(fileBytes(ConfigIniPath()), kUnmarked);
    }

    // A window's write while a job waits for a lock another process holds: the window does not
    // wait out the job's longer wait, its write fails within its own bound.
    void windowsWriteBesideAJobsWait()
    {
        StoreDir dir;
        QVERIFY(writeFixture(ConfigIniPath(), kUnmarked));
        LockAtName lock(AtName::Held, ConfigIniPath() + ".lock");
        QVERIFY(lock.isReady());
        SetSettingsLockWaitForTesting(60000);  // the job waits until the lock is taken away
        Watchdog watchdog(lock);
        std::atomic<bool> jobDone{false};
        std::thread job([&] {
            UnsentMark().set();
            jobDone = true;
        });
        // The job holds the store's mutex through its wait.
        QVERIFY(QTest::qWaitFor([] {
            if (!StoreWriteMutex().try_lock())
                return true;
            StoreWriteMutex().unlock();
            return false;
        }));
        const bool written = SetGColorID(3);
        const bool jobStillWaiting = !jobDone;
        const QByteArray bytes = fileBytes(ConfigIniPath());
        const bool freed = watchdog.stop();
        lock.clear();
        job.join();
        QVERIFY2(!freed, "the window's write waited until the lock was taken away");
        QVERIFY(jobStillWaiting);
        QVERIFY(!written);
        QCOMPARE(bytes, kUnmarked);
    }

    // A job's saves beside a lock that no wait can get, with the job's full 10 s wait: refused
    // at once, where a wait would end only with the watchdog.
    void jobSaveRefusedAtOnce_data()
    {
        QTest::addColumn<AtName>("kind");
        QTest::addColumn<Save>("save");
        const Save config([] { return SaveConfig(DeviceConfig()) == kStoreOk; });
        const Save mark([] { return SetDiff(1); });
        QTest::newRow("a folder, the configuration") << AtName::Folder << config;
        QTest::newRow("a dangling link, the unsent mark") << AtName::DanglingLink << mark;
        QTest::newRow("left by a process gone, not writable, the configuration") << AtName::GoneUnwritable << config;
        QTest::newRow("left by a process gone, not writable, the unsent mark") << AtName::GoneUnwritable << mark;
        QTest::newRow("naming an id past pid_t, not writable") << AtName::PastPidUnwritable << config;
    }
    void jobSaveRefusedAtOnce()
    {
        QFETCH(AtName, kind);
        QFETCH(Save, save);
        if (kind == AtName::GoneUnwritable || kind == AtName::PastPidUnwritable)
            RUN_ROW_AS_NOBODY_IF_ROOT();  // root opens the lock to remove it
        PlantedLock lock(kind);
        QVERIFY(lock.isReady());
        bool saved = true;
        qint64 tookMs = 0;
        std::thread job([&] {
            QElapsedTimer timer;
            timer.start();
            saved = save();
            tookMs = timer.elapsed();
        });
        job.join();
        QVERIFY2(!lock.stopWatchdog(), "the save waited until the lock was taken away");
        QVERIFY2(tookMs < 2500, qPrintable(QString("took %1 ms of its 10000").arg(tookMs)));
        QCOMPARE(lock.warnings(), 1);
        QVERIFY(!saved);
        QCOMPARE(fileBytes(ConfigIniPath()), kUnmarked);
        QVERIFY(lies(lock.path()));
        const bool inTheWay = kind == AtName::Folder || kind == AtName::DanglingLink;
        QCOMPARE(LockInTheWay(), inTheWay ? QFileInfo(lock.path()).absoluteFilePath() : QString());
    }

    // The window's write waits for the store's mutex, which a job holds for a part of its 1 s,
    // then for Config.ini's lock, which another process holds: that second wait is what is left
    // of the one bound, not a second of its own (which its warning would give as 1000 ms).
    void windowsWriteAfterTheStoresMutex()
    {
        PlantedLock lock(AtName::Held);
        QVERIFY(lock.isReady());
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        bool writing = false;
        bool done = false;
        std::thread job([&] {
            const std::lock_guard<std::recursive_mutex> store(StoreWriteMutex());
            std::unique_lock<std::mutex> guard(mutex);
            held = true;
            changed.notify_all();
            changed.wait(guard, [&] { return writing; });
            // Kept from the write for a part of its bound (it cannot end while this holds).
            changed.wait_for(guard, std::chrono::milliseconds(300), [&] { return done; });
        });
        {
            std::unique_lock<std::mutex> guard(mutex);
            changed.wait(guard, [&] { return held; });
            writing = true;
        }
        changed.notify_all();
        const bool written = SetGColorID(3);
        {
            const std::lock_guard<std::mutex> guard(mutex);
            done = true;
        }
        changed.notify_all();
        job.join();
        QVERIFY2(!lock.stopWatchdog(), "the write waited until the lock was taken away");
        QVERIFY(!written);
        QCOMPARE(fileBytes(ConfigIniPath()), kUnmarked);
        const QRegularExpressionMatch waited = QRegularExpression("still taken after (\\d+) ms").match(lock.lastWarning());
        QVERIFY2(waited.hasMatch(), qPrintable(lock.lastWarning()));
        QVERIFY2(waited.captured(1).toInt() < 1000, qPrintable(lock.lastWarning()));
    }

    // Links at the names of QSettings' own locks of our staged copies, to a lock file that
    // names this running process, which QSettings would wait on for half a minute: the save
    // passes those names over, and the links stay.
    void saveBesideLinksAtTheCopysLock_data()
    {
        QTest::addColumn<bool>("onJobThread");
        QTest::newRow("on the window's thread") << false;
        QTest::newRow("on a job's thread") << true;
    }
    void saveBesideLinksAtTheCopysLock()
    {
        QFETCH(bool, onJobThread);
        StoreDir dir;
        QVERIFY(writeFixture(ConfigIniPath(), kUnmarked));
        // A lock file as QLockFile writes it for this process, which holds no flock on it.
        const QString named = dir.path() + "/named.lock";
        QByteArray ours;
        {
            QLockFile made(dir.path() + "/made.lock");
            QVERIFY(made.tryLock(0));
            ours = fileBytes(dir.path() + "/made.lock");
        }
        QVERIFY(writeFixture(named, ours));
        // The names the next copies take: the count of the next temporary name of this process.
        StagedFile probe(ConfigIniPath());
        QVERIFY(probe.write(QByteArray()));
        const QString probeName = QFileInfo(probe.writtenPath()).fileName();
        const quint32 next = probeName.section('.', 3, 3).chopped(1).toUInt() + 1;
        QVERIFY(probeName == StagedTempName(::getpid(), next - 1));
        QStringList links;
        for (quint32 n = next; n < next + 20; ++n) {
            links << GetConfigDir() + '/' + StagedTempName(::getpid(), n) + ".lock";
            QVERIFY(::symlink(QFile::encodeName(named).constData(), QFile::encodeName(links.last()).constData()) == 0);
        }
        QElapsedTimer timer;
        timer.start();
        bool saved = false;
        if (onJobThread)
            std::thread([&] { saved = SetGColorID(3); }).join();
        else
            saved = SetGColorID(3);
        const qint64 tookMs = timer.elapsed();
        // Sound: a few ms; the wait on one such lock: 30 s.
        QVERIFY2(tookMs < 5000, qPrintable(QString("took %1 ms").arg(tookMs)));
        QVERIFY(saved);
        QCOMPARE(fileBytes(ConfigIniPath()), QByteArray("[Config]\nCount=5\nDiff=0\nGColorID=3\n"));
        for (const QString &link : qAsConst(links))
            QVERIFY2(lies(link), qPrintable(link));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], kHoldArgument) == 0)
        return HoldLock(QString::fromLocal8Bit(argv[2]));
    StoreLocksTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storelocks.moc"
