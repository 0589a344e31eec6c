// Files replaced whole through a temporary file beside them, on a real folder. The other
// processes some rows need are this test run again with the arguments of `holdOpen`,
// `openReplaced` or `commitTwice`.
#include "../lockholder.h"
#include "../unprivileged.h"
#include "filenames.h"
#include "iniedit.h"
#include "stagedfile.h"
#include "temporarynames.h"
#include "storefixture.h"

#include <QProcess>
#include <QSettings>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const char kHoldOpenArgument[] = "--hold-open";
const char kOpenReplacedArgument[] = "--open-replaced";
const char kCommitTwiceArgument[] = "--commit-twice";

// The other process: keeps the file open until its input closes. Prints "open" once it is.
int holdOpen(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    return SayThenWaitForInputToClose("open\n");
}

// The other process, as a desktop indexer or an audit tool: opens each file of process `pid`
// that a rename took `name` from, through /proc/<pid>/fd, again and again until its input
// closes. Prints "watching" once it begins, and at its end how many such opens it made.
int openReplaced(const QString &pid, const QString &name)
{
    const QByteArray fds = "/proc/" + pid.toLatin1() + "/fd/";
    const QByteArray replaced = QFile::encodeName(name) + " (deleted)";
    std::fputs("watching\n", stdout);
    std::fflush(stdout);
    qint64 opens = 0;
    for (pollfd input{0, POLLIN, 0}; ::poll(&input, 1, 0) == 0;) {
        DIR *folder = ::opendir(fds.constData());
        if (!folder)
            return 1;
        while (const dirent *entry = ::readdir(folder)) {
            const QByteArray link = fds + entry->d_name;
            char target[4096];
            const ssize_t size = ::readlink(link.constData(), target, sizeof target);
            if (size <= 0 || QByteArray(target, int(size)) != replaced)
                continue;
            // Many opens while it is there: one of them may come while the file is leased.
            for (int i = 0; i < 100; ++i) {
                const int fd = ::open(link.constData(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    break;
                struct stat info {};
                opens += ::fstat(fd, &info) == 0 && info.st_nlink == 0;
                ::close(fd);
            }
        }
        ::closedir(folder);
    }
    std::printf("%lld\n", opens);
    return 0;
}

// The other process, one that may not lease the file: two commits of new texts.
int commitTwice(const QString &path)
{
    for (const QByteArray text : {"first", "second"}) {
        StagedFile file(path);
        if (!file.write(text) || !file.commit())
            return 1;
    }
    return 0;
}

// The store's info lines logged while it lives; other messages go on to the handler that was
// there before.
class StoreInfoLines {
public:
    StoreInfoLines() { s_previous = qInstallMessageHandler(&StoreInfoLines::handle); }
    ~StoreInfoLines()
    {
        qInstallMessageHandler(s_previous);
        std::lock_guard<std::mutex> lock(s_mutex);
        s_lines.clear();
    }
    // Those naming `file`.
    QStringList about(const QString &file) const
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_lines.filter('"' + file + '"');
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type != QtInfoMsg || qstrcmp(context.category, "veskaro.store") != 0) {
            s_previous(type, context, text);
            return;
        }
        std::lock_guard<std::mutex> lock(s_mutex);
        s_lines << text;
    }

    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray contents(const QString &path)
{
    QByteArray text;
    return ReadWholeFile(path, text) ? text : QByteArray("unreadable");
}

bool makeLink(const QString &target, const QString &link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

} // namespace

class StagedFileTest : public QObject {
    Q_OBJECT
    QScopedPointer<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    // The target keeps its permissions; nothing else is left in the folder.
    void replacesTheFileWhole()
    {
        const QString target = m_dir->path() + "/Config.ini";
        QVERIFY(writeFixture(target, "old text, longer than the new one"));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        StagedFile file(target);
        QVERIFY(file.write("new"));
        QCOMPARE(contents(target), QByteArray("old text, longer than the new one"));
        QVERIFY(file.syncData());
        QVERIFY(file.commit());
        QCOMPARE(contents(target), QByteArray("new"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0640u);
        QCOMPARE(entries(m_dir->path()), QStringList{"Config.ini"});
    }

    // An edit QSettings makes reaches the file only at the commit, and a key written into the
    // file meanwhile (as the unsent mark is) is kept: the edit is made again on the new text.
    void iniEditStagedOverLaterChanges_data()
    {
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::newRow("unchanged") << false;
        QTest::newRow("changed before the commit") << true;
    }
    void iniEditStagedOverLaterChanges()
    {
        QFETCH(bool, changedMeanwhile);
        const QString target = m_dir->path() + "/Config.ini";
        QVERIFY(writeFixture(target, "[Config]\nCount=5\nName=old\n"));
        StagedWrites staged;
        int committed = 0;
        QVERIFY(StageIniEdit(
            target, [](QSettings &settings) { settings.setValue("Config/Name", "new"); }, staged, [&] { ++committed; }));
        QCOMPARE(contents(target), QByteArray("[Config]\nCount=5\nName=old\n"));
        if (changedMeanwhile) {
            StagedFile mark(target);
            QVERIFY(mark.write("[Config]\nCount=5\nDiff=1\nName=old\n") && mark.commit());
        }
        QVERIFY(staged.commit());
        QCOMPARE(committed, 1);
        const QSettings settings(target, QSettings::IniFormat);
        QCOMPARE(settings.value("Config/Name").toString(), QString("new"));
        QCOMPARE(settings.value("Config/Count").toInt(), 5);
        QCOMPARE(settings.value("Config/Diff").toInt(), changedMeanwhile ? 1 : 0);
        QCOMPARE(entries(m_dir->path()), QStringList{"Config.ini"});
    }

    // Links planted at the names our temporaries take next, the copy QSettings edits included,
    // are never written through: each temporary is a new file of ours.
    void plantedLinksNotWrittenThrough()
    {
        const QString target = m_dir->path() + "/Config.ini";
        QVERIFY(writeFixture(target, "[Config]\nName=old\n"));
        QTemporaryDir outside;
        const QString victim = outside.path() + "/victim";
        QVERIFY(writeFixture(victim, "not yours"));
        qint64 next = 0;
        {
            StagedFile probe(target);
            QVERIFY(probe.write(""));
            next = QFileInfo(probe.writtenPath()).fileName().section('.', 3, 3).chopped(1).toLongLong() + 1;
        }
        for (qint64 n = next; n < next + 20; ++n) {
            const QString name = m_dir->path() + '/' + StagedTempName(::getpid(), quint32(n));
            QVERIFY(QFile::link(victim, name));
            QVERIFY(QFile::link(victim, name + ".ini"));
        }
        StagedWrites staged;
        QVERIFY(StageIniEdit(target, [](QSettings &settings) { settings.setValue("Config/Name", "new"); }, staged));
        QVERIFY(staged.commit());
        QCOMPARE(contents(victim), QByteArray("not yours"));
        QCOMPARE(QSettings(target, QSettings::IniFormat).value("Config/Name").toString(), QString("new"));
    }

    // A sync the disk refuses stops the commit before any file takes its place: every file
    // keeps its old text, and none is recorded. The warning names the disk's error.
    void failedSyncKeepsTheOldFiles_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("the first file's sync") << "a.prof";
        QTest::newRow("the second file's sync") << "Config.ini";
    }
    void failedSyncKeepsTheOldFiles()
    {
        QFETCH(QString, failing);
        const QString firstFile = m_dir->path() + "/a.prof";
        const QString second = m_dir->path() + "/Config.ini";
        QVERIFY(writeFixture(firstFile, "old a"));
        QVERIFY(writeFixture(second, "old config"));
        StagedWrites staged;
        QStringList done;
        for (const QString &target : {firstFile, second}) {
            auto file = std::make_unique<StagedFile>(target);
            QVERIFY(file->write(target == firstFile ? "new a" : "new config"));
            staged.add(std::move(file), {}, [&done, target] { done << QFileInfo(target).fileName(); });
        }
        const QString failed = m_dir->path() + '/' + failing;
        QTest::ignoreMessage(QtWarningMsg, qPrintable("cannot sync \"" + failed + "\" : Input/output error"));
        SetSyncFailsForTesting([&](const QString &target) { return target == failed; });
        const bool committed = staged.commit();
        SetSyncFailsForTesting({});
        QVERIFY(!committed);
        QCOMPARE(done, QStringList());
        QCOMPARE(contents(firstFile), QByteArray("old a"));
        QCOMPARE(contents(second), QByteArray("old config"));
        QCOMPARE(entries(m_dir->path()), (QStringList{"Config.ini", "a.prof"}));
    }

    // A file written but never committed goes with its object.
    void uncommittedFileRemoved()
    {
        {
            StagedFile file(m_dir->path() + "/a.prof");
            QVERIFY(file.write("text"));
            QCOMPARE(entries(m_dir->path()).size(), 1);
        }
        QCOMPARE(entries(m_dir->path()), QStringList());
        StagedWrites staged;
        auto file = std::make_unique<StagedFile>(m_dir->path() + "/b.prof");
        QVERIFY(file->write("text"));
        staged.add(std::move(file));
        staged = StagedWrites();
        QCOMPARE(entries(m_dir->path()), QStringList());
    }

    // Disks that refuse: each failure is reported, and the folder keeps what it held.
    void refusedWritesLeaveNoTrace_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("written");
        QTest::newRow("read-only folder") << "read-only" << false;
        QTest::newRow("read-only file") << "read-only file" << false;
        QTest::newRow("folder that cannot be created") << "under a file" << false;
        QTest::newRow("a folder in the file's place") << "folder" << true;
    }
    void refusedWritesLeaveNoTrace()
    {
        QFETCH(QString, fault);
        QFETCH(bool, written);
        if (fault.startsWith("read-only"))
            RUN_ROW_AS_NOBODY_IF_ROOT();
        QString target = m_dir->path() + "/Configs/Config.ini";
        QVERIFY(QDir().mkpath(m_dir->path() + "/Configs"));
        if (fault == "read-only") {
            QVERIFY(QFile::setPermissions(m_dir->path() + "/Configs", QFile::ReadOwner | QFile::ExeOwner));
        } else if (fault == "read-only file") {
            QVERIFY(writeFixture(target, "x"));
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
        } else if (fault == "under a file") {  // root cannot make a folder there either
            QVERIFY(writeFixture(target, "x"));
            target += "/Profile/a.prof";
        } else {
            QVERIFY(writeFixture(target + "/inside", "x"));
        }
        const QStringList before = entries(m_dir->path() + "/Configs");

        StagedWrites staged;
        auto file = std::make_unique<StagedFile>(target);
        QCOMPARE(file->write("text"), written);
        if (written) {
            bool recorded = false;
            staged.add(std::move(file), {}, [&recorded] { recorded = true; });
            QVERIFY(!staged.commit());
            QVERIFY(!recorded);
        }
        QFile::setPermissions(m_dir->path() + "/Configs", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(entries(m_dir->path() + "/Configs"), before);
    }

    // A read where nothing can be written beside the file: the values are read, and nothing
    // is logged as a warning, since nothing is being written.
    void readsWarnOfNothing_data()
    {
        QTest::addColumn<bool>("folderReadOnly");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("read-only file") << false;
    }
    void readsWarnOfNothing()
    {
        QFETCH(bool, folderReadOnly);
        RUN_ROW_AS_NOBODY_IF_ROOT();
        const QString folder = m_dir->path() + "/Configs";
        const QString target = folder + "/Config.ini";
        QVERIFY(writeFixture(target, "[Config]\nCount=5\n"));
        QVERIFY(QFile::setPermissions(folderReadOnly ? folder : target,
                                      QFile::ReadOwner | (folderReadOnly ? QFile::ExeOwner : QFile::Permissions())));
        static int warnings;
        warnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
            warnings += type == QtWarningMsg;
        });
        int count = 0;
        ReadIniUncached(target, [&](const QSettings &settings) { count = settings.value("Config/Count").toInt(); });
        qInstallMessageHandler(previous);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(count, 5);
        QCOMPARE(warnings, 0);
    }

    // Every name the name check accepts saves, with the longest suffix we add; the temporary
    // name stays as short with the longest process id Debian gives (pid_max 4194304).
    void longestNamesSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("80 CJK characters") << QString(80, QChar(0x6F22));
        QTest::newRow("240 bytes of ASCII") << QString(kMaxFileNameBytes, 'a');
    }
    void longestNamesSave()
    {
        QFETCH(QString, name);
        QVERIFY(IsSafeFileName(name));
        QCOMPARE(name.toUtf8().size(), kMaxFileNameBytes);
        const QString target = m_dir->path() + "/" + name + ".MSMACRO";
        StagedFile file(target);
        QVERIFY(file.write("text"));
        QCOMPARE(QFileInfo(file.writtenPath()).absolutePath(), m_dir->path());
        QVERIFY(QFileInfo(file.writtenPath()).fileName().size() <= StagedTempName(4194303, 4294967295u).size());
        QVERIFY(file.commit());
        QCOMPARE(contents(target), QByteArray("text"));
        QCOMPARE(entries(m_dir->path()), QStringList{name + ".MSMACRO"});
        QCOMPARE(StagedFileOwner(StagedTempName(4194303, 4294967295u)), qint64(4194303));
    }

    // A target that is a symbolic link keeps being one: the file it leads to takes the text,
    // in that file's folder.
    void linksAreWrittenThrough_data()
    {
        QTest::addColumn<QString>("link");     // where the link points, relative or absolute
        QTest::addColumn<bool>("chained");     // through a second link
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("relative") << "../real/Game.prof" << false << true;
        QTest::newRow("absolute") << "REAL/Game.prof" << false << true;
        QTest::newRow("a link to a link") << "../real/Game.prof" << true << true;
        QTest::newRow("to a missing file") << "../real/Game.prof" << false << false;
    }
    void linksAreWrittenThrough()
    {
        QFETCH(QString, link);
        QFETCH(bool, chained);
        QFETCH(bool, targetExists);
        const QString linkFolder = m_dir->path() + "/Profile";
        const QString realFolder = m_dir->path() + "/real";
        QVERIFY(QDir().mkpath(linkFolder) && QDir().mkpath(realFolder));
        const QString real = realFolder + "/Game.prof";
        if (targetExists)
            QVERIFY(writeFixture(real, "old"));
        link.replace("REAL", realFolder);
        QString target = linkFolder + "/Game.prof";
        if (chained) {
            QCOMPARE(::symlink(QFile::encodeName(link).constData(), QFile::encodeName(linkFolder + "/inner.prof").constData()), 0);
            link = "inner.prof";
        }
        QCOMPARE(::symlink(QFile::encodeName(link).constData(), QFile::encodeName(target).constData()), 0);

        StagedWrites staged;
        auto file = std::make_unique<StagedFile>(target);
        QVERIFY(file->write("new"));
        staged.add(std::move(file));
        QVERIFY(staged.commit());
        QVERIFY(QFileInfo(target).isSymLink());
        QCOMPARE(contents(real), QByteArray("new"));
        QCOMPARE(contents(target), QByteArray("new"));
        QCOMPARE(entries(realFolder), QStringList{"Game.prof"});
        QCOMPARE(entries(linkFolder).size(), chained ? 2 : 1);
    }

    // In a sticky folder anyone may write, a link is followed only when it is the user's or the
    // folder owner's, as the kernel itself follows links there; another user's link is refused
    // and neither it nor the file it leads to changes.
    void sharedFolderLinks_data()
    {
        QTest::addColumn<uint>("folderMode");
        QTest::addColumn<bool>("folderOfNobody");
        QTest::addColumn<bool>("linkOfNobody");
        QTest::addColumn<bool>("followed");
        QTest::newRow("another user's, sticky 1777") << 01777u << false << true << false;
        QTest::newRow("our own, sticky 1777") << 01777u << false << false << true;
        QTest::newRow("the folder owner's, sticky 1777") << 01777u << true << true << true;
        QTest::newRow("another user's, 0777") << 0777u << false << true << true;
        QTest::newRow("another user's, sticky 1755") << 01755u << false << true << true;
    }
    void sharedFolderLinks()
    {
        QFETCH(uint, folderMode);
        QFETCH(bool, folderOfNobody);
        QFETCH(bool, linkOfNobody);
        QFETCH(bool, followed);
        if (::geteuid() != 0)
            QSKIP("giving a file to another user takes root");
        const QString shared = m_dir->path() + "/shared";
        const QString mine = m_dir->path() + "/mine";
        QVERIFY(QDir().mkpath(shared) && QDir().mkpath(mine));
        QVERIFY(writeFixture(mine + "/Game.prof", "old"));
        QVERIFY(writeFixture(m_dir->path() + "/source", "new"));
        const QString link = shared + "/out.prof";
        QVERIFY(makeLink(mine + "/Game.prof", link));
        const QByteArray folderName = QFile::encodeName(shared);
        QCOMPARE(::chmod(folderName.constData(), mode_t(folderMode)), 0);
        if (folderOfNobody)
            QCOMPARE(::chown(folderName.constData(), kNobody, kNobody), 0);
        if (linkOfNobody)
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), kNobody, kNobody), 0);
        QFile rule("/proc/sys/fs/protected_symlinks");
        if (rule.open(QIODevice::ReadOnly) && rule.readAll().trimmed() == "1") {
            const int fd = ::open(QFile::encodeName(link).constData(), O_RDONLY | O_CLOEXEC);
            QCOMPARE(fd >= 0, followed);  // the kernel's own judgement
            if (fd >= 0)
                ::close(fd);
        }
        bool refused = true;
        QCOMPARE(LinkedFile(link, &refused), followed ? mine + "/Game.prof" : link);
        QCOMPARE(refused, !followed);
        QCOMPARE(CopyIntoPlace(m_dir->path() + "/source", link), followed);
        QCOMPARE(contents(mine + "/Game.prof"), followed ? QByteArray("new") : QByteArray("old"));
        QCOMPARE(QFileInfo(link).symLinkTarget(), mine + "/Game.prof");
        QCOMPARE(entries(shared), QStringList{"out.prof"});
        QCOMPARE(entries(mine), QStringList{"Game.prof"});
    }

    // The folder of a link's end is never made: the file goes where the link leads, or nowhere.
    void linkEndsFolderIsNotMade()
    {
        const QString link = m_dir->path() + "/out.MSMACRO";
        QVERIFY(makeLink(m_dir->path() + "/missing/folder/out.MSMACRO", link));
        StagedFile file(link);
        QVERIFY(!file.write("text"));
        QVERIFY(!QFileInfo::exists(m_dir->path() + "/missing"));
        QCOMPARE(entries(m_dir->path()), QStringList{"out.MSMACRO"});
    }

    // A copy put where no file is: a file, a link (dangling too) or a file that appears while
    // the copy is written is kept as it is, and nothing is left beside it.
    void newFileKeepsWhatIsThere_data()
    {
        QTest::addColumn<QString>("there");  // what lies at the name: "", "file", "link", "dangling"
        QTest::addColumn<bool>("appears");   // a file is put there before the copy takes its place
        QTest::addColumn<int>("result");
        QTest::newRow("nothing there") << "" << false << int(NewFileCopy::Written);
        QTest::newRow("a file") << "file" << false << int(NewFileCopy::Exists);
        QTest::newRow("a link to a file") << "link" << false << int(NewFileCopy::Exists);
        QTest::newRow("a dangling link") << "dangling" << false << int(NewFileCopy::Exists);
        QTest::newRow("a file appears meanwhile") << "" << true << int(NewFileCopy::Exists);
    }
    void newFileKeepsWhatIsThere()
    {
        QFETCH(QString, there);
        QFETCH(bool, appears);
        QFETCH(int, result);
        const QString folder = m_dir->path() + "/out";
        const QString target = folder + "/m.MSMACRO";
        const QString end = m_dir->path() + "/end.MSMACRO";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFixture(m_dir->path() + "/source", "ours"));
        if (there == "file")
            QVERIFY(writeFixture(target, "theirs"));
        if (there == "link")
            QVERIFY(writeFixture(end, "theirs"));
        if (there == "link" || there == "dangling")
            QVERIFY(makeLink(end, target));
        if (appears)
            SetBeforeStagedCommitForTesting([](const QString &path) { writeFixture(path, "theirs"); });
        const NewFileCopy copy = CopyIntoNewFile(m_dir->path() + "/source", target);
        SetBeforeStagedCommitForTesting({});
        QCOMPARE(int(copy), result);
        QCOMPARE(entries(folder), QStringList{"m.MSMACRO"});
        QCOMPARE(QFileInfo(target).isSymLink(), there == "link" || there == "dangling");
        if (there == "dangling")
            QVERIFY(!QFileInfo::exists(end));
        else
            QCOMPARE(contents(target), result == int(NewFileCopy::Written) ? QByteArray("ours") : QByteArray("theirs"));
    }

    // A process that opens the files we replace through /proc/<pid>/fd, as desktop indexers and
    // audit tools do, breaks the lease a commit takes to see the old text's readers: the break's
    // signal ends nothing, and every commit lands.
    void leaseBreaksEndNothing()
    {
        const QString target = QDir(m_dir->path()).canonicalPath() + "/Config.ini";
        QVERIFY(writeFixture(target, "old"));
        QProcess opener;
        opener.start(QCoreApplication::applicationFilePath(), {kOpenReplacedArgument, QString::number(::getpid()), target});
        QVERIFY(opener.waitForReadyRead(30000));
        QCOMPARE(opener.readLine(), QByteArray("watching\n"));
        for (int i = 0; i < 2000; ++i) {
            const QByteArray text = QByteArray::number(i);
            StagedFile file(target);
            QVERIFY(file.write(text) && file.commit());
            QCOMPARE(contents(target), text);
        }
        opener.closeWriteChannel();
        QVERIFY(opener.waitForFinished(30000));
        QCOMPARE(opener.exitCode(), 0);
        const qint64 opens = opener.readAll().trimmed().toLongLong();
        QVERIFY2(opens > 0, "the other process never opened a replaced file");
    }

    // Another process keeps the file open past every wait (an editor, a stopped process): the
    // write returns all the same, while that process still holds the file.
    void writeReturnsBesideAnOpenFile()
    {
        const QString target = m_dir->path() + "/Config.ini";
        QVERIFY(writeFixture(target, "[Config]\nName=old\n"));
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {kHoldOpenArgument, target});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine(), QByteArray("open\n"));
        std::packaged_task<bool()> write(
            [&target] { return CommitIniEdit(target, [](QSettings &settings) { settings.setValue("Config/Name", "new"); }); });
        std::future<bool> written = write.get_future();
        std::thread writer(std::move(write));
        const bool returned = written.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        const bool held = holder.state() == QProcess::Running;
        holder.closeWriteChannel();  // lets a write that waits on it go
        writer.join();
        QVERIFY(holder.waitForFinished(30000));
        QVERIFY2(returned, "the write still waited after 30 s");
        QVERIFY(held);
        QVERIFY(written.get());
        QCOMPARE(QSettings(target, QSettings::IniFormat).value("Config/Name").toString(), QString("new"));
    }

    // A reader that keeps the replaced file open past the commit's wait, also one that reached
    // it by another name: the log says so once for the file, and the commits land.
    void slowReaderTold_data()
    {
        QTest::addColumn<bool>("throughAnotherName");
        QTest::newRow("by the file's name") << false;
        QTest::newRow("by another name") << true;
    }
    void slowReaderTold()
    {
        QFETCH(bool, throughAnotherName);
        const QString target = m_dir->path() + "/Config.ini";
        const QString otherName = m_dir->path() + "/other.ini";
        QVERIFY(writeFixture(target, "old"));
        const StoreInfoLines lines;
        for (const QByteArray text : {"first", "second"}) {
            if (throughAnotherName) {
                QFile::remove(otherName);
                QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(otherName).constData()), 0);
            }
            QFile reader(throughAnotherName ? otherName : target);
            QVERIFY(reader.open(QIODevice::ReadOnly));
            StagedFile file(target);
            QVERIFY(file.write(text) && file.commit());
            QCOMPARE(contents(target), text);
        }
        const QStringList told = lines.about(target);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains("still read after 200 ms"), qPrintable(told.first()));
    }

    // Another user's file, writable by us (a folder two users share): its readers cannot be
    // seen, which the log says, and the commit lands.
    void anotherUsersFileTold()
    {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user takes root");
        const QString target = m_dir->path() + "/Config.ini";
        QVERIFY(writeFixture(target, "old"));
        QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777), 0);
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0666), 0);
        const QByteArray closed = ClosedToNobody(QCoreApplication::applicationFilePath(), S_IXOTH)
                                  + ClosedToNobody(m_dir->path(), S_IWOTH | S_IXOTH);
        if (!closed.isEmpty())
            QSKIP(closed.constData());
        NobodyProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {kCommitTwiceArgument, target});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromUtf8(child.readAll());
        if (child.exitCode() == NobodyProcess::kCannotBecomeNobody)
            QSKIP("root cannot become nobody here");
        QVERIFY2(child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.count("another user's file") == 1, qPrintable(output));
        QCOMPARE(contents(target), QByteArray("second"));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], kHoldOpenArgument) == 0)
        return holdOpen(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], kOpenReplacedArgument) == 0)
        return openReplaced(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && qstrcmp(argv[1], kCommitTwiceArgument) == 0)
        return commitTwice(QString::fromLocal8Bit(argv[2]));
    StagedFileTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_stagedfile.moc"
