// The settings folder set up from the sample at start: a Configs/ an earlier version set up
// stays as the user left it, one a write made anew is completed, and what cannot be done
// beside an existing Configs/ is warned of, the folder used.
#include "../unprivileged.h"
#include "firststart.h"
#include "settings.h"
#include "storefixture.h"

#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

namespace {

const QStringList kRemovable = {"/Profile/Profile 1.prof", "/MacroDB/Copy Paste.MSMACRO"};

// An installed copy's folders: the assets, whose Configs/ is the sample, and the data folder.
class InstalledFolders {
public:
    InstalledFolders() { SetAppDir(m_assets.path(), m_data.path()); }
    ~InstalledFolders() { SetAppDir(QString()); }
    QString data() const { return m_data.path(); }

private:
    QTemporaryDir m_assets;
    QTemporaryDir m_data;
};

// A sample of a few groups, a profile and a macro (kRemovable, which the user may remove).
void writeSample()
{
    const QString sample = SampleConfigDir();
    QVERIFY(writeFixture(sample + "/Config.ini", "[Config]\nProfileID=0\nModel=Sample Model\n"
                                                 "[FONT_LIST]\nLANGNUM=2\nLangName_0=English\n"
                                                 "[MACRO_LIST]\n0=Copy Paste\n"));
    QVERIFY(writeFixture(sample + "/Profile/Profile 1.prof", "[PROFILE]\ndpi=1\n"));
    QVERIFY(writeFixture(sample + "/MacroDB/Copy Paste.MSMACRO", "[Setting]\nCount=0\n"));
}

// Configs/ as an earlier version left it: a whole copy of the sample, not marked set up.
void copySample()
{
    const QString configs = GetConfigDir();
    for (const QString &file : QStringList{"/Config.ini"} + kRemovable)
        QVERIFY(writeFixture(configs + file, fileBytes(SampleConfigDir() + file)));
}

QString configValue(const QString &key)
{
    return QSettings(ConfigIniPath(), QSettings::IniFormat).value(key).toString();
}

} // namespace

class FirstStartTest : public QObject {
    Q_OBJECT

private slots:
    // Removed while the program ran, Configs/ was made anew by a write: the next start adds
    // every sample file and key it lacks, keeps the user's, and leaves it to the user then.
    void folderMadeAnewIsCompleted()
    {
        InstalledFolders dir;
        writeSample();
        const QByteArray ownProfile = "[PROFILE]\ndpi=5\n";
        QVERIFY(writeFixture(ConfigIniPath(), "[Config]\nProfileID=3\n"));
        QVERIFY(writeFixture(GetConfigDir() + "/Profile/Profile 1.prof", ownProfile));

        QVERIFY(SetUpDataFolder(nullptr));
        QCOMPARE(fileBytes(GetConfigDir() + "/Profile/Profile 1.prof"), ownProfile);
        QVERIFY(QFileInfo(GetConfigDir() + "/MacroDB/Copy Paste.MSMACRO").isFile());
        QCOMPARE(configValue("Config/ProfileID"), QString("3"));
        QCOMPARE(configValue("Config/Model"), QString("Sample Model"));
        QCOMPARE(configValue("FONT_LIST/LANGNUM"), QString("2"));
        QCOMPARE(configValue("MACRO_LIST/0"), QString("Copy Paste"));

        // Set up now: the macro the user removes stays removed.
        QVERIFY(QFile::remove(GetConfigDir() + "/MacroDB/Copy Paste.MSMACRO"));
        QVERIFY(SetUpDataFolder(nullptr));
        QVERIFY(!QFileInfo::exists(GetConfigDir() + "/MacroDB/Copy Paste.MSMACRO"));
    }

