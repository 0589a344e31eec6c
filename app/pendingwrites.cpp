#include "pendingwrites.h"

#include "applogging.h"
#include "storelocks.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

const char kBatteryLevelWrite[] = "battery level";
const char kUnsentMarkWrite[] = "unsent mark";
const char kCurrentProfileWrite[] = "current profile";
const char kProductNameWrite[] = "product name";

QString DpiStageWrite(const QString &profileName) { return "DPI stage of " + profileName; }

namespace {

constexpr int kRetryMs = 1000;
// A lock this old may be a dead program's, which the store takes over: worth its wait again.
constexpr qint64 kLockMayBeStaleMs = 5000;

// Whether a write of `file` could land now without a wait: no other program holds its lock
// (named as QSettings and the store name it), and its folder and the file may be written.
bool mayLand(const QString &file)
{
    const QFileInfo info(file);
    const QFileInfo lock(info.absoluteFilePath() + QLatin1String(".lock"));
    if ((lock.exists() || lock.isSymLink())
        && lock.lastModified().msecsTo(QDateTime::currentDateTime()) < kLockMayBeStaleMs)
        return false;
    return QFileInfo(info.absolutePath()).isWritable() && (!info.exists() || info.isWritable());
}

} // namespace

PendingWrites::PendingWrites(std::function<bool()> busy) : m_busy(std::move(busy))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kRetryMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { attempt(); });
}

PendingWrites::~PendingWrites()
{
    m_busy = {};  // no job outlives the window
    attempt();
    m_timer.stop();
}

void PendingWrites::keep(const QString &what, const QString &file, const QString &value, Write write)
{
    Entry &entry = m_entries[what];
    entry.file = file;
    entry.value = value;
    entry.write = std::move(write);
    attempt();
}

void PendingWrites::retry() { attempt(); }

bool PendingWrites::writeNow(const QString &what, const Write &write)
{
    m_lastRefused = !write();
    if (!m_lastRefused)
        m_entries.erase(what);
    return !m_lastRefused;
}

void PendingWrites::drop(const QString &what) { m_entries.erase(what); }

void PendingWrites::markRefused(const QString &what, Entry &entry)
{
    if (entry.refused)
        return;
    entry.refused = true;
    qCWarning(lcApp) << qPrintable(what) << entry.value << "not written to" << entry.file
                     << ": kept, and tried again until it lands";
}

void PendingWrites::attempt()
{
    if (m_entries.empty())
        return;
    if (m_busy && m_busy()) {
        armTimer();
        return;
    }
    // Held across the tries, so that their waits share its one bound.
    const StoreWriteLock lock;
    // While writes are refused, one is tried only where it could land without a wait.
    bool refusing = !lock.isLocked() || m_lastRefused
                    || std::any_of(m_entries.begin(), m_entries.end(), [](const auto &e) { return e.second.refused; });
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry &entry = it->second;
        if (!lock.isLocked() || (refusing && !mayLand(entry.file))) {
            markRefused(it->first, entry);
            ++it;
        } else if (entry.write()) {
            m_lastRefused = false;
            if (entry.refused)
                qCInfo(lcApp) << qPrintable(it->first) << entry.value << "written to" << entry.file;
            it = m_entries.erase(it);
        } else {
            markRefused(it->first, entry);
            refusing = m_lastRefused = true;
            ++it;
        }
    }
    armTimer();
}

void PendingWrites::armTimer()
{
    if (!m_entries.empty() && !m_timer.isActive())
        m_timer.start();
}
