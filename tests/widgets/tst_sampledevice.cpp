// The sample device shipped beside the program reads back through the store as a
// complete product: IDs, counts, five profiles, fonts with their translations, pictures.
#include "configio.h"
#include "devicedefaults.h"
#include "macrofiles.h"
#include "profilefiles.h"
#include "records.h"
#include "sensordpi.h"
#include "settings.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Root of the source tree, taken from the SOURCE_ROOT macro; the sample device files and skins are
// read from under it.
const QString kRoot = QStringLiteral(SOURCE_ROOT);

// A copy of resources/device, so nothing the store might write reaches the source tree.
bool copyTree(const QString &from, const QString &to)
{
    // Each file under from keeps its path relative to from; parent folders are made first. The
    // first copy that fails, for example because the target already exists, ends the copy with
    // false.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

class TestSampleDevice : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so the copy made in initTestCase serves every slot, and it
    // is removed afterwards.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(copyTree(kRoot + "/resources/device", m_dir.path()));
        // Every later slot reads through the store, which must already point at the copy, so this
        // runs first.
        SetAppDir(m_dir.path());
    }

    void descriptionGivesTheProduct()
    {
        int dongleVid = 0, donglePid = 0, cableVid = 0, cablePid = 0;
        GetVidPid(dongleVid, donglePid, cableVid, cablePid);
        QCOMPARE(dongleVid, kDefaultDongleVid);
        QCOMPARE(donglePid, kDefaultDonglePid);
        QCOMPARE(cableVid, kDefaultCableVid);
        QCOMPARE(cablePid, kDefaultCablePid);
        QCOMPARE(GetButtonCountAndDpi(), 7);
        QCOMPARE(GetDpiCount(), 6);
        // The first 7 entries must be filled and every later one must hold 255, so the count
        // returned and the matrix agree.
        quint8 visible[kButtonMatrixSize] = {};
        QCOMPARE(GetButtonMatrix2(visible), 7);
        for (int i = 0; i < kButtonMatrixSize; ++i)
            QCOMPARE(visible[i] != 255, i < 7);
        DeviceDefaults defaults;
        // 0 means the defaults were read.
        QCOMPARE(ReadDeviceDefaults(defaults), 0);
        QCOMPARE(defaults.ProductName, QString("VESKARO M7"));
        for (const DefaultLedMode &mode : defaults.ledModes)
            QVERIFY(mode.RGB.isValid());
        const int sensor = GetMouseSensor();
        // Each of the first eight default values must give at least 100 through this device's
        // sensor.
        for (int i = 0; i < 8; ++i)
            QVERIFY(SensorValueToDpi(defaults.dpiXy[i], sensor) >= 100);
        // The French key names belong to the French entry of the font list.
        QCOMPARE(QSettings(ConfigIniPath(), QSettings::IniFormat).value(QString("FONT_LIST/LangFile_%1").arg(GetFrenchLangIndex())).toString(),
                 QString("fr"));
    }

    void settingsGiveFiveProfilesAndTheModel()
    {
        DeviceConfig config;
        LoadConfig(config);
        // For each slot: the default file name, a file that exists, a profile name equal to the
        // file name, and a positive value at the profile's chosen dpi index.
        QCOMPARE(int(config.Count), kProfileCount);
        for (int i = 0; i < kProfileCount; ++i) {
            QCOMPARE(config.profileFiles[i], DefaultSlotFileName(i));
            QVERIFY(QFile::exists(ProfileFilePath(config.profileFiles[i])));
            QCOMPARE(config.profiles[i].ProfileName, config.profileFiles[i]);
            QVERIFY(config.profiles[i].dpiInfo[config.profiles[i].dpi].xy > 0);
        }
        const QString model = GetCurrentProductName();
        // The current product is the first entry of Mouse_List, and its skin folder must hold a
        // picture.
        QCOMPARE(model, QSettings(ConfigIniPath(), QSettings::IniFormat).value("Mouse_List/0").toString());
        QVERIFY(QFile::exists(kRoot + "/resources/skin/mouse/" + model + "/Mouse.png"));
        // The main window's profile list lives in the product folder; the files it names in
        // the store's profile folder.
        QSettings list(GetConfigDir() + "/" + model + "/Config.ini", QSettings::IniFormat);
        // The list keys are numbered from 1 to Count, not from 0.
        QCOMPARE(list.value("PROFILE_LIST/Count").toInt(), kProfileCount);
        for (int i = 1; i <= kProfileCount; ++i)
            QVERIFY(QFile::exists(ProfileFilePath(list.value(QString("PROFILE_LIST/%1").arg(i)).toString())));
    }

    void languagesHaveFontsAndTranslations()
    {
        FontList fonts;
        GetFontList(fonts);
        // At least two fonts, since entry 1 is checked by name below.
        QVERIFY(fonts.count >= 2);
        QSettings config(ConfigIniPath(), QSettings::IniFormat);
        for (int i = 0; i < fonts.count; ++i) {
            QVERIFY(!fonts.names[i].isEmpty());
            // Each entry needs a translation source named by its file, plus a family and a
            // positive size in FONT_LIST.
            QVERIFY(QFile::exists(kRoot + "/resources/lang/" + fonts.files[i] + ".ts"));
            QVERIFY(!config.value(QString("FONT_LIST/FONT_%1").arg(i)).toString().isEmpty());
            QVERIFY(config.value(QString("FONT_LIST/FONT_SIZE_%1").arg(i)).toInt() > 0);
        }
        QCOMPARE(fonts.names[1], QString::fromUtf8("Français"));
        QVERIFY(GetLangID() >= 0 && GetLangID() < fonts.count);
    }

    void listedMacrosHaveFiles()
    {
        const QStringList macros = ReadMacroList();
        // The first entry must be filled; later empty entries are gaps and are skipped, while
        // every named macro needs at least one step.
        QVERIFY(!macros.first().isEmpty());
        for (const QString &name : macros)
            if (!name.isEmpty())
                QVERIFY2(ReadMacroFile(name).steps.size() > 0, qPrintable(name));
    }

    // Every first start copies these files into the user's settings: no value names a folder
    // of the machine they were made on.
    void noValueNamesAFolder()
    {
        // A value is refused when it starts with "/", "~", a drive letter with a colon and a slash
        // or backslash, or two backslashes.
        const QRegularExpression path("^(/|~|[A-Za-z]:[\\\\/]|\\\\\\\\)");
        QDirIterator it(kRoot + "/resources/device", QDir::Files, QDirIterator::Subdirectories);
        // An empty folder would make the loop check nothing and pass.
        QVERIFY(it.hasNext());
        while (it.hasNext()) {
            const QString file = it.next();
            const QSettings settings(file, QSettings::IniFormat);
            // Every file must parse as INI, otherwise its keys would not be checked.
            QCOMPARE(settings.status(), QSettings::NoError);
            for (const QString &key : settings.allKeys()) {
                // toStringList splits list values, so each item of a list is checked, and a plain
                // value is checked as a one-item list.
                for (const QString &value : settings.value(key).toStringList())
                    QVERIFY2(!value.contains(path), qPrintable(file + ": " + key + "=" + value));
            }
        }
    }
};

QTEST_MAIN(TestSampleDevice)
#include "tst_sampledevice.moc"
