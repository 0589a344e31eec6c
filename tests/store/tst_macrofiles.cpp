// Macro files and the macro list against real INI files in a fresh application directory.
#include "macrofiles.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Each slot runs in its own temporary application directory set by init(), so macro files and
// Config.ini start absent every time, and no QSettings cache of an earlier path answers for them.
class MacroFilesTest : public QObject {
    Q_OBJECT
    QScopedPointer<QTemporaryDir> m_dir;

    // Hand-written fixtures, each to a fresh path (QSettings caches files per path).
    void writeMacroText(const QString &name, const QByteArray &body)
    {
        // A fresh application directory has no MacroDB folder, and QFile::open does not create
        // folders.
        QDir().mkpath(GetConfigDir() + "/MacroDB");
        // MacroFilePath gives the same path that ReadMacroFile and LoadMacroSteps open, so the
        // fixture lands where the tested code looks.
        QFile file(MacroFilePath(name));
        // A failed QVERIFY here records the failure and returns from this helper only.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each fixture gets the [Setting] header, so a body lists bare keys, which the reader
        // finds as "Setting/<key>".
        file.write("[Setting]\n" + body);
    }

    // Six steps with one of each step kind and distinct numbers, so a swapped field or a lost step
    // shows up in a round trip.
    static MacroFile sampleMacro()
    {
        MacroFile macro;
        macro.defaultDelay = 25;
        macro.delayType = 1;
        macro.loopType = 2;
        macro.loopTime = 7;
        // Each step is {type, dataH, dataL}: the delay step {kStepDelay, 1, 44} is checked below
        // as DataH_1=1 and DataL_1=44, and the button steps sit at indices 3 and 4.
        macro.steps = {{kStepKeyPress, 0, 0x04}, {kStepDelay, 1, 44}, {kStepKeyRelease, 0, 0x04},
                       {kStepButtonPress, 0, 0x02}, {kStepButtonRelease, 0, 0x02}, {kStepMove, 251, 0}};
        return macro;
    }

private slots:
    void init()
    {
        // Resetting deletes the previous QTemporaryDir and its files before the next slot or data
        // row starts.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        // Every path helper resolves under this directory, for example
        // "<dir>/Configs/MacroDB/Burst.MSMACRO".
        SetAppDir(m_dir->path());
    }

    void writeThenRead()
    {
        const MacroFile macro = sampleMacro();
        // WriteMacroFile returns the path it wrote, or an empty string when it refuses the name.
        const QString path = WriteMacroFile("Burst", macro);
        QCOMPARE(path, m_dir->path() + "/Configs/MacroDB/Burst.MSMACRO");

        const QSettings file(path, QSettings::IniFormat);
        // The file records its own full path under MacroFilePath.
        QCOMPARE(file.value("Setting/MacroFilePath").toString(), path);
        QCOMPARE(file.value("Setting/DefaultDelay").toInt(), 25);
        QCOMPARE(file.value("Setting/DelayType").toInt(), 1);
        QCOMPARE(file.value("Setting/LoopType").toInt(), 2);
        QCOMPARE(file.value("Setting/LoopTime").toInt(), 7);
        // Count equals the number of steps, and step keys are numbered from 0, so Map_1 holds the
        // delay step's type.
        QCOMPARE(file.value("Setting/Count").toInt(), 6);
        QCOMPARE(file.value("Setting/Map_1").toInt(), 6);
        QCOMPARE(file.value("Setting/DataH_1").toInt(), 1);
        QCOMPARE(file.value("Setting/DataL_1").toInt(), 44);
        // The step types pass through SwapButtonStepType on the way into the file.
        QCOMPARE(file.value("Setting/Map_3").toInt(), 1);    // button press as files hold it
        QCOMPARE(file.value("Setting/Map_4").toInt(), 129);  // button release
        QCOMPARE(file.value("Setting/WriteSign").toInt(), 1);

        // Reading swaps the button types back, so every step compares equal to the one written.
        const MacroFile back = ReadMacroFile("Burst");
        QCOMPARE(back.defaultDelay, 25);
        QCOMPARE(back.loopTime, 7);
        QCOMPARE(back.steps.size(), macro.steps.size());
        for (int i = 0; i < macro.steps.size(); ++i) {
            QCOMPARE(back.steps[i].type, macro.steps[i].type);
            QCOMPARE(back.steps[i].dataH, macro.steps[i].dataH);
            QCOMPARE(back.steps[i].dataL, macro.steps[i].dataL);
        }
    }

