#pragma once
// Another process holding a file's lock (a QLockFile, as QSettings and the store take it): the
// test executable run again with kHoldArgument, which its main() hands to HoldLock.

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

inline constexpr char kHoldArgument[] = "--hold-lock";

// The other process, once it holds what it was started for: says `line` to the test, then
// keeps holding until its input closes.
inline int SayThenWaitForInputToClose(const char *line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
    char c;
    while (std::fread(&c, 1, 1, stdin) == 1) {
    }
    return 0;
}

// The other process: holds the lock until its input closes, or it is killed.
inline int HoldLock(const QString &path)
{
    QLockFile lock(path);
    if (!lock.tryLock(0))
        return 1;
    return SayThenWaitForInputToClose("held\n");
}

// Starts `holder` as that process for the lock at `path`: true once it holds it. Closing its
// input ends it.
inline bool StartLockHolder(QProcess &holder, const QString &path)
{
    holder.start(QCoreApplication::applicationFilePath(), {kHoldArgument, path});
    return holder.waitForReadyRead(30000) && holder.readLine() == "held\n";
}

// Dates the file at `path` (a link itself) a minute back: a lock past the store's stale time.
inline bool MakeLockOld(const QString &path)
{
    const timespec times[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Writes at `path` a lock file as QLockFile leaves it when its process is killed, naming `pid`
// on this host as `program` (by default the program that process runs). No process holds its
// flock: a lock left behind, whose id a running process has taken since.
inline bool PlantLockNaming(const QString &path, qint64 pid, QString program = QString())
{
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    if (program.isEmpty())
        program = QFileInfo(QFile::symLinkTarget(proc + "exe")).fileName();
    if (program.isEmpty()) {  // another user's: only its name can be read
        QFile comm(proc + "comm");
        program = comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : QString();
    }
    QFile lock(path);
    const QByteArray text = QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    return !program.isEmpty() && lock.open(QIODevice::WriteOnly) && lock.write(text) == text.size();
}
