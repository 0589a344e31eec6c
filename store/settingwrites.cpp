// The setters of settings.h: each value goes to its file through CommitIniEdit, the one write
// path of the files QSettings also writes, so that no QSettings object ever syncs a real file
// (a failed sync would stay in QSettings' cache and come back with the next one). Also the
// product name's reader, which gives a refused name until it lands.
#include "settings.h"

#include "configkeys.h"
#include "iniedit.h"
#include "inivalue.h"
#include "notedfiles.h"
#include "profilefiles.h"
#include "storelocks.h"

#include <QSettings>

#include <mutex>

namespace {

bool writeValue(const QString &file, const QString &key, const QVariant &value)
{
    const StoreWriteLock lock;
    if (!lock.isLocked())
        return false;
    // The value each key was last found or left holding: while the file is still that one,
    // setting the same value again would change nothing (the battery level repeats on every report).
    static NotedFiles<QVariant> held;
    const QString id = file + QLatin1Char('\n') + key;
    const FileStamp before = StampOf(file);
    const QVariant *known = held.find(id, before);
    if (known && *known == value)
        return true;
    held.forget(id);
    if (!CommitIniEdit(file, [&key, &value](QSettings &settings) { settings.setValue(key, value); }))
        return false;
    // Nothing written: the file, as stamped before the read, holds the value.
    if (StampOf(file) == before)
        held.note(id, before, value);
    return true;
}

} // namespace

bool SetProfileID(int index) { return writeValue(ConfigIniPath(), "Config/ProfileID", index); }

bool SaveProfileList(const DeviceConfig &config)
{
    // The names SaveConfig writes the profiles under.
    QString names[kProfileCount];
    UsableSlotNames(config, names);
    return CommitIniEdit(ConfigIniPath(), [&config, &names](QSettings &settings) {
        settings.setValue("Config/ProfileID", int(config.ProfileID));
        settings.setValue("Config/Count", int(config.Count));
        for (int i = 0; i < kProfileCount; ++i)
            settings.setValue(ProfileSlotKey(i), names[i]);
    });
}

bool SaveProfileDpi(const QString &profileName, int stage)
{
    // A file of this one key would pass for a profile of defaults: the slot's whole file first.
    return CheckProfileName(profileName) && FileExists(ProfileFilePath(profileName))
           && writeValue(ProfileFilePath(profileName), "PROFILE/dpi", stage);
}

bool SetLangID(int index) { return writeValue(LangConfigIniPath(), "Config/LangID", index); }

namespace {

// The last product name refused, and the Config.ini that refused it.
struct RefusedProductName {
    std::mutex mutex;
    QString file;
    QString name;
};
RefusedProductName &refusedProductName()
{
    static RefusedProductName refused;
    return refused;
}

} // namespace

QString GetCurrentProductName()
{
    const QString file = ConfigIniPath();
    {
        RefusedProductName &refused = refusedProductName();
        const std::lock_guard<std::mutex> guard(refused.mutex);
        if (refused.file == file)
            return refused.name;
    }
    const QSettings settings(file, QSettings::IniFormat);
    return IniString(settings, "Config/CurrentProductName");
}

bool SetCurrentProductName(const QString &name)
{
    const QString file = ConfigIniPath();
    const bool written = writeValue(file, "Config/CurrentProductName", name);
    RefusedProductName &refused = refusedProductName();
    const std::lock_guard<std::mutex> guard(refused.mutex);
    refused.file = written ? QString() : file;
    refused.name = name;
    return written;
}

bool SetMouseName(const QString &name, const QString &filePath)
{
    // A file of this one key would pass for a profile (an export's source whose write was refused).
    return FileExists(filePath) && writeValue(filePath, "MouseName/Name", name);
}

bool SetGColorID(int index) { return writeValue(ConfigIniPath(), "Config/GColorID", index); }

bool SetBattery(int level) { return writeValue(ConfigIniPath(), "Config/Battery", level); }
