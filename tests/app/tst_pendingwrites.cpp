// Writes the window makes by itself (battery level, unsent mark, DPI stage and profile the
// mouse reports, product name) refused by a lock another process holds or by a read-only
// folder: never boxed, logged once, and in the files once the refusal is lifted. A profile
// switch the user asked for, refused: the box, and the window stays on what the files hold.
// A lock's holder is this test run again (refusal.h).
#include "../refusal.h"
#include "../unprivileged.h"
#include "windowfixture.h"

#include "commands.h"
#include "configio.h"
#include "kestaction.h"
#include "kestdpiwindow.h"
#include "kestprocessdialog.h"
#include "kestprocessbar.h"
#include "kestpushbutton.h"
#include "profilefiles.h"
#include "profileio.h"
#include "stagedfile.h"
#include "storelocks.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <mutex>
#include <vector>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <sys/stat.h>

namespace {

// The rows' refusals by name: a lock another process holds, or the file's folder and Configs
// read-only.
Refusal::Kind refusalKind(const QString &name)
{
    return name == "held lock" ? Refusal::HeldLock : Refusal::ReadOnlyFolders;
}

// What the program logged while it lives: every line, with its type and category. Debug lines
// reach it only for the categories turned on (debugOf).
class MessageLog {
public:
    MessageLog() { s_previous = qInstallMessageHandler(handler); }
    ~MessageLog()
    {
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static void debugOf(const QStringList &categories)
    {
        QLoggingCategory::setFilterRules(categories.join(".debug=true\n") + ".debug=true");
    }
    // Lines of `type` (and `category`, if given) that contain every text of `parts`.
    static int count(QtMsgType type, const QStringList &parts, const QString &category = QString())
    {
        const std::lock_guard<std::mutex> guard(s_mutex);
        return int(std::count_if(s_lines.cbegin(), s_lines.cend(), [&](const Line &line) {
            return line.type == type && (category.isEmpty() || line.category == category)
                   && std::all_of(parts.cbegin(), parts.cend(), [&](const QString &part) { return line.text.contains(part); });
        }));
    }
    static int anyContaining(const QString &part)
    {
        const std::lock_guard<std::mutex> guard(s_mutex);
        return int(std::count_if(s_lines.cbegin(), s_lines.cend(), [&](const Line &line) { return line.text.contains(part); }));
    }
    // The warnings of `what` kept: one per refusal.
    static int notKept(const QString &what) { return count(QtWarningMsg, {what + ' ', "kept, and tried again"}); }
    static void clear()
    {
        const std::lock_guard<std::mutex> guard(s_mutex);
        s_lines.clear();
    }

private:
    struct Line {
        QtMsgType type;
        QString category;
        QString text;
    };
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        {
            const std::lock_guard<std::mutex> guard(s_mutex);
            s_lines.push_back({type, QString::fromLatin1(context.category), text});
        }
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::mutex s_mutex;
    static inline std::vector<Line> s_lines;
};

// How the log names the DPI stage kept for a profile: after the profile's file.
QString keptStageOf(const QString &profile) { return "DPI stage of " + profile + ".prof"; }

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Voltage raw values of two battery levels.
constexpr int kLevel50 = 900;
constexpr int kLevel90 = 1000;

// A battery report of the other level than the bar shows; returns once the window handled it.
// Each one tries what is kept.
void reportOtherLevel(VarnelWidget &window)
{
    const int level = window.m_pBatteryBar->value() == 90 ? 50 : 90;
    SimSetBattery(level == 90 ? kLevel90 : kLevel50, false);
    SimSendBattery();
    QTRY_COMPARE_WITH_TIMEOUT(window.m_pBatteryBar->value(), level, 30000);
}

// Stops the mouse's reports. Reads end in order on the battery thread: once two more have
// ended, silent or not, the last report before the silence was handled.
void silenceReports()
{
    SimSetFault(SimFault::Silence);
    const int reads = SimReadCount();
    QTRY_VERIFY_WITH_TIMEOUT(SimReadCount() >= reads + 2, 30000);
    QCoreApplication::processEvents();
}

// A lock file as a process of this host writes it, naming a process that is gone.
bool plantGoneProcessLock(const QString &path) { return PlantLockNaming(path, 99999999, "other-program"); }

} // namespace

class PendingWritesTest : public QObject {
    Q_OBJECT

