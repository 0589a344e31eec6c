#include "unsentmark.h"

#include "iniedit.h"
#include "inivalue.h"
#include "settings.h"
#include "storelocks.h"

#include <QList>
#include <QSettings>

#include <algorithm>

bool DiffMarkText(const QByteArray &text, int flag, QByteArray &marked)
{
    // One "[Config]" section, and "Diff" nowhere but in its one "Diff=<digits>" line (if any):
    // anything else (comments, other spellings, line ends of another system) is QSettings' to read.
    if (text.contains('\r'))
        return false;
    QList<QByteArray> lines = text.split('\n');
    int header = -1;
    int diffLine = -1;
    bool inConfig = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.startsWith('[')) {
            inConfig = line == "[Config]";
            if (inConfig && header >= 0)
                return false;
            if (!inConfig && line.contains("Config"))
                return false;
            if (inConfig)
                header = i;
            continue;
        }
        if (!line.contains("Diff"))
            continue;
        if (!inConfig || !line.startsWith("Diff=") || diffLine >= 0)
            return false;
        diffLine = i;
    }
    if (header < 0)
        return false;
    const QByteArray line = "Diff=" + QByteArray::number(flag);
    if (diffLine < 0) {
        lines.insert(header + 1, line);
    } else {
        const QByteArray value = lines.at(diffLine).mid(5);
        if (value.isEmpty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })
            || lines.at(diffLine - 1).endsWith('\\'))
            return false;
        lines[diffLine] = line;
    }
    marked = lines.join('\n');
    return true;
}

namespace {

const QString kDiffKey = QStringLiteral("Config/Diff");

// QSettings reads the staged text as Config.ini with Config/Diff = flag, and nothing else
// changed: a line edit can be fooled by what QSettings reads otherwise (escaped key names,
// quoted values that span lines).
bool readsAsMarked(const StagedFile &staged, int flag)
{
    const QSettings after(staged.writtenPath(), QSettings::IniFormat);
    if (after.status() != QSettings::NoError || !IniHolds(after, kDiffKey, flag))
        return false;
    bool same = false;
    ReadIniUncached(ConfigIniPath(), [&](const QSettings &before) {
        QStringList keys = before.allKeys();
        QStringList markedKeys = after.allKeys();
        keys.removeAll(kDiffKey);
        markedKeys.removeAll(kDiffKey);
        same = keys == markedKeys && std::all_of(keys.cbegin(), keys.cend(), [&](const QString &key) {
                   return before.value(key) == after.value(key);
               });
    });
    return same;
}

// Config.ini is there and its lock could not be had: the long way would wait for it again.
bool lockRefused(const SettingsFileLock &lock) { return !lock.isLocked() && FileExists(ConfigIniPath()); }

// Config.ini as it is now holds Config/Diff = flag, read as QSettings reads it (uncached).
bool diffHolds(int flag)
{
    bool holds = false;
    ReadIniUncached(ConfigIniPath(), [&](const QSettings &settings) {
        holds = IniHolds(settings, kDiffKey, flag);
    });
    return holds;
}

// The marked text written beside Config.ini, when QSettings reads it as marked; null otherwise.
std::unique_ptr<StagedFile> stageMarkText(const QByteArray &text, int flag)
{
    auto staged = std::make_unique<StagedFile>(ConfigIniPath());
    if (!staged->write(text) || !readsAsMarked(*staged, flag))
        return nullptr;
    return staged;
}

// The mark put in by changing its one line, the one sequence of every write of it: under
// Config.ini's lock the file is read, marked, staged beside it, synced and put in place.
// LongWay: the file is not laid out plainly enough, or the staged text does not read as marked;
// QSettings' edit is needed then.
enum class LineMark { Marked, Failed, LongWay };
LineMark markByLine(int flag)
{
    std::unique_ptr<StagedFile> file;  // gone past the lock
    const SettingsFileLock fileLock(ConfigIniPath());
    if (lockRefused(fileLock))
        return LineMark::Failed;
    QByteArray text, marked;
    if (!fileLock.isLocked() || !ReadWholeFile(ConfigIniPath(), text) || !DiffMarkText(text, flag, marked))
        return LineMark::LongWay;
    if (marked == text)
        return diffHolds(flag) ? LineMark::Marked : LineMark::LongWay;
    file = stageMarkText(marked, flag);
    if (!file)
        return LineMark::LongWay;
    return file->syncData() && file->commit() ? LineMark::Marked : LineMark::Failed;
}

} // namespace

int GetDiff()
{
    int flag = 0;
    ReadIniUncached(ConfigIniPath(), [&](const QSettings &settings) { flag = IniInt(settings, kDiffKey); });
    return flag;
}

bool SetDiff(int flag)
{
    const StoreWriteLock lock;
    if (!lock.isLocked())
        return false;
    const LineMark byLine = markByLine(flag);
    if (byLine != LineMark::LongWay)
        return byLine == LineMark::Marked;
    // Past the lock, which the commit takes again. Read and edited through QSettings on copies,
    // as every edit of ours: QSettings on the file itself may still keep an older text of the
    // same size, or a write of its own that failed, and would write them back.
    if (diffHolds(flag))
        return true;
    StagedWrites staged;
    const auto edit = [flag](QSettings &settings) { settings.setValue(kDiffKey, flag); };
    return StageIniEdit(ConfigIniPath(), edit, staged) && staged.commit();
}

bool UnsentMark::set()
{
    ReadIniUncached(ConfigIniPath(), [this](const QSettings &settings) { m_before = settings.value(kDiffKey); });
    return SetDiff(1);
}

bool UnsentMark::putBack()
{
    const QString before = m_before.toString();
    if (before == QLatin1String("1"))
        return true;
    // A plain number by its one line, as set() wrote it; a missing or odd value the long way.
    if (before == QString::number(before.toInt()))
        return SetDiff(before.toInt());
    return CommitIniEdit(ConfigIniPath(), [this](QSettings &settings) {
        if (m_before.isValid())
            settings.setValue(kDiffKey, m_before);
        else
            settings.remove(kDiffKey);
    });
}

void UnsentMark::prepareClear()
{
    // Read whole between two equal stamps, so that the stamp is the text's.
    QByteArray text, cleared;
    const FileStamp before = StampOf(ConfigIniPath());
    if (before.inode == 0 || !ReadWholeFile(ConfigIniPath(), text) || StampOf(ConfigIniPath()) != before
        || !DiffMarkText(text, 0, cleared))
        return;  // clear() takes the long way
    m_clear = stageMarkText(cleared, 0);
    if (m_clear && !m_clear->syncData())
        m_clear.reset();
    m_stamp = before;
}

bool UnsentMark::clear()
{
    const StoreWriteLock lock;
    if (!lock.isLocked())
        return false;
    if (m_clear && m_stamp.inode != 0) {
        const SettingsFileLock fileLock(ConfigIniPath());
        if (lockRefused(fileLock))
            return false;
        if (fileLock.isLocked() && StampOf(ConfigIniPath()) == m_stamp && m_clear->commit())
            return true;
    }
    return SetDiff(0);
}

