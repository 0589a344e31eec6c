#include "iniedit.h"

#include "inivalue.h"
#include "stagedfile.h"
#include "storelocks.h"
#include "storelogging.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The file's text, a missing file's being empty.
bool readIniText(const QString &file, QByteArray &text)
{
    text.clear();
    return ReadWholeFile(file, text) || !QFileInfo::exists(file);
}

// `text` in a temporary copy of the file's whose QSettings lock ("<copy>.lock") is free: QSettings
// waits on its lock without end (half a minute for one naming a running process), so a name
// where something already lies, put there by someone else, is passed over and left as it is.
bool writeCopy(StagedFile &copy, const QByteArray &text)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!copy.write(text))
            return false;
        struct stat info {};
        if (::lstat(QFile::encodeName(copy.writtenPath() + QLatin1String(".lock")).constData(), &info) != 0)
            return true;
    }
    StoreRefusal() << "not written: every copy's lock name beside" << copy.target() << "is taken";
    return false;
}

// `read` runs on a QSettings of `text` in a temporary copy beside `file`: a name no QSettings
// of this process has read, so that the text is read as it is, never QSettings' cache of
// another name. False when no copy could be made.
bool readAside(const QString &file, const QByteArray &text, const std::function<void(const QSettings &)> &read)
{
    StagedFile copy(file);
    if (!copy.write(text, StagedFile::Purpose::Read))
        return false;
    read(QSettings(copy.writtenPath(), QSettings::IniFormat));
    return true;
}

// IniFlushed, then the file's `text` read back, uncached, as every key and value the object
// holds: QSettings misses a write that fails only at its last flush (a nearly full disk), puts
// the short text in the file's place, even an empty one, and reports no error. False, with a
// warning naming the file, when the values did not all reach it.
bool flushedWhole(QSettings &settings, QByteArray &text)
{
    if (!IniFlushed(settings))
        return false;
    const QStringList keys = settings.allKeys();
    bool whole = false;
    const auto compare = [&](const QSettings &written) {
        whole = written.allKeys() == keys && std::all_of(keys.cbegin(), keys.cend(), [&](const QString &key) {
                    return settings.value(key) == written.value(key);
                });
    };
    if (!ReadWholeFile(settings.fileName(), text) || !readAside(settings.fileName(), text, compare)) {
        StoreRefusal() << "settings not read back:" << settings.fileName();
        return false;
    }
    if (!whole)
        StoreRefusal() << "settings not written whole:" << settings.fileName();
    return whole;
}

// A text that begins with a byte-order mark as the same keys and values in a text without it:
// QSettings reads such a text as UTF-8, but writes its edit of it without the mark (raw bytes
// then read as Latin-1) and reports a format error. Read by a QSettings of a copy of its own,
// which decodes every section as UTF-8, and written by another, which escapes what is not ASCII.
bool withoutByteOrderMark(const QString &file, QByteArray &text)
{
    if (!text.startsWith(kByteOrderMark))
        return true;
    StagedFile marked(file);
    StagedFile plain(file);
    if (!writeCopy(marked, text) || !writeCopy(plain, QByteArray()))
        return false;
    const QSettings from(marked.writtenPath(), QSettings::IniFormat);
    QSettings to(plain.writtenPath(), QSettings::IniFormat);
    for (const QString &key : from.allKeys())
        to.setValue(key, from.value(key));
    return flushedWhole(to, text);
}

// What QSettings makes of `text` with `edit` applied, in a temporary copy of the file's (made
// as every temporary of ours, where a crash leaves one the start-up sweep knows): QSettings
// writes only whole files of its own naming, and the real file must stay as it is until the
// commit.
bool iniTextAfter(const QString &file, const QByteArray &text, const std::function<void(QSettings &)> &edit,
                  QByteArray &edited)
{
    QByteArray plain = text;
    StagedFile copy(file);
    if (!withoutByteOrderMark(file, plain) || !writeCopy(copy, plain))
        return false;
    QSettings settings(copy.writtenPath(), QSettings::IniFormat);
    edit(settings);
    return flushedWhole(settings, edited);
}

