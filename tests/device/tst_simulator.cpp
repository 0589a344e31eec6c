// The simulated mouse itself, as far as other tests rely on it: its checks, the shape of
// its collections, hot-plug announcements, feature queries and unsolicited reports.
#include "devicefixture.h"
#include "hidcollections.h"
#include "hotplugmonitor.h"

#include <QSignalSpy>
#include <QtTest>
#include <thread>

namespace {

// Decodes the hex and pads it with zero bytes up to kCommandReportSize. For example, "0524FA48"
// gives 4 bytes followed by kCommandReportSize - 4 zeros. Callers keep the hex at or below that
// length.
QByteArray report(const char *hex)
{
    QByteArray bytes = QByteArray::fromHex(hex);
    bytes.append(QByteArray(kCommandReportSize - bytes.size(), '\0'));
    return bytes;
}

// Returns hid_write's result unchanged, so the tests can compare it with kCommandReportSize for a
// write that is taken, or with -1 for one that is refused.
int write(hid_device *handle, const QByteArray &bytes)
{
    return hid_write(handle, reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()));
}

// Each value is one way of misusing the API that the simulator must report as exactly one
// violation.
enum class Misuse { ReportId, Checksum, UseAfterClose, CloseTwice, TwoThreads };

} // namespace

// The metatype declaration lets a QTest data column hold Misuse values.
Q_DECLARE_METATYPE(Misuse)

class SimulatorTest : public QObject {
    Q_OBJECT

private slots:
    // Each expected string is a substring of the violation text, not the whole message. The
    // checksum row sends the battery query used in reportFile with 0x00 in place of its 0x24.
    void checks_data()
    {
        QTest::addColumn<Misuse>("misuse");
        QTest::addColumn<QString>("expected");
        QTest::newRow("report id") << Misuse::ReportId << "report ID 0x06";
        QTest::newRow("checksum") << Misuse::Checksum << "checksum 0x00 of command 0x48, expected 0x24";
        QTest::newRow("use after close") << Misuse::UseAfterClose << "after hid_close";
        QTest::newRow("close twice") << Misuse::CloseTwice << "twice";
        QTest::newRow("two threads") << Misuse::TwoThreads << "two threads";
    }

