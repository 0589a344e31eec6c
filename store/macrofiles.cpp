/*
 * Reads and writes macro files under MacroDB and the macro list slots in Config.ini through
 * QSettings. Every write goes through CommitIniEdit as an edit lambda, which may run again on a
 * newer text of the file before the commit, so each lambda resets whatever it reports before it
 * looks at the file. Reads open a QSettings on the path directly, so missing numbers read as 0 and
 * missing list slots as empty text. TakeMacroWriteSign pairs the sign that WriteMacroFile can set
 * with a per-file cache, so that a file without a sign is not read again while it stays unchanged.
 */
#include "macrofiles.h"

#include "filenames.h"
#include "iniedit.h"
#include "inivalue.h"
#include "notedfiles.h"
#include "settings.h"
#include "stagedfile.h"
#include "storelocks.h"
#include "storelogging.h"

#include <QDebug>
#include <QSettings>

#include <algorithm>
#include <map>

namespace {

// stepKey("Map_", 3) gives "Setting/Map_3"; the Map_, DataH_ and DataL_ keys of one index together
// make one step.
QString stepKey(const char *prefix, int index) { return QString("Setting/%1%2").arg(prefix).arg(index); }

// listKey(5) gives "MACRO_LIST/5"; slots run from 0 to kMacroListSize - 1.
QString listKey(int slot) { return QString("MACRO_LIST/%1").arg(slot); }

// Replaces the first slot whose value equals `match` with `value`, as Config.ini holds the list
// at the commit; -1 when no slot matches or the file was not written.
int replaceInMacroList(const QString &match, const QString &value)
{
    int found = -1;
    const auto edit = [&match, &value, &found](QSettings &settings) {
        // Reset on every run: if the file changes before the commit, the edit is made again on the
        // new text, and found must describe that last run.
        found = -1;
        // Stops at the first match, so a name held in two slots is replaced only in the lower one.
        // An absent key reads as empty text and so matches an empty `match`.
        for (int slot = 0; slot < kMacroListSize && found < 0; ++slot) {
            if (settings.value(listKey(slot)).toString() == match) {
                settings.setValue(listKey(slot), value);
                found = slot;
            }
        }
    };
    if (!CommitIniEdit(ConfigIniPath(), edit)) {
        qCWarning(lcStore) << "macro list not written:" << ConfigIniPath();
        return -1;
    }
    return found;
}

} // namespace

int SwapButtonStepType(int type)
{
    if (type == kStepButtonPress)
        return kStepButtonRelease;
    if (type == kStepButtonRelease)
        return kStepButtonPress;
    return type;
}

QString MacroFilePath(const QString &name) { return GetConfigDir() + "/MacroDB/" + name + ".MSMACRO"; }

QString WriteMacroFile(const QString &name, const MacroFile &macro, bool markChanged)
{
    // An unsafe name gives an empty path, and nothing is written.
    if (!IsSafeFileName(name))
        return QString();
    const QString path = MacroFilePath(name);
    const auto edit = [&path, &macro, markChanged](QSettings &settings) {
        settings.setValue("Setting/MacroFilePath", path);
        settings.setValue("Setting/DefaultDelay", macro.defaultDelay);
        settings.setValue("Setting/DelayType", macro.delayType);
        settings.setValue("Setting/LoopType", macro.loopType);
        settings.setValue("Setting/LoopTime", macro.loopTime);
        // Count bounds what ReadMacroFile reads, so step keys left over from a longer earlier
        // macro are ignored rather than removed.
        settings.setValue("Setting/Count", macro.steps.size());
        for (int i = 0; i < macro.steps.size(); ++i) {
            settings.setValue(stepKey("Map_", i), int(macro.steps[i].type));
            settings.setValue(stepKey("DataH_", i), int(macro.steps[i].dataH));
            settings.setValue(stepKey("DataL_", i), int(macro.steps[i].dataL));
        }
        // Without markChanged, any sign already in the file stays as it is.
        if (markChanged)
            settings.setValue("Setting/WriteSign", 1);
    };
    return CommitIniEdit(path, edit) ? path : QString();
}

