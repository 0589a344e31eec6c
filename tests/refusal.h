#pragma once
// A write refused for one row, as a user meets it: another process holding the file's lock (as
// a QSettings writer of another program holds it), or the file made read-only (a file not there
// yet: its folder). The lock's holder is the test executable run again with kHoldLockArgument,
// which QTEST_MAIN_HOLDING_LOCKS makes do only that. Read-only rows need RUN_ROW_AS_NOBODY_IF_ROOT.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <cstring>

constexpr char kHoldLockArgument[] = "--hold-lock";

// Once the application object is made: when this run is a lock's holder, holds the lock until
// its input closes and returns true with the exit code.
inline bool HoldLockIfAsked(int argc, char *argv[], int &exitCode)
{
    if (argc != 3 || std::strcmp(argv[1], kHoldLockArgument) != 0)
        return false;
    QLockFile lock(QString::fromLocal8Bit(argv[2]));
    exitCode = lock.tryLock(0) ? 0 : 1;
    if (exitCode == 0) {
        std::fputs("held\n", stdout);
        std::fflush(stdout);
        char c;
        while (std::fread(&c, 1, 1, stdin) == 1) {
        }
    }
    return true;
}

// QTEST_MAIN of a widget test whose rows hold locks through Refusal.
#define QTEST_MAIN_HOLDING_LOCKS(TestObject)                     \
    int main(int argc, char *argv[])                             \
    {                                                            \
        QApplication app(argc, argv);                            \
        app.setAttribute(Qt::AA_Use96Dpi, true);                 \
        int exitCode = 0;                                        \
        if (HoldLockIfAsked(argc, argv, exitCode))               \
            return exitCode;                                     \
        QTEST_SET_MAIN_SOURCE_PATH                               \
        TestObject test;                                         \
        return QTest::qExec(&test, argc, argv);                  \
    }

class Refusal {
public:
    enum Kind { HeldLock, ReadOnly };

    // Refuses writes of `file` (the lock its writers take is the file's name with ".lock").
    Refusal(Kind kind, const QString &file) : m_kind(kind)
    {
        if (kind == HeldLock) {
            m_holder.start(QCoreApplication::applicationFilePath(), {kHoldLockArgument, file + ".lock"});
            m_ready = m_holder.waitForReadyRead(60000) && m_holder.readLine() == "held\n";
            return;
        }
        m_path = QFileInfo::exists(file) ? file : QFileInfo(file).absolutePath();
        m_permissions = QFile::permissions(m_path);
        m_ready = QFile::setPermissions(m_path, QFileInfo(m_path).isDir() ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                                           : QFileDevice::ReadOwner);
    }
    ~Refusal() { lift(); }
    Refusal(const Refusal &) = delete;
    Refusal &operator=(const Refusal &) = delete;

    bool isReady() const { return m_ready; }
    // Writes are taken again: the holder has ended, or the permissions are back.
    bool lift()
    {
        if (!m_ready)
            return true;
        m_ready = false;
        if (m_kind == HeldLock) {
            m_holder.closeWriteChannel();
            return m_holder.waitForFinished(60000);
        }
        return QFile::setPermissions(m_path, m_permissions);
    }

private:
    Kind m_kind;
    bool m_ready = false;
    QProcess m_holder;
    QString m_path;  // made read-only
    QFileDevice::Permissions m_permissions;
};
