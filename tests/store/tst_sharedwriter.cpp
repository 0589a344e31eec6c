// Config.ini shared with another process that writes it through QSettings (a copy for another
// product, a user's editor): the job's saves, the unsent mark and the settings' edits lose none
// of its keys, nor it ours, and a kept write is not starved by it. The other process is this
// test run again with the arguments of `writeKeys`, `writeOneKey`, `writeUntilStopped`,
// `writeThroughASlowDisk` or `writeAsOurs`.
#include "configio.h"
#include "configkeys.h"
#include "iniedit.h"
#include "inivalue.h"
#include "profileio.h"
#include "storefixture.h"
#include "stagedfile.h"
#include "storelocks.h"
#include "storelogging.h"
#include "unsentmark.h"

#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <poll.h>
#include <sys/stat.h>
#include <thread>

namespace {

const char kWriterArgument[] = "--write-keys";
const char kOneKeyArgument[] = "--write-one-key";
const char kBusyArgument[] = "--write-until-stopped";
const char kSlowDiskArgument[] = "--write-through-a-slow-disk";
const char kOursArgument[] = "--write-as-ours";
constexpr int kOtherKeys = 60;

// The other process: one new key at a time, each through its own QSettings write.
int writeKeys(const QString &file)
{
    for (int i = 0; i < kOtherKeys; ++i) {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Other/Key%1").arg(i), i);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return 1;
        QThread::usleep(500);
    }
    return 0;
}

// The other process, one of many each writing one key: its QSettings reads the file when it is
// made, outside the lock, and at its sync trusts that text while the file's size and time are
// those it saw.
int writeOneKey(const QString &file, const QString &key)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(key, 1);
    settings.sync();
    return settings.status() == QSettings::NoError ? 0 : 1;
}

// The other process, a busy one: a new key through its own QSettings write, again and again
// until its input closes. Prints "writing" once its first key is in.
int writeUntilStopped(const QString &file)
{
    for (int i = 0;; ++i) {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Busy/Key%1").arg(i), i);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return 1;
        if (i == 0) {
            std::fputs("writing\n", stdout);
            std::fflush(stdout);
        }
        pollfd input{0, POLLIN, 0};
        if (::poll(&input, 1, 0) != 0)
            return 0;
    }
}

// The other process, on a slow disk: as QSettings writes, under the file's QLockFile, a new key
// merged into the file's text and written through QSaveFile, whose sync to disk keeps the lock
// 150 ms; one key after another, `keys` times, each told on its output once in.
int writeThroughASlowDisk(const QString &file, int keys)
{
    for (int i = 0; i < keys; ++i) {
        QLockFile lock(file + QLatin1String(".lock"));
        if (!lock.lock())
            return 1;
        // Merged on a copy: this process's QSettings would not see the file's own changes.
        QTemporaryDir dir;
        const QString copy = dir.path() + "/copy.ini";
        if (!QFile::copy(file, copy))
            return 1;
        {
            QSettings settings(copy, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Other/Key%1").arg(i), i);
            settings.sync();
            if (settings.status() != QSettings::NoError)
                return 1;
        }
        QFile merged(copy);
        QSaveFile saved(file);
        if (!merged.open(QIODevice::ReadOnly) || !saved.open(QIODevice::WriteOnly) || saved.write(merged.readAll()) < 0)
            return 1;
        QThread::msleep(150);  // the disk's sync
        if (!saved.commit())
            return 1;
        lock.unlock();
        std::printf("wrote %d\n", i);
        std::fflush(stdout);
    }
    return 0;
}

// Another copy of ours: `keys` user's edits of the settings in the folder `appDir`, each a key
// of its own, on its main thread as the window makes them. Prints how many were refused.
int writeAsOurs(const QString &appDir, const QString &group, int keys)
{
    SetAppDir(appDir);
    int refused = 0;
    for (int i = 0; i < keys; ++i) {
        const QString key = group + QStringLiteral("/Key%1").arg(i);
        if (!CommitIniEdit(ConfigIniPath(), [&](QSettings &settings) { settings.setValue(key, i); }))
            ++refused;
    }
    std::printf("%d\n", refused);
    return 0;
}

// Another copy of ours looking at a lock file again and again, as it does while it waits for
// it, on a thread of its own while this lives.
class LooksAtTheLock {
public:
    explicit LooksAtTheLock(const QString &lock)
        : m_thread([this, lock] {
            while (!m_stop)
                LockFileLook look(lock);
        })
    {
    }
    ~LooksAtTheLock()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// New processes of writeOneKey, one after another, on a thread of their own until stopped.
class OneProcessPerWrite {
public:
    explicit OneProcessPerWrite(const QString &file)
        : m_thread([this, file] {
            for (int i = 0; !m_stop; ++i) {
                QProcess writer;
                writer.setProcessChannelMode(QProcess::ForwardedChannels);
                writer.start(QCoreApplication::applicationFilePath(),
                             {kOneKeyArgument, file, QStringLiteral("Other/Key%1").arg(i)});
                const bool written = writer.waitForFinished(60000) && writer.exitStatus() == QProcess::NormalExit
                                     && writer.exitCode() == 0;
                const std::lock_guard<std::mutex> guard(m_mutex);
                m_failed += written ? 0 : 1;
                ++m_writes;
                m_written.notify_all();
            }
        })
    {
    }
    ~OneProcessPerWrite() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int writes() const
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        return m_writes;
    }
    int failed() const
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        return m_failed;
    }
    // Returns once more than `writes` processes have ended.
    void waitForWritesAbove(int writes)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_written.wait(lock, [&] { return m_writes > writes; });
    }

