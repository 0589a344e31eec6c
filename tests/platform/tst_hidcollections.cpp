// Top-level collections of report descriptors, and the collection each entry of an enumeration
// stands for in the ways hidapi 0.13/0.14 and 0.15 list them.
#include "hidcollections.h"
#include "sysfsfixture.h"

#include <QtTest>

namespace {

// "page:usage" in hex per collection, "-" for a missing usage.
QString describe(const std::vector<HidUsagePair> &collections)
{
    // Joins one "page:usage" per collection with spaces, both in lowercase hex with no leading
    // zeros, so page 0xFF00 usage 1 gives "ff00:1"; a negative usage prints "-".
    QStringList parts;
    for (const HidUsagePair &c : collections)
        parts << QString::number(c.page, 16) + ":" + (c.usage < 0 ? QString("-") : QString::number(c.usage, 16));
    return parts.join(' ');
}

// "number page:usage" per entry.
QString describe(const std::vector<HidListedCollection> &entries)
{
    // Gives each entry its decimal number, then its pair through the other overload with a
    // one-pair vector, so number 4, page 1, usage 0 gives "4 1:0"; entries are joined by ", ".
    QStringList parts;
    for (const HidListedCollection &c : entries)
        parts << QString::number(c.number) + " " + describe({c.pair});
    return parts.join(", ");
}

// Copies the QByteArray into the vector<unsigned char> that TopLevelCollections takes and that
// ReadReportDescriptor's result is compared with.
std::vector<unsigned char> bytes(const QByteArray &data)
{
    return std::vector<unsigned char>(data.begin(), data.end());
}

} // namespace