    void checks()
    {
        QFETCH(Misuse, misuse);
        QFETCH(QString, expected);
        DeviceFixture fixture;
        // Non-fatal mode keeps violations in a list, which SimViolations reads at the end, so the
        // run carries on.
        SimSetViolationsFatal(false);
        SimPlugReceiver();
        hid_device *handle = hid_open_path(SimCommandPath(SimLink::Receiver).constData());
        QVERIFY(handle);
        unsigned char buffer[kCommandReportSize] = {};
        switch (misuse) {
        case Misuse::ReportId:
            // This is the same command as the battery query, but with report ID 0x06 instead of
            // the 0x05 that every other report here carries.
            write(handle, report("0624FA48"));
            break;
        case Misuse::Checksum:
            write(handle, report("0500FA48"));
            break;
        case Misuse::UseAfterClose:
            hid_close(handle);
            // A handle that has been closed must fail the read with -1 as well as record the
            // violation.
            QCOMPARE(hid_read_timeout(handle, buffer, sizeof buffer, 0), -1);
            break;
        case Misuse::CloseTwice:
            hid_close(handle);
            hid_close(handle);
            break;
        case Misuse::TwoThreads: {
            // The helper thread blocks for up to 200 ms. The main thread reads after 50 ms, so
            // both threads are inside the handle at once. The join comes before the violations are
            // read.
            std::thread reader([handle] {
                unsigned char other[kCommandReportSize];
                hid_read_timeout(handle, other, sizeof other, 200);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            hid_read_timeout(handle, buffer, sizeof buffer, 0);
            reader.join();
            break;
        }
        }
        const QStringList violations = SimViolations();
        // Exactly one violation is expected, so a misuse that triggers a second, unrelated check
        // also fails the row.
        QCOMPARE(violations.size(), 1);
        QVERIFY2(violations.first().contains(expected), qPrintable(violations.first()));
        // The two close rows have already closed the handle, and closing it again would add
        // another violation.
        if (misuse != Misuse::UseAfterClose && misuse != Misuse::CloseTwice)
            hid_close(handle);
    }

    // hidapi on Linux: one path per interface, one entry per collection with a usage (nested
    // ones too unless only top-level ones are listed); the descriptors lie where sysfs has them.
    void collectionsOfTheReceiver_data()
    {
        QTest::addColumn<bool>("topLevelOnly");
        QTest::newRow("every collection") << false;
        QTest::newRow("top-level only") << true;
    }

    void collectionsOfTheReceiver()
    {
        QFETCH(bool, topLevelOnly);
        DeviceFixture fixture;
        SimSetEnumeration(topLevelOnly ? SimEnumeration::TopLevelOnly : SimEnumeration::EveryCollection);
        SimPlugReceiver();
        QList<QPair<QByteArray, int>> entries;
        QList<int> pages;
        // Every entry for the dongle's VID and PID must carry release 0x0100 and a non-null serial
        // string. The path and usage pairs are collected in enumeration order.
        hid_device_info *list = hid_enumerate(quint16(kTestDongleVid), quint16(kTestDonglePid));
        for (hid_device_info *d = list; d; d = d->next) {
            entries << qMakePair(QByteArray(d->path), int(d->usage));
            pages << d->usage_page;
            QCOMPARE(int(d->release_number), 0x0100);
            QVERIFY(d->serial_number);
        }
        hid_free_enumeration(list);
        const QByteArray mouse = SimMousePath(SimLink::Receiver);
        const QByteArray command = SimCommandPath(SimLink::Receiver);
        // Top-level mode gives 5 entries: one for the mouse interface and four for the command
        // interface. The full listing adds a nested page 1 usage 1 entry to each interface, giving
        // 7.
        if (topLevelOnly) {
            QCOMPARE(entries, (QList<QPair<QByteArray, int>>{{mouse, 2}, {command, 1}, {command, 0x80}, {command, 1}, {command, 0}}));
            QCOMPARE(pages, (QList<int>{1, 0x0C, 1, 0xFF00, 1}));
        } else {
            QCOMPARE(entries, (QList<QPair<QByteArray, int>>{{mouse, 2}, {mouse, 1}, {command, 1}, {command, 1},
                                                              {command, 0x80}, {command, 1}, {command, 0}}));
            QCOMPARE(pages, (QList<int>{1, 1, 0x0C, 1, 1, 0xFF00, 1}));
        }
        // The command descriptor, parsed directly, has the four top-level collections seen in
        // enumeration. The last one matches the last enumerated entry, page 1 usage 0.
        const std::vector<HidUsagePair> topLevel = TopLevelCollections(ReadReportDescriptor(command.toStdString()));
        QCOMPARE(int(topLevel.size()), 4);
        QVERIFY(topLevel[3] == (HidUsagePair{1, 0}));
        QCOMPARE(NodeCollectionNumbers(mouse.toStdString()), std::vector<int>{1});

        // A full enumeration with VID and PID 0 also lists the device with vendor 0x04D9. It must
        // come back with a null serial, which callers have to tolerate.
        hid_device_info *all = hid_enumerate(0, 0);
        bool nullSerial = false;
        for (hid_device_info *d = all; d; d = d->next)
            nullSerial = nullSerial || (d->vendor_id == 0x04D9 && !d->serial_number);
        hid_free_enumeration(all);
        QVERIFY(nullSerial);  // the unrelated device

        hid_device *handle = hid_open_path(command.constData());
        // Asking an open handle for its info reports the same release number as enumeration.
        QCOMPARE(int(hid_get_device_info(handle)->release_number), 0x0100);
        hid_close(handle);
    }

    void announcesHotplug()
    {
        DeviceFixture fixture;
        // Flushing queued signals first means the spy counts only the announcements this test
        // causes.
        QCoreApplication::processEvents();  // what earlier tests announced
        QSignalSpy spy(HidHotplugMonitor::instance(), &HidHotplugMonitor::hidInterfaceChanged);
        SimPlugCable();
        // The cable brings two interfaces and so two signals. The second is the command path, and
        // its arguments are path, VID, PID, arrival flag and the list {1, 2, 3, 4}. QTRY waits
        // because delivery goes through the event loop.
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).toString(), QString::fromLatin1(SimCommandPath(SimLink::Cable)));
        QCOMPARE(spy.at(1).at(1).toInt(), kTestCableVid);
        QCOMPARE(spy.at(1).at(2).toInt(), kTestCablePid);
        QCOMPARE(spy.at(1).at(3).toBool(), true);
        QCOMPARE(spy.at(1).at(4).value<QList<int>>(), (QList<int>{1, 2, 3, 4}));
        SimUnplugCable();
        // Unplugging gives two more signals. The fourth carries false as its arrival flag.
        QTRY_COMPARE(spy.size(), 4);
        QCOMPARE(spy.at(3).at(3).toBool(), false);
        QVERIFY(ReadReportDescriptor(SimCommandPath(SimLink::Cable).toStdString()).empty());  // gone with the link
    }

