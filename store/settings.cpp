/*
 * Works out the program's asset and data folders once, lets tests override them, and builds the
 * Configs paths from them. Each getter opens its INI file afresh through a const QSettings and
 * reads one key, so a value written by the setters is seen at the next call. It also holds the
 * theme colour table, the shared model-name table and profile list, and a lookup in that list by
 * name.
 */
#include "settings.h"

#include "filenames.h"
#include "inivalue.h"
#include "macrofiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <unistd.h>

namespace {

QString g_appDirOverride;
QString g_dataDirOverride;

QString withoutTrailingSlash(QString dir)
{
    // Stops at one character so that "/" stays the root, while "/opt/x//" becomes "/opt/x".
    while (dir.size() > 1 && dir.endsWith('/'))
        dir.chop(1);
    return dir;
}

// A value that is not a number reads as 0, a missing key as its default.
int readInt(const QString &file, const QString &key, int fallback = 0)
{
    const QSettings settings(file, QSettings::IniFormat);
    return IniInt(settings, key, fallback);
}

QString readString(const QString &file, const QString &key)
{
    const QSettings settings(file, QSettings::IniFormat);
    return IniString(settings, key);
}

struct ProgramFolders {
    QString assets;
    QString data;
};

// access() rather than permission bits: it also says no on a read-only file system.
bool mayWrite(const QString &dir) { return ::access(QFile::encodeName(dir).constData(), W_OK) == 0; }

ProgramFolders decideFolders()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(exeDir + "/" INSTALLED_ASSET_DIR);
    // When the installed folder has no DefaultProfile.bin either, the executable's folder is used
    // for the assets.
    const bool beside = QFileInfo::exists(exeDir + "/DefaultProfile.bin")
                        || !QFileInfo::exists(installed + "/DefaultProfile.bin");
    ProgramFolders folders{beside ? exeDir : installed, exeDir};
    // The data folder stays the executable's folder only when the assets are there and it can be
    // written; an installed program always falls through to AppDataLocation.
    if (beside && mayWrite(exeDir))
        return folders;
    folders.data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folders;
}

// Decided at the first call, which comes after the application object: its name names the data folder.
const ProgramFolders &programFolders()
{
    // The static is set up on the first call only, so later overrides go through the globals above
    // instead.
    static const ProgramFolders folders = decideFolders();
    return folders;
}

} // namespace

QString g_modelNameTable[kModelNameTableSize];
QList<ProfileRecord *> g_profileList;

const char kProgramName[] = PROGRAM_NAME;

QString AppDir()
{
    if (!g_appDirOverride.isEmpty())
        return g_appDirOverride;
    return programFolders().assets;
}

QString DataDir()
{
    if (!g_dataDirOverride.isEmpty())
        return g_dataDirOverride;
    // With only an app folder override set, data shares that folder, just as the decided folders
    // do in a build tree.
    if (!g_appDirOverride.isEmpty())
        return g_appDirOverride;
    return programFolders().data;
}

void SetAppDir(const QString &dir, const QString &dataDir)
{
    g_appDirOverride = withoutTrailingSlash(dir);
    g_dataDirOverride = withoutTrailingSlash(dataDir);
}

QString GetConfigDir() { return DataDir() + "/Configs"; }
// When both folders are the same, AppDir()/Configs is already the user's own, so the sample copy
// has to come from sample/Configs.
QString SampleConfigDir() { return AppDir() + (DataDir() == AppDir() ? "/sample/Configs" : "/Configs"); }
QString ConfigIniPath() { return GetConfigDir() + "/Config.ini"; }
QString LangConfigIniPath() { return GetConfigDir() + "/LangConfig.ini"; }

bool FileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

int GetLangID() { return readInt(LangConfigIniPath(), "Config/LangID"); }

int ClampLangIndex(int index) { return ClampIndex(index, kFontListSize); }

void GetFontList(FontList &list)
{
    const QSettings settings(ConfigIniPath(), QSettings::IniFormat);
    list.count = IniInt(settings, "FONT_LIST/LANGNUM");
    // All ten slots are read whatever LANGNUM says, and a missing key reads as an empty string.
    for (int i = 0; i < kFontListSize; ++i) {
        list.names[i] = settings.value(QString("FONT_LIST/LangName_%1").arg(i)).toString();
        // The name becomes "/lang/" + name + ".qm": one that leaves the folder loads nothing.
        const QString file = settings.value(QString("FONT_LIST/LangFile_%1").arg(i)).toString();
        // An empty name stays empty, and a name that CheckFileName rejects is also stored as
        // empty, so its slot loads no file.
        list.files[i] = file.isEmpty() || CheckFileName(file, "language file") ? file : QString();
    }
}

int CountMacros()
{
    int count = 0;
    for (const QString &name : ReadMacroList()) {
        if (!name.isEmpty())
            ++count;
    }
    return count;
}

int GetMouseSensor() { return readInt(ConfigIniPath(), "MouseSenSor/1"); }

int GetMouseLedMode()
{
    const QSettings settings(ConfigIniPath(), QSettings::IniFormat);
    // The product name is read straight from the same file, not through GetCurrentProductName, so
    // a refused name held in memory is not used here.
    return IniInt(settings, "MouseLEDMode/" + IniString(settings, "Config/CurrentProductName"));
}

QString GetMouseName(const QString &filePath) { return readString(filePath, "MouseName/Name"); }

int GetGColorID() { return readInt(ConfigIniPath(), "Config/GColorID"); }
int GetBattery() { return readInt(ConfigIniPath(), "Config/Battery"); }
// Used only when the key is missing; a value that is not a number still reads as 0.
int GetBatteryFull() { return readInt(ConfigIniPath(), "Config/BatteryFull", 4200); }

QColor ThemeColor(int index)
{
    static const QColor colors[kThemeColorCount] = {
        QColor(255, 0, 0),     QColor(0, 255, 0),   QColor(0, 0, 255),   QColor(219, 200, 182),
        QColor(255, 0, 255),   QColor(0, 255, 255), QColor(255, 125, 0),
    };
    // For example a GColorID of 9 or -1 gives entry 0, red.
    if (index < 0 || index >= kThemeColorCount)
        index = 0;
    return colors[index];
}

QColor CurrentThemeColor() { return ThemeColor(GetGColorID()); }

int FindProfileByName(const QString &name)
{
    for (int i = 0; i < g_profileList.size(); ++i) {
        // Null entries are skipped, and if two records share a name the lower index is returned.
        if (g_profileList.at(i) && g_profileList.at(i)->ProfileName == name)
            return i;
    }
    return -1;
}