MacroFile ReadMacroFile(const QString &name)
{
    MacroFile macro;
    if (!IsSafeFileName(name))
        return macro;
    const QSettings settings(MacroFilePath(name), QSettings::IniFormat);
    macro.defaultDelay = IniInt(settings, "Setting/DefaultDelay");
    macro.delayType = IniInt(settings, "Setting/DelayType");
    macro.loopType = IniInt(settings, "Setting/LoopType");
    macro.loopTime = IniInt(settings, "Setting/LoopTime");
    // Clamped so that a negative or oversized Count cannot size the step list: a stored -3 reads
    // as 0 steps.
    const int count = std::clamp(IniInt(settings, "Setting/Count"), 0, kMaxMacroSteps);
    macro.steps.resize(count);
    for (int i = 0; i < count; ++i) {
        // IniByte keeps the low 8 bits, so a stored 300 reads as 44.
        macro.steps[i].type = IniByte(settings, stepKey("Map_", i));
        macro.steps[i].dataH = IniByte(settings, stepKey("DataH_", i));
        macro.steps[i].dataL = IniByte(settings, stepKey("DataL_", i));
    }
    return macro;
}

int LoadMacroSteps(const QString &name, ButtonInfo &entry)
{
    const MacroFile macro = ReadMacroFile(name);
    entry.KeyNumber = macro.steps.size();
    for (int i = 0; i < macro.steps.size(); ++i) {
        // type goes to map, dataL to key and dataH to H. An unsafe name or a missing file gives 0
        // steps and a KeyNumber of 0.
        entry.keyInfo[i].map = macro.steps[i].type;
        entry.keyInfo[i].key = macro.steps[i].dataL;
        entry.keyInfo[i].H = macro.steps[i].dataH;
    }
    return entry.KeyNumber;
}

bool TakeMacroWriteSign(const QString &name)
{
    if (!IsSafeFileName(name))
        return false;
    const QString path = MacroFilePath(name);
    if (!FileExists(path))
        return false;
    // Every job asks for every macro button: a file found without a sign is not read again
    // while it is the same file.
    const StoreWriteLock lock;
    if (!lock.isLocked())
        return true;  // as when the sign cannot be cleared: sent once more
    // Function-static and shared by all calls, and used only while StoreWriteLock is held. A hit
    // means the file was already found without a sign at this same stamp.
    static NotedFiles<bool> unsignedFiles;
    const FileStamp before = StampOf(path);
    if (unsignedFiles.find(path, before))
        return false;
    // Read in the edit, from the file's text as it is.
    bool hadSign = false;
    const auto edit = [&hadSign](QSettings &settings) {
        // hadSign comes from the last run of the edit, which is the text the commit acted on.
        hadSign = IniInt(settings, "Setting/WriteSign") != 0;
        if (hadSign)
            settings.setValue("Setting/WriteSign", 0);
    };
    // The sign stays when it cannot be cleared: the macro is sent once more, never once less.
    const bool written = CommitIniEdit(path, edit);
    if (!written && hadSign)
        qCWarning(lcStore) << "macro's sign not cleared:" << path;
    // Noted only when the stamp is unchanged. An edit that finds no sign changes nothing, so
    // CommitIniEdit leaves the file alone and the stamp taken before still matches.
    if (written && !hadSign && StampOf(path) == before)
        unsignedFiles.note(path, before, true);
    return hadSign;
}

QStringList ReadMacroList()
{
    const QSettings settings(ConfigIniPath(), QSettings::IniFormat);
    QStringList names;
    // Always returns kMacroListSize names, with missing slots as empty text, so a position in the
    // list is its slot number.
    for (int slot = 0; slot < kMacroListSize; ++slot)
        names << settings.value(listKey(slot)).toString();
    return names;
}

QString GetMacroListEntry(int slot)
{
    // A slot out of range gives empty text without opening Config.ini.
    if (slot < 0 || slot >= kMacroListSize)
        return QString();
    const QSettings settings(ConfigIniPath(), QSettings::IniFormat);
    return settings.value(listKey(slot)).toString();
}

int AddToMacroList(const QString &name)
{
    // Adding fills the first slot that is empty or absent; an empty name is refused with -1.
    if (name.isEmpty())
        return -1;
    return replaceInMacroList(QString(), name);
}

int RemoveFromMacroList(const QString &name)
{
    // Removing clears the first slot that holds the name, leaving a gap that a later
    // AddToMacroList may fill.
    if (name.isEmpty())
        return -1;
    return replaceInMacroList(name, QString());
}

int RenameInMacroList(const QString &oldName, const QString &newName)
{
    // An empty newName clears the slot just as removing does; an empty oldName is refused because
    // it would match empty slots.
    if (oldName.isEmpty())
        return -1;
    return replaceInMacroList(oldName, newName);
}
