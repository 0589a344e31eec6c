// The installed program: cmake --install into a temporary prefix (with the simulated build as
// its test-only component), the files where a desktop looks for them, and the program run from
// a folder it may not write, with a fresh home: its settings go to the user's data folder.
#include "../unprivileged.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kName = PROGRAM_NAME;
const QString kId = PROGRAM_ID;
const QString kDesktopEntry = "/share/applications/" + kId + ".desktop";
const QString kMetainfo = "/share/metainfo/" + kId + ".metainfo.xml";

bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
                    && process.exitCode() == 0;
    const QByteArray text = process.readAll();
    if (output)
        *output = text;
    if (!ok)
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(' ')), text.constData());
    return ok;
}

bool install(const QString &prefix, const QString &component = QString())
{
    QStringList arguments{"--install", BUILD_DIR, "--prefix", prefix};
    if (!component.isEmpty())
        arguments << "--component" << component;
    return run(CMAKE_COMMAND, arguments);
}

bool makeReadOnly(const QString &dir, bool readOnly) { return run("chmod", {"-R", readOnly ? "a-w" : "u+w", dir}); }

// Every file under `dir` with its size and content digest, to see that nothing was written.
QStringList treeState(const QString &dir)
{
    QStringList state;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray digest;
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        state << path + " " + digest;
    }
    state.sort();
    return state;
}

// The simulated program's surroundings on a fresh home: it presses Apply once it is shown.
QProcessEnvironment freshHome(const QString &home, const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_SESSION_TYPE", "DISPLAY"})
        env.remove(name);
    env.insert("HOME", home);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MOUSESIM", "receiver");
    env.insert("MOUSESIM_APPLY", "1");
    return env;
}

// The first sample file missing from `data`'s Configs/, or empty when none is.
QString missingSampleFile(const QString &sample, const QString &data)
{
    QDirIterator it(sample, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next().mid(sample.size());
        if (!QFileInfo(data + "/Configs" + file).isFile())
            return file;
    }
    return QString();
}

// The simulated program started on a fresh home, both channels in one.
void startOn(QProcess &program, const QString &exe, const QString &home, const QString &runtime)
{
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setProcessEnvironment(freshHome(home, runtime));
    program.setWorkingDirectory(home);
    program.start(exe, QStringList());
}

// What the program says until its window came up and pressed Apply, it told why it cannot start,
// or it ended.
QByteArray awaitStart(QProcess &program)
{
    QByteArray said;
    const auto decided = [&said] {
        const int told = said.indexOf("Cannot start: ");
        return said.contains("applied\n") || (told >= 0 && said.indexOf('\n', told) > 0);
    };
    while (!decided() && program.waitForReadyRead(60000))
        said += program.readAll();
    return said;
}

// A start until its window pressed Apply, then its end: what it said, or why it did not start.
QByteArray startAndQuit(QProcess &program, const QString &exe, const QString &home, const QString &runtime)
{
    startOn(program, exe, home, runtime);
    QByteArray said = awaitStart(program);
    program.terminate();
    if (!program.waitForFinished(30000))
        said += "\n(did not end)";
    return said + program.readAll();
}

// Why nobody cannot reach the folders in `own` (to be given to nobody: the program and its
// home), or make the simulated mouse's files in the temporary folder: empty when it can.
QByteArray closedToNobody(const QStringList &own)
{
    QByteArray closed;
    for (const QString &folder : own) {
        if (closed.isEmpty())
            closed = ClosedToNobody(QFileInfo(folder).path(), S_IXOTH);
    }
    if (closed.isEmpty())
        closed = ClosedToNobody(QDir::tempPath(), S_IWOTH | S_IXOTH);
    return closed;
}

// The data folder of a fresh home, where the installed program keeps its settings.
QString dataFolder(const QString &home) { return home + "/.local/share/" + kName; }

// The lock a first start takes in the data folder while it sets Configs/ up.
QString setUpLock(const QString &home) { return dataFolder(home) + "/Configs.lock"; }

