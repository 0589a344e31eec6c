// Writes the window makes by itself (battery level, unsent mark, DPI stage and profile the
// mouse reports, product name) refused by a lock another process holds or by a read-only
// folder: never boxed, logged once, and in the files once the refusal is lifted. A profile
// switch the user asked for, refused: the box, and the window stays on what the files hold.
// A lock's holder is this test run again (refusal.h).
#include "../refusal.h"
#include "../unprivileged.h"
#include "windowfixture.h"

#include "kestaction.h"
#include "kestprocessbar.h"
#include "kestpushbutton.h"
#include "profilefiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

namespace {

// The rows' refusals by name: a lock another process holds, or the file's folder and Configs
// read-only.
Refusal::Kind refusalKind(const QString &name)
{
    return name == "held lock" ? Refusal::HeldLock : Refusal::ReadOnlyFolders;
}

// The window's warnings of values not kept, counted by what they name, while it lives.
class NotKeptLog {
public:
    NotKeptLog() { s_previous = qInstallMessageHandler(handler); }
    ~NotKeptLog() { qInstallMessageHandler(s_previous); }
    static int count(const QString &what) { return s_lines.filter(what + ' ').size(); }
    static void clear() { s_lines.clear(); }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && text.contains("kept, and tried again"))
            s_lines << text;
        s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Voltage raw values of two battery levels.
constexpr int kLevel50 = 900;
constexpr int kLevel90 = 1000;

} // namespace

class PendingWritesTest : public QObject {
    Q_OBJECT

    // Returns when the job and its message (if any) are over.
    static void apply(VarnelWidget &window)
    {
        QTest::mouseClick(window.m_pApplyButton, Qt::LeftButton);
        QVERIFY(!window.isJobRunning());
    }

    // Makes the mouse report a value the window keeps by itself.
    static void report(const QString &write, int round)
    {
        const ProfileRecord &first = g_deviceConfig.profiles[0];
        if (write == "battery level") {
            SimSetBattery(round % 2 ? kLevel90 : kLevel50, false);
            SimSendBattery();
        } else if (write == "unsent mark") {
            SimSetBattery(kLevel50, false, 0);
            SimSendBattery();
        } else if (write == "DPI stage") {
            SimSendStatus(0, quint8(3 + round), first.pollrate, 0);
        } else if (write == "current profile") {
            SimSendStatus(quint8(2 + round % 2), g_deviceConfig.profiles[2].dpi, g_deviceConfig.profiles[2].pollrate, 0);
        }
    }

    // The file the write goes to, and the line it leaves there after `rounds` reports.
    static QString fileOf(const QString &write)
    {
        return write == "DPI stage" ? ProfileFilePath(g_deviceConfig.profileFiles[0]) : ConfigIniPath();
    }
    static QByteArray lineOf(const QString &write, int rounds)
    {
        if (write == "battery level")
            return rounds % 2 ? "Battery=50" : "Battery=90";
        if (write == "unsent mark")
            return "Diff=1";
        if (write == "DPI stage")
            return "dpi=" + QByteArray::number(3 + rounds - 1);
        if (write == "current profile")
            return "ProfileID=" + QByteArray::number(2 + (rounds - 1) % 2);
        return "CurrentProductName=Test Mouse";
    }
    static QString logName(const QString &write)
    {
        return write == "DPI stage" ? DpiStageWrite(g_deviceConfig.profileFiles[0]) : write;
    }

private slots:
    void cleanup() { NotKeptLog::clear(); }