private:
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_written;
    int m_writes = 0;  // guarded by m_mutex
    int m_failed = 0;  // guarded by m_mutex
    std::thread m_thread;
};

// A Config.ini of many keys: QSettings reads it longer, and the time between its reading the
// file and looking at its size and time grows with it.
QByteArray largeConfig(int fillerKeys)
{
    QByteArray text = "[Config]\nDiff=0\n\n[Filler]\n";
    for (int i = 0; i < fillerKeys; ++i)
        text += "Key" + QByteArray::number(i) + "=some text of a key that another program keeps\n";
    return text;
}

// Read from a copy: this process's QSettings would not see a rewrite of the same size within
// one millisecond.
QVariantMap readBack(const QString &file)
{
    QTemporaryDir dir;
    const QString copy = dir.path() + "/copy.ini";
    if (!QFile::copy(file, copy))
        return {};
    const QSettings settings(copy, QSettings::IniFormat);
    QVariantMap values;
    for (const QString &key : settings.allKeys())
        values[key] = settings.value(key);
    return values;
}

} // namespace

class SharedWriterTest : public QObject {
    Q_OBJECT

private slots:
    // Each round is a write job's share of the disk: the configuration staged with new slot
    // names, the mark set, the files put in place, the mark made ready to clear on a thread of
    // its own, then cleared.
    // Covers writes interleaved with another process's: each side keeps what the other wrote.
    // Every write of the other process adds a key, so the file's size changes each time and
    // a QSettings always sees a changed file; a rewrite of the same size, whose change a
    // QSettings cache may miss, never happens here.
    void neitherWriterLosesKeys()
    {
        StoreDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFixture(ConfigIniPath(), "[Config]\nDiff=0\nCount=5\n"));
        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedChannels);
        other.start(QCoreApplication::applicationFilePath(), {kWriterArgument, ConfigIniPath()});
        QVERIFY(other.waitForStarted());
        DeviceConfig config;
        QStringList lostNames;
        bool otherDone = false;
        for (int round = 0; round < 20 || !otherDone; ++round) {
            for (int slot = 0; slot < kProfileCount; ++slot)
                config.profileFiles[slot] = QStringLiteral("Round %1 slot %2").arg(round).arg(slot + 1);
            StagedWrites staged;
            QCOMPARE(StageConfig(config, staged), kStoreOk);
            UnsentMark mark;
            QVERIFY(mark.set());
            QVERIFY(staged.commit());
            std::thread prepare([&] { mark.prepareClear(); });  // the job's order and threads
            prepare.join();
            QVERIFY(mark.clear());
            const QVariantMap values = readBack(ConfigIniPath());
            if (values.value(ProfileSlotKey(4)).toString() != config.profileFiles[4])
                lostNames << config.profileFiles[4];
            otherDone = otherDone || other.waitForFinished(0);
        }
        QCOMPARE(other.exitStatus(), QProcess::NormalExit);
        QCOMPARE(other.exitCode(), 0);
        const QVariantMap values = readBack(ConfigIniPath());
        QStringList lostKeys;
        for (int i = 0; i < kOtherKeys; ++i) {
            const QString key = QStringLiteral("Other/Key%1").arg(i);
            if (!values.contains(key) || values.value(key).toInt() != i)
                lostKeys << QString::number(i);
        }
        QVERIFY2(lostKeys.isEmpty(), qPrintable("keys of the other process lost: " + lostKeys.join(' ')));
        QVERIFY2(lostNames.isEmpty(), qPrintable("slot names lost: " + lostNames.join(", ")));
        for (int slot = 0; slot < kProfileCount; ++slot)
            QCOMPARE(values.value(ProfileSlotKey(slot)).toString(), config.profileFiles[slot]);
        QCOMPARE(values.value("Config/Diff").toInt(), 0);
    }

    // Processes that each write one key, one after another, beside our commits. Such a
    // process's QSettings reads the file outside its lock and takes the file's size and time a
    // moment later, when it may already be ours: at its sync it writes its edit of the older
    // text over ours, unless our file then looks changed. Over several runs no key of ours (an
    // edit of the settings, or the unsent mark, looked at before the next is written) is lost.
    void noWriteOfOursLostBesideOneProcessPerWrite_data()
    {
        QTest::addColumn<bool>("mark");
        QTest::addColumn<int>("fillerKeys");
        QTest::newRow("settings' edits") << false << 300;
        QTest::newRow("unsent mark") << true << 1000;
    }
    void noWriteOfOursLostBesideOneProcessPerWrite()
    {
        QFETCH(bool, mark);
        QFETCH(int, fillerKeys);
        constexpr int kRuns = 3;
        constexpr int kOtherWrites = 100;  // a run's
        QStringList lost;
        int written = 0;
        for (int run = 0; run < kRuns; ++run) {
            StoreDir dir;
            QVERIFY(dir.isValid());
            QVERIFY(writeFixture(ConfigIniPath(), largeConfig(fillerKeys)));
            OneProcessPerWrite other(ConfigIniPath());
            int ours = 0;
            while (other.writes() < kOtherWrites) {
                const int i = ++ours;
                const int otherBefore = other.writes();
                const QString key = QStringLiteral("Ours/Key%1").arg(i);
                // Each until it lands: a lock another process lets go of as it is looked at
                // may refuse one.
                for (int refused = 0;; ++refused) {
                    QVERIFY(refused < 100);
                    if (mark ? SetDiff(i) : CommitIniEdit(ConfigIniPath(), [&](QSettings &settings) {
                            settings.setValue(key, i);
                        }))
                        break;
                }
                // The mark, written again each time, is looked at once the process that may
                // have read the file before it has written.
                if (mark) {
                    other.waitForWritesAbove(otherBefore);
                    if (GetDiff() != i)
                        lost << QStringLiteral("run %1 mark %2").arg(run).arg(i);
                }
            }
            other.stop();
            QCOMPARE(other.failed(), 0);
            written += ours;
            const QVariantMap values = readBack(ConfigIniPath());
            for (int i = 1; i <= ours && !mark; ++i) {
                if (values.value(QStringLiteral("Ours/Key%1").arg(i)).toInt() != i)
                    lost << QStringLiteral("run %1 key %2").arg(run).arg(i);
            }
            for (int key = 0; key < other.writes(); ++key)
                QVERIFY2(values.contains(QStringLiteral("Other/Key%1").arg(key)), qPrintable(QString::number(key)));
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 of %2 lost: ").arg(lost.size()).arg(written) + lost.join(", ")));
    }

    // A kept write, tried without waiting (StoreRetry), beside a process that writes the file
    // through QSettings as fast as it can: each try looks at the lock once, and a try that finds
    // it free lands. Between tries the retry waits for the lock it met to be let go. Every try
    // refused is counted; a write that needed the lock free at two instants, or at every turn of
    // a redo, was refused thousands of times for as many keys.
    void keptWritesLandBesideBusyWriter()
    {
        constexpr int kKeys = 300;
        constexpr int kRefusedAtMost = kKeys;
        StoreDir dir;
        QVERIFY(dir.isValid());
        // Large enough that the other process holds the lock through much of its round.
        QVERIFY(writeFixture(ConfigIniPath(), largeConfig(1000)));
        QProcess busy;
        busy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        busy.start(QCoreApplication::applicationFilePath(), {kBusyArgument, ConfigIniPath()});
        QVERIFY(busy.waitForReadyRead(30000));
        QCOMPARE(busy.readLine(), QByteArray("writing\n"));
        const QByteArray lock = QFile::encodeName(ConfigIniPath() + ".lock");
        int refused = 0;
        for (int i = 0; i < kKeys && refused <= kRefusedAtMost; ++i) {
            for (;;) {
                const StoreRetry retry;
                if (CommitIniEdit(ConfigIniPath(), [i](QSettings &settings) {
                        settings.setValue(QStringLiteral("Kept/Key%1").arg(i), i);
                    }))
                    break;
                if (++refused > kRefusedAtMost)
                    break;
                struct stat info {};
                while (::stat(lock.constData(), &info) == 0)
                    QThread::yieldCurrentThread();
            }
        }
        busy.closeWriteChannel();
        QVERIFY(busy.waitForFinished(60000));
        QCOMPARE(busy.exitCode(), 0);
        QVERIFY2(refused <= kRefusedAtMost, qPrintable(QStringLiteral("more than %1 tries refused").arg(kRefusedAtMost)));
        qInfo("%d of %d tries refused", refused, refused + kKeys);
        const QVariantMap values = readBack(ConfigIniPath());
        for (int i = 0; i < kKeys; ++i)
            QCOMPARE(values.value(QStringLiteral("Kept/Key%1").arg(i)).toInt(), i);
    }

    // Another program's QSettings writes through a disk whose sync keeps the lock 150 ms,
    // beside the window's edits, while another copy of ours looks at the lock again and again
    // (as it does while it waits for it). A look that took the flock of the other's lock while
    // it was being made (made, its flock not yet taken) would leave it holding a lock without
    // its flock, which our next write takes for one left behind: both write at once.
    void neitherLosesKeysBesideASlowDisk()
    {
        constexpr int kOtherWrites = 20;
        StoreDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFixture(ConfigIniPath(), "[Config]\nDiff=0\n"));
        const LooksAtTheLock looks(ConfigIniPath() + ".lock");
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(),
                    {kSlowDiskArgument, ConfigIniPath(), QString::number(kOtherWrites)});
        QVERIFY(other.waitForStarted());
        int ours = 0;  // edits written; one that waited out its bound is no loss
        for (int written = 0; written < kOtherWrites; ++written) {
            const QString key = QStringLiteral("Ours/Key%1").arg(ours);
            if (CommitIniEdit(ConfigIniPath(), [&](QSettings &settings) { settings.setValue(key, ours); }))
                ++ours;
            // Each edit after the other program's next write: ours alone would keep it waiting.
            while (!other.canReadLine())
                QVERIFY(other.waitForReadyRead(30000));
            other.readLine();
        }
        QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished(30000));
        const QByteArray errors = other.readAllStandardError();
        QCOMPARE(other.exitStatus(), QProcess::NormalExit);
        QCOMPARE(other.exitCode(), 0);
        const QVariantMap values = readBack(ConfigIniPath());
        QStringList lost;
        for (int i = 0; i < ours; ++i) {
            if (values.value(QStringLiteral("Ours/Key%1").arg(i)).toInt() != i)
                lost << "ours " + QString::number(i);
        }
        for (int i = 0; i < kOtherWrites; ++i) {
            if (values.value(QStringLiteral("Other/Key%1").arg(i)).toInt() != i)
                lost << "other's " + QString::number(i);
        }
        QVERIFY2(!errors.contains("setNativeLocks failed"), errors.constData());
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(", ")));
    }

    // Two copies of ours, each editing many keys: neither takes the other's lock while it is
    // being made for one left behind, nor has its own making refused.
    void noEditRefusedBesideAnotherCopy()
    {
        constexpr int kKeys = 300;
        StoreDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFixture(ConfigIniPath(), "[Config]\nDiff=0\n"));
        QProcess copies[2];
        for (int i = 0; i < 2; ++i) {
            copies[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            copies[i].start(QCoreApplication::applicationFilePath(),
                            {kOursArgument, dir.path(), QStringLiteral("Copy%1").arg(i), QString::number(kKeys)});
        }
        for (QProcess &copy : copies) {
            QVERIFY(copy.waitForFinished(60000));
            QCOMPARE(copy.exitCode(), 0);
            QCOMPARE(copy.readAllStandardOutput(), QByteArray("0\n"));
        }
        const QVariantMap values = readBack(ConfigIniPath());
        for (int copy = 0; copy < 2; ++copy) {
            for (int i = 0; i < kKeys; ++i)
                QCOMPARE(values.value(QStringLiteral("Copy%1/Key%2").arg(copy).arg(i)).toInt(), i);
        }
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], kWriterArgument) == 0)
        return writeKeys(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], kOneKeyArgument) == 0)
        return writeOneKey(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && qstrcmp(argv[1], kBusyArgument) == 0)
        return writeUntilStopped(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], kSlowDiskArgument) == 0)
        return writeThroughASlowDisk(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 5 && qstrcmp(argv[1], kOursArgument) == 0)
        return writeAsOurs(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QByteArray(argv[4]).toInt());
    SharedWriterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharedwriter.moc"