class HidCollectionsTest : public QObject {
    Q_OBJECT

private slots:
    void topLevel_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<QString>("collections");
        // Only the Application collection counts; the Physical 'Pointer' inside it gives no pair
        // of its own.
        QTest::newRow("mouse with a nested Physical collection") << kMouseDescriptor << "1:2";
        QTest::newRow("receiver interface, four collections") << kReceiverDescriptor << "c:1 1:80 ff00:1 1:0";
        QTest::newRow("4th collection's page set inside the 3rd") << kReceiverPageFromInside
                                                                  << "c:1 1:80 ff00:1 1:0";
        QTest::newRow("two Consumer collections") << kKeyboardTwoConsumers << "1:6 c:1 1:80 c:1";
        QTest::newRow("vendor collection") << QByteArray::fromHex("0600ff0901a1018506150026ff00750895200901810209019102c0")
                                           << "ff00:1";
        // "fe" opens a long item whose next byte is its data size: "fe0310" is followed by 3 data
        // bytes and "fe0000" by none, so both are passed over whole.
        QTest::newRow("long items are skipped")
            << QByteArray::fromHex("05010902a101fe0310aabbcc0901a100c0c0fe0000050c0901a101c0") << "1:2 c:1";
        // The 4-byte Usage 0x000C0001 carries page 0x000C in its upper half, which wins over the
        // Usage Page 1 in force, giving c:1.
        QTest::newRow("4-byte usage carries its page") << QByteArray::fromHex("05010b01000c00a101c00902a101c0")
                                                       << "c:1 1:2";
        // Push (a4) saves page 1, page 0xC names the first collection, and Pop (b4) brings page 1
        // back for the second.
        QTest::newRow("usage page pushed and popped")
            << QByteArray::fromHex("0501a4050c0901a101c0b40902a101c0") << "c:1 1:2";
        // The kernel names a collection by the first usage gathered before it.
        QTest::newRow("first of two usages") << QByteArray::fromHex("050109020901a101c0") << "1:2";
        // A range alone names the collection by its minimum, 1; the maximum 0x3FF plays no part.
        QTest::newRow("usage range without a Usage") << QByteArray::fromHex("050c19012aff03a101c0") << "c:1";
        QTest::newRow("Usage before a range") << QByteArray::fromHex("050c09e919012903a101c0") << "c:e9";
        QTest::newRow("range before a Usage") << QByteArray::fromHex("050c1901290309e9a101c0") << "c:1";
        QTest::newRow("4-byte range carries its page") << QByteArray::fromHex("05011b01000c002b03000c00a101c0")
                                                       << "c:1";
        // The page in force at the collection goes to the usages from the last back to one
        // that already has it.
        QTest::newRow("page set between two usages") << QByteArray::fromHex("05010902050c0901a101c0") << "1:2";
        QTest::newRow("page set after the usages") << QByteArray::fromHex("050109020901050ca101c0") << "c:2";
        // The first Application has no usage, so its pair is page 1 with usage "-", yet it still
        // takes a place.
        QTest::newRow("collection without usage still counts") << QByteArray::fromHex("0501a101c00902a101c0")
                                                               << "1:- 1:2";
        // End Collection items with nothing open are ignored, and the later collections count as
        // usual.
        QTest::newRow("stray end collections") << QByteArray::fromHex("c0c005010902a101c0c00900a101c0")
                                               << "1:2 1:0";
        QTest::newRow("empty") << QByteArray() << "";
        // The first 13 bytes end inside the Usage Minimum item; the Application opened at bytes 5
        // and 6 still counts, though its End Collection never comes.
        QTest::newRow("cut inside an item after a collection") << kMouseDescriptor.left(13) << "1:2";
        // Item 06 announces 2 data bytes but only one follows, so no item is read.
        QTest::newRow("cut inside a usage page") << QByteArray::fromHex("0600") << "";
        // The Collection item lacks its data byte, so no collection is opened, and the usage 1:2
        // before it names nothing.
        QTest::newRow("collection item without its data") << QByteArray::fromHex("05010902a1") << "";
        // The long item claims 0x10 data bytes with one left; parsing stops there, keeping the 1:2
        // found before it.
        QTest::newRow("long item past the end") << QByteArray::fromHex("05010902a101c0fe1001aa") << "1:2";
        QTest::newRow("garbage") << QByteArray::fromHex("ffffffffff03fe") << "";
    }

    void topLevel()
    {
        QFETCH(QByteArray, descriptor);
        QFETCH(QString, collections);
        QCOMPARE(describe(TopLevelCollections(bytes(descriptor))), collections);
    }

    // Every cut of a descriptor stays inside it and gives a prefix of the whole result.
    void everyCutIsSafe()
    {
        // Cuts from 0 to the full size, both ends included; the pairs of each cut must match the
        // whole result's leading pairs, in order.
        const std::vector<HidUsagePair> whole = TopLevelCollections(bytes(kReceiverDescriptor));
        for (int n = 0; n <= kReceiverDescriptor.size(); ++n) {
            const std::vector<HidUsagePair> part = TopLevelCollections(bytes(kReceiverDescriptor.left(n)));
            QVERIFY(part.size() <= whole.size());
            QVERIFY(std::equal(part.begin(), part.end(), whole.begin()));
        }
    }

    // hidapi lists "/dev/hidrawN" once per collection; each entry is known by its place
    // among its node's entries, whatever nested entries or other nodes come between.
    void enumerationNumbers_data()
    {
        QTest::addColumn<bool>("nestedListed");
        QTest::newRow("every collection (hidapi 0.13, 0.14)") << true;
        QTest::newRow("top-level only (hidapi 0.15)") << false;
    }

    void enumerationNumbers()
    {
        // Both rows list the mouse on hidraw2 and the receiver on hidraw3; they differ only in
        // whether the nested Physical 1:1 entries appear.
        QFETCH(bool, nestedListed);
        SysfsFixture sysfs;
        sysfs.addNode("hidraw2", kMouseDescriptor);
        sysfs.addNode("hidraw3", kReceiverDescriptor);
        std::vector<HidEnumerationEntry> entries = {{"/dev/hidraw2", 1, 2}};
        QStringList expected = {"1 1:2"};
        if (nestedListed) {
            entries.push_back({"/dev/hidraw2", 1, 1});
            // A nested collection matches no top-level place, so its entry gets number 0 and keeps
            // hidapi's pair.
            expected << "0 1:1";
        }
        entries.push_back({"/dev/hidraw3", 0x0C, 1});
        expected << "1 c:1";
        if (nestedListed) {
            entries.push_back({"/dev/hidraw3", 1, 1});
            expected << "0 1:1";
        }
        // hidraw9 has no node in the fixture, so no descriptor is read and its entry gets number
        // 0.
        entries.insert(entries.end(), {{"/dev/hidraw3", 1, 0x80}, {"/dev/hidraw3", 0xFF00, 1}, {"/dev/hidraw3", 1, 0},
                                       {"/dev/hidraw9", 1, 2}});  // no descriptor: gone
        expected << "2 1:80" << "3 ff00:1" << "4 1:0" << "0 1:2";
        QCOMPARE(describe(HidEntryCollections(entries)), expected.join(", "));
    }

    // Recorded descriptors whose usage pairs do not tell their collections apart, with the
    // pairs each hidapi lists for them: every entry gets its own place, and the kernel's pair.
    void entriesByPlace_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<QString>("listed");  // the pairs hidapi gives, in its order
        QTest::addColumn<QString>("expected");
        // Place 1 is c:1, the nested Physical gets 0, and the two 1:0 collections are told apart
        // only by their places, 2 and 4.
        const QString twoCommandUsages = "1 c:1, 0 1:1, 2 1:0, 3 1:80, 4 1:0";
        QTest::newRow("1:0 at 2nd and 4th, hidapi 0.13") << kReceiverTwoCommandUsages << "c:1 1:1 1:0 1:80 1:0"
                                                         << twoCommandUsages;
        // hidapi 0.15 omits the nested entry, so its expectation is the 0.13 one without "0 1:1,
        // ".
        QTest::newRow("1:0 at 2nd and 4th, hidapi 0.15")
            << kReceiverTwoCommandUsages << "c:1 1:0 1:80 1:0" << QString(twoCommandUsages).remove("0 1:1, ");
        const QString pageFromInside = "1 c:1, 2 1:80, 3 ff00:1, 4 1:0";
        QTest::newRow("page from inside the 3rd, hidapi 0.13") << kReceiverPageFromInside << "c:1 1:80 ff00:1 1:0"
                                                               << pageFromInside;
        // Here hidapi gives the 4th collection page ff00, the page last set inside the 3rd; by its
        // place it still gets the kernel's pair 1:0.
        QTest::newRow("page from inside the 3rd, hidapi 0.15") << kReceiverPageFromInside << "c:1 1:80 ff00:1 ff00:0"
                                                               << pageFromInside;
        const QString twoConsumers = "1 1:6, 2 c:1, 3 1:80, 4 c:1";
        QTest::newRow("two Consumer collections, hidapi 0.13") << kKeyboardTwoConsumers << "1:6 c:1 1:80 c:1"
                                                               << twoConsumers;
        QTest::newRow("two Consumer collections, hidapi 0.15") << kKeyboardTwoConsumers << "1:6 c:1 1:80 c:1"
                                                               << twoConsumers;
        // A descriptor that lists otherwise than hidapi did: no place is trusted.
        QTest::newRow("count fits neither way") << kReceiverTwoCommandUsages << "c:1 1:0 1:0"
                                                << "0 c:1, 0 1:0, 0 1:0";
        // An empty descriptor adds no node, so the single entry falls back to number 0.
        QTest::newRow("no descriptor") << QByteArray() << "1:2" << "0 1:2";
    }

    void entriesByPlace()
    {
        QFETCH(QByteArray, descriptor);
        QFETCH(QString, listed);
        QFETCH(QString, expected);
        SysfsFixture sysfs;
        // An empty descriptor writes no report_descriptor file, so the node is missing rather than
        // empty.
        if (!descriptor.isEmpty())
            sysfs.addNode("hidraw5", descriptor);
        std::vector<HidEnumerationEntry> entries;
        // Each space-separated "page:usage" is parsed as two hex numbers and becomes an entry of
        // hidraw5, kept in the listed order.
        for (const QString &pair : listed.split(' '))
            entries.push_back({"/dev/hidraw5", pair.section(':', 0, 0).toInt(nullptr, 16),
                               pair.section(':', 1).toInt(nullptr, 16)});
        QCOMPARE(describe(HidEntryCollections(entries)), expected);
    }

    void nodeCollections()
    {
        SysfsFixture sysfs;
        sysfs.addNode("hidraw2", kMouseDescriptor);
        sysfs.addNode("hidraw3", kReceiverDescriptor);
        // Its first Application has no usage, unlike the usage-less case in topLevel, where that
        // collection still took a place.
        sysfs.addNode("hidraw4", QByteArray::fromHex("0501a101c00902a101c0"));
        // Its first collection is named by the range 1 to 3 alone, which topLevel names c:1, but
        // it takes no place here.
        sysfs.addNode("hidraw6", QByteArray::fromHex("050c19012903a101c005010902a101c0"));
        QCOMPARE(NodeCollectionNumbers("/dev/hidraw2"), std::vector<int>({1}));
        QCOMPARE(NodeCollectionNumbers("/dev/hidraw3"), std::vector<int>({1, 2, 3, 4}));
        QCOMPARE(NodeCollectionNumbers("/dev/hidraw4"), std::vector<int>({2}));  // hidapi lists no usage-less one
        QCOMPARE(NodeCollectionNumbers("/dev/hidraw6"), std::vector<int>({2}));  // nor one named by a range alone
        // hidraw9 has no descriptor, so it gives no numbers.
        QCOMPARE(NodeCollectionNumbers("/dev/hidraw9"), std::vector<int>());
        QCOMPARE(ReadReportDescriptor("/dev/hidraw3"), bytes(kReceiverDescriptor));
        // Paths that name no node under /dev, ".." and an empty name, read no descriptor.
        QVERIFY(ReadReportDescriptor("/dev/..").empty());
        QVERIFY(ReadReportDescriptor("/dev/").empty());
    }

    void windowsPaths()
    {
        // The number comes from the decimal digits after "col" in the path; the next row shows
        // "Col" is matched case-insensitively.
        QCOMPARE(CollectionNumberInPath("\\\\?\\hid#vid_248a&pid_fa02&mi_01&col04#8&2c0a2f3&0&0003#{4d1e55b2}"), 4);
        QCOMPARE(CollectionNumberInPath("\\\\?\\HID#VID_248A&PID_FA02&MI_01&Col12#x"), 12);
        // With no "col" part, and for a Linux node path, the number is 0.
        QCOMPARE(CollectionNumberInPath("\\\\?\\hid#vid_248a&pid_fa02&mi_00#8&1"), 0);
        QCOMPARE(CollectionNumberInPath("/dev/hidraw3"), 0);
    }
};

// Runs the tests with no GUI application object, since only files and byte parsing are involved.
QTEST_GUILESS_MAIN(HidCollectionsTest)
#include "tst_hidcollections.moc"
