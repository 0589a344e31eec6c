// Finding the receiver and the cable among the HID collections, opening and closing them.
#include "devicefixture.h"
#include "settings.h"

#include <QtTest>

// Runs device discovery against the HID simulator. Each test shapes the simulated enumeration,
// ids, release numbers or failures, starts a DeviceFixture with the receiver and/or cable plugged,
// then inspects the first DeviceEntry row, the global dongle and wired handles, and the
// simulator's log and counters. Found flags A and C mark the mouse collections and B and D the
// command collections. In opensPairsByFoundFlags the wired pair opens only once both of its flags
// are set. SendCommand, CloseDevice and ExitHid are checked against whatever discovery left open.
class DiscoveryTest : public QObject {
    Q_OBJECT

private slots:
    // Set once before all tests, so every test here runs with instant simulated timeouts.
    void initTestCase() { SimSetInstantTimeouts(true); }

    // Each case with the enumeration of hidapi 0.13/0.14 (nested collections listed too)
    // and of 0.15 (top-level collections only).
    void presence_data()
    {
        QTest::addColumn<int>("enumeration");
        QTest::addColumn<bool>("receiver");
        QTest::addColumn<bool>("cable");
        QTest::addColumn<int>("commandCollection");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("donglePair");
        QTest::addColumn<bool>("wiredPair");
        // Plain is the receiver layout used unless a row names another shape.
        const int plain = int(SimReceiverShape::Plain);
        const QList<QPair<SimEnumeration, const char *>> styles = {{SimEnumeration::EveryCollection, "every collection"},
                                                                   {SimEnumeration::TopLevelOnly, "top-level only"}};
        for (const auto &style : styles) {
            // Each row name gets the enumeration style appended, so every case below runs twice,
            // for example "both, top-level only".
            auto row = [&style](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", name, style.second) << int(style.first);
            };
            // After the name come receiver, cable, command collection, receiver shape, expected
            // dongle pair and expected wired pair.
            row("receiver only") << true << false << 4 << plain << true << false;
            row("cable only") << false << true << 4 << plain << false << true;
            row("both") << true << true << 4 << plain << true << true;
            row("nothing") << false << false << 4 << plain << false << false;
            // With the command usage in collection 3, the receiver's mouse collection is still
            // found but its command collection is not, so no dongle pair opens.
            row("receiver, command collection 3") << true << false << 3 << plain << false << false;
            row("receiver, command usage at 2nd and 4th") << true << false << 4
                                                          << int(SimReceiverShape::CommandUsageTwice) << true << false;
            row("receiver, 4th takes its page from inside the 3rd")
                << true << false << 4 << int(SimReceiverShape::PageFromInside) << true << false;
        }
    }

    void presence()
    {
        QFETCH(int, enumeration);
        QFETCH(bool, receiver);
        QFETCH(bool, cable);
        QFETCH(int, commandCollection);
        QFETCH(int, shape);
        QFETCH(bool, donglePair);
        QFETCH(bool, wiredPair);
        DeviceFixture fixture;
        SimSetEnumeration(SimEnumeration(enumeration));
        SimSetReceiverCommandCollection(commandCollection);
        SimSetReceiverShape(SimReceiverShape(shape));
        fixture.start(receiver, cable);

        const DeviceEntry &row = fixture.row();
        QCOMPARE(row.foundA, receiver ? 1 : 0);
        QCOMPARE(row.foundB, donglePair ? 1 : 0);
        QCOMPARE(row.foundC, cable ? 1 : 0);
        // Every row expects both cable flags exactly when the cable is plugged, so foundC and
        // foundD both follow cable alone.
        QCOMPARE(row.foundD, cable ? 1 : 0);
        // An unfound collection leaves its path empty, which compares equal to an empty
        // QByteArray.
        QCOMPARE(QByteArray::fromStdString(row.pathA), receiver ? SimMousePath(SimLink::Receiver) : QByteArray());
        QCOMPARE(QByteArray::fromStdString(row.pathB), donglePair ? SimCommandPath(SimLink::Receiver) : QByteArray());
        QCOMPARE(QByteArray::fromStdString(row.pathC), cable ? SimMousePath(SimLink::Cable) : QByteArray());
        QCOMPARE(QByteArray::fromStdString(row.pathD), cable ? SimCommandPath(SimLink::Cable) : QByteArray());
        QCOMPARE(DongleMouseHandle != nullptr, donglePair);
        QCOMPARE(DongleCommandHandle != nullptr, donglePair);
        QCOMPARE(WiredMouseHandle != nullptr, wiredPair);
        QCOMPARE(WiredCommandHandle != nullptr, wiredPair);
        // Each open pair holds two handles: both pairs give 4, one pair gives 2.
        QCOMPARE(SimOpenHandleCount(), 2 * (int(donglePair) + int(wiredPair)));
        // The cable's release number, 0x0105 here, is recorded only when the cable is found, and
        // is 0 otherwise.
        QCOMPARE(WiredReleaseNumber.load(), cable ? 0x0105 : 0);

        // Commands go to the cable when it is there.
        const int result = SendCommand(MakeTestReport(0x46), kCommandReportSize);
        // With no pair open, the send reports no handle and writes nothing, so the path check
        // below is skipped.
        if (!donglePair && !wiredPair) {
            QCOMPARE(result, kSendNoHandle);
            QCOMPARE(SimWriteCount(), 0);
            return;
        }
        QCOMPARE(result, kSendOk);
        const QList<SimLogEntry> log = SimLog();
        QVERIFY(!log.isEmpty());
        // The first logged write must go to the cable's command path when the wired pair is open,
        // and to the receiver's otherwise.
        QCOMPARE(log.first().path, SimCommandPath(wiredPair ? SimLink::Cable : SimLink::Receiver));
    }