    // A Configs/ the user has set up, whose sample profile and macro the user removed: not at
    // the first start of this version (not marked yet), nor beside a partial copy, does a
    // sample file come back.
    void removedSampleFilesStayRemoved_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("partial");
        QTest::newRow("set up by an earlier version") << false << false;
        QTest::newRow("set up by an earlier version, a partial copy beside it") << false << true;
        QTest::newRow("a partial copy beside it") << true << true;
    }
    void removedSampleFilesStayRemoved()
    {
        QFETCH(bool, marked);
        QFETCH(bool, partial);
        InstalledFolders dir;
        writeSample();
        copySample();
        if (marked)
            QVERIFY(SetUpDataFolder(nullptr));
        if (partial)
            QVERIFY(writeFixture(GetConfigDir() + ".partial/Config.ini", "[Config]\nDi"));
        const QByteArray config = fileBytes(ConfigIniPath());
        for (const QString &file : kRemovable)
            QVERIFY(QFile::remove(GetConfigDir() + file));

        QVERIFY(SetUpDataFolder(nullptr));
        for (const QString &file : kRemovable)
            QVERIFY2(!QFileInfo::exists(GetConfigDir() + file), qPrintable(file));
        QCOMPARE(fileBytes(ConfigIniPath()), config);
        QVERIFY(!QFileInfo::exists(GetConfigDir() + ".partial"));
    }

    // A completion cut short (a folder where a sample file goes) leaves Configs/ unmarked: the
    // next start, the folder gone, adds what is missing.
    void completionCutShortIsDoneNextStart()
    {
        InstalledFolders dir;
        writeSample();
        const QString macro = GetConfigDir() + "/MacroDB/Copy Paste.MSMACRO";
        QVERIFY(writeFixture(ConfigIniPath(), "[Config]\nProfileID=3\n"));
        QVERIFY(QDir().mkpath(macro));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The settings folder " + QRegularExpression::escape(GetConfigDir())
                                                              + " is used as it is, not set up: cannot copy "));
        QVERIFY(SetUpDataFolder(nullptr));

        QVERIFY(QDir(macro).removeRecursively());
        QVERIFY(SetUpDataFolder(nullptr));
        QVERIFY(QFileInfo(macro).isFile());
        QCOMPARE(configValue("FONT_LIST/LANGNUM"), QString("2"));
    }

    // The data folder and Configs/ read-only to the user: an earlier version's Configs/, which
    // cannot be marked, is used, with one warning of why; a missing one still stops the start.
    void readOnlySettingsFolder_data()
    {
        QTest::addColumn<bool>("configs");
        QTest::newRow("an earlier version's Configs/") << true;
        QTest::newRow("no Configs/") << false;
    }
    void readOnlySettingsFolder()
    {
        RUN_ROW_AS_NOBODY_IF_ROOT();
        QFETCH(bool, configs);
        InstalledFolders dir;
        writeSample();
        if (configs)
            copySample();
        const QByteArray data = QFile::encodeName(dir.data());
        const QByteArray folder = QFile::encodeName(GetConfigDir());
        QCOMPARE(::chmod(data.constData(), 0555), 0);
        if (configs) {
            QCOMPARE(::chmod(folder.constData(), 0555), 0);
            const QString lock = dir.data() + "/Configs.lock";
            QTest::ignoreMessage(QtWarningMsg, qPrintable("The settings folder " + GetConfigDir()
                                                          + " is used as it is, not set up: cannot open " + lock
                                                          + ": Permission denied"));
        }
        QString why;
        const bool started = SetUpDataFolder(&why);
        ::chmod(data.constData(), 0755);
        ::chmod(folder.constData(), 0755);
        QCOMPARE(started, configs);
        QCOMPARE(why.isEmpty(), configs);
    }

    // A partial copy that cannot be removed beside a Configs/ set up: the warning names the
    // file that stays and why.
    void leftoverWarningSaysWhy()
    {
        RUN_ROW_AS_NOBODY_IF_ROOT();
        InstalledFolders dir;
        writeSample();
        QVERIFY(SetUpDataFolder(nullptr));
        const QString partial = GetConfigDir() + ".partial";
        QVERIFY(writeFixture(partial + "/Profile/Profile 1.prof", "[PROFILE]\nd"));
        const QByteArray profiles = QFile::encodeName(partial + "/Profile");
        QCOMPARE(::chmod(profiles.constData(), 0555), 0);
        QTest::ignoreMessage(QtWarningMsg, qPrintable("The leftover " + partial + " of an earlier first start stays: "
                                                      "cannot remove it (" + partial
                                                      + "/Profile/Profile 1.prof: Permission denied)"));
        const bool started = SetUpDataFolder(nullptr);
        ::chmod(profiles.constData(), 0755);
        QVERIFY(started);
    }
};

QTEST_GUILESS_MAIN(FirstStartTest)
#include "tst_firststart.moc"
