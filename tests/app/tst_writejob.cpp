// End to end through the real main window and the simulated mouse: edits on the pages'
// own widgets, Apply and OK, the job's messages, status reports, and hot-plug with the
// "Dongle Disconnect!" warning.
#include "windowfixture.h"

#include "../refusal.h"
#include "../unprivileged.h"

#include "batterythread.h"
#include "buttonfunctions.h"
#include "commands.h"
#include "configio.h"
#include "devicetable.h"
#include "kestaction.h"
#include "kestdpiwindow.h"
#include "kestprocessdialog.h"
#include "kestpushbutton.h"
#include "kestreportrate.h"
#include "kestsingledpi.h"
#include "profilefiles.h"
#include "profileio.h"
#include "stagedfile.h"
#include "storelocks.h"
#include "unsentmark.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTranslator>
#include <QtTest>

class WriteJobTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowSession> m_session;
    VarnelWidget *m_window = nullptr;

    void startWindow(bool receiver = true)
    {
        m_session = std::make_unique<WindowSession>(receiver);
        m_window = m_session->window.get();
    }

    // Moves the X bar of a DPI stage row as a user would, by one page step.
    void moveStageBar(int stage)
    {
        auto rows = m_window->m_pDPIWindow->findChildren<KestSingleDPI *>();
        QVERIFY(stage < rows.size());
        KestSingleDPI *row = nullptr;
        for (KestSingleDPI *r : rows)
            if (r->stage() == stage)
                row = r;
        QVERIFY(row);
        const auto bars = row->findChildren<QSlider *>();
        QVERIFY(!bars.isEmpty());
        for (QSlider *bar : bars) {
            if (bar->isVisibleTo(row)) {
                bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
                return;
            }
        }
        QFAIL("no visible bar");
    }

    void chooseReportRate(const QString &text)
    {
        auto *menu = m_window->m_pReportRate->findChild<QMenu *>();
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                return;
            }
        }
        QFAIL("no such rate");
    }

    // Runs step once, as soon as the warning is up: the box runs its own modal loop, so the
    // row's steps run inside it, from the timer.
    void whenWarningUp(QTimer &poll, const std::function<void()> &step)
    {
        connect(&poll, &QTimer::timeout, this, [this, &poll, step] {
            if (!m_window->warningBox())
                return;
            poll.stop();
            step();
        });
        poll.start(5);
    }

    // Returns when the job and its message (if any) are over.
    void apply()
    {
        QTest::mouseClick(m_window->m_pApplyButton, Qt::LeftButton);
        QVERIFY(!m_window->isJobRunning());
    }