// `text` staged as what `edit` makes of the file's text `base`; should the file no longer be
// that text at a check, the edit is made again on its new text.
void stageWithRedo(const QString &file, const QByteArray &base, std::unique_ptr<StagedFile> written,
                   const std::function<void(QSettings &)> &edit, StagedWrites &staged, std::function<void()> afterCommit)
{
    const auto from = std::make_shared<QByteArray>(base);  // the text the staged one was made from
    const auto check = [file, edit, from](StagedFile &aside, bool redo) {
        QByteArray now;
        QByteArray redone;
        if (!readIniText(file, now))
            return StagedCheck::Failed;
        if (now == *from)
            return StagedCheck::Current;
        if (!redo)
            return StagedCheck::Changed;
        if (!iniTextAfter(file, now, edit, redone) || !aside.write(redone) || !aside.syncData())
            return StagedCheck::Failed;
        *from = now;
        return StagedCheck::Current;
    };
    staged.add(std::move(written), check, std::move(afterCommit));
}

} // namespace

void ReadIniUncached(const QString &file, const std::function<void(const QSettings &)> &read)
{
    QByteArray text;
    // The copy would make a missing folder, which holds no file to read anyway.
    if (QFileInfo::exists(QFileInfo(file).absolutePath()) && readIniText(file, text) && readAside(file, text, read))
        return;
    read(QSettings(file, QSettings::IniFormat));
}

bool StageIniEdit(const QString &file, const std::function<void(QSettings &)> &edit, StagedWrites &staged,
                  std::function<void()> afterCommit)
{
    const StoreWriteLock lock;
    if (!lock.isLocked())
        return false;
    QByteArray base;
    QByteArray text;
    auto written = std::make_unique<StagedFile>(file);
    if (!readIniText(file, base) || !iniTextAfter(file, base, edit, text) || !written->write(text))
        return false;
    stageWithRedo(file, base, std::move(written), edit, staged, std::move(afterCommit));
    return true;
}

bool CommitIniEdit(const QString &file, const std::function<void(QSettings &)> &edit)
{
    const StoreWriteLock lock;
    if (!lock.isLocked())
        return false;
    // A retry that may not wait takes the file's lock first and keeps it to the commit: it
    // lands whenever the lock is free at that one look, and while another program holds it, a
    // retry costs no copy written, synced and removed.
    const StoreRetry *retry = StoreRetry::current();
    auto written = std::make_unique<StagedFile>(file);  // first made, last gone: past the lock
    std::optional<SettingsFileLock> held;
    if (retry && !retry->waits() && !held.emplace(file).isLocked())
        return false;
    QByteArray base;
    QByteArray text;
    if (!readIniText(file, base) || !iniTextAfter(file, base, edit, text))
        return false;
    if (text == base)
        return true;
    if (!written->write(text))
        return false;
    if (held)
        return written->syncData() && written->commit();  // nobody else wrote the file meanwhile
    StagedWrites staged;
    stageWithRedo(file, base, std::move(written), edit, staged, {});
    return staged.commit();
}

bool DropByteOrderMark(const QString &file)
{
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly) || text.read(3) != kByteOrderMark)
        return true;
    text.close();
    // Nothing to change: the edit's copy is the same keys without the mark.
    return CommitIniEdit(file, [](QSettings &) {});
}

bool StageIniText(const QString &file, const QByteArray &base, const QByteArray &text,
                  const std::function<void(QSettings &)> &edit, StagedWrites &staged, std::function<void()> afterCommit)
{
    auto written = std::make_unique<StagedFile>(file);
    if (!written->write(text))
        return false;
    stageWithRedo(file, base, std::move(written), edit, staged, std::move(afterCommit));
    return true;
}
