// Start-up of the real executable: one copy per product name, and the lock
// goes away with the process that held it.
#include "../unprivileged.h"
#include "dayofweek.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

// A program started under a file-size limit, with SIGXFSZ as the system sets it: it ends the
// process unless the program ignores it.
class LimitedProcess : public QProcess {
public:
    explicit LimitedProcess(rlim_t bytes) : m_bytes(bytes) {}

protected:
    void setupChildProcess() override
    {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = m_bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    rlim_t m_bytes;
};

class StartupTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtimeDir;

    // An installation of its own: the executable copied beside a description file.
    QString makeInstall(QTemporaryDir &dir, const QString &productName)
    {
        const QString exe = dir.path() + "/veskaro-config";
        if (!QFile::copy(APP_EXECUTABLE, exe))
            return QString();
        QSettings description(dir.path() + "/DefaultProfile.bin", QSettings::IniFormat);
        description.setValue("PROFILE/ProductName", productName);
        return exe;
    }

    // XDG_RUNTIME_DIR the test's runtime folder; or, with a `home`, HOME that folder (without
    // XDG_CACHE_HOME), TMPDIR `tmpDir` and XDG_RUNTIME_DIR `runtimeDir`, unset when empty.
    void start(QProcess &process, const QString &exe, const QString &home = QString(),
               const QString &tmpDir = QString(), const QString &runtimeDir = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (home.isEmpty()) {
            env.insert("XDG_RUNTIME_DIR", m_runtimeDir.path());
        } else {
            env.insert("HOME", home);
            env.remove("XDG_CACHE_HOME");
            env.insert("TMPDIR", tmpDir);
            if (runtimeDir.isEmpty())
                env.remove("XDG_RUNTIME_DIR");
            else
                env.insert("XDG_RUNTIME_DIR", runtimeDir);
        }
        process.setProcessEnvironment(env);
        process.start(exe, QStringList());
        QVERIFY(process.waitForStarted());
    }

    // Looks until `found` holds, `meanwhile` running between the looks; false when the process
    // ends first, or after ms, which only a hang takes.
    static bool lookWhileRunning(QProcess &process, int ms, const std::function<bool()> &found,
                                 const std::function<void()> &meanwhile = {})
    {
        QElapsedTimer timer;
        timer.start();
        do {
            if (found())
                return true;
            if (meanwhile)
                meanwhile();
        } while (!process.waitForFinished(50) && timer.elapsed() < ms);
        return false;
    }