    // Returns when the job and its message (if any) are over.
    static void apply(VarnelWidget &window)
    {
        QTest::mouseClick(window.m_pApplyButton, Qt::LeftButton);
        QVERIFY(!window.isJobRunning());
    }

    // `refused` is let go once a job's busy dialog is up: the job meets it first.
    void liftOnceAJobRuns(QTimer &poll, Refusal &refused)
    {
        connect(&poll, &QTimer::timeout, this, [&poll, &refused] {
            if (qobject_cast<KestProcessDialog *>(QApplication::activeModalWidget())) {
                poll.stop();
                refused.lift();
            }
        });
        poll.start(5);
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
        return write == "DPI stage" ? keptStageOf(g_deviceConfig.profileFiles[0]) : write;
    }

private slots:
    void cleanup() { MessageLog::clear(); }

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
        MessageLog log;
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
            QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{"Dongle Disconnect!"}, 30000);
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
            QTRY_COMPARE_WITH_TIMEOUT(MessageLog::notKept(logName(write)), 1, 30000);
            // The next report only once this one was handled.
            if (write == "DPI stage")
                QTRY_COMPARE_WITH_TIMEOUT(int(g_deviceConfig.profiles[0].dpi), 3 + round, 30000);
            else if (write == "current profile")
                QTRY_COMPARE_WITH_TIMEOUT(int(g_deviceConfig.ProfileID), 2 + round % 2, 30000);
            else if (write == "battery level")
                QTRY_COMPARE_WITH_TIMEOUT(session->m_pBatteryBar->value(), round % 2 ? 90 : 50, 30000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(MessageLog::notKept(logName(write)), 1, 30000);
        if (atStart) {
            // LOAD and ADD go by it meanwhile.
            QCOMPARE(GetCurrentProductName(), QString("Test Mouse"));
            QVERIFY(!ProfileListIniPath().isEmpty());
        }
        const QString file = fileOf(write);
        QVERIFY(!fileBytes(file).contains(lineOf(write, qMax(rounds, 1))));
        if (after == "timer" || after == "replug")
            silenceReports();  // no report retries it: the timer has to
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
            QTRY_VERIFY_WITH_TIMEOUT(fileBytes(file).contains(lineOf(write, qMax(rounds, 1))), 30000);
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(MessageLog::notKept(logName(write)), 1);
        // The store told the window why; it warned of nothing itself.
        QCOMPARE(MessageLog::count(QtWarningMsg, {}, "veskaro.store"), 0);
    }

    // Another program's lock in the way of the battery level, through reports and timer ticks:
    // no try waits (a wait runs out as "still taken after"), one warning names the cause, and
    // the store warns of nothing itself.
    void retriesNeverWait_data()
    {
        QTest::addColumn<QString>("inTheWay");
        QTest::newRow("a lock held for a minute") << "held";
        QTest::newRow("a folder at the lock's name") << "folder";
        QTest::newRow("another user's lock of a process gone") << "unremovable";
    }
    void retriesNeverWait()
    {
        QFETCH(QString, inTheWay);
        if (inTheWay == "unremovable")
            RUN_ROW_AS_NOBODY_IF_ROOT();  // root would remove it
        MessageLog log;
        MessageLog::debugOf({"veskaro.app", "veskaro.store"});
        WindowSession session;
        const QString lock = ConfigIniPath() + ".lock";
        std::unique_ptr<Refusal> held;
        if (inTheWay == "held") {
            held = std::make_unique<Refusal>(Refusal::HeldLock, ConfigIniPath());
            QVERIFY(held->isReady() && MakeLockOld(lock));
        } else if (inTheWay == "folder") {
            QVERIFY(QDir().mkpath(lock));
        } else {
            QVERIFY(plantGoneProcessLock(lock) && QFile::setPermissions(lock, QFileDevice::ReadOwner));
        }
        // Nor does a try make a file, as a copy or beside the lock: each would be a wait on the disk.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0 && ::inotify_add_watch(watch, QFile::encodeName(GetConfigDir()).constData(), IN_CREATE) >= 0);
        for (int round = 0; round < 4; ++round)
            reportOtherLevel(*session.window);
        char events[4096];
        const ssize_t made = ::read(watch, events, sizeof events);
        ::close(watch);
        QVERIFY2(made < 0 && errno == EAGAIN,
                 made > 0 ? reinterpret_cast<const inotify_event *>(events)->name : "no read");
        // Then the timer alone.
        silenceReports();
        const QStringList retried{QString(kBatteryLevelWrite) + ' ', "still not written"};
        const int byReports = MessageLog::count(QtDebugMsg, retried, "veskaro.app");
        QVERIFY(byReports >= 3);
        QTRY_VERIFY_WITH_TIMEOUT(MessageLog::count(QtDebugMsg, retried, "veskaro.app") > byReports, 30000);
        QCOMPARE(MessageLog::anyContaining("still taken after"), 0);
        QCOMPARE(MessageLog::notKept(kBatteryLevelWrite), 1);
        QCOMPARE(MessageLog::count(QtWarningMsg, {kBatteryLevelWrite, lock}), 1);
        QCOMPARE(MessageLog::count(QtWarningMsg, {}, "veskaro.store"), 0);
        QVERIFY(!fileBytes(ConfigIniPath()).contains("Battery=" + QByteArray::number(session->m_pBatteryBar->value())));
    }

