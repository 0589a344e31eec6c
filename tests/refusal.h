#pragma once
// A write refused for one row, as a user meets it: another process holding the file's lock (as
// a QSettings writer of another program holds it; lockholder.h), the file made read-only (a
// file not there yet: its folder), or its folder and the configuration folder read-only. A test of such rows has QTEST_MAIN_HOLDING_LOCKS for its
// main(); read-only rows need RUN_ROW_AS_NOBODY_IF_ROOT.

#include "lockholder.h"
#include "settings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// QTEST_MAIN of a widget test whose rows hold locks through Refusal: the run started to hold
// one does only that.
#define QTEST_MAIN_HOLDING_LOCKS(TestObject)                           \
    int main(int argc, char *argv[])                                   \
    {                                                                  \
        if (argc == 3 && qstrcmp(argv[1], kHoldArgument) == 0) {       \
            QCoreApplication app(argc, argv);                          \
            return HoldLock(QString::fromLocal8Bit(argv[2]));          \
        }                                                              \
        QApplication app(argc, argv);                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                       \
        QTEST_SET_MAIN_SOURCE_PATH                                     \
        TestObject test;                                               \
        return QTest::qExec(&test, argc, argv);                        \
    }

class Refusal {
public:
    enum Kind { HeldLock, ReadOnly, ReadOnlyFolders };

    // Refuses writes of `file` (the lock its writers take is the file's name with ".lock").
    Refusal(Kind kind, const QString &file) : m_kind(kind)
    {
        if (kind == HeldLock) {
            m_ready = StartLockHolder(m_holder, file + ".lock");
            return;
        }
        if (kind == ReadOnlyFolders)
            m_paths = QStringList{GetConfigDir(), QFileInfo(file).absolutePath()};
        else
            m_paths = QStringList{QFileInfo::exists(file) ? file : QFileInfo(file).absolutePath()};
        m_paths.removeDuplicates();
        m_ready = true;
        for (const QString &path : m_paths) {
            m_permissions << QFile::permissions(path);
            m_ready = QFile::setPermissions(path, QFileInfo(path).isDir() ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                                          : QFileDevice::ReadOwner)
                      && m_ready;
        }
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
        bool restored = true;
        for (int i = 0; i < m_paths.size(); ++i)
            restored = QFile::setPermissions(m_paths[i], m_permissions[i]) && restored;
        return restored;
    }

private:
    Kind m_kind;
    bool m_ready = false;
    QProcess m_holder;
    QStringList m_paths;  // made read-only
    QList<QFileDevice::Permissions> m_permissions;  // theirs before
};
