#pragma once
// Rows about read-only files and folders, for the build machines that run the tests as root:
// root writes anywhere, so there such a row runs again, by the same test executable in a
// child process as the user nobody, and the child's run is the row's verdict. A program a
// row starts can run as nobody the same way. Where root cannot become nobody (a user
// namespace without that user), or nobody cannot reach the test executable or the temporary
// folder (a build or a TMPDIR in a folder closed to others), the rows skip.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

// nobody and nogroup on Debian.
constexpr uid_t kNobody = 65534;

// Why nobody cannot use path with the rights `need` (S_IROTH, S_IWOTH, S_IXOTH bits): the
// first folder on the way it may not pass, or path itself; empty when it can.
inline QByteArray ClosedToNobody(const QString &path, mode_t need)
{
    const auto has = [](const QString &at, mode_t rights) {
        struct stat info {};
        if (::stat(QFile::encodeName(at).constData(), &info) != 0)
            return false;
        const int shift = info.st_uid == kNobody ? 6 : info.st_gid == gid_t(kNobody) ? 3 : 0;
        return ((info.st_mode >> shift) & rights) == rights;
    };
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QString folder = "/";
    for (const QString &part : absolute.split('/', Qt::SkipEmptyParts)) {
        if (!has(folder, S_IXOTH))
            return "nobody cannot pass " + QFile::encodeName(folder) + " on the way to " + QFile::encodeName(absolute);
        folder = QDir(folder).filePath(part);
    }
    if (!has(absolute, need))
        return "nobody may not use " + QFile::encodeName(absolute);
    return QByteArray();
}

// A process that runs as nobody, without root's groups.
class NobodyProcess : public QProcess {
public:
    // Its exit code when the child could not become nobody.
    static constexpr int kCannotBecomeNobody = 77;

protected:
    // In the forked child, before the program is run.
    void setupChildProcess() override
    {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(kCannotBecomeNobody);
    }
};

struct RowAsNobody {
    enum Outcome { Passed, Failed, CannotBecomeNobody, CannotReach } outcome = Failed;
    QByteArray output;  // the reason, when nobody could not run the row
};

// The current test row, run again as nobody by this test executable.
inline RowAsNobody RunRowAsNobody()
{
    QString row = QString::fromUtf8(QTest::currentTestFunction());
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    RowAsNobody run;
    // The row makes its files in the temporary folder.
    run.output = ClosedToNobody(QCoreApplication::applicationFilePath(), S_IXOTH);
    if (run.output.isEmpty())
        run.output = ClosedToNobody(QDir::tempPath(), S_IWOTH | S_IXOTH);
    if (!run.output.isEmpty()) {
        run.outcome = RowAsNobody::CannotReach;
        return run;
    }
    NobodyProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {tag.isEmpty() ? row : row + ':' + tag});
    if (!child.waitForFinished(300000)) {
        if (child.error() == QProcess::FailedToStart)
            run.outcome = RowAsNobody::CannotReach;
        run.output = "nobody could not run " + QCoreApplication::applicationFilePath().toUtf8()
                     + " (the build folder must be readable by others): " + child.errorString().toUtf8();
        return run;
    }
    run.output = child.readAll();
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == NobodyProcess::kCannotBecomeNobody) {
        run.outcome = RowAsNobody::CannotBecomeNobody;
        return run;
    }
    // Passed, not skipped: Qt Test prints "PASS   : Class::function(tag)".
    const QByteArray passed = "::" + row.toUtf8() + '(' + tag.toUtf8() + ")";
    for (const QByteArray &line : run.output.split('\n')) {
        if (line.startsWith("PASS   : ") && line.endsWith(passed) && child.exitStatus() == QProcess::NormalExit
            && child.exitCode() == 0)
            run.outcome = RowAsNobody::Passed;
    }
    return run;
}

// At the top of a row that needs an unprivileged user: as root, the row is the child's run
// as nobody, whose output is shown when it fails.
#define RUN_ROW_AS_NOBODY_IF_ROOT()                                                                     \
    do {                                                                                                \
        if (geteuid() == 0) {                                                                           \
            const RowAsNobody run = RunRowAsNobody();                                                   \
            if (run.outcome == RowAsNobody::CannotBecomeNobody)                                         \
                QSKIP("root writes into read-only files and folders, and cannot become nobody here");   \
            if (run.outcome == RowAsNobody::CannotReach)                                                \
                QSKIP(("root writes into read-only files and folders, and " + run.output).constData()); \
            if (run.outcome != RowAsNobody::Passed)                                                     \
                qWarning("the row as nobody:\n%s", run.output.constData());                             \
            QVERIFY2(run.outcome == RowAsNobody::Passed, "the row failed as nobody");                   \
            return;                                                                                     \
        }                                                                                               \
    } while (false)