    // A value kept while its file was refused gives way to the user's newer one, which a job
    // saved once the lock was let go during it: the next try does not put the old one back.
    void keptGivesWayToAJobsSave_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("DPI stage, then Apply") << "DPI stage";
        QTest::newRow("profile, then a configuration loaded") << "current profile";
    }
    void keptGivesWayToAJobsSave()
    {
        QFETCH(QString, write);
        MessageLog log;
        BoxWatcher boxes;
        WindowSession session;
        Refusal refused(Refusal::HeldLock, fileOf(write));
        QVERIFY(refused.isReady());
        report(write, 0);
        QTRY_COMPARE_WITH_TIMEOUT(MessageLog::notKept(logName(write)), 1, 30000);
        // The lock is let go once the job waits for it.
        QTimer poll;
        liftOnceAJobRuns(poll, refused);
        if (write == "DPI stage") {
            session->m_pDPIWindow->MouseinSignal(1);
            apply(*session.window);
        } else {
            DeviceConfig chosen = g_deviceConfig;
            chosen.ProfileID = 0;
            const QString conf = session.install.path() + "/chosen.conf";
            QCOMPARE(SaveConfigV2(chosen, conf, GetCurrentProductName()), kStoreOk);
            session->loadConfigFile(conf);
        }
        QVERIFY(!poll.isActive());
        QCOMPARE(boxes.texts, QStringList());
        reportOtherLevel(*session.window);
        if (write == "DPI stage") {
            QCOMPARE(int(g_deviceConfig.profiles[0].dpi), 1);
            QVERIFY(fileBytes(fileOf(write)).contains("\ndpi=1\n"));
        } else {
            QCOMPARE(int(g_deviceConfig.ProfileID), 0);
            QVERIFY(fileBytes(ConfigIniPath()).contains("\nProfileID=0\n"));
        }
    }

    // A DPI stage kept for a profile renamed meanwhile lands in the renamed file.
    void keptStageFollowsARename()
    {
        MessageLog log;
        BoxWatcher boxes;
        WindowSession session;
        session->addProfile();  // a name the user may change
        const QString before = g_deviceConfig.profileFiles[0];
        Refusal refused(Refusal::HeldLock, ProfileFilePath(before));
        QVERIFY(refused.isReady());
        SimSendStatus(0, 3, g_deviceConfig.profiles[0].pollrate, 0);
        QTRY_COMPARE_WITH_TIMEOUT(MessageLog::notKept(keptStageOf(before)), 1, 30000);
        session->m_profileNameEdit->setText("Renamed");
        session->slotProfileNameChange();
        QCOMPARE(g_deviceConfig.profileFiles[0], QString("Renamed"));
        reportOtherLevel(*session.window);
        QVERIFY(fileBytes(ProfileFilePath("Renamed")).contains("\ndpi=3\n"));
        QVERIFY(!QFile::exists(ProfileFilePath(before)));
        QCOMPARE(boxes.texts, QStringList());
    }

    // The slot given another profile without a job while a DPI stage is kept for its profile:
    // the stage lands in that profile's file (nowhere once it is deleted), never in the file of
    // the profile the slot shows now. The warning names the file.
    void keptStageFollowsItsProfile_data()
    {
        QTest::addColumn<QString>("given");
        QTest::newRow("another chosen from the list") << "chosen";
        QTest::newRow("a new one added") << "added";
        QTest::newRow("a copy made") << "copied";
        QTest::newRow("the profile deleted") << "deleted";
        QTest::newRow("the profile deleted, a new one added under its name") << "deleted, added";
    }
    void keptStageFollowsItsProfile()
    {
        QFETCH(QString, given);
        MessageLog log;
        BoxWatcher boxes;  // says yes to the delete's question
        WindowSession session;
        // The profile list's menu, as the user chooses from it.
        const auto choose = [&](const QString &name) {
            for (KestAction *action : qAsConst(session->m_pProfileActions)) {
                if (action->text() == name)
                    action->trigger();
            }
            return g_deviceConfig.profileFiles[0] == name;
        };
        session->addProfile();
        const QString kept = g_deviceConfig.profileFiles[0];  // no default name: the user may delete it
        session->addProfile();
        const QString listed = g_deviceConfig.profileFiles[0];
        QVERIFY(choose(kept));
        auto refused = std::make_unique<Refusal>(Refusal::HeldLock, ProfileFilePath(kept));
        QVERIFY(refused->isReady());
        const int stage = g_deviceConfig.profiles[0].dpi == 3 ? 2 : 3;
        SimSendStatus(0, quint8(stage), g_deviceConfig.profiles[0].pollrate, 0);
        QTRY_COMPARE_WITH_TIMEOUT(MessageLog::notKept(keptStageOf(kept)), 1, 30000);
        if (given == "chosen") {
            QVERIFY(choose(listed));
        } else if (given == "added") {
            session->addProfile();
        } else if (given == "copied") {
            session->copyProfile();
        } else {
            session->deleteProfile();
            if (given == "deleted, added")
                session->addProfile();
        }
        const QString shown = g_deviceConfig.profileFiles[0];
        QCOMPARE(shown == kept, given == "deleted, added");
        const QByteArray shownBefore = fileBytes(ProfileFilePath(shown));
        QVERIFY(!shownBefore.isEmpty());
        QVERIFY(refused->lift());
        reportOtherLevel(*session.window);
        QCOMPARE(fileBytes(ProfileFilePath(shown)), shownBefore);
        const bool deleted = given.startsWith("deleted");
        if (given == "deleted")
            QVERIFY(!QFile::exists(ProfileFilePath(kept)));
        else if (!deleted)
            QVERIFY(fileBytes(ProfileFilePath(kept)).contains("\ndpi=" + QByteArray::number(stage) + "\n"));
        QCOMPARE(boxes.texts, deleted ? QStringList{"Are you sure you want delete this profile?"} : QStringList());
        QCOMPARE(MessageLog::anyContaining("DPI stage of profile"), 0);
    }

    // A job whose save failed while a DPI stage the mouse reported was kept: refused whole (a
    // folder at the lock's name; another program's lock, another stage picked before Apply), or
    // stopped by the disk once the first profile's file took the stage picked. The mouse still
    // runs the stage it reported: the file ends with it, and the window keeps what it holds.
    void keptStageAfterAFailedSave_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("picked");
        QTest::newRow("refused whole") << "lock in the way" << false;
        QTest::newRow("refused whole, another stage picked") << "held lock" << true;
        QTest::newRow("landed in part, another stage picked") << "rename fails" << true;
    }
    void keptStageAfterAFailedSave()
    {
        QFETCH(QString, fault);
        QFETCH(bool, picked);
        MessageLog log;
        BoxWatcher boxes;
        WindowSession session;
        const QString first = ProfileFilePath(g_deviceConfig.profileFiles[0]);
        const QString second = ProfileFilePath(g_deviceConfig.profileFiles[1]);
        // A folder at a lock's name refuses at once; another program's lock until it is let go.
        std::unique_ptr<Refusal> held;
        if (fault == "lock in the way") {
            QVERIFY(QDir().mkpath(first + ".lock"));
        } else {
            held = std::make_unique<Refusal>(Refusal::HeldLock, first);
            QVERIFY(held->isReady());
        }
        SimSendStatus(0, 3, g_deviceConfig.profiles[0].pollrate, 0);
        QTRY_COMPARE_WITH_TIMEOUT(MessageLog::notKept(keptStageOf(g_deviceConfig.profileFiles[0])), 1, 30000);
        if (picked)
            session->m_pDPIWindow->MouseinSignal(1);
        QTimer poll;
        if (fault == "held lock")
            SetSettingsLockWaitForTesting(100);  // the job's wait for it
        if (fault == "rename fails") {
            ProfileRecord &next = g_deviceConfig.profiles[1];
            next.dpi = quint8(next.dpi == 2 ? 3 : 2);  // its file is saved after the first one
            SetCommitFailsForTesting([second](const QString &target) { return target == second; });
            // The first file's lock is let go once the job waits for it.
            liftOnceAJobRuns(poll, *held);
        }
        apply(*session.window);
        SetCommitFailsForTesting({});
        SetSettingsLockWaitForTesting(0);
        QVERIFY(!poll.isActive());
        QCOMPARE(boxes.texts.size(), 1);  // the save's failure
        QVERIFY(!held || held->lift());
        QVERIFY(QDir(first + ".lock").removeRecursively());
        reportOtherLevel(*session.window);
        QCOMPARE(int(g_deviceConfig.profiles[0].dpi), picked ? 1 : 3);
        QVERIFY(fileBytes(first).contains("\ndpi=3\n"));
    }

    // A kept value refused again for another cause is told again: another program's lock, then
    // the folders read-only.
    void newCauseTold()
    {
        RUN_ROW_AS_NOBODY_IF_ROOT();
        MessageLog log;
        WindowSession session;
        {
            Refusal held(Refusal::HeldLock, ConfigIniPath());
            QVERIFY(held.isReady());
            reportOtherLevel(*session.window);
            QTRY_COMPARE_WITH_TIMEOUT(MessageLog::notKept(kBatteryLevelWrite), 1, 30000);
        }
        Refusal readOnly(Refusal::ReadOnlyFolders, ConfigIniPath());
        QVERIFY(readOnly.isReady());
        reportOtherLevel(*session.window);
        QTRY_COMPARE_WITH_TIMEOUT(MessageLog::notKept(kBatteryLevelWrite), 2, 30000);
    }

    // The window closed beside another program's lock with two values kept: its last try waits
    // once for them all. A wait that runs out is told as "still taken after"; the try after it
    // has no time left and does not wait.
    void lastTryWaitsOnce()
    {
        MessageLog log;
        WindowSession session;
        Refusal refused(Refusal::HeldLock, ConfigIniPath());
        QVERIFY(refused.isReady());
        reportOtherLevel(*session.window);
        session->slotRefreshWriteStatus(0);
        QTRY_COMPARE_WITH_TIMEOUT(MessageLog::notKept(kBatteryLevelWrite), 1, 30000);
        QCOMPARE(MessageLog::notKept(kUnsentMarkWrite), 1);
        session.window.reset();
        QCOMPARE(MessageLog::count(QtWarningMsg, {"still taken after"}, "veskaro.app"), 1);
    }

    // After the user's write was refused, a kept write is still tried: a fresh lock left by a
    // process gone is taken over at once, as for any write.
    void keptWriteTriedAfterARefusedSwitch()
    {
        MessageLog log;
        WindowSession session;
        {
            Refusal refused(Refusal::HeldLock, ConfigIniPath());
            QVERIFY(refused.isReady());
            BoxWatcher boxes;
            session->m_pSlotActions[2]->trigger();
            QCOMPARE(boxes.texts, QStringList{"The file could not be written."});
        }
        MessageLog::clear();  // the battery thread's own reports met the lock too
        QVERIFY(plantGoneProcessLock(ConfigIniPath() + ".lock"));
        reportOtherLevel(*session.window);
        QVERIFY(fileBytes(ConfigIniPath()).contains("Battery=" + QByteArray::number(session->m_pBatteryBar->value())));
        QCOMPARE(MessageLog::notKept(kBatteryLevelWrite), 0);
    }

    // A lock left behind whose id init has taken since: nobody holds its flock, so the user's
    // write takes it over at once, and a kept write, which never pauses for a second look, at
    // its next try; the store warns of nothing, and no box comes.
    void leftLockNamingARunningProcessTakenOver_data()
    {
        QTest::addColumn<bool>("users");
        QTest::newRow("a kept write") << false;
        QTest::newRow("the user's write") << true;
    }
    void leftLockNamingARunningProcessTakenOver()
    {
        QFETCH(bool, users);
        MessageLog log;
        BoxWatcher boxes;
        WindowSession session;
        QVERIFY(PlantLockNaming(ConfigIniPath() + ".lock", 1));
        if (users) {
            session->m_pSlotActions[2]->trigger();
            QCOMPARE(int(g_deviceConfig.ProfileID), 2);
            QVERIFY(fileBytes(ConfigIniPath()).contains("\nProfileID=2\n"));
        } else {
            reportOtherLevel(*session.window);
            reportOtherLevel(*session.window);
            QVERIFY(fileBytes(ConfigIniPath()).contains("Battery=" + QByteArray::number(session->m_pBatteryBar->value())));
            QCOMPARE(MessageLog::notKept(kBatteryLevelWrite), 1);
        }
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(MessageLog::count(QtWarningMsg, {}, "veskaro.store"), 0);
    }

    // What lies in the way of a kept write's lock is not named in the box of the user's own
    // write, refused for another cause.
    void userBoxNamesOnlyItsOwnLock()
    {
        RUN_ROW_AS_NOBODY_IF_ROOT();
        MessageLog log;
        WindowSession session;
        const QString inTheWay = ProfileFilePath(g_deviceConfig.profileFiles[0]) + ".lock";
        QVERIFY(QDir().mkpath(inTheWay));
        SimSendStatus(0, 3, g_deviceConfig.profiles[0].pollrate, 0);
        QTRY_COMPARE_WITH_TIMEOUT(MessageLog::notKept(keptStageOf(g_deviceConfig.profileFiles[0])), 1, 30000);
        Refusal refused(Refusal::ReadOnlyFolders, ConfigIniPath());
        QVERIFY(refused.isReady());
        BoxWatcher boxes;
        session->m_pSlotActions[2]->trigger();
        QCOMPARE(boxes.texts, QStringList{"The file could not be written."});
    }

    // While a job owns the files nothing kept is tried, a report's new value neither; it lands
    // once the job is over.
    void nothingTriedWhileAJobRuns()
    {
        MessageLog log;
        MessageLog::debugOf({"veskaro.app"});
        BoxWatcher boxes;
        WindowSession session;
        std::unique_ptr<Refusal> refused = std::make_unique<Refusal>(Refusal::HeldLock, ConfigIniPath());
        QVERIFY(refused->isReady());
        reportOtherLevel(*session.window);
        QTRY_COMPARE_WITH_TIMEOUT(MessageLog::notKept(kBatteryLevelWrite), 1, 30000);
        refused.reset();
        const int level = session->m_pBatteryBar->value() == 90 ? 50 : 90;
        const int raw = level == 90 ? kLevel90 : kLevel50;
        // Any try of it would land, or be refused and logged.
        const QString tried = QString(kBatteryLevelWrite) + ' ';
        int linesBefore = -1;
        int linesDuring = -1;
        QByteArray duringJob;
        SimHoldWritesOf(kCmdBeginEnd);  // the job waits at its start
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!qobject_cast<KestProcessDialog *>(QApplication::activeModalWidget()))
                return;
            poll.stop();
            linesBefore = MessageLog::anyContaining(tried);
            SimSetBattery(raw, false);  // the battery thread's next reports say the same
            session->slotRefreshBatteryStatus(0, quint8(raw & 0xFF), quint8(raw >> 8));
            linesDuring = MessageLog::anyContaining(tried) - linesBefore;
            duringJob = fileBytes(ConfigIniPath());
            SimHoldWritesOf(-1);
        });
        poll.start(5);
        session->m_pDPIWindow->MouseinSignal(g_deviceConfig.profiles[0].dpi == 1 ? 2 : 1);  // something to send
        apply(*session.window);
        QVERIFY(!poll.isActive());
        QCOMPARE(linesDuring, 0);
        QVERIFY(!duringJob.contains("Battery=" + QByteArray::number(level)));
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(ConfigIniPath()).contains("Battery=" + QByteArray::number(level)), 30000);
        QCOMPARE(boxes.texts, QStringList());
    }

    // One battery report that changes the level and asks for the unsent mark, while another
    // process holds Config.ini's lock: neither write waits for it.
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
