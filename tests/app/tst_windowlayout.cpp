// The main window's layout, scale steps, connection icons, battery display and OSD record,
// on the real window with the simulated receiver present.
#include "windowfixture.h"

#include "devicetable.h"
#include "kestdpiwindow.h"
#include "kestprocessbar.h"
#include "kestpushbutton.h"
#include "kestreportrate.h"
#include "osdlink.h"
#include "windowhelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>
#include <QtTest>

// Stands in for the browser and every other handler of QDesktopServices::openUrl.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // URLs handed to the recorder, in the order QDesktopServices dispatched them; the test expects
    // either none or exactly one.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler ("open"), so renaming it
    // without changing that string leaves the URLs unrecorded.
    void open(const QUrl &url) { opened << url; }
};

// Each test function, and each data row of one, runs against a freshly built window, because init
// and cleanup rebuild the session around it.
class WindowLayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowSession> m_session;
    // Borrowed from m_session's window, so it dangles once the session is reset; a test that
    // replaces the session must read it again.
    VarnelWidget *m_window = nullptr;

private slots:
    // Qt Test calls this before every test function and before every data row, so no row sees
    // state left by another.
    void init()
    {
        m_session = std::make_unique<WindowSession>();
        m_window = m_session->window.get();
    }
    // Destroying the session here closes the window before the next init builds another, so two
    // windows never exist at once.
    void cleanup() { m_session.reset(); }

    // Rows give a screen DPI; the test divides it by 96. For example, 120 / 96 = 1.25 gives step
    // 1, 105.5 / 96 ≈ 1.099 still gives step 0, and 480 / 96 = 5 gives step 16.
    void scaleSteps_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("index");
        QTest::newRow("96") << 96.0 << 0;
        QTest::newRow("just below 1.1") << 105.5 << 0;
        QTest::newRow("1.25") << 120.0 << 1;
        QTest::newRow("144") << 144.0 << 2;
        QTest::newRow("192") << 192.0 << 4;
        QTest::newRow("4.8 and above") << 480.0 << 16;
    }
    void scaleSteps()
    {
        QFETCH(double, dpi);
        QFETCH(int, index);
        QCOMPARE(ScaleIndexForRatio(dpi / 96.0), index);
    }

    void windowSize()
    {
        // The minimum size equals the size, so the frameless window cannot be shrunk below 999 ×
        // 640.
        QCOMPARE(m_window->size(), QSize(999, 640));
        QCOMPARE(m_window->minimumSize(), QSize(999, 640));
        QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
    }

    // The rects are geometry(), which is relative to each control's parent widget.
    void placedControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("close") << "close" << QRect(924, 33, 19, 19);
        QTest::newRow("apply") << "apply" << QRect(597, 588, 76, 30);
        QTest::newRow("reset all") << "resetAll" << QRect(308, 588, 128, 30);
        QTest::newRow("tab 3") << "tab3" << QRect(69, 192, 154, 29);
        QTest::newRow("battery bar") << "battery" << QRect(75, 587, 71, 34);
        QTest::newRow("dpi page") << "dpiPage" << QRect(285, 90, 456, 460);
        QTest::newRow("report-rate page") << "ratePage" << QRect(746, 90, 229, 90);
        QTest::newRow("version") << "version" << QRect(757, 594, 190, 20);
    }
    void placedControls()
    {
        QFETCH(QString, control);
        QFETCH(QRect, rect);
        // Every row's control name must be a key in this map: for an unknown name, value() returns
        // a null pointer.
        const QMap<QString, QWidget *> controls = {
            {"close", m_window->m_pCloseButton},      {"apply", m_window->m_pApplyButton},
            {"resetAll", m_window->m_pResetAllButton}, {"tab3", m_window->m_pTabButtons[3]},
            {"battery", m_window->m_pBatteryBar},      {"dpiPage", m_window->m_pDPIWindow},
            {"ratePage", m_window->m_pReportRate}, {"version", m_window->m_pVersionLabel}};
        QCOMPARE(controls.value(control)->geometry(), rect);
    }

    // They exist and keep their texts, but take no room.
    void collapsedControls()
    {
        VarnelWidget &w = *m_window;
        // These widgets are still built and wired, but their size is zero, so they take no room in
        // the layout.
        const QList<QWidget *> collapsed = {w.m_pAddButton, w.m_pDeleteButton, w.m_pImportButton, w.m_pExportButton,
                                            w.m_pCopyButton, w.m_pResetButton, w.m_pOkButton, w.m_pCancelButton,
                                            w.m_pSlotButton, w.m_pFirmwareButton, w.m_profileNameEdit,
                                            w.m_pProfileButton, w.m_pNameLabel, w.m_pProfileSlotButtons[4],
                                            w.m_pFrontMarks[0], w.m_pWheelUpMark, w.m_pFrontViewButton};
        for (QWidget *widget : collapsed)
            QCOMPARE(widget->size(), QSize(0, 0));
        // Text properties such as the tooltip stay on a collapsed widget.
        QCOMPARE(w.m_pOkButton->toolTip(), QString("OK"));
        // The position stays too, so collapsing changes only the size.
        QCOMPARE(w.m_pAddButton->pos(), QPoint(69, 504));
    }

    void pageTabsSwitchPages()
    {
        // isVisible() is false for every child until the window is shown, so without show() these
        // checks would prove nothing.
        m_window->show();
        QTest::mouseClick(m_window->m_pTabButtons[2], Qt::LeftButton);
        QVERIFY(m_window->m_pDPIWindow->isVisible());
        QVERIFY(!m_window->m_pFrontImage->isVisible());
        QTest::mouseClick(m_window->m_pTabButtons[0], Qt::LeftButton);
        QVERIFY(!m_window->m_pDPIWindow->isVisible());
        QVERIFY(m_window->m_pFrontImage->isVisible());
    }

    // Started without the receiver, then plugged in: the reload shows the model's side picture
    // stretched, and the layout pass right after fits it again into the same box, aspect kept.
    void sidePictureKeepsItsAspectOncePlugged()
    {
        // The window built by init is dropped first, so the BoxWatcher is in place before the new
        // window opens its disconnect box.
        m_session.reset();
        BoxWatcher boxes;
        // Before the window is built, the setup writes a 200 × 100 side picture for "Test Mouse"
        // into the application folder.
        m_session = std::make_unique<WindowSession>(false, [](const QString &appDir) {
            QImage wide(200, 100, QImage::Format_RGB32);
            wide.fill(Qt::darkGreen);
            QVERIFY(QDir().mkpath(appDir + "/skin/mouse"));
            QVERIFY(wide.save(appDir + "/skin/mouse/Test Mouse_Side.png"));
        });
        m_window = m_session->window.get();
        // The only box allowed before the plug-in is the disconnect warning; waiting for it also
        // means the start-up has finished.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{"Dongle Disconnect!"}, 30000);
        SimPlugReceiver();
        // Once m_iPlugIn reads 1, the reload after plugging has run.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->property("m_iPlugIn").toInt(), 1, 30000);
        // 300 × 150 keeps the 2:1 ratio of the 200 × 100 file; a stretched picture would fill the
        // box with some other ratio.
        QCOMPARE(m_window->m_pSideImage->pixmap(Qt::ReturnByValue).size(), QSize(300, 150));
    }

    // Each row sets the receiver and cable flags and the charging flag, then gives the expected
    // connection state and whether the dongle icon and battery bar show.
    void connectionIcons_data()
    {
        QTest::addColumn<int>("receiverCommand");  // found B
        QTest::addColumn<int>("cableCommand");     // found D
        QTest::addColumn<int>("charging");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("dongleIcon");
        QTest::addColumn<bool>("batteryBar");
        QTest::newRow("both") << 1 << 1 << 0 << 1 << true << false;
        QTest::newRow("cable only") << 0 << 1 << 0 << 0 << false << false;
        QTest::newRow("receiver, charging") << 1 << 0 << 1 << 1 << true << false;
        QTest::newRow("receiver") << 1 << 0 << 0 << 2 << true << true;
        QTest::newRow("none") << 0 << 0 << 0 << 3 << false << true;
    }
    void connectionIcons()
    {
        QFETCH(int, receiverCommand);
        QFETCH(int, cableCommand);
        QFETCH(int, charging);
        QFETCH(int, state);
        QFETCH(bool, dongleIcon);
        QFETCH(bool, batteryBar);
        // The device table is written directly and the update is called by hand, so no device
        // traffic takes part.
        g_deviceTable.entries[0].foundB = receiverCommand;
        g_deviceTable.entries[0].foundD = cableCommand;
        m_window->m_charging = quint8(charging);
        m_window->updateConnectionIcons();
        QCOMPARE(m_window->m_iConnectionState, state);
        QCOMPARE(!m_window->m_pDongleIcon->isHidden(), dongleIcon);
        QCOMPARE(!m_window->m_pBatteryBar->isHidden(), batteryBar);
        // No row shows the charge icon here, not even the charging one.
        QVERIFY(m_window->m_pChargeIcon->isHidden());
    }

    // The firmware updater reaches the mouse only over the cable: with the receiver alone the
    // firmware tab says to connect the cable and asks nothing.
    void firmwareUpdateOnlyOverTheCable_data()
    {
        QTest::addColumn<bool>("cable");
        QTest::addColumn<QString>("box");
        QTest::newRow("receiver only") << false << "To update the firmware, please connect to the computer with a cable.";
        QTest::newRow("receiver and cable") << true << "Do you want to upgrade the firmware?";
    }
    void firmwareUpdateOnlyOverTheCable()
    {
        QFETCH(bool, cable);
        QFETCH(QString, box);
        if (cable) {
            SimPlugCable();
            // The cable's announcements arrive as posted events; delivering them now sets foundC
            // before the check.
            QCoreApplication::sendPostedEvents();  // the cable's announcements
            QCOMPARE(g_deviceTable.entries[0].foundC, 1);
        }
        // The watcher answers with button 0, so the upgrade question gets No and the updater never
        // starts.
        BoxWatcher boxes(0);  // No to the question: the updater is not started
        KestPushButton *firmware = m_window->m_pFirmwareButton;
        // Emitting the enter signal directly opens the tab's box without moving the mouse.
        emit firmware->EnterSignal(firmware);
        QCOMPARE(boxes.texts, QStringList{box});
    }

    // The raw reading is a 16-bit value; the row names give the matching millivolts. One step
    // separates levels 90 and 100: 1018 gives 90 and 1019 gives 100.
    void batteryLevels_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("level");
        QTest::newRow("4203 mV") << 1019 << 100;
        QTest::newRow("4199 mV") << 1018 << 90;
        QTest::newRow("4000 mV") << 970 << 80;
        QTest::newRow("3502 mV") << 849 << 40;
        QTest::newRow("3201 mV") << 776 << 20;
        QTest::newRow("below 3200 mV") << 775 << 10;
    }
    void batteryLevels()
    {
        QFETCH(int, raw);
        QFETCH(int, level);
        // The raw value is split into its low and high bytes. For example, 1019 = 0x03FB is sent
        // as 0xFB, then 0x03.
        m_window->slotRefreshBatteryStatus(0, quint8(raw & 0xFF), quint8(raw >> 8));
        QCOMPARE(m_window->m_pBatteryBar->value(), level);
        QCOMPARE(GetBattery(), level);
        // A nonzero reading leaves the mouse counted as awake.
        QCOMPARE(g_deviceAsleep, quint8(0));
    }

    void batteryFromSimulatedMouse()
    {
        // This path runs from the simulated mouse through the receiver, so the bar changes
        // asynchronously; QTRY polls until it does.
        SimSetBattery(849, false);  // 3502 mV
        SimSendBattery();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->m_pBatteryBar->value(), 40, 30000);
        SimSetBattery(1019, false);  // 4203 mV
        SimSendBattery();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->m_pBatteryBar->value(), 100, 30000);
    }

    void sleepingMouseGreysBar()
    {
        // A reading with a first argument of 1 does not mark the mouse asleep, even at 0x3FF.
        m_window->slotRefreshBatteryStatus(1, 0xFF, 0x03);
        QCOMPARE(g_deviceAsleep, quint8(0));
        // A zero reading with a first argument of 0 marks the mouse asleep and greys the bar.
        m_window->slotRefreshBatteryStatus(0, 0, 0);
        QCOMPARE(g_deviceAsleep, quint8(1));
        QVERIFY(m_window->m_pChargeIcon->isHidden());
        QVERIFY(!m_window->m_pBatteryBar->isTextVisible());
        QVERIFY(m_window->m_pBatteryBar->styleSheet().contains("rgb(100,100,100)"));
    }

    // The start-up style names the timeline; the battery reports' styles keep to their rules.
    void batteryBarStyles()
    {
        // This is the exact prefix expected of the start-up style, including its 20-second
        // timeline duration.
        const QString timeline = "QProgressBar{border:none; background-color: #FFFFFF; border-radius:2px;"
                                 " -qproperty-timeline-duration: 20000}";
        // Only the fourth argument, set to true, adds the timeline; both styles for battery
        // reports leave it out.
        QVERIFY(BatteryBarStyle(Qt::red, 16, false, true).startsWith(timeline));
        QVERIFY(!BatteryBarStyle(Qt::red, 14, false).contains("timeline"));
        QVERIFY(!BatteryBarStyle(Qt::red, 14, true).contains("timeline"));
        QVERIFY(BatteryBarStyle(Qt::red, 14, false).startsWith("QProgressBar{border:none; background-color: #FFFFFF;"
                                                              " border-radius:2px}"));
    }

    // A press on the version label opens its text only when that is a web address.
    void versionLabelOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opened");
        QTest::newRow("version") << "VESKARO M7  V1.0.3" << false;
        QTest::newRow("https") << "https://example.com/support" << true;
        QTest::newRow("http") << " http://example.com " << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("mail") << "mailto:someone@example.com" << false;
        QTest::newRow("ftp") << "ftp://example.com/" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "https://" << false;
    }
    void versionLabelOpensOnlyWebAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, opened);
        UrlRecorder recorder;
        const QStringList schemes = {"", "http", "https", "file", "mailto", "ftp", "javascript"};
        // Every scheme the rows use, including the empty one, goes to the recorder, so nothing is
        // handed to a real handler.
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        m_window->m_pVersionLabel->m_text = text;
        QTest::mouseClick(m_window->m_pVersionLabel, Qt::LeftButton);
        // The handlers are removed before any comparison, so a failing check cannot leave the
        // local recorder registered after it is destroyed.
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(recorder.opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(recorder.opened.at(0), QUrl(text.trimmed()));
    }

    void osdRecordLayout()
    {
        // 300 characters is more than the record's text field holds.
        const QString longText(300, QChar('x'));
        const QByteArray record = BuildOsdTextRecord(longText, 0x11, 0x22, 0x33);
        QCOMPARE(record.size(), kOsdRecordSize);
        const uchar *bytes = reinterpret_cast<const uchar *>(record.constData());
        // The text is stored as little-endian UTF-16 from offset 0. Character 254 is the last one
        // kept, and character 255 must be the terminating zero.
        QCOMPARE(qFromLittleEndian<quint16>(bytes + 2 * 254), quint16('x'));
        QCOMPARE(qFromLittleEndian<quint16>(bytes + 2 * 255), quint16(0));  // cut to 255 characters
        QCOMPARE(qFromLittleEndian<quint32>(bytes + 516), 1500u);
        // The three byte arguments 0x11, 0x22 and 0x33 appear in order as the low bytes of one
        // little-endian word, which reads 0x332211.
        QCOMPARE(qFromLittleEndian<quint32>(bytes + 524), 0x332211u);
        QCOMPARE(qFromLittleEndian<quint32>(bytes + 528), 60u);
        // The font name is a zero-terminated UTF-16 string starting at offset 532.
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(record.constData() + 532)), QString("Arial"));
    }

    // The OSD listens on a socket named after its window title; one record per text.
    void osdReceivesStatusText()
    {
        // A socket file left by an earlier run would make listen() fail, so it is removed first.
        QLocalServer::removeServer(kOsdWindowTitle);
        QLocalServer server;
        QVERIFY(server.listen(kOsdWindowTitle));
        // Report-rate value 2 makes the window send the text "500 HZ" to the OSD.
        m_window->slotRefreshRate(2);
        QVERIFY(server.waitForNewConnection(30000));
        QLocalSocket *client = server.nextPendingConnection();
        // One record may arrive in several reads, so reading continues until a whole record is
        // buffered or 30 seconds pass without data.
        while (client->bytesAvailable() < kOsdRecordSize && client->waitForReadyRead(30000)) {
        }
        const QByteArray record = client->readAll();
        QCOMPARE(record.size(), kOsdRecordSize);
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(record.constData())), QString("500 HZ"));
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets under test need.
QTEST_MAIN(WindowLayoutTest)
#include "tst_windowlayout.moc"
