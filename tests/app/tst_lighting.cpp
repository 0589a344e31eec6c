// End to end through the real window and the simulated mouse: lighting and mouse-settings
// edits on the pages' own widgets, then Apply, and what reaches the mouse.
#include "windowfixture.h"

#include "defaultcolorarea.h"
#include "kestaction.h"
#include "kestcolorarea.h"
#include "kestcolorwindow.h"
#include "kestlabel.h"
#include "kestpointspeed.h"
#include "kestpushbutton.h"
#include "kestslider.h"
#include "pointerspeedhost.h"

#include <QCheckBox>
#include <QMenu>
#include <QResizeEvent>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

// Each test builds its own window session on the simulated mouse, edits the lighting or
// mouse-settings pages through their widgets, presses Apply and then reads back the device areas
// the simulator holds, or the config files.
class LightingTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowSession> m_session;
    // Points into m_session's window; cleanup destroys the session, so each test sets this again
    // right after making a new one.
    VarnelWidget *m_window = nullptr;

    // The window on slot `slot`, which one Apply has written: the edit alone is then new.
    void startOnSlot(int slot)
    {
        // Needs a "product" column in the test's data table, so only tests that use slots_data
        // rows can call this helper.
        QFETCH(QString, product);
        m_session = std::make_unique<WindowSession>();
        m_window = m_session->window.get();
        // An empty product keeps whatever product name the session starts with.
        if (!product.isEmpty())
            SetCurrentProductName(product);
        m_window->show();
        if (slot != g_deviceConfig.ProfileID)
            m_window->m_pSlotActions[slot]->trigger();
        // This first Apply writes the chosen slot, and clearing the log afterwards means later
        // checks see only the commands caused by the test's own edit.
        apply();
        SimClearLog();
    }

    void apply()
    {
        // Any text the watcher gathers while Apply runs makes the comparison below fail.
        BoxWatcher watcher;
        QTest::mouseClick(m_window->m_pApplyButton, Qt::LeftButton);
        // The write job must already be over when the click returns, because callers read the
        // simulated areas straight after.
        QVERIFY(!m_window->isJobRunning());
        QCOMPARE(watcher.texts, QStringList());
    }

    void chooseEffect(const QString &name)
    {
        // Matches the visible action text exactly and triggers the first action that matches.
        for (QAction *action : m_window->m_pColorWindow->effectMenu()->actions()) {
            if (action->text() == name) {
                action->trigger();
                return;
            }
        }
        // QFAIL returns from this helper only; the test is already marked failed when the caller
        // goes on.
        QFAIL("no such effect");
    }

    bool nothingSent() const
    {
        // True when none of the commands 0x01 to 0x04 appear in the log since it was last cleared.
        return !SimLogHasCommand(0x01) && !SimLogHasCommand(0x02) && !SimLogHasCommand(0x03)
            && !SimLogHasCommand(0x04);
    }