    // The editor's table and the file number mouse-button steps the other way round.
    void buttonStepSwap()
    {
        // The swap exchanges 1 and 129 and is its own inverse, while neighbours such as 0, 2, 130
        // and 132 pass unchanged.
        QCOMPARE(SwapButtonStepType(129), 1);
        QCOMPARE(SwapButtonStepType(1), 129);
        for (int other : {0, 2, 4, 6, 130, 132, 255})
            QCOMPARE(SwapButtonStepType(other), other);
    }

    void gunFileHasNoWriteSign()
    {
        // With the third argument false the file gets every key except WriteSign, so there is
        // nothing for TakeMacroWriteSign to take.
        const QString path = WriteMacroFile("Recoil", sampleMacro(), false);
        const QSettings file(path, QSettings::IniFormat);
        QVERIFY(file.contains("Setting/Count"));
        QVERIFY(!file.contains("Setting/WriteSign"));
        QVERIFY(!TakeMacroWriteSign("Recoil"));
    }

    void shorterSaveKeepsOldStepKeys()
    {
        MacroFile macro = sampleMacro();
        WriteMacroFile("Shrink", macro);
        // The second save keeps only steps 0 and 1.
        macro.steps.resize(2);
        WriteMacroFile("Shrink", macro);
        const QSettings file(MacroFilePath("Shrink"), QSettings::IniFormat);
        QCOMPARE(file.value("Setting/Count").toInt(), 2);
        // Keys Map_2 to Map_5 of the longer save stay in the file, and only Count limits what is
        // read back.
        QVERIFY(file.contains("Setting/Map_5"));
        QCOMPARE(ReadMacroFile("Shrink").steps.size(), 2);
    }