// The set-up lock held as another start of the user's holds it: its descriptor, or -1.
int holdSetUpLock(const QString &home)
{
    const int fd = ::open(QFile::encodeName(setUpLock(home)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True once `pid` has `path` open.
bool hasOpen(qint64 pid, const QString &path)
{
    const QString fds = QString("/proc/%1/fd").arg(pid);
    const QByteArray wanted = QFile::encodeName(path);
    for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t size = ::readlink(QFile::encodeName(fds + "/" + fd).constData(), target, sizeof target);
        if (size > 0 && QByteArray(target, int(size)) == wanted)
            return true;
    }
    return false;
}

// An flock on `path` held by nobody, as another user who may read it takes one.
class NobodysLock {
public:
    // False when nobody cannot open `path` (or cannot run at all).
    bool take(const QString &path)
    {
        // -o: the lock stays flock's own, not its command's.
        m_holder.setProcessChannelMode(QProcess::MergedChannels);
        m_holder.start("flock", {"-x", "-o", path, "sh", "-c", "echo held; exec cat"});
        QByteArray said;
        while (!said.contains("held\n") && m_holder.waitForReadyRead(30000))
            said += m_holder.readAll();
        m_said = said;
        return said.contains("held\n");
    }
    QByteArray said() const { return m_said; }
    bool cannotBecomeNobody() const
    {
        return m_holder.state() == QProcess::NotRunning && m_holder.exitCode() == NobodyProcess::kCannotBecomeNobody;
    }
    ~NobodysLock()
    {
        m_holder.closeWriteChannel();
        if (!m_holder.waitForFinished(30000))
            m_holder.kill();
        m_holder.waitForFinished();
    }

private:
    NobodyProcess m_holder;
    QByteArray m_said;
};

} // namespace

class InstallTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_prefix;

    QString shareDir() const { return m_prefix.path() + "/share/" + kName; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        QVERIFY(install(m_prefix.path()));
        // The simulated build only as its own component.
        QVERIFY(!QFileInfo::exists(m_prefix.path() + "/bin/" + kName + "-simulated"));
        QVERIFY(install(m_prefix.path(), "simulated"));
    }

    void cleanupTestCase() { makeReadOnly(m_prefix.path(), false); }

    void installedFiles()
    {
        const QString p = m_prefix.path();
        for (const QString &file : {"/bin/" + kName, "/bin/" + kName + "-simulated", "/share/" + kName + "/DefaultProfile.bin",
                                    "/share/" + kName + "/Configs/Config.ini",
                                    "/share/" + kName + "/Configs/Profile/DefaultProfile.prof",
                                    "/share/" + kName + "/skin/icon.ico", "/share/" + kName + "/lang/en.qm",
                                    "/share/" + kName + "/lang/fr.qm", QString("/lib/udev/rules.d/70-veskaro-m7.rules"),
                                    kDesktopEntry, kMetainfo})
            QVERIFY2(QFileInfo(p + file).isFile(), qPrintable(file));
        QVERIFY(QFileInfo(p + "/bin/" + kName).isExecutable());

        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is missing: scripts/setup installs desktop-file-utils");
        QByteArray output;
        QVERIFY(run(validator, {p + kDesktopEntry}, &output));
        QCOMPARE(output, QByteArray());
    }

    // The icon in each size a desktop looks up, drawn at that size.
    void icons_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void icons()
    {
        QFETCH(int, size);
        const QString icon = QString("%1/share/icons/hicolor/%2x%2/apps/%3.png").arg(m_prefix.path()).arg(size).arg(kName);
        const QImage image(icon);
        QCOMPARE(image.size(), QSize(size, size));
        // Scaled, not left blank: the icon's centre is drawn.
        QVERIFY(qAlpha(image.pixel(size / 2, size / 2)) > 0);
    }

    // The AppStream description: valid, and naming the installed desktop entry and icon.
    void metainfo()
    {
        QFile file(m_prefix.path() + kMetainfo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains("<id>" + kId + "</id>"));
        QVERIFY(text.contains("<launchable type=\"desktop-id\">" + kId + ".desktop</launchable>"));
        QVERIFY(text.contains("<icon type=\"stock\">" + kName + "</icon>"));
        const QString validator = QStandardPaths::findExecutable("appstreamcli");
        if (validator.isEmpty())
            QSKIP("appstreamcli is missing: scripts/setup installs appstream");
        QByteArray output;
        QVERIFY2(run(validator, {"validate", "--no-net", file.fileName()}, &output), output.constData());
    }

    // UDEV_RULES_DIR puts the rule where udev reads it, whatever the prefix; alone, as its own
    // component. (Without it the rule goes under the prefix: installedFiles.)
    void udevRulesDir()
    {
        QTemporaryDir build, prefix, rules;
        QVERIFY(run(CMAKE_COMMAND, {"-S", SOURCE_ROOT, "-B", build.path(), "-DBUILD_TESTING=OFF",
                                    "-DUDEV_RULES_DIR=" + rules.path() + "/rules.d"}));
        QVERIFY(run(CMAKE_COMMAND, {"--install", build.path(), "--prefix", prefix.path(), "--component", "udev"}));
        QVERIFY(QFileInfo(rules.path() + "/rules.d/70-veskaro-m7.rules").isFile());
        QVERIFY(!QFileInfo::exists(prefix.path() + "/lib"));
    }

    // Where the settings go: `layout` is the installed prefix, or a folder holding the
    // executable beside its assets, writable or not.
    void settingsFolder_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("left");  // what an earlier copy left in the data folder
        QTest::newRow("installed, read-only") << "installed" << true << QString();
        QTest::newRow("own folder, read-only") << "beside" << true << QString();
        QTest::newRow("own folder, writable") << "beside" << false << QString();
        // An earlier first start killed while it copied the sample settings.
        QTest::newRow("installed, partial copy left") << "installed" << true << "partial";
        // Two earlier first starts at once, by a version that let both copy: Configs/ lacks
        // sample files, its Config.ini cut short at a line, and a partial copy lies beside it.
        QTest::newRow("installed, partial copy beside Configs") << "installed" << true << "beside Configs";
        // The settings folder removed while the program ran: its next write made Configs/ anew
        // with a file of the user's.
        QTest::newRow("installed, Configs/ a write made anew") << "installed" << true << "written anew";
        // A copy killed while it held the locks of Config.ini and the profiles, just now.
        QTest::newRow("installed, empty locks of a killed copy") << "installed" << true << "empty locks";
    }
    void settingsFolder()
    {
        QFETCH(QString, layout);
        QFETCH(bool, readOnly);
        QFETCH(QString, left);
        QTemporaryDir home, runtime, portable;
        QString exe = m_prefix.path() + "/bin/" + kName + "-simulated";
        QString assets = shareDir();
        // root may write anywhere: there the program runs from its own read-only folder as nobody.
        const bool asNobody = layout == "beside" && readOnly && geteuid() == 0;
        if (layout == "beside") {
            QVERIFY(run("cp", {"-R", shareDir() + "/.", portable.path()}));
            QVERIFY(QFile::copy(exe, portable.path() + "/" + kName + "-simulated"));
            exe = portable.path() + "/" + kName + "-simulated";
            assets = portable.path();
        }
        const QString assetRoot = layout == "beside" ? portable.path() : m_prefix.path();
        if (asNobody) {
            const QByteArray closed = closedToNobody({portable.path(), home.path(), runtime.path()});
            if (!closed.isEmpty())
                QSKIP(("root may write to a read-only folder, and " + closed).constData());
            const QString owner = QString("%1:%1").arg(kNobody);
            QVERIFY(run("chown", {"-R", owner, home.path(), runtime.path(), portable.path()}));
        }
        QVERIFY(makeReadOnly(assetRoot, readOnly));
        const QStringList before = treeState(assetRoot);
        const QString homeConfigs = home.path() + "/.local/share/" + kName + "/Configs";
        const QString partial = homeConfigs + ".partial";
        if (left == "partial" || left == "beside Configs") {
            // A sample file cut short, and a file of no sample.
            QVERIFY(QDir().mkpath(partial + "/Profile"));
            for (const char *name : {"/Config.ini", "/Stale.ini"}) {
                QFile stale(partial + name);
                QVERIFY(stale.open(QIODevice::WriteOnly));
                QVERIFY(stale.write("[Config]\nDi") > 0);
            }
        }
        // A macro of the user's at a sample's name: kept as it is.
        const QString ownMacro = homeConfigs + "/MacroDB/Copy Paste.MSMACRO";
        const QByteArray ownMacroText = "[Setting]\nCount=0\n";
        if (left == "written anew") {
            QVERIFY(QDir().mkpath(QFileInfo(ownMacro).path()));
            QFile macro(ownMacro);
            QVERIFY(macro.open(QIODevice::WriteOnly) && macro.write(ownMacroText) > 0);
        }
        if (left == "beside Configs" || left == "empty locks") {
            QVERIFY(QDir().mkpath(QFileInfo(homeConfigs).path()));
            QVERIFY(run("cp", {"-R", shareDir() + "/Configs", homeConfigs}));
            QVERIFY(makeReadOnly(homeConfigs, false));
            if (left == "beside Configs") {
                QVERIFY(QDir(homeConfigs + "/Profile").removeRecursively());
                QVERIFY(QFile::remove(homeConfigs + "/LangConfig.ini"));
                QFile config(homeConfigs + "/Config.ini");
                QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate) && config.write("[Config]\nAngleValue=0\nBattery=80\n") > 0);
                QFile macro(ownMacro);
                QVERIFY(macro.open(QIODevice::WriteOnly | QIODevice::Truncate) && macro.write(ownMacroText) > 0);
            } else {
                QStringList locks{homeConfigs + "/Config.ini.lock"};
                for (const QString &profile : QDir(homeConfigs + "/Profile").entryList({"*.prof"}, QDir::Files))
                    locks << homeConfigs + "/Profile/" + profile + ".lock";
                for (const QString &lock : locks)
                    QVERIFY(QFile(lock).open(QIODevice::WriteOnly));
            }
        }

        QProcessEnvironment env = freshHome(home.path(), runtime.path());
        // The log sets the simulated mouse up before the program's own statics: the mouse must
        // still be found, and the Apply must reach it.
        const QString reportLog = home.path() + "/reports.log";
        env.insert("MOUSESIM_LOG", reportLog);
        std::unique_ptr<QProcess> started(asNobody ? new NobodyProcess : new QProcess);
        QProcess &program = *started;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.start(exe, QStringList());
        QVERIFY(program.waitForStarted());
        QByteArray said;
        while (!said.contains("applied\n") && program.waitForReadyRead(60000))
            said += program.readAllStandardOutput();
        if (asNobody && program.state() == QProcess::NotRunning
            && program.exitCode() == NobodyProcess::kCannotBecomeNobody)
            QSKIP("root may write to a read-only folder, and cannot become nobody here");
        QByteArray errors = program.readAllStandardError();
        QVERIFY2(said.contains("shown\n"), errors.constData());
        QVERIFY2(said.contains("applied\n"), errors.constData());
        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        errors += program.readAllStandardError();
        // The killed copy's locks went before anything was written: no write waited for them.
        if (left == "empty locks")
            QVERIFY2(!errors.contains("cannot lock") && !errors.contains("not written"), errors.constData());
        makeReadOnly(assetRoot, false);
        QFile reports(reportLog);
        QVERIFY(reports.open(QIODevice::ReadOnly));
        QVERIFY2(reports.readAll().contains(" received /dev/hidraw-sim-receiver-1 "), "no report reached the mouse");

        // The sample device says Diff=1; only a successful write job writes 0.
        const bool apart = readOnly || layout == "installed";
        const QString data = apart ? home.path() + "/.local/share/" + kName : assets;
        QCOMPARE(QSettings(data + "/Configs/Config.ini", QSettings::IniFormat).value("Config/Diff").toInt(), 0);
        QVERIFY(QFileInfo(data + "/Configs/Profile/Profile 1.prof").isFile());
        QVERIFY(QFileInfo(data + "/Configs/LangConfig.ini").isFile());
        // Copied from a read-only install, yet the user's to write (root would write regardless).
        QVERIFY(QFileInfo(data + "/Configs/MacroDB/Copy Paste.MSMACRO").permissions() & QFileDevice::WriteOwner);
        QVERIFY(!QFileInfo::exists(data + "/Configs.partial"));
        // Every sample file copied, and nothing of a partial copy left before.
        QDirIterator sample(assets + "/Configs", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (sample.hasNext()) {
            const QString file = sample.next().mid(assets.size());
            QVERIFY2(QFileInfo(data + file).isFile(), qPrintable(file));
        }
        QVERIFY(!QFileInfo::exists(data + "/Configs/Stale.ini"));
        if (left == "beside Configs" || left == "written anew") {
            QFile macro(ownMacro);
            QVERIFY(macro.open(QIODevice::ReadOnly));
            QCOMPARE(macro.readAll(), ownMacroText);
        }
        if (apart)
            QCOMPARE(treeState(assetRoot), before);
        else
            QVERIFY(!QFileInfo::exists(home.path() + "/.local/share/" + kName));
    }

    // An autostart and a click on a fresh home, in a few rounds: whichever copy runs, it runs
    // on the whole sample settings, and the other ends.
    void twoFirstStartsAtOnce()
    {
        const QString exe = m_prefix.path() + "/bin/" + kName + "-simulated";
        const QString sample = shareDir() + "/Configs";
        for (int round = 0; round < 4; ++round) {
            QTemporaryDir home, runtime;
            const QProcessEnvironment env = freshHome(home.path(), runtime.path());
            QProcess copies[2];
            for (QProcess &copy : copies) {
                copy.setProcessEnvironment(env);
                copy.setWorkingDirectory(home.path());
                copy.start(exe, QStringList());
            }
            int ended = 0;
            for (QProcess &copy : copies) {
                QVERIFY(copy.waitForStarted());
                QByteArray said;
                while (!said.contains("applied\n") && copy.state() == QProcess::Running && copy.waitForReadyRead(60000))
                    said += copy.readAllStandardOutput();
                if (said.contains("applied\n"))
                    continue;
                QVERIFY(copy.state() == QProcess::NotRunning || copy.waitForFinished(60000));
                QCOMPARE(copy.exitCode(), 1);
                ++ended;
            }
            QCOMPARE(ended, 1);
            for (QProcess &copy : copies) {
                copy.terminate();
                QVERIFY(copy.state() == QProcess::NotRunning || copy.waitForFinished(30000));
            }
            const QString data = home.path() + "/.local/share/" + kName + "/Configs";
            QDirIterator it(sample, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next().mid(sample.size());
                QVERIFY2(QFileInfo(data + file).isFile(), qPrintable(QString("round %1: %2").arg(round).arg(file)));
            }
            QVERIFY(!QFileInfo::exists(data + ".partial"));
        }
    }

    // Two products installed apart share the data folder. Their first starts at once, while
    // another start holds the set-up lock, both wait for it without making Configs/, then come
    // up on the whole sample settings.
    void firstStartsOfTwoProducts()
    {
        QTemporaryDir otherPrefix, home, runtime;
        QVERIFY(run("cp", {"-R", m_prefix.path() + "/.", otherPrefix.path()}));
        QVERIFY(makeReadOnly(otherPrefix.path(), false));
        QFile description(otherPrefix.path() + "/share/" + kName + "/DefaultProfile.bin");
        QVERIFY(description.open(QIODevice::ReadOnly));
        QByteArray text = description.readAll();
        description.close();
        QVERIFY(text.contains("\nProductName="));
        text.replace("\nProductName=", "\nProductName=Other ");
        QVERIFY(description.open(QIODevice::WriteOnly | QIODevice::Truncate) && description.write(text) == text.size());
        description.close();

        const QString data = dataFolder(home.path());
        QVERIFY(QDir().mkpath(data));
        const QString lockPath = setUpLock(home.path());
        const int held = holdSetUpLock(home.path());
        QVERIFY(held >= 0);

        QProcess copies[2];
        const QString exes[2] = {m_prefix.path() + "/bin/" + kName + "-simulated",
                                 otherPrefix.path() + "/bin/" + kName + "-simulated"};
        for (int i = 0; i < 2; ++i)
            startOn(copies[i], exes[i], home.path(), runtime.path());
        for (QProcess &copy : copies)
            QVERIFY(copy.waitForStarted());
        // Both wait on the lock (have it open), and neither made Configs/ meanwhile.
        QElapsedTimer timer;
        timer.start();
        bool waiting = false;
        while (!waiting && timer.elapsed() < 60000) {
            waiting = hasOpen(copies[0].processId(), lockPath) && hasOpen(copies[1].processId(), lockPath);
            QVERIFY2(!QFileInfo::exists(data + "/Configs"), "Configs/ made while the set-up lock was held");
            for (QProcess &copy : copies)
                QVERIFY2(copy.state() == QProcess::Running, copy.readAll().constData());
            if (!waiting)
                copies[0].waitForFinished(20);
        }
        ::close(held);
        QVERIFY(waiting);

        for (QProcess &copy : copies) {
            const QByteArray said = awaitStart(copy);
            QVERIFY2(said.contains("applied\n"), said.constData());
        }
        for (QProcess &copy : copies) {
            copy.terminate();
            QVERIFY(copy.waitForFinished(30000));
        }
        const QString missing = missingSampleFile(shareDir() + "/Configs", data);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY(!QFileInfo::exists(data + "/Configs.partial"));
    }

    // A whole Configs/ beside a partial copy that cannot be removed (the data folder read-only):
    // the start says so and goes on.
    void partialCopyThatCannotBeRemoved()
    {
        QTemporaryDir prefix, home, runtime;
        QString exe = m_prefix.path() + "/bin/" + kName + "-simulated";
        // root removes it regardless: there a copy of the installation runs as nobody, on
        // nobody's home.
        const bool asNobody = ::geteuid() == 0;
        std::unique_ptr<QProcess> first(asNobody ? new NobodyProcess : new QProcess);
        std::unique_ptr<QProcess> next(asNobody ? new NobodyProcess : new QProcess);
        if (asNobody) {
            QVERIFY(run("cp", {"-R", m_prefix.path() + "/.", prefix.path()}));
            exe = prefix.path() + "/bin/" + kName + "-simulated";
            const QByteArray closed = closedToNobody({prefix.path(), home.path(), runtime.path()});
            if (!closed.isEmpty())
                QSKIP(("root removes anything, and " + closed).constData());
            QVERIFY(run("chown", {"-R", QString("%1:%1").arg(kNobody), prefix.path(), home.path(), runtime.path()}));
        }
        const QByteArray firstSaid = startAndQuit(*first, exe, home.path(), runtime.path());
        if (asNobody && first->exitCode() == NobodyProcess::kCannotBecomeNobody)
            QSKIP("root removes anything, and cannot become nobody here");
        QVERIFY2(firstSaid.contains("applied\n"), firstSaid.constData());
        const QString data = dataFolder(home.path());
        const QString partial = data + "/Configs.partial";
        QVERIFY(QDir().mkpath(partial));
        QVERIFY(QFile(partial + "/Config.ini").open(QIODevice::WriteOnly));
        if (asNobody)
            QVERIFY(run("chown", {"-R", QString("%1:%1").arg(kNobody), partial}));
        const QByteArray folder = QFile::encodeName(data);
        QCOMPARE(::chmod(folder.constData(), 0555), 0);

        const QByteArray said = startAndQuit(*next, exe, home.path(), runtime.path());
        ::chmod(folder.constData(), 0755);
        QVERIFY2(said.contains("applied\n"), said.constData());
        QVERIFY2(said.contains(QFile::encodeName(partial)) && said.contains("stays"), said.constData());
        QCOMPARE(next->exitCode(), 0);
        QVERIFY(QFileInfo(partial).isDir());
        const QString missing = missingSampleFile(shareDir() + "/Configs", data);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // A start on settings already set up has no work to wait for: it comes up while another
    // start holds the set-up lock, as long as that one may.
    void setUpSettingsTakeNoLock()
    {
        const QString exe = m_prefix.path() + "/bin/" + kName + "-simulated";
        QTemporaryDir home, runtime;
        const QString data = dataFolder(home.path());
        QProcess first;
        const QByteArray firstSaid = startAndQuit(first, exe, home.path(), runtime.path());
        QVERIFY2(firstSaid.contains("applied\n"), firstSaid.constData());
        const int held = holdSetUpLock(home.path());
        QVERIFY(held >= 0);
        QProcess program;
        startOn(program, exe, home.path(), runtime.path());
        const QByteArray said = awaitStart(program);
        ::close(held);
        QVERIFY2(said.contains("applied\n"), said.constData());
        program.terminate();
        QVERIFY(program.waitForFinished(30000));
    }

    // Another user who may read the home holds what they can of the data folder (the folder's
    // own flock, and any file there they may open) while a first start sets Configs/ up, and
    // while a later one finishes a set-up left undone: neither waits on them, and Configs/ ends
    // whole.
    void anotherUserCannotHoldTheFirstStart()
    {
        if (::geteuid() != 0)
            QSKIP("only root can act as another user");
        const QString exe = m_prefix.path() + "/bin/" + kName + "-simulated";
        QTemporaryDir home, runtime;
        const QString data = dataFolder(home.path());
        QVERIFY(QDir().mkpath(data));
        // A home others may read, as many are.
        for (QString folder = data; folder.startsWith(home.path()); folder = QFileInfo(folder).path())
            QVERIFY(QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadOther
                                                      | QFileDevice::ExeOther));
        const QByteArray closed = ClosedToNobody(data, S_IROTH | S_IXOTH);
        if (!closed.isEmpty())
            QSKIP(closed.constData());
        NobodysLock onFolder;
        if (!onFolder.take(data) && onFolder.cannotBecomeNobody())
            QSKIP("root cannot become nobody here");
        QVERIFY2(onFolder.said().contains("held\n"), onFolder.said().constData());

        std::vector<std::unique_ptr<NobodysLock>> onFiles;
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                // A set-up left undone: a partial copy beside a Configs/ a write made anew, after
                // the folder was removed, which lacks the sample's files and keys.
                QVERIFY(QDir().mkpath(data + "/Configs.partial"));
                QVERIFY(QDir(data + "/Configs").removeRecursively() && QDir().mkpath(data + "/Configs"));
                QFile config(data + "/Configs/Config.ini");
                QVERIFY(config.open(QIODevice::WriteOnly) && config.write("[Config]\nDiff=0\n") > 0);
                config.close();
                const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
                for (const QString &name : QDir(data).entryList(all)) {
                    onFiles.emplace_back(new NobodysLock);
                    onFiles.back()->take(data + "/" + name);
                }
            }
            QProcess program;
            startOn(program, exe, home.path(), runtime.path());
            const QByteArray said = awaitStart(program);
            QVERIFY2(said.contains("applied\n"), qPrintable(QString("round %1: ").arg(round) + QString::fromLocal8Bit(said)));
            program.terminate();
            QVERIFY(program.waitForFinished(30000));
            const QString missing = missingSampleFile(shareDir() + "/Configs", data);
            QVERIFY2(missing.isEmpty(), qPrintable(QString("round %1: %2").arg(round).arg(missing)));
            QVERIFY(!QFileInfo::exists(data + "/Configs.partial"));
        }
    }

    // A first start that cannot set Configs/ up says why and, its box closed, ends with 1
    // without a window, so that the window makes no Configs/ of its own without the sample
    // files; the next start, the obstacle gone, sets it up whole. The set-up lock is a file of
    // the user's own: a link at its name is not followed, another user's file not used. A
    // Configs/ or partial copy of another user's is not written into.
    void setUpThatCannotBeDoneStopsTheStart_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("told");  // what the box says of it
        QTest::newRow("a file where the partial copy goes") << "partial" << "is not a folder";
        QTest::newRow("a link at the set-up lock's name") << "link" << "is a link, not a file of the user's own";
        QTest::newRow("another user's file at the set-up lock's name") << "another user's" << "is not a file of the user's own";
        QTest::newRow("a link to nothing at Configs") << "dangling Configs" << "is a link to %1, which does not exist";
        QTest::newRow("another user's Configs/") << "another user's Configs" << "is another user's folder";
        QTest::newRow("another user's partial copy") << "another user's partial" << "is another user's folder";
    }
    void setUpThatCannotBeDoneStopsTheStart()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, told);
        const QString exe = m_prefix.path() + "/bin/" + kName + "-simulated";
        QTemporaryDir home, runtime;
        const QString data = dataFolder(home.path());
        QVERIFY(QDir().mkpath(data));
        const QString elsewhere = home.path() + "/elsewhere";
        QString inTheWay = setUpLock(home.path());
        if (obstacle.startsWith("another user's") && ::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        if (obstacle == "partial") {
            inTheWay = data + "/Configs.partial";
            QFile file(inTheWay);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("in the way\n") > 0);
        } else if (obstacle == "link") {
            QVERIFY(QFile::link(elsewhere, inTheWay));
        } else if (obstacle == "dangling Configs") {
            inTheWay = data + "/Configs";
            QVERIFY(QFile::link(elsewhere, inTheWay));
        } else if (obstacle == "another user's") {
            QFile file(inTheWay);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            const QByteArray path = QFile::encodeName(inTheWay);
            QCOMPARE(::chmod(path.constData(), 0666), 0);
            QCOMPARE(::chown(path.constData(), kNobody, kNobody), 0);
        } else {
            // Left by another user in a data folder others may write.
            inTheWay = data + (obstacle == "another user's Configs" ? "/Configs" : "/Configs.partial");
            QVERIFY(QDir().mkpath(inTheWay));
            const QByteArray path = QFile::encodeName(inTheWay);
            QCOMPARE(::chmod(path.constData(), 0777), 0);
            QCOMPARE(::chown(path.constData(), kNobody, kNobody), 0);
            QCOMPARE(::chmod(QFile::encodeName(data).constData(), 0777), 0);
        }

        QProcess program;
        startOn(program, exe, home.path(), runtime.path());
        const QByteArray said = awaitStart(program);
        const QByteArray why = "Cannot start: cannot set up the settings folder " + QFile::encodeName(data) + "/Configs: ";
        const QByteArray what = QFile::encodeName(inTheWay + ' ' + (told.contains("%1") ? told.arg(elsewhere) : told));
        QVERIFY2(said.contains(why) && said.contains(what), said.constData());
        QVERIFY(program.waitForFinished(30000));
        const QByteArray after = said + program.readAll();
        QVERIFY2(after.contains("box closed\n"), after.constData());
        // In the font the window shows, as the sample settings name it, before any are set up.
        const QString family = QSettings(shareDir() + "/Configs/Config.ini", QSettings::IniFormat).value("FONT_LIST/FONT_0").toString();
        QVERIFY(!family.isEmpty());
        QVERIFY2(after.contains("box font: " + family.toUtf8() + '\n'), after.constData());
        QVERIFY2(!after.contains("shown\n"), after.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY(!QFileInfo::exists(data + "/Configs/Config.ini"));
        if (!inTheWay.endsWith("/Configs"))
            QVERIFY(!QFileInfo::exists(data + "/Configs"));
        QVERIFY(!QFileInfo::exists(elsewhere));

        QVERIFY(QFileInfo(inTheWay).isDir() && !QFileInfo(inTheWay).isSymLink() ? QDir(inTheWay).removeRecursively()
                                                                               : QFile::remove(inTheWay));
        QProcess next;
        startOn(next, exe, home.path(), runtime.path());
        const QByteArray nextSaid = awaitStart(next);
        QVERIFY2(nextSaid.contains("applied\n"), nextSaid.constData());
        next.terminate();
        QVERIFY(next.waitForFinished(30000));
        const QString missing = missingSampleFile(shareDir() + "/Configs", data);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