private slots:
    // Destroying the session between rows gives each row a fresh window and device.
    void cleanup() { m_session.reset(); }

    void slots_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("product");
        // Slot numbers are zero-based, so the row "slot 1" uses index 0 and "slot 3" uses index 2.
        QTest::newRow("slot 1") << 0 << QString();
        // These need the write job to take the lighting from the lighting profile.
        QTest::newRow("slot 3") << 2 << QString();
        QTest::newRow("4671, slot 3") << 2 << QString("4671");
    }

    void reactive_data() { slots_data(); }
    void reactive()
    {
        QFETCH(int, slot);
        startOnSlot(slot);
        chooseEffect("REACTIVE");
        apply();
        // After Apply, byte 18 of area 0x01 must read 7.
        QCOMPARE(quint8(SimArea(0x01).at(18)), quint8(7));
    }

    void steadyCyan_data() { slots_data(); }
    void steadyCyan()
    {
        QFETCH(int, slot);
        startOnSlot(slot);
        KestColorWindow *page = m_window->m_pColorWindow;
        chooseEffect("FULL LIGHTED");
        page->m_pBrightnessSlider->setValue(2);
        // Clicking the swatch opens a modal colour dialog that blocks inside its own event loop;
        // this zero timer runs in that loop, picks quick colour 3 and presses OK.
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<KestColorArea *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTest::mouseClick(dialog->m_pQuickColors[3], Qt::LeftButton);
            QTest::mouseClick(dialog->m_pOkButton, Qt::LeftButton);
        });
        QTest::mouseClick(page->m_pColorSwatch, Qt::LeftButton);
        apply();
        // Compares eight bytes of area 0x04, starting at offset 8.
        QCOMPARE(SimArea(0x04).mid(8, 8), QByteArray::fromHex("8000ffff01000202"));
    }

    void sleepTime_data() { slots_data(); }
    void sleepTime()
    {
        QFETCH(int, slot);
        startOnSlot(slot);
        KestColorWindow *page = m_window->m_pColorWindow;
        page->m_pSleepSlider->setValue(7);
        // The minute label follows the slider at once, before anything is applied.
        QCOMPARE(page->m_pMinuteLabel->labelText(), QString("7 MINUTE"));
        apply();
        QCOMPARE(quint8(SimArea(0x01).at(8)), quint8(7));
    }

    void lightOff_data() { slots_data(); }
    void lightOff()
    {
        QFETCH(int, slot);
        startOnSlot(slot);
        QCheckBox *box = m_window->m_pColorWindow->m_pLightOffBox;
        // Unchecking first gives a known start, so the first click checks the box (byte 7 becomes
        // 0) and the second unchecks it (byte 7 becomes 255).
        box->setChecked(false);
        box->click();
        apply();
        QCOMPARE(quint8(SimArea(0x01).at(7)), quint8(0));
        box->click();
        apply();
        QCOMPARE(quint8(SimArea(0x01).at(7)), quint8(255));
    }

    void cancelledDialogSendsNothing_data() { slots_data(); }
    void cancelledDialogSendsNothing()
    {
        QFETCH(int, slot);
        startOnSlot(slot);
        chooseEffect("FULL LIGHTED");
        apply();
        // Clears the log after the effect's own Apply, so only the cancelled dialog could still
        // add commands.
        SimClearLog();
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<KestColorArea *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The colour is picked and then Cancel is pressed, so the page must keep its earlier
            // colour.
            QTest::mouseClick(dialog->m_pQuickColors[4], Qt::LeftButton);
            QTest::mouseClick(dialog->m_pCancelButton, Qt::LeftButton);
        });
        QTest::mouseClick(m_window->m_pColorWindow->m_pColorSwatch, Qt::LeftButton);
        apply();
        QVERIFY(nothingSent());
    }

    // The window's Cancel drops the page's unsent edits, also those kept in the first
    // profile while another slot is current.
    void windowCancelDropsEdits_data() { slots_data(); }
    void windowCancelDropsEdits()
    {
        QFETCH(int, slot);
        startOnSlot(slot);
        KestColorWindow *page = m_window->m_pColorWindow;
        chooseEffect("REACTIVE");
        // Picks 6 or 7, whichever differs from the current value, so the slider really changes.
        page->m_pSleepSlider->setValue(page->m_pSleepSlider->value() == 7 ? 6 : 7);
        page->m_pLightOffBox->click();
        m_window->m_pCancelButton->click();  // the layout collapses it: no mouse reaches it
        m_window->show();
        apply();
        QVERIFY(nothingSent());
    }

    // Showing another slot's lighting used to copy it into the first profile.
    void slotRoundTripSendsNothing_data() { slots_data(); }
    void slotRoundTripSendsNothing()
    {
        QFETCH(int, slot);
        startOnSlot(slot);
        // The slot to pass through on the way back: rows on slot 0 or slot 2 both use slot 1.
        const int other = slot == 1 ? 3 : 1;
        // The live and the loaded configs are changed alike, so that profile carries no unsent
        // edit; any command after the round trip can only come from lighting copied into another
        // profile.
        for (DeviceConfig *config : {&g_deviceConfig, &g_loadedDeviceConfig}) {
            ProfileRecord &record = config->profiles[other];
            record.LedMode = 4;
            record.LedSleepTime = 3;
            record.ledModes[4].bright = 1;
            record.ledModes[4].breath = 1;
        }
        m_window->m_pSlotActions[other]->trigger();
        m_window->m_pSlotActions[slot]->trigger();
        // Slot switches may send commands of their own; only Apply's commands count here.
        SimClearLog();
        apply();
        QVERIFY(nothingSent());
    }

    void effectTableThroughTheWindow_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("colour");
        QTest::newRow("breathing") << 2 << "BREATHING" << true;
        QTest::newRow("flash") << 5 << "FLASH" << false;
        QTest::newRow("raindrop") << 8 << "Raindrop" << false;
        QTest::newRow("marbles") << 13 << "Marbles" << false;
    }
    void effectTableThroughTheWindow()
    {
        QFETCH(int, effect);
        QFETCH(QString, name);
        QFETCH(bool, colour);
        // No show and no prior Apply: the check is on the config and the page, not on the device.
        m_session = std::make_unique<WindowSession>();
        m_window = m_session->window.get();
        m_window->slotRefreshLightMode(quint8(effect));
        KestColorWindow *page = m_window->m_pColorWindow;
        QCOMPARE(int(g_deviceConfig.profiles[0].LedMode), effect);
        QCOMPARE(page->m_pEffectButton->buttonText(), name);
        // The swatch shows only for effects that take a colour; here that is BREATHING.
        QCOMPARE(!page->m_pColorSwatch->isHidden(), colour);
        // With 20, which has no row in the table, LedMode must stay at the effect set before.
        m_window->slotRefreshLightMode(20);
        QCOMPARE(int(g_deviceConfig.profiles[0].LedMode), effect);
    }

    void pagesFollowTheTabs()
    {
        m_session = std::make_unique<WindowSession>();
        m_window = m_session->window.get();
        m_window->show();
        QTest::mouseClick(m_window->m_pTabButtons[2], Qt::LeftButton);
        QVERIFY(m_window->m_pPointSpeed->isVisible());
        QVERIFY(!m_window->m_pColorWindow->isVisible());
        // The page positions are pinned exactly, so any change to the window layout breaks this.
        QCOMPARE(m_window->m_pPointSpeed->geometry(), QRect(746, 185, 229, 366));
        QTest::mouseClick(m_window->m_pTabButtons[0], Qt::LeftButton);
        QVERIFY(m_window->m_pColorWindow->isVisible());
        QVERIFY(!m_window->m_pPointSpeed->isVisible());
        QCOMPARE(m_window->m_pColorWindow->geometry(), QRect(285, 90, 351, 440));
    }

    void sensorOptions()
    {
        m_session = std::make_unique<WindowSession>();
        m_window = m_session->window.get();
        // The sync mode is written to the install's profile file before the window is shown.
        QSettings(m_session->install.path() + "/DefaultProfile.bin", QSettings::IniFormat)
            .setValue("PROFILE/SyncMode", 2);
        m_window->show();
        apply();
        KestPointSpeed *page = m_window->m_pPointSpeed;
        // Sends the page a resize event with its unchanged size, so it lays itself out again
        // before the tab click.
        QResizeEvent relayout(page->size(), page->size());
        QApplication::sendEvent(page, &relayout);
        QTest::mouseClick(m_window->m_pTabButtons[2], Qt::LeftButton);
        // All four start unchecked, so each single click below checks its box.
        for (QCheckBox *box : {page->m_pSyncBox, page->m_pAngleBox, page->m_pJitterBox, page->m_pWakeBox})
            box->setChecked(false);
        page->m_pSyncBox->click();
        page->m_pAngleBox->click();
        page->m_pJitterBox->click();
        // The second click unchecks the jitter box again, giving the "no jitter filter" bit.
        page->m_pJitterBox->click();
        page->m_pWakeBox->click();
        // These two boxes are not reset first, so their clicks toggle whatever state they start
        // in.
        page->m_pLift2Box->click();
        page->m_pCompetitiveBox->click();
        page->m_pKeyResponseSlider->setValue(12);
        apply();
        const QByteArray settings = SimArea(0x01);
        QCOMPARE(quint8(settings.at(5)), quint8(2 | 0x80 | 0x40));  // lift 2, sync, angle snapping, no jitter filter
        QCOMPARE(quint8(settings.at(9)), quint8(12));
        QCOMPARE(quint8(settings.at(10)), quint8(2));  // competitive, motion wake on
        // The same settings must also be saved to the config ini.
        QSettings config(ConfigIniPath(), QSettings::IniFormat);
        QCOMPARE(config.value("Config/Sync").toInt(), 1);
        QCOMPARE(config.value("Config/LiftHigh").toInt(), 2);
        QCOMPARE(config.value("Config/AngleValue").toInt(), 0);
        QCOMPARE(config.value("Config/Jitter").toInt(), 1);
        QCOMPARE(config.value("Config/Debounce").toInt(), 12);
        QCOMPARE(config.value("Config/Wake").toInt(), 0);
        QCOMPARE(config.value("Config/SensorMode").toInt(), 2);
    }

    // A slot change applies that slot's pointer speed; the desktop's speed at start is kept
    // with the current profile.
    void pointerSpeed()
    {
        // The host speed is set before the session is made, so the window reads 13 when it is
        // built.
        SetHostPointerSpeed(13);
        m_session = std::make_unique<WindowSession>();
        m_window = m_session->window.get();
        QCOMPARE(int(g_deviceConfig.profiles[0].mousespeed), 13);
        apply();
        QCOMPARE(int(g_loadedDeviceConfig.profiles[0].mousespeed), 13);
        // Only the live config gets 15; the slot change alone must push it to the host.
        g_deviceConfig.profiles[2].mousespeed = 15;
        m_window->m_pSlotActions[2]->trigger();
        QCOMPARE(HostPointerSpeed(), 15);
        g_deviceConfig.profiles[1].mousespeed = 4;
        // A status message that reports profile 1 makes the window switch to it and apply its
        // speed; the retry waits up to 30 seconds.
        SimSendStatus(1, 0, g_deviceConfig.profiles[1].pollrate, 0);
        QTRY_COMPARE_WITH_TIMEOUT(HostPointerSpeed(), 4, 30000);
        // Puts the host speed back to neutral so it does not carry into later tests.
        SetHostPointerSpeed(kPointerSpeedNeutral);
    }
};

QTEST_MAIN(LightingTest)
#include "tst_lighting.moc"