    void idsComeFromTheDescription()
    {
        DeviceFixture fixture;
        fixture.start(true, true);
        QCOMPARE(fixture.row().dongleVid, kTestDongleVid);
        QCOMPARE(fixture.row().donglePid, kTestDonglePid);
        QCOMPARE(fixture.row().wiredPid, kTestCablePid);
        QCOMPARE(fixture.row().modelName, QString(kTestModel));
        QCOMPARE(fixture.row().usageB, 0);
        // usageA 2, usageB 0 and usagePageD 1 are the values the row holds after discovery.
        QCOMPARE(fixture.row().usageA, 2);
        QCOMPARE(fixture.row().usagePageD, 1);
    }

    // The model name forms folder paths: one that is no single safe component is no name.
    void modelNameMustStayInItsFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Ombrix M1" << "Ombrix M1";
        // Dots inside one component pass; only a bare ".." or a path with a separator or root is
        // refused.
        QTest::newRow("dots inside") << "M1..2" << "M1..2";
        QTest::newRow("parent") << "../../x" << "";
        QTest::newRow("absolute") << "/tmp/x" << "";
        QTest::newRow("dots alone") << ".." << "";
    }
    void modelNameMustStayInItsFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // The second map sets Mouse_List/0, so the row's model name comes from stored.
        DeviceFixture fixture({}, {{"Mouse_List/0", stored}});
        QCOMPARE(fixture.row().modelName, expected);
        // The global name table holds the same filtered name as the row.
        QCOMPARE(g_modelNameTable[0], expected);
    }

    void otherIdsAreNotFound()
    {
        DeviceFixture fixture;
        // Both the dongle and cable ids are changed, so no collection matches and nothing opens.
        SimSetIds(0x248A, 0xFA02, 0x248A, 0xFB01);  // a mouse the description does not name
        fixture.start(true, true);
        QCOMPARE(fixture.row().foundA + fixture.row().foundB + fixture.row().foundC + fixture.row().foundD, 0);
        QCOMPARE(SimOpenHandleCount(), 0);
    }

    void initFailure()
    {
        DeviceFixture fixture;
        SimPlugReceiver();
        SimSetInitFails(true);
        // A failing init makes EnumerateDevices return -1 and leaves the found flags at 0.
        QCOMPARE(EnumerateDevices(), -1);
        QCOMPARE(fixture.row().foundA, 0);
        QCOMPARE(fixture.row().foundB, 0);
    }

    // Both ends of the range are accepted.
    void releaseRange_data()
    {
        QTest::addColumn<int>("release");
        QTest::addColumn<bool>("found");
        QTest::newRow("far below the minimum") << 0x0105 << false;
        QTest::newRow("one below the minimum") << 0x01FF << false;
        QTest::newRow("at the minimum") << 0x0200 << true;
        QTest::newRow("at the maximum") << 0x0300 << true;
        QTest::newRow("one above the maximum") << 0x0301 << false;
    }
    void releaseRange()
    {
        QFETCH(int, release);
        QFETCH(bool, found);
        DeviceFixture fixture;
        // The bounds are set on the first table entry before start, and both ends count as in
        // range.
        g_deviceTable.entries[0].wiredReleaseMin = 0x0200;
        g_deviceTable.entries[0].wiredReleaseMax = 0x0300;
        SimSetReleaseNumber(SimLink::Cable, release);
        fixture.start(false, true);
        QCOMPARE(fixture.row().foundC, found ? 1 : 0);
        QCOMPARE(fixture.row().foundD, found ? 1 : 0);
        // A rejected cable leaves the release number at 0 and its command handle null.
        QCOMPARE(WiredReleaseNumber.load(), found ? release : 0);
        QCOMPARE(WiredCommandHandle != nullptr, found);
    }

    void otherModelNameOpensNothing()
    {
        DeviceFixture fixture;
        SimPlugReceiver();
        EnumerateDevices();
        // A name that is not the row's model opens no handle, even with the receiver enumerated.
        OpenDeviceByName("Another Mouse");
        QCOMPARE(SimOpenHandleCount(), 0);
        QVERIFY(DongleCommandHandle == nullptr);
    }

    // Found flags set by the main window on a device event count as well.
    void opensPairsByFoundFlags()
    {
        DeviceFixture fixture;
        SimPlugCable();
        DeviceEntry &row = g_deviceTable.entries[0];
        // Paths and flags are written by hand instead of by EnumerateDevices, the way the main
        // window sets them.
        row.pathC = SimMousePath(SimLink::Cable).toStdString();
        row.pathD = SimCommandPath(SimLink::Cable).toStdString();
        row.foundC = 1;
        OpenDeviceByName(kTestModel);
        QVERIFY(WiredCommandHandle == nullptr);  // one flag of the pair is not enough
        row.foundD = 1;
        OpenDeviceByName(kTestModel);
        QVERIFY(WiredCommandHandle != nullptr);
    }

    void reopeningClosesFirst()
    {
        DeviceFixture fixture;
        fixture.start(true, true);
        QCOMPARE(SimOpenHandleCount(), 4);
        // Opening again with both pairs open keeps the count at 4, and the simulator reports no
        // handle used after close.
        OpenDeviceByName(kTestModel);
        QCOMPARE(SimOpenHandleCount(), 4);
        QVERIFY(SimViolations().isEmpty());
    }

    void closeAndExit()
    {
        DeviceFixture fixture;
        fixture.start(true, true);
        CloseDevice();
        QVERIFY(DongleMouseHandle == nullptr && DongleCommandHandle == nullptr);
        QVERIFY(WiredMouseHandle == nullptr && WiredCommandHandle == nullptr);
        QCOMPARE(SimOpenHandleCount(), 0);
        QStringList order;
        // Close calls are collected in log order and expected as receiver mouse, receiver command,
        // cable mouse, cable command.
        for (const SimLogEntry &e : SimLog())
            if (e.call == SimCall::Close)
                order << QString::fromLatin1(e.path);
        QCOMPARE(order, QStringList({SimMousePath(SimLink::Receiver), SimCommandPath(SimLink::Receiver),
                                     SimMousePath(SimLink::Cable), SimCommandPath(SimLink::Cable)}));
        CloseDevice();  // nothing open: nothing closed twice
        ExitHid();
        // The simulator counts exactly one library exit.
        QCOMPARE(SimExitCount(), 1);
        // After the close and exit, a send finds no handle.
        QCOMPARE(SendCommand(MakeTestReport(0x46), kCommandReportSize), kSendNoHandle);
    }

    void releaseNumberByPath()
    {
        DeviceFixture fixture;
        SimSetReleaseNumber(SimLink::Cable, 0x0207);
        SimPlugCable();
        QCOMPARE(GetDeviceReleaseNumber(SimCommandPath(SimLink::Cable).constData()), 0x0207);
        // Both an unknown path and a null path give release number 0.
        QCOMPARE(GetDeviceReleaseNumber("/dev/none"), 0);
        QCOMPARE(GetDeviceReleaseNumber(nullptr), 0);
    }
};

QTEST_GUILESS_MAIN(DiscoveryTest)
#include "tst_discovery.moc"