    // True once the process holds its single-instance lock, an flock on a file of the runtime
    // folder (a line of /proc/locks: "1: FLOCK  ADVISORY  WRITE PID MAJOR:MINOR:INODE 0 EOF").
    bool holdsGuard(QProcess &process, const QString &runtimeFolder = QString())
    {
        const QString folder = runtimeFolder.isEmpty() ? m_runtimeDir.path() : runtimeFolder;
        const QByteArray pid = QByteArray::number(process.processId());
        return lookWhileRunning(process, 30000, [&] {
            QSet<QByteArray> inodes;
            for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
                struct stat info {};
                if (::stat(QFile::encodeName(file.filePath()).constData(), &info) == 0)
                    inodes << QByteArray::number(quint64(info.st_ino));
            }
            QFile locks("/proc/locks");
            if (!locks.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray &line : locks.readAll().split('\n')) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                if (fields.size() > 5 && fields.at(1) == "FLOCK" && fields.at(4) == pid
                    && inodes.contains(fields.at(5).split(':').value(2)))
                    return true;
            }
            return false;
        });
    }

    // True once the process catches the signal (SigCgt of /proc/PID/status): before that,
    // a slow start-up (sanitizers, a loaded machine) would simply be killed by it.
    // `meanwhile` runs between the looks.
    static bool catchesSignal(QProcess &process, int signal, int ms = 30000,
                              const std::function<void()> &meanwhile = {})
    {
        return lookWhileRunning(
            process, ms,
            [&] {
                QFile status(QString("/proc/%1/status").arg(process.processId()));
                if (!status.open(QIODevice::ReadOnly))
                    return false;
                for (const QByteArray &line : status.readAll().split('\n')) {
                    if (line.startsWith("SigCgt:")) {
                        const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
                        return (mask & (quint64(1) << (signal - 1))) != 0;
                    }
                }
                return false;
            },
            meanwhile);
    }

    // The runtime folder Qt makes for this user under `tmpDir` where XDG_RUNTIME_DIR is not set:
    // any user may make it first.
    static QString tempRuntimeFolder(const QString &tmpDir)
    {
        const passwd *entry = ::getpwuid(::geteuid());
        return tmpDir + "/runtime-" + (entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid()));
    }

    // The guard's folder where XDG_RUNTIME_DIR names none of the user's alone: in the home.
    static QString fallbackFolder(const QString &home) { return home + "/.cache/mousecfg-runtime"; }

    // What a second copy says: nothing, Qt's own lines on the runtime folder aside, which any
    // Qt program prints there.
    static QByteArray saidBesidesQt(const QByteArray &said)
    {
        QByteArray left;
        for (const QByteArray &line : said.split('\n')) {
            if (!line.isEmpty() && !line.startsWith("QStandardPaths: "))
                left += line + '\n';
        }
        return left;
    }

    // Runs `script` (with `argument` as $1) as nobody: empty, or why not.
    static QByteArray runAsNobody(const QString &script, const QString &argument)
    {
        NobodyProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("sh", {"-c", script, "sh", argument});
        if (!process.waitForFinished(30000))
            return "sh did not run: " + process.errorString().toUtf8();
        if (process.exitCode() == NobodyProcess::kCannotBecomeNobody)
            return "root cannot become nobody here";
        if (process.exitCode() != 0)
            return "nobody could not run " + script.toUtf8() + ": " + process.readAll();
        return QByteArray();
    }

    // Why `gid` is no group of the user's alone: the other users in it; empty when none is.
    static QByteArray othersInGroup(gid_t gid)
    {
        QByteArray others;
        if (const group *entry = ::getgrgid(gid)) {
            for (char *const *member = entry->gr_mem; *member; ++member) {
                const passwd *user = ::getpwnam(*member);
                if (!user || user->pw_uid != ::geteuid())
                    others += QByteArray(" ").append(*member);
            }
        }
        ::setpwent();
        while (const passwd *user = ::getpwent()) {
            if (user->pw_gid == gid && user->pw_uid != ::geteuid())
                others += QByteArray(" ").append(user->pw_name);
        }
        ::endpwent();
        return others.trimmed();
    }