    // Each write refused, reported again (the latest value wins), the refusal lifted, then
    // what follows: the files hold the latest value, no box came, and one warning was logged.
    void keptUntilItLands_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("rounds");
        QTest::newRow("battery, lock, next report") << "battery level" << "held lock" << "report" << 1;
        QTest::newRow("battery, read-only, timer") << "battery level" << "read-only" << "timer" << 2;
        QTest::newRow("unsent mark, lock, Apply") << "unsent mark" << "held lock" << "apply" << 1;
        QTest::newRow("unsent mark, read-only, restart") << "unsent mark" << "read-only" << "restart" << 1;
        QTest::newRow("unsent mark of a new link, lock, timer") << "unsent mark" << "held lock" << "replug" << 0;
        QTest::newRow("DPI stage, read-only, next report") << "DPI stage" << "read-only" << "report" << 3;
        QTest::newRow("DPI stage, lock, restart") << "DPI stage" << "held lock" << "restart" << 2;
        QTest::newRow("profile, lock, timer") << "current profile" << "held lock" << "timer" << 2;
        QTest::newRow("profile, read-only, restart") << "current profile" << "read-only" << "restart" << 1;
        QTest::newRow("product name, lock, timer") << "product name" << "held lock" << "timer" << 0;
        QTest::newRow("product name, read-only, restart") << "product name" << "read-only" << "restart" << 0;
    }
    void keptUntilItLands()
    {
        QFETCH(QString, write);
        QFETCH(QString, refusal);
        QFETCH(QString, after);
        QFETCH(int, rounds);
        if (refusal == "read-only")
            RUN_ROW_AS_NOBODY_IF_ROOT();
        NotKeptLog log;
        BoxWatcher boxes;  // first: the window's start may meet the refusal too
        std::unique_ptr<Refusal> refused;
        // The product name is written as the window starts, and when a link comes.
        const bool atStart = write == "product name";
        WindowSession session(true, [&](const QString &) {
            if (atStart)
                refused = std::make_unique<Refusal>(refusalKind(refusal), ConfigIniPath());
        });
        if (after == "replug") {
            SimUnplugReceiver();
            QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{"Dongle Disconnect!"}, 10000);
            boxes.texts.clear();
        }
        if (after == "apply")
            apply(*session.window);  // the mouse holds the files: the next job sends only what changed
        if (!atStart)
            refused = std::make_unique<Refusal>(refusalKind(refusal), fileOf(write));
        QVERIFY(refused->isReady());
        if (after == "replug")
            SimPlugReceiver();
        for (int round = 0; round < rounds; ++round) {
            report(write, round);
            QTRY_COMPARE_WITH_TIMEOUT(NotKeptLog::count(logName(write)), 1, 10000);
            // The next report only once this one was handled.
            if (write == "DPI stage")
                QTRY_COMPARE_WITH_TIMEOUT(int(g_deviceConfig.profiles[0].dpi), 3 + round, 10000);
            else if (write == "current profile")
                QTRY_COMPARE_WITH_TIMEOUT(int(g_deviceConfig.ProfileID), 2 + round % 2, 10000);
            else if (write == "battery level")
                QTRY_COMPARE_WITH_TIMEOUT(session->m_pBatteryBar->value(), round % 2 ? 90 : 50, 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(NotKeptLog::count(logName(write)), 1, 10000);
        if (atStart) {
            // LOAD and ADD go by it meanwhile.
            QCOMPARE(GetCurrentProductName(), QString("Test Mouse"));
            QVERIFY(!ProfileListIniPath().isEmpty());
        }
        const QString file = fileOf(write);
        QVERIFY(!fileBytes(file).contains(lineOf(write, qMax(rounds, 1))));
        refused.reset();

        if (after == "report") {
            report(write, rounds - 1);
        } else if (after == "apply") {
            SimClearLog();
            apply(*session.window);
            // Nothing was edited, yet every section went.
            QVERIFY(SimLogHasCommand(0x01) && SimLogHasCommand(0x02) && SimLogHasCommand(0x03) && SimLogHasCommand(0x04));
        } else if (after == "restart") {
            session.window.reset();
            QVERIFY(fileBytes(file).contains(lineOf(write, qMax(rounds, 1))));
            session.window = std::make_unique<VarnelWidget>();
            session->m_bQuitWhenHidden = false;
        }
        if (after != "apply")
            QTRY_VERIFY_WITH_TIMEOUT(fileBytes(file).contains(lineOf(write, qMax(rounds, 1))), 10000);
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(NotKeptLog::count(logName(write)), 1);
    }

    // One battery report that changes the level and asks for the unsent mark, while another
    // process holds Config.ini's lock: the window waits once, not once per write.
    void oneReportWaitsOnce()
    {
        WindowSession session;
        Refusal refused(Refusal::HeldLock, ConfigIniPath());
        QVERIFY(refused.isReady());
        BoxWatcher boxes;
        const int level = session->m_pBatteryBar->value() == 90 ? 50 : 90;
        const int raw = level == 90 ? kLevel90 : kLevel50;
        QElapsedTimer taken;
        taken.start();
        session->slotRefreshBatteryStatus(0, quint8(raw & 0xFF), quint8(raw >> 8));
        session->slotRefreshWriteStatus(0);
        // 1 s for the one wait; each write waiting its own would take 2 s.
        QVERIFY2(taken.elapsed() < 1600, qPrintable(QString::number(taken.elapsed())));
        QCOMPARE(boxes.texts, QStringList());
    }

    // A profile the user chose, refused: the box, and the window, Config.ini and the mouse
    // stay on the profile they had, after one wait at most.
    void refusedProfileSwitch()
    {
        WindowSession session;
        const QByteArray before = fileBytes(ConfigIniPath());
        const QString slotText = session->m_pSlotButton->buttonText();
        const int selected = SimSelectedProfile();
        Refusal refused(Refusal::HeldLock, ConfigIniPath());
        QVERIFY(refused.isReady());
        BoxWatcher boxes;
        QElapsedTimer taken;
        qint64 untilBox = -1;
        QTimer boxSeen;
        connect(&boxSeen, &QTimer::timeout, this, [&] {
            if (untilBox < 0 && QApplication::activeModalWidget())
                untilBox = taken.elapsed();
        });
        boxSeen.start(1);
        taken.start();
        session->m_pSlotActions[2]->trigger();
        QVERIFY2(untilBox >= 0 && untilBox < 1600, qPrintable(QString::number(untilBox)));
        QCOMPARE(boxes.texts, QStringList{"The file could not be written."});
        QCOMPARE(int(g_deviceConfig.ProfileID), 0);
        QCOMPARE(session->m_pSlotButton->buttonText(), slotText);
        QCOMPARE(SimSelectedProfile(), selected);
        QCOMPARE(fileBytes(ConfigIniPath()), before);
    }
};

QTEST_MAIN_HOLDING_LOCKS(PendingWritesTest)

#include "tst_pendingwrites.moc"