    // Count and step values come from a file: kept inside the 63 steps and to their low byte.
    void untrustedCounts_data()
    {
        // body follows the [Setting] header, and count is the number of steps expected from it.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("missing") << QByteArray("DefaultDelay=5\n") << 0;
        QTest::newRow("negative") << QByteArray("Count=-4\n") << 0;
        QTest::newRow("not a number") << QByteArray("Count=many\n") << 0;
        QTest::newRow("63") << QByteArray("Count=63\n") << 63;
        QTest::newRow("too many") << QByteArray("Count=100000\n") << 63;
    }
    void untrustedCounts()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        // init() runs before every data row, so each row's "Odd" file is written into a fresh
        // directory.
        writeMacroText("Odd", body);
        QCOMPARE(ReadMacroFile("Odd").steps.size(), count);
        ButtonInfo entry;
        // A nonzero start value shows that LoadMacroSteps writes the count even when it is 0.
        entry.KeyNumber = 9;
        QCOMPARE(LoadMacroSteps("Odd", entry), count);
        QCOMPARE(entry.KeyNumber, count);
    }

    void missingFileIsEmpty()
    {
        // Reading an absent file gives a default MacroFile and creates no file.
        const MacroFile macro = ReadMacroFile("Nowhere");
        QCOMPARE(macro.steps.size(), 0);
        QCOMPARE(macro.loopType, 0);
        QVERIFY(!QFile::exists(MacroFilePath("Nowhere")));
    }

    // A button entry takes step i as (Map, DataL, DataH); steps past the count keep their bytes.
    void loadIntoButton()
    {
        // Step 1 holds values outside a byte and one that is no number: 300 becomes 300 - 256 =
        // 44, -1 becomes 255, and "junk" becomes 0.
        writeMacroText("Keys", "Count=2\nMap_0=132\nDataH_0=0\nDataL_0=4\nMap_1=300\nDataH_1=-1\nDataL_1=junk\n");
        ButtonInfo entry;
        // Step 2 is preset. With Count=2 it must keep its bytes, and only map is checked.
        entry.keyInfo[2] = {9, 8, 7};
        QCOMPARE(LoadMacroSteps("Keys", entry), 2);
        QCOMPARE(entry.keyInfo[0].map, quint8(132));
        QCOMPARE(entry.keyInfo[0].key, quint8(4));
        QCOMPARE(entry.keyInfo[0].H, quint8(0));
        QCOMPARE(entry.keyInfo[1].map, quint8(44));  // 300: low byte
        QCOMPARE(entry.keyInfo[1].H, quint8(255));   // -1: low byte
        QCOMPARE(entry.keyInfo[1].key, quint8(0));   // not a number
        QCOMPARE(entry.keyInfo[2].map, quint8(9));
    }

    void writeSignIsTakenOnce()
    {
        WriteMacroFile("Signed", sampleMacro());
        // Taking the sign reports true and writes WriteSign=0 back, so a second take reports
        // false.
        QVERIFY(TakeMacroWriteSign("Signed"));
        QCOMPARE(QSettings(MacroFilePath("Signed"), QSettings::IniFormat).value("Setting/WriteSign").toInt(), 0);
        QVERIFY(!TakeMacroWriteSign("Signed"));
        // Edited and saved again, it is signed again: taken once more.
        WriteMacroFile("Signed", sampleMacro());
        QVERIFY(TakeMacroWriteSign("Signed"));
        // An absent file gives false and is not created by the attempt.
        QVERIFY(!TakeMacroWriteSign("Absent"));
        QVERIFY(!QFile::exists(MacroFilePath("Absent")));
    }

    // Macro names come from profile files: none may lead out of the macro folder.
    void namesStayInMacroFolder()
    {
        // The folder exists, so a refusal below comes from the name check and not from a missing
        // folder.
        QDir().mkpath(GetConfigDir() + "/MacroDB");
        // "../Config" would lead to Configs/Config.MSMACRO, and an empty name to a bare
        // ".MSMACRO". Both give an empty path and write nothing.
        QCOMPARE(WriteMacroFile("../Config", sampleMacro()), QString());
        QCOMPARE(WriteMacroFile("", sampleMacro()), QString());
        QVERIFY(!QFile::exists(GetConfigDir() + "/Config.MSMACRO"));
        QVERIFY(!QFile::exists(GetConfigDir() + "/MacroDB/.MSMACRO"));
        QCOMPARE(ReadMacroFile("../Config").steps.size(), 0);
    }

    void macroListSlots()
    {
        // Slot 0 is filled straight through QSettings, so the adds below start at slot 1.
        QSettings(ConfigIniPath(), QSettings::IniFormat).setValue("MACRO_LIST/0", "a");
        // AddToMacroList returns the slot it filled: the lowest empty one.
        QCOMPARE(AddToMacroList("b"), 1);
        QCOMPARE(AddToMacroList("c"), 2);
        QCOMPARE(AddToMacroList("d"), 3);
        QCOMPARE(RemoveFromMacroList("B"), -1);  // exact, case-sensitive
        // Removing returns the slot that is emptied, leaving a hole at slot 1 while "c" and "d"
        // keep slots 2 and 3.
        QCOMPARE(RemoveFromMacroList("b"), 1);
        // Only non-empty slots count: a, c and d.
        QCOMPARE(CountMacros(), 3);
        QCOMPARE(AddToMacroList("e"), 1);  // the hole is filled first, nothing compacts
        QCOMPARE(GetMacroListEntry(3), QString("d"));
        // A rename keeps the entry in its slot.
        QCOMPARE(RenameInMacroList("c", "c2"), 2);
        const QStringList names = ReadMacroList();
        // Empty slots come back as empty strings, so the list always has kMacroListSize entries.
        QCOMPARE(names.size(), kMacroListSize);
        QCOMPARE(names.mid(0, 5), QStringList({"a", "e", "c2", "d", ""}));
    }

    void macroListFull()
    {
        // Filling an empty list takes the slots in order, 0 first.
        for (int i = 0; i < kMacroListSize; ++i)
            QCOMPARE(AddToMacroList(QString("m%1").arg(i)), i);
        QCOMPARE(CountMacros(), 50);
        // With every slot taken the add returns -1 and the name is not stored.
        QCOMPARE(AddToMacroList("late"), -1);
        QVERIFY(!ReadMacroList().contains("late"));
    }
};

QTEST_GUILESS_MAIN(MacroFilesTest)
#include "tst_macrofiles.moc"