    // Unsolicited reports come through the cable when it is there, to every handle of the node.
    void unsolicitedReports()
    {
        DeviceFixture fixture;
        SimPlugReceiver();
        SimPlugCable();
        hid_device *receiver = hid_open_path(SimCommandPath(SimLink::Receiver).constData());
        hid_device *first = hid_open_path(SimCommandPath(SimLink::Cable).constData());
        hid_device *second = hid_open_path(SimCommandPath(SimLink::Cable).constData());
        SimSendStatus(1, 2, 3, 4);
        unsigned char buffer[kCommandReportSize] = {};
        // While the cable is plugged, status reports go only to the cable's node, so the
        // receiver's read returns 0 at once.
        QCOMPARE(hid_read_timeout(receiver, buffer, sizeof buffer, 0), 0);
        // Each cable handle gets its own copy of the report, so reading it through the first
        // handle does not take it from the second.
        for (hid_device *h : {first, second}) {
            QCOMPARE(hid_read_timeout(h, buffer, sizeof buffer, 0), kCommandReportSize);
            QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), 8), QByteArray::fromHex("0500FA4901020304"));
        }
        // In non-blocking mode, hid_read with nothing queued returns 0 instead of waiting.
        hid_set_nonblocking(first, 1);
        QCOMPARE(hid_read(first, buffer, sizeof buffer), 0);
        SimSendBattery();
        hid_set_nonblocking(first, 0);
        // This blocking read returns at once because the battery report is already queued. Byte 3
        // of that report is 0x48.
        QCOMPARE(hid_read(first, buffer, sizeof buffer), kCommandReportSize);  // blocking, but there is one
        QCOMPARE(int(buffer[3]), 0x48);
        SimUnplugCable();
        // Once the cable is gone, reads and writes on handles still open to it fail with -1. The
        // handles must still be closed.
        QCOMPARE(hid_read_timeout(second, buffer, sizeof buffer, 0), -1);
        QCOMPARE(write(second, report("0524FA48")), -1);
        for (hid_device *h : {receiver, first, second})
            hid_close(h);
    }

    // The queries of the unused operations read what block writes and select-profile left.
    void featureQueries()
    {
        DeviceFixture fixture;
        fixture.start(false, true);
        // Command 0x44 with argument 3 selects profile 3, as SimSelectedProfile confirms before
        // the feature query.
        QCOMPARE(SendCommand(MakeTestReport(0x44, 3), kCommandReportSize), kSendOk);
        QCOMPARE(SimSelectedProfile(), 3);
        const QByteArray query = report("0500FA412C0001");
        QCOMPARE(hid_send_feature_report(WiredMouseHandle, reinterpret_cast<const unsigned char *>(query.constData()),
                                         kCommandReportSize),
                 kCommandReportSize);
        // With hidapi, the first byte of the buffer names the report ID that get-feature asks for.
        // In the answer, byte 8 holds the selected profile.
        unsigned char answer[kCommandReportSize] = {0x05};
        QCOMPARE(hid_get_feature_report(WiredMouseHandle, answer, sizeof answer), kCommandReportSize);
        QCOMPARE(int(answer[8]), 3);
    }

    void logTimes()
    {
        DeviceFixture fixture;
        fixture.start(true, false);
        // Delaying the reply by 20 ms makes the two log entries, the write and the reply read, at
        // least 20000 µs apart.
        SimSetReplyDelay(20);
        QCOMPARE(SendCommand(MakeTestReport(0x46), kCommandReportSize), kSendOk);
        const QList<SimLogEntry> log = SimLog();
        QCOMPARE(log.size(), 2);
        QVERIFY(log.at(1).timeUs - log.at(0).timeUs >= 20000);  // the read waited for the reply
        QCOMPARE(SimBeginCount(), 1);
    }

    // What a user reads to see what Apply sent: a line per report in and out, none for a
    // failed write or an empty read.
    void reportFile()
    {
        DeviceFixture fixture;
        QTemporaryDir dir;
        const QString path = dir.filePath("reports.log");
        // Logging to a path inside a folder that does not exist fails and leaves the earlier
        // setting in place.
        QVERIFY(!SimLogReportsTo(dir.filePath("missing/reports.log")));
        QVERIFY(SimLogReportsTo(path));
        SimPlugReceiver();
        hid_device *handle = hid_open_path(SimCommandPath(SimLink::Receiver).constData());
        QVERIFY(handle);
        unsigned char buffer[kCommandReportSize] = {};
        // This read finds nothing, so it must not appear in the file.
        QCOMPARE(hid_read_timeout(handle, buffer, sizeof buffer, 0), 0);
        const QByteArray query = report("0524FA48");  // the battery query
        QCOMPARE(write(handle, query), kCommandReportSize);
        QCOMPARE(hid_read_timeout(handle, buffer, sizeof buffer, 100), kCommandReportSize);
        // The write refused under WriteFails returns -1 and must not be logged.
        SimSetFault(SimFault::WriteFails);
        QCOMPARE(write(handle, query), -1);
        SimClearFaults();
        // An empty path stops logging, so the write after it adds no line. That leaves exactly the
        // query line and the reply line.
        QVERIFY(SimLogReportsTo(QString()));
        write(handle, query);
        hid_close(handle);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // The timestamp is the date and the time to milliseconds.
        const QString time = "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}";
        const QString where = QRegularExpression::escape(QString::fromLatin1(SimCommandPath(SimLink::Receiver)));
        const QString hex = QString::fromLatin1(query.toHex(' '));
        QVERIFY2(QRegularExpression("^" + time + " received " + where + " " + hex + "$").match(lines.at(0)).hasMatch(),
                 qPrintable(lines.at(0)));
        // The reply line has 0x05, any byte, fa 48, then 29 more bytes, 33 bytes in all, written
        // as lowercase hex separated by spaces.
        QVERIFY2(QRegularExpression("^" + time + " sent " + where + " 05 [0-9a-f]{2} fa 48( [0-9a-f]{2}){29}$")
                     .match(lines.at(1))
                     .hasMatch(),
                 qPrintable(lines.at(1)));
    }
};

// The test runs under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(SimulatorTest)
#include "tst_simulator.moc"