private slots:
    // Where XDG_RUNTIME_DIR names no folder of the user's alone the lock lies in a folder of the
    // user's own in the home, which no other user can make first or fill with a file of theirs.
    void secondCopyExitsWithOne_data()
    {
        QTest::addColumn<QString>("runtimeDir");
        QTest::newRow("XDG_RUNTIME_DIR set") << "set";
        QTest::newRow("XDG_RUNTIME_DIR not set") << "unset";
        QTest::newRow("XDG_RUNTIME_DIR naming a missing folder") << "missing";
        QTest::newRow("XDG_RUNTIME_DIR another user's") << "another user's";
        // Left so by an earlier version, or by hand: another user could replace the lock.
        QTest::newRow("XDG_RUNTIME_DIR not set, the home's folder open to all") << "open to all";
    }
    void secondCopyExitsWithOne()
    {
        QFETCH(QString, runtimeDir);
        QTemporaryDir dir, home, tmp, other;
        const QString exe = makeInstall(dir, "Alpha");
        QVERIFY(!exe.isEmpty());
        QString given;
        if (runtimeDir == "missing") {
            // Gone with its parent, as /run/user/<id> after the session: Qt cannot make it either.
            given = tmp.path() + "/run/user";
        } else if (runtimeDir == "another user's") {
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QCOMPARE(::chown(QFile::encodeName(other.path()).constData(), kNobody, kNobody), 0);
            given = other.path();
        } else if (runtimeDir == "open to all") {
            const QString own = fallbackFolder(home.path());
            QVERIFY(QDir().mkpath(own));
            QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0777), 0);
        }
        const bool set = runtimeDir == "set";
        const QString folder = set ? m_runtimeDir.path() : fallbackFolder(home.path());
        const auto startCopy = [&](QProcess &process) {
            if (set)
                start(process, exe);
            else
                start(process, exe, home.path(), tmp.path(), given);
        };

        QProcess first;
        startCopy(first);
        QVERIFY(holdsGuard(first, folder));
        if (!set) {
            QCOMPARE(QDir(folder).entryList({"mousecfg-*.lock"}, QDir::Files).size(), 1);
            struct stat info {};
            QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
            QVERIFY(S_ISDIR(info.st_mode));
            QCOMPARE(int(info.st_mode & 07777), 0700);
            QCOMPARE(info.st_uid, ::geteuid());
            // Nothing made in a folder not trusted, nor where XDG_RUNTIME_DIR names none.
            if (!given.isEmpty())
                QVERIFY(QDir(given).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        }

        QProcess second;
        startCopy(second);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QCOMPARE(saidBesidesQt(second.readAllStandardError()), QByteArray());

        first.kill();
        first.waitForFinished();
    }

    // Another user who makes the user's runtime folder in the temporary folder first (Qt's
    // fallback for an unset XDG_RUNTIME_DIR) does not keep the program from starting.
    void anotherUsersTempRuntimeFolder_data()
    {
        QTest::addColumn<QString>("making");  // nobody's script, its path $1
        QTest::newRow("a folder") << "mkdir \"$1\"";
        QTest::newRow("a link to a folder") << "mkdir \"$1-elsewhere\" && ln -s \"$1-elsewhere\" \"$1\"";
        QTest::newRow("a dangling link") << "ln -s \"$1-nothing\" \"$1\"";
        QTest::newRow("a file") << "touch \"$1\"";
    }
    void anotherUsersTempRuntimeFolder()
    {
        QFETCH(QString, making);
        if (::geteuid() != 0)
            QSKIP("only root can act as another user");
        QTemporaryDir dir, home, tmp;
        const QString exe = makeInstall(dir, "Eta");
        QVERIFY(!exe.isEmpty());
        // A temporary folder every user may write, as /tmp.
        QCOMPARE(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
        const QByteArray closed = ClosedToNobody(tmp.path(), S_IWOTH | S_IXOTH);
        if (!closed.isEmpty())
            QSKIP(closed.constData());
        const QString taken = tempRuntimeFolder(tmp.path());
        const QByteArray failed = runAsNobody(making, taken);
        if (failed == "root cannot become nobody here")
            QSKIP(failed.constData());
        QVERIFY2(failed.isEmpty(), failed.constData());
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(taken).constData(), &info), 0);
        QCOMPARE(info.st_uid, kNobody);

        QProcess first;
        start(first, exe, home.path(), tmp.path());
        QVERIFY(holdsGuard(first, fallbackFolder(home.path())));
        QProcess second;
        start(second, exe, home.path(), tmp.path());
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 1);
        first.kill();
        first.waitForFinished();
    }

    // A guard that cannot be taken for another reason than a running copy: the user is told
    // why, and the program does not start. The folder in the home is used only when it is a
    // folder of the user's own, not a link, in a cache folder no other user may write (where
    // another user could make it first), and holds no lock file of another user.
    void guardNotTakenIsExplained_data()
    {
        QTest::addColumn<QString>("inTheWay");
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to a folder of the user's") << "link";
        QTest::newRow("a folder of another user") << "another user's";
        QTest::newRow("a cache folder others may write") << "shared cache";
        QTest::newRow("another user's lock file") << "another user's lock";
    }
    void guardNotTakenIsExplained()
    {
        QFETCH(QString, inTheWay);
        QTemporaryDir dir, home, tmp;
        const QString exe = makeInstall(dir, "Delta");
        QVERIFY(!exe.isEmpty());
        const QString own = fallbackFolder(home.path());
        QVERIFY(QDir().mkpath(QFileInfo(own).path()));
        const QByteArray path = QFile::encodeName(own);
        QString lock;
        if (inTheWay == "file") {
            QVERIFY(QFile(own).open(QIODevice::WriteOnly));
        } else if (inTheWay == "link") {
            QVERIFY(QDir().mkpath(home.path() + "/elsewhere"));
            QVERIFY(QFile::link(home.path() + "/elsewhere", own));
        } else if (inTheWay == "shared cache") {
            // As a cache in a shared tmpfs.
            QCOMPARE(::chmod(QFile::encodeName(QFileInfo(own).path()).constData(), 01777), 0);
        } else {
            if (::geteuid() != 0)
                QSKIP("only root can give a folder or file to another user");
            QVERIFY(QDir().mkpath(own));
            QCOMPARE(::chmod(path.constData(), 0700), 0);
            if (inTheWay == "another user's lock") {
                // Left while the folder was open to others: by a start of another copy here.
                QTemporaryDir otherDir;
                const QString other = makeInstall(otherDir, "Delta");
                QProcess first;
                start(first, other, home.path(), tmp.path());
                QVERIFY(holdsGuard(first, own));
                first.kill();
                first.waitForFinished();
                const QStringList locks = QDir(own).entryList({"mousecfg-*.lock"}, QDir::Files);
                QCOMPARE(locks.size(), 1);
                lock = own + '/' + locks.first();
                QCOMPARE(::chown(QFile::encodeName(lock).constData(), kNobody, kNobody), 0);
            } else {
                QCOMPARE(::chown(path.constData(), kNobody, kNobody), 0);
            }
        }
        const QByteArray told = "Cannot start: "
                                + (inTheWay == "shared cache"          ? QFileInfo(own).path().toLocal8Bit()
                                                                         + " is not a folder of the user's alone"
                                   : inTheWay == "another user's lock" ? "the lock " + lock.toLocal8Bit()
                                                                         + " is not a file of the user's own"
                                                                       : own.toLocal8Bit()
                                                                         + " is not a folder of the user's own");
        QProcess process;
        start(process, exe, home.path(), tmp.path());
        process.setReadChannel(QProcess::StandardError);
        QByteArray said;
        while (!said.contains(told) && process.waitForReadyRead(30000))
            said += process.readAllStandardError();
        QVERIFY2(said.contains(told), said.constData());
        QVERIFY(!QFileInfo::exists(dir.path() + "/Configs/Config.ini"));
        QVERIFY(QDir(home.path() + "/elsewhere").isEmpty());
        if (inTheWay == "shared cache")
            QVERIFY(!QFileInfo::exists(own));  // nothing made in a folder refused
        process.kill();  // its box waits for the user
        process.waitForFinished();
    }

    // Without XDG_RUNTIME_DIR the home's cache folder holds the guard's folder when it is the
    // user's alone: the user's own, and writable besides only by the user's own private group
    // (umask 002 under private user groups). Another user's folder, or one a group of other
    // users may write, stops the start, and nothing is made in it.
    void cacheFolderOfTheUsersAlone_data()
    {
        QTest::addColumn<QString>("owner");  // "self", or "nobody" (root only)
        QTest::addColumn<QString>("group");  // "own": the user's primary group; "nogroup": nobody's (root only)
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("used");
        QTest::newRow("the user's") << "self" << "own" << 0700 << true;
        QTest::newRow("the user's, writable by the user's own group") << "self" << "own" << 0775 << true;
        QTest::newRow("the user's, writable by a group of other users") << "self" << "nogroup" << 0775 << false;
        QTest::newRow("another user's") << "nobody" << "nogroup" << 0755 << false;
        QTest::newRow("another user's, open to all") << "nobody" << "nogroup" << 0777 << false;
    }
    void cacheFolderOfTheUsersAlone()
    {
        QFETCH(QString, owner);
        QFETCH(QString, group);
        QFETCH(int, mode);
        QFETCH(bool, used);
        const passwd *self = ::getpwuid(::geteuid());
        QVERIFY(self);
        const gid_t ownGroup = self->pw_gid;
        if (group == "own") {
            const QByteArray shared = othersInGroup(ownGroup);
            if (!shared.isEmpty())
                QSKIP(("the user's group is no private group here: " + shared).constData());
        } else if (::geteuid() != 0) {
            QSKIP("only root can give a folder to another user or to a group the user is not in");
        }
        QTemporaryDir dir, home, tmp;
        const QString exe = makeInstall(dir, "Theta");
        QVERIFY(!exe.isEmpty());
        const QString cache = QFileInfo(fallbackFolder(home.path())).path();
        QVERIFY(QDir().mkpath(cache));
        const QByteArray path = QFile::encodeName(cache);
        QCOMPARE(::chown(path.constData(), owner == "self" ? ::geteuid() : kNobody, group == "own" ? ownGroup : kNobody), 0);
        QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);

        QProcess process;
        start(process, exe, home.path(), tmp.path());
        if (used) {
            QVERIFY(holdsGuard(process, fallbackFolder(home.path())));
        } else {
            const QByteArray told = "Cannot start: " + path + " is not a folder of the user's alone";
            process.setReadChannel(QProcess::StandardError);
            QByteArray said;
            while (!said.contains(told) && process.waitForReadyRead(30000))
                said += process.readAllStandardError();
            QVERIFY2(said.contains(told), said.constData());
            QVERIFY(!QFileInfo::exists(fallbackFolder(home.path())));
        }
        process.kill();  // a refused start's box waits for the user
        process.waitForFinished();
    }

    void otherProductRunsBeside()
    {
        QTemporaryDir dirA, dirB;
        const QString exeA = makeInstall(dirA, "Alpha");
        const QString exeB = makeInstall(dirB, "Beta");
        QProcess a, b;
        start(a, exeA);
        QVERIFY(holdsGuard(a));
        start(b, exeB);
        QVERIFY(holdsGuard(b));
        a.kill();
        b.kill();
        a.waitForFinished();
        b.waitForFinished();
    }

    void crashedCopyDoesNotBlock()
    {
        QTemporaryDir dir;
        const QString exe = makeInstall(dir, "Gamma");
        QProcess first;
        start(first, exe);
        QVERIFY(holdsGuard(first));
        first.kill();  // no clean-up of its own
        QVERIFY(first.waitForFinished());

        QProcess next;
        start(next, exe);
        QVERIFY(holdsGuard(next));
        next.kill();
        next.waitForFinished();
    }

    // A copy killed while QSettings held Config.ini's lock left it empty. Kept 20 s old here,
    // short of the 30 s after which QLockFile calls an empty lock stale, the lock would hold
    // every QSettings write for as long as it is: the window comes up only because the start
    // removes it.
    void emptyLockDoesNotHoldTheStart()
    {
        QTemporaryDir dir;
        const QString exe = makeInstall(dir, "Epsilon");
        QVERIFY(!exe.isEmpty());
        const QByteArray lock = QFile::encodeName(dir.path() + "/Configs/Config.ini.lock");
        QVERIFY(QDir().mkpath(dir.path() + "/Configs"));
        QVERIFY(QFile(QString::fromUtf8(lock)).open(QIODevice::WriteOnly));
        const auto keepOld = [&lock] {
            timespec now {};
            ::clock_gettime(CLOCK_REALTIME, &now);
            const timespec times[2] = {{0, UTIME_OMIT}, {now.tv_sec - 20, now.tv_nsec}};
            ::utimensat(AT_FDCWD, lock.constData(), times, 0);
        };
        keepOld();
        QProcess process;
        start(process, exe);
        QVERIFY(catchesSignal(process, SIGTERM, 30000, keepOld));
        QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 0);
    }

    // Under a file-size limit smaller than Config.ini, the copies that reads write fail and
    // are reported ("File too large"); the program runs on and ends as usual.
    void startRunsUnderAFileSizeLimit()
    {
        QTemporaryDir dir;
        const QString exe = makeInstall(dir, "Zeta");
        QVERIFY(!exe.isEmpty());
        QByteArray text = "[Config]\nDiff=0\n[Other]\n";
        for (int i = 0; i < 200; ++i)
            text += "Key" + QByteArray::number(i) + "=a value that makes the file larger than the limit\n";
        const QString config = dir.path() + "/Configs/Config.ini";
        QVERIFY(QDir().mkpath(dir.path() + "/Configs"));
        {
            QFile file(config);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        }
        LimitedProcess process(rlim_t(text.size() / 4));
        start(process, exe);
        QVERIFY(catchesSignal(process, SIGTERM));
        QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardError().contains("File too large"));
        // A write past the limit failed whole: Config.ini was not cut to it.
        QFile file(config);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }

    // SIGTERM and SIGINT leave through the normal teardown, also with the warning box up.
    void terminateSignalsEndWithZero_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void terminateSignalsEndWithZero()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString exe = makeInstall(dir, "Delta");
        QProcess process;
        start(process, exe);
        QVERIFY(catchesSignal(process, signal));
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    void dayOfWeek_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("expected");
        QTest::newRow("2000-01-01 Saturday") << 2000 << 1 << 1 << 6;
        QTest::newRow("2000-02-29 Tuesday") << 2000 << 2 << 29 << 2;
        QTest::newRow("2026-12-10 Thursday") << 2026 << 12 << 10 << 4;
        QTest::newRow("1900-03-01 Thursday") << 1900 << 3 << 1 << 4;
    }
    void dayOfWeek()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, expected);
        QCOMPARE(DayOfWeek(year, month, day), expected);
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