private slots:
    void cleanup()
    {
        m_session.reset();
        SetSettingsLockWaitForTesting(0);
    }

    void applySendsPageEdits()
    {
        startWindow();
        m_window->show();
        QTest::mouseClick(m_window->m_pTabButtons[2], Qt::LeftButton);
        const quint32 before = g_deviceConfig.profiles[0].dpiInfo[1].x;
        moveStageBar(1);
        chooseReportRate("500 HZ");
        BoxWatcher watcher;
        apply();
        QCOMPARE(watcher.texts, QStringList());
        QVERIFY(g_deviceConfig.profiles[0].dpiInfo[1].x != before);
        QCOMPARE(g_deviceConfig.profiles[0].pollrate, quint8(2));
        QCOMPARE(SimReportRate(0), quint8(2));
        // X one step above the bar's minimum, Y held at it: 2 and 1, codes 4 and 2 on sensor 3325.
        QCOMPARE(SimDpiStage(1).mid(1), QByteArray::fromHex("04000200"));
        QCOMPARE(GetDiff(), 0);
    }

    // A stored stage the bar cannot show (sensor 3325: 1..50) reaches the mouse as shown.
    void storedStageOutsideRangeSentClamped()
    {
        startWindow();
        g_deviceConfig.profiles[0].dpiInfo[1].x = 90;
        g_deviceConfig.profiles[0].dpiInfo[1].y = 0;
        m_window->refreshPages();
        BoxWatcher watcher;
        apply();
        QCOMPARE(watcher.texts, QStringList());
        const DpiInfo &stage = g_deviceConfig.profiles[0].dpiInfo[1];
        QCOMPARE(stage.x, 50u);
        QCOMPARE(stage.y, 1u);
        QCOMPARE(SimDpiStage(1).mid(1), QByteArray::fromHex("73000200"));  // codes 115 and 2
    }

    // OK used to start the job without the pages' values.
    void okSendsPageEdits()
    {
        startWindow();
        m_window->show();
        chooseReportRate("250 HZ");
        BoxWatcher watcher;
        m_window->m_pOkButton->click();  // collapsed in the layout: no pointer reaches it
        QCOMPARE(watcher.texts, QStringList());
        QCOMPARE(SimReportRate(0), quint8(4));
        QVERIFY(m_window->isHidden());
    }

    // A job whose end signal goes missing still ends the busy dialog when its thread ends.
    void busyDialogEndsWithTheJobThread()
    {
        startWindow();
        moveStageBar(1);
        SimHoldWritesOf(kCmdBeginEnd);  // the job waits at its start until the dialog is seen
        bool sawDialog = false;
        bool jobWatched = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<KestProcessDialog *>(QApplication::activeModalWidget());
            if (!dialog || sawDialog)
                return;
            sawDialog = true;
            if (QThread *job = dialog->watchedJob()) {
                jobWatched = true;
                QObject::disconnect(job, SIGNAL(DoProcessDlg()), dialog, nullptr);
            }
            SimHoldWritesOf(-1);
        });
        poll.start(1);
        BoxWatcher watcher;
        m_window->m_pApplyButton->click();
        QVERIFY(sawDialog);
        QVERIFY(jobWatched);
        QVERIFY(!m_window->isJobRunning());
        QCOMPARE(watcher.texts, QStringList());
        QVERIFY(SimEndCount() > 0);
    }

    void asleepMouse()
    {
        startWindow();
        SimSetAsleep(true);
        QTRY_COMPARE_WITH_TIMEOUT(g_deviceAsleep, quint8(1), 30000);
        BoxWatcher watcher;
        apply();
        QCOMPARE(watcher.texts, QStringList{"Mouse is sleeping or not connected."});
    }

    // What a job saved while the mouse slept reaches it after a restart, with nothing edited.
    void asleepJobSentAfterARestart()
    {
        startWindow();
        SimSetAsleep(true);
        QTRY_COMPARE_WITH_TIMEOUT(g_deviceAsleep, quint8(1), 30000);
        const quint8 rateBefore = SimReportRate(0);
        chooseReportRate("125 HZ");
        {
            BoxWatcher watcher;
            apply();
            QCOMPARE(watcher.texts, QStringList{"Mouse is sleeping or not connected."});
        }
        QCOMPARE(SimReportRate(0), rateBefore);
        SimSetAsleep(false);
        QTRY_COMPARE_WITH_TIMEOUT(g_deviceAsleep, quint8(0), 30000);
        m_session->window.reset();
        m_session->window = std::make_unique<VarnelWidget>();
        m_session->window->m_bQuitWhenHidden = false;
        m_window = m_session->window.get();
        QCOMPARE(g_deviceConfig.profiles[0].pollrate, quint8(8));  // as the files hold it
        BoxWatcher watcher;
        apply();
        QCOMPARE(watcher.texts, QStringList());
        QCOMPARE(SimReportRate(0), quint8(8));
    }

    void failingEchoSendsAllNextTime()
    {
        startWindow();
        SimFailEchoes(true);
        chooseReportRate("125 HZ");
        {
            BoxWatcher watcher;
            apply();
            QCOMPARE(watcher.texts, QStringList{"Send data failed, please try again."});
        }
        QCOMPARE(GetDiff(), 1);
        SimFailEchoes(false);
        SimClearLog();
        BoxWatcher watcher;
        apply();  // nothing changed since, yet every section goes
        QCOMPARE(watcher.texts, QStringList());
        QVERIFY(SimLogHasCommand(0x01) && SimLogHasCommand(0x02) && SimLogHasCommand(0x03) && SimLogHasCommand(0x04));
        QCOMPARE(GetDiff(), 0);
    }

    // A disk that refuses the files (a folder at Config.ini's name, a read-only Config.ini): the
    // window says the mouse was not changed, sends nothing and keeps the edit, which the next
    // Apply sends once the disk takes writes again.
    void failedSaveReportedEditKept_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("a folder at its name") << false;
        QTest::newRow("read-only") << true;
    }
    void failedSaveReportedEditKept()
    {
        QFETCH(bool, readOnly);
        if (readOnly)
            RUN_ROW_AS_NOBODY_IF_ROOT();
        startWindow();
        const quint8 rateBefore = SimReportRate(0);
        chooseReportRate("125 HZ");
        const QString config = ConfigIniPath();
        std::unique_ptr<Refusal> refusal;
        if (readOnly) {
            refusal = std::make_unique<Refusal>(Refusal::ReadOnly, config);
            QVERIFY(refusal->isReady());
        } else {
            QVERIFY(QFile::rename(config, config + ".aside"));
            QVERIFY(QDir().mkdir(config));
        }
        SimClearLog();
        {
            BoxWatcher watcher;
            apply();
            QCOMPARE(watcher.texts, QStringList{"The file could not be written. The mouse was not changed."});
        }
        QVERIFY(!SimLogHasCommand(0x01));
        QCOMPARE(SimReportRate(0), rateBefore);
        QCOMPARE(g_deviceConfig.profiles[0].pollrate, quint8(8));
        if (readOnly) {
            QVERIFY(refusal->lift());
        } else {
            QVERIFY(QDir().rmdir(config));
            QVERIFY(QFile::copy(config + ".aside", config));  // a new time stamp: QSettings reads it again
        }
        BoxWatcher watcher;
        apply();
        QCOMPARE(watcher.texts, QStringList());
        QCOMPARE(SimReportRate(0), quint8(8));
    }

    // A lock left behind whose id init has taken since: nobody holds its flock, so the job's
    // save takes it over, and the mouse is changed.
    void jobSaveTakesOverALeftLock()
    {
        startWindow();
        chooseReportRate("125 HZ");
        const QString lock = ConfigIniPath() + ".lock";
        QVERIFY(PlantLockNaming(lock, 1));
        BoxWatcher watcher;
        apply();
        QCOMPARE(watcher.texts, QStringList());
        QCOMPARE(SimReportRate(0), quint8(8));
        QVERIFY(!QFileInfo::exists(lock));
    }

    // A folder someone put at Config.ini's lock: the box says what is in the way and that the
    // mouse was not changed, in the window's language, and the folder stays.
    void fileInTheWayNamed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << "en" << "The file could not be written: %1 is in the way. The mouse was not changed.";
        QTest::newRow("French") << "fr"
                                << QString::fromUtf8("Le fichier n'a pas pu être écrit : %1 est dans le passage. "
                                                     "La souris n'a pas été modifiée.");
    }
    void fileInTheWayNamed()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        startWindow();
        chooseReportRate("125 HZ");
        const QString lock = ConfigIniPath() + ".lock";
        QVERIFY(QDir().mkdir(lock));
        SimClearLog();
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(LANG_DIR "/") + language + ".qm"));
        QCoreApplication::installTranslator(&translator);
        BoxWatcher watcher;
        apply();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(watcher.texts, QStringList{text.arg(lock)});
        QVERIFY(!SimLogHasCommand(0x01));
        QVERIFY(QFileInfo(lock).isDir());
    }

    // Another program holds a profile file's lock while the job saves (Apply, Reset All, LOAD
    // of a configuration file): nothing reaches the mouse, the box is true, and no file changed,
    // also when the lock is a later file's than the first. A save the disk stopped after an
    // earlier file took its place leaves the unsent mark: the next job sends every section.
    void refusedProfileFileSendsNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("refusedSlot");
        QTest::addColumn<bool>("renameFails");
        QTest::newRow("DPI stage, Apply") << "Apply" << 0 << false;
        QTest::newRow("DPI stage, Apply, the second file's rename failing") << "Apply" << 1 << true;
        QTest::newRow("Reset All") << "Reset All" << 0 << false;
        QTest::newRow("Reset All, the third file refused") << "Reset All" << 2 << false;
        QTest::newRow("LOAD, the third file refused") << "LOAD" << 2 << false;
    }
    void refusedProfileFileSendsNothing()
    {
        QFETCH(QString, action);
        QFETCH(int, refusedSlot);
        QFETCH(bool, renameFails);
        SetSettingsLockWaitForTesting(100);  // the job's wait for the held lock
        startWindow();
        BoxWatcher watcher;
        const QString conf = m_session->install.path() + "/before.conf";
        QCOMPARE(SaveConfigV2(g_deviceConfig, conf, GetCurrentProductName()), kStoreOk);
        const auto changeStages = [this] {
            moveStageBar(1);  // the current profile's, which Apply takes from the page
            g_deviceConfig.profiles[1].dpiInfo[1].x += 1;
            g_deviceConfig.profiles[2].dpiInfo[1].x += 1;
        };
        changeStages();
        apply();  // the files and the mouse now differ from the defaults
        const QByteArray stageOnMouse = SimDpiStage(1);
        changeStages();
        QStringList files{ConfigIniPath()};
        for (const QString &name : g_deviceConfig.profileFiles)
            files << ProfileFilePath(name);
        const auto contents = [&files] {
            QList<QByteArray> texts;
            for (const QString &file : files) {
                texts << QByteArray();
                ReadWholeFile(file, texts.last());
            }
            return texts;
        };
        StopBatteryThread();  // the battery level it reports is written into Config.ini
        QCoreApplication::processEvents();
        const QList<QByteArray> before = contents();
        const QString refusedFile = files[1 + refusedSlot];
        std::unique_ptr<Refusal> refused;
        if (renameFails) {
            SetCommitFailsForTesting([refusedFile](const QString &target) { return target == refusedFile; });
        } else {
            refused = std::make_unique<Refusal>(Refusal::HeldLock, refusedFile);
            QVERIFY(refused->isReady());
        }
        SimClearLog();
        if (action == "Reset All")
            QTest::mouseClick(m_window->m_pResetAllButton, Qt::LeftButton);
        else if (action == "LOAD")
            m_window->loadConfigFile(conf);
        else
            apply();
        SetCommitFailsForTesting({});
        QVERIFY(!m_window->isJobRunning());
        QCOMPARE(watcher.texts.size(), action == "Reset All" ? 2 : 1);  // Reset All asks first
        QCOMPARE(watcher.texts.last(), QString("The file could not be written. The mouse was not changed."));
        for (quint8 command : {kCmdBeginEnd, kCmdSettingsBlock, kCmdDpiStages, kCmdButtonTable, kCmdLightingTable})
            QCOMPARE(SimWriteCountOf(command), 0);
        QCOMPARE(SimDpiStage(1), stageOnMouse);
        if (renameFails)
            QCOMPARE(GetDiff(), 1);
        else
            QCOMPARE(contents(), before);
        QVERIFY(!refused || refused->lift());
        watcher.texts.clear();
        SimClearLog();
        apply();
        QCOMPARE(watcher.texts, QStringList());
        QVERIFY(SimDpiStage(1) != stageOnMouse);
        if (renameFails) {
            for (quint8 command : {kCmdSettingsBlock, kCmdDpiStages, kCmdButtonTable, kCmdLightingTable})
                QVERIFY(SimLogHasCommand(command));
        }
        QCOMPARE(GetDiff(), 0);
    }

    void slotMenuFailureReported()
    {
        startWindow();
        SimSetFault(SimFault::WriteFails);
        BoxWatcher watcher;
        m_window->m_pSlotActions[2]->trigger();
        QCOMPARE(watcher.texts, QStringList{"Send data failed, please try again."});
        QCOMPARE(int(g_deviceConfig.ProfileID), 2);
    }

    // A failed select used to pass unseen: only the commits were looked at.
    void slotMenuFailedSelectReported()
    {
        startWindow();
        StopBatteryThread();  // its queries must not take the fault
        const int commits = SimCommits().size();
        SimSetFault(SimFault::WriteFails, 0, 1);
        BoxWatcher watcher;
        m_window->m_pSlotActions[3]->trigger();
        QCOMPARE(watcher.texts, QStringList{"Send data failed, please try again."});
        QCOMPARE(SimSelectedProfile(), -1);
        QCOMPARE(SimCommits().size(), commits + 1 + 5);  // the rest still went
    }

    // A profile the mouse did not select is not the one it runs: the next Apply, with nothing
    // edited, sends it.
    void refusedSelectSentByTheNextApply()
    {
        startWindow();
        StopBatteryThread();  // its queries must not take the fault
        BoxWatcher watcher;
        m_window->m_pSlotActions[2]->trigger();
        apply();
        m_window->m_pSlotActions[0]->trigger();
        QCOMPARE(SimSelectedProfile(), 0);
        SimSetFault(SimFault::WriteFails, 0, 1);
        m_window->m_pSlotActions[2]->trigger();
        QCOMPARE(watcher.texts, QStringList{"Send data failed, please try again."});
        QCOMPARE(SimSelectedProfile(), 0);
        SimClearFaults();
        watcher.texts.clear();
        SimClearLog();
        apply();
        QCOMPARE(watcher.texts, QStringList());
        // The profile it runs comes with the settings.
        QVERIFY(SimLogHasCommand(kCmdSettingsBlock));
        QCOMPARE(quint8(SimArea(kCmdSettingsBlock)[6]), quint8(2));
    }

    // With profile 2 current, its DPI stages and buttons are the ones the mouse gets.
    void currentProfileReachesTheMouse()
    {
        startWindow();
        m_window->show();
        BoxWatcher watcher;
        m_window->m_pSlotActions[2]->trigger();
        QTest::mouseClick(m_window->m_pTabButtons[2], Qt::LeftButton);
        moveStageBar(1);
        g_deviceConfig.profiles[2].buttonInfo[40].Fun = kFunBack;  // as the buttons page would
        apply();
        QCOMPARE(watcher.texts, QStringList());
        QVERIFY(g_deviceConfig.profiles[2].dpiInfo[1].x != g_deviceConfig.profiles[0].dpiInfo[1].x);
        QCOMPARE(SimDpiStage(1).mid(1), QByteArray::fromHex("04000200"));  // profile 2's moved stage: X 2, Y 1
        QCOMPARE(quint8(SimArea(kCmdButtonTable)[2 + 4 * kWheelUpSlot]), quint8(0x84));
        QCOMPARE(quint8(SimArea(kCmdSettingsBlock)[6]), quint8(2));
    }

    // The slot menu sends no tables; the next Apply, with nothing edited, sends the new slot's.
    void slotSwitchThenApplySendsItsTables()
    {
        startWindow();
        BoxWatcher watcher;
        apply();  // the mouse holds profile 0
        for (DeviceConfig *config : {&g_deviceConfig, &g_loadedDeviceConfig}) {  // stored earlier
            ProfileRecord &three = config->profiles[3];
            three.dpiInfo[0].x = three.dpiInfo[0].y = 40;
            three.buttonInfo[41].Fun = kFunForward;
            three.ledModes[1].RGB = QColor(1, 2, 3);
        }
        m_window->m_pSlotActions[3]->trigger();
        apply();
        QCOMPARE(watcher.texts, QStringList());
        QCOMPARE(SimDpiStage(0).mid(1), QByteArray::fromHex("5c005c00"));  // 40 and 40: code 92 twice
        QCOMPARE(quint8(SimArea(kCmdButtonTable)[2 + 4 * kWheelDownSlot]), quint8(0x85));
        QCOMPARE(SimArea(kCmdLightingTable).mid(8, 5), QByteArray::fromHex("8001020301"));  // steady, in 1 2 3
    }

    // Sleep time is the mouse's own, kept in profile 0: it goes whichever profile is current.
    void sleepTimeWithOtherProfileCurrent()
    {
        startWindow();
        BoxWatcher watcher;
        m_window->m_pSlotActions[3]->trigger();
        apply();
        auto *slider = m_window->m_pDPIWindow->findChild<QSlider *>("sleepSlider");
        QVERIFY(slider);
        slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        const quint8 minutes = g_deviceConfig.profiles[0].LedSleepTime;
        QCOMPARE(int(minutes), slider->value());
        QVERIFY(quint8(SimArea(kCmdSettingsBlock)[8]) != minutes);
        apply();
        QCOMPARE(watcher.texts, QStringList());
        QCOMPARE(quint8(SimArea(kCmdSettingsBlock)[8]), minutes);
    }

    void statusReports_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("rate");
        QTest::newRow("profile 3") << 2 << 0 << 1;
        QTest::newRow("stage 4") << 0 << 3 << 1;
        QTest::newRow("rate 250") << 0 << 0 << 4;
    }
    void statusReports()
    {
        QFETCH(int, profile);
        QFETCH(int, stage);
        QFETCH(int, rate);
        startWindow();
        SimSendStatus(quint8(profile), quint8(stage), quint8(rate), 0);
        QTRY_COMPARE_WITH_TIMEOUT(int(g_deviceConfig.ProfileID), profile, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(int(g_deviceConfig.profiles[profile].dpi), stage, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(int(g_deviceConfig.profiles[profile].pollrate), rate, 30000);
        QCOMPARE(m_window->m_pSlotButton->buttonText(), QString("Mode %1").arg(profile + 1));
        QVERIFY(m_window->m_pProfileSlotButtons[profile]->isButtonChecked());
        QCOMPARE(int(m_window->m_pReportRate->m_ProfileData.pollrate), rate);
    }

    // What the mouse says it runs is what the next job compares against, as if a job had sent
    // it: a profile, stage or rate the mouse changed by itself (or the slot menu chose), then
    // set back by loading a configuration saved before, reaches the mouse again.
    void runningValueSetBackIsSent_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("profile reported") << "profile";
        QTest::newRow("DPI stage reported") << "stage";
        QTest::newRow("report rate reported") << "rate";
        QTest::newRow("profile chosen in the slot menu") << "slot menu";
    }
    void runningValueSetBackIsSent()
    {
        QFETCH(QString, change);
        startWindow();
        BoxWatcher watcher;
        apply();  // a job lands
        const QString conf = m_session->install.path() + "/before.conf";
        QCOMPARE(SaveConfigV2(g_deviceConfig, conf, GetCurrentProductName()), kStoreOk);
        const quint8 stage = g_deviceConfig.profiles[0].dpi;
        const quint8 rate = g_deviceConfig.profiles[0].pollrate;
        if (change == "slot menu") {
            m_window->m_pSlotActions[1]->trigger();
        } else {
            const ProfileRecord &second = g_deviceConfig.profiles[1];
            if (change == "profile")
                SimSendStatus(1, second.dpi, second.pollrate, 0);
            else
                SimSendStatus(0, change == "stage" ? (stage + 1) % kDpiStages : stage, change == "rate" ? (rate == 4 ? 2 : 4) : rate, 0);
            const ProfileRecord &first = g_deviceConfig.profiles[0];
            QTRY_VERIFY_WITH_TIMEOUT(g_deviceConfig.ProfileID != 0 || first.dpi != stage || first.pollrate != rate, 30000);
        }
        SimClearLog();
        m_window->loadConfigFile(conf);
        QVERIFY(!m_window->isJobRunning());
        QCOMPARE(watcher.texts, QStringList());
        QVERIFY(SimLogHasCommand(kCmdSettingsBlock));
        const QByteArray block = SimArea(kCmdSettingsBlock);
        QCOMPARE(quint8(block[6]), quint8(0));
        QCOMPARE(quint8(block[17]), stage);
        QCOMPARE(quint8(block[11]), rate);
    }

    // A status report or a removal that comes while the job runs waits for its end.
    void eventsDuringJobWait()
    {
        startWindow();
        const DeviceEntry &row = g_deviceTable.entries[0];
        bool sawDuringJob = false;
        bool untouchedDuringJob = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            if (!m_window->isJobRunning() || sawDuringJob)
                return;
            sawDuringJob = true;
            m_window->slotRefreshStatus(3, 0, g_deviceConfig.profiles[0].pollrate, 0);
            m_window->onHidDeviceChanged(SimCommandPath(SimLink::Receiver), row.dongleVid, row.donglePid, false);
            untouchedDuringJob = g_deviceConfig.ProfileID == 0 && row.foundB == 1;
            SimHoldWritesOf(-1);
        });
        probe.start(1);
        SimHoldWritesOf(kCmdBeginEnd);  // the job waits at its start until the probe has run
        BoxWatcher watcher;
        m_window->runWriteJob(true);
        QVERIFY(sawDuringJob);
        QVERIFY(untouchedDuringJob);
        QCOMPARE(int(g_deviceConfig.ProfileID), 3);
        QCOMPARE(row.foundB, 0);
    }

    // A profile or stage beyond the tables would index past them; a rate nobody offers
    // would be stored and sent back.
    void garbledStatusIgnored()
    {
        startWindow();
        const quint8 rate = g_deviceConfig.profiles[0].pollrate;
        m_window->slotRefreshStatus(200, 9, 255, 0);
        QCOMPARE(int(g_deviceConfig.ProfileID), 0);
        QCOMPARE(int(g_deviceConfig.profiles[0].dpi), 0);
        QCOMPARE(g_deviceConfig.profiles[0].pollrate, rate);  // not a rate the page offers
        QCOMPARE(m_window->m_pReportRate->m_ProfileData.pollrate, rate);
    }

    void startWithoutDeviceWarnsUntilPlugged()
    {
        startWindow(false);
        BoxWatcher watcher(1, false);
        bool plugged = false;
        bool warned = false;
        QTimer poll;
        whenWarningUp(poll, [&] {
            plugged = true;
            warned = g_warningShown == 1 && m_window->isVisible();
            SimPlugReceiver();
        });
        QTRY_VERIFY_WITH_TIMEOUT(plugged && m_window->warningBox() == nullptr, 30000);
        QVERIFY(warned);
        QCOMPARE(watcher.texts, QStringList{"Dongle Disconnect!"});
        QCOMPARE(m_window->m_iConnectedCount, 1);
        QVERIFY(m_window->isVisible());
        QCOMPARE(GetDiff(), 1);
        QCOMPARE(g_warningShown, quint8(0));
    }

    // Escape used to leave the flag set; repeated removals stacked boxes; a device plugged and
    // removed again while the warning was up closed it, as if it were there.
    void warningClosedByEscapeAndShownOnce()
    {
        startWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isVisible(), 30000);
        BoxWatcher watcher(1, false);
        int boxesWhileUp = -1;
        int presentWhileUp = -1;
        QTimer poll;
        whenWarningUp(poll, [&] {
            m_window->showMainWindow();  // a tray click or another removal meanwhile
            SimPlugReceiver();
            SimUnplugAll();
            // Queued behind the window's handling of those changes: its timers then run first.
            QTimer::singleShot(0, this, [&] {
                QTimer::singleShot(250, this, [&] {
                    boxesWhileUp = watcher.texts.size();
                    presentWhileUp = m_window->property(KestMessageBox::kDevicePresentProperty).toInt();
                    if (m_window->warningBox())
                        QTest::keyClick(m_window->warningBox(), Qt::Key_Escape);
                });
            });
        });
        QTimer::singleShot(0, this, [] { SimUnplugAll(); });
        QTRY_VERIFY_WITH_TIMEOUT(boxesWhileUp >= 0 && m_window->warningBox() == nullptr, 30000);
        QCOMPARE(boxesWhileUp, 1);
        QCOMPARE(presentWhileUp, 0);  // the arrival's late step took no gone device for present
        QCOMPARE(g_warningShown, quint8(0));
    }

    // A cable plugged in while the window runs is taken up to the release maximum.
    void cableReleaseRangeOnHotplug_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("taken");
        QTest::newRow("release at the maximum") << 0x0100 << 0x0105 << true;
        QTest::newRow("release above the maximum") << 0x0100 << 0x0104 << false;
        QTest::newRow("release at the minimum") << 0x0105 << 0x0200 << true;
        QTest::newRow("release below the minimum") << 0x0106 << 0x0200 << false;
    }
    void cableReleaseRangeOnHotplug()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(bool, taken);
        startWindow();
        DeviceEntry &row = g_deviceTable.entries[0];
        row.wiredReleaseMin = minimum;
        row.wiredReleaseMax = maximum;
        SimSetReleaseNumber(SimLink::Cable, 0x0105);
        SimPlugCable();
        QCoreApplication::sendPostedEvents();  // the cable's announcements
        QCOMPARE(row.foundC, taken ? 1 : 0);
        QCOMPARE(row.foundD, taken ? 1 : 0);
        QCOMPARE(WiredCommandHandle != nullptr, taken);
        QVERIFY(DongleCommandHandle != nullptr);
    }

    // Two models, the receiver's and the cable's, both present: the current one leaving
    // switches to the other and opens it; the other one leaving leaves the current one open
    // as it was.
    void secondModelOnUnplug_data()
    {
        QTest::addColumn<int>("unplugged");
        QTest::addColumn<QString>("current");
        QTest::newRow("current one unplugged") << int(SimLink::Receiver) << "Other Mouse";
        QTest::newRow("other one unplugged") << int(SimLink::Cable) << "Test Mouse";
    }
    void secondModelOnUnplug()
    {
        QFETCH(int, unplugged);
        QFETCH(QString, current);
        startWindow();
        DeviceEntry &receiverModel = g_deviceTable.entries[0];
        DeviceEntry &cableModel = g_deviceTable.entries[1];
        cableModel = receiverModel;
        cableModel.modelName = "Other Mouse";
        cableModel.dongleVid = cableModel.donglePid = 0;
        cableModel.foundA = cableModel.foundB = 0;
        cableModel.pathA = cableModel.pathB = std::string();
        receiverModel.wiredVid = receiverModel.wiredPid = 0;
        g_deviceTable.count = 2;
        SimPlugCable();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_window->m_iConnectedCount, 2);
        QCOMPARE(GetCurrentProductName(), QString("Test Mouse"));

        const SimLink gone = SimLink(unplugged);
        const SimLink remaining = gone == SimLink::Receiver ? SimLink::Cable : SimLink::Receiver;
        SimClearLog();
        SimPlug(gone, false);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_window->m_iConnectedCount, 1);
        QCOMPARE(GetCurrentProductName(), current);
        QVERIFY((remaining == SimLink::Cable ? WiredCommandHandle : DongleCommandHandle).load() != nullptr);
        for (const SimLogEntry &entry : SimLog()) {
            const bool remainingPath = entry.path == SimMousePath(remaining) || entry.path == SimCommandPath(remaining);
            QVERIFY(entry.call != SimCall::Close || !remainingPath);
        }
    }
};

QTEST_MAIN_HOLDING_LOCKS(WriteJobTest)
#include "tst_writejob.moc"
