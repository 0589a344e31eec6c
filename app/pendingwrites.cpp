/*
 * Keeps the writes the program makes by itself in a map keyed by name, each entry holding the
 * latest value (for the log) and the function that writes it. keep replaces an entry and tries it
 * at once; retry and a one-second single-shot timer try again; writeNow, drop and rename let the
 * caller supersede or move an entry. attempt does nothing while the busy callback returns true,
 * and only rearms the timer. Otherwise it runs each write, erases those that land and logs
 * refusals. The destructor clears busy and makes one last try that shares a single wait.
 */
#include "pendingwrites.h"

#include "applogging.h"
#include "profilefiles.h"
#include "storelocks.h"
#include "storelogging.h"

#include <QFileInfo>

#include <optional>

const char kBatteryLevelWrite[] = "battery level";
const char kUnsentMarkWrite[] = "unsent mark";
const char kCurrentProfileWrite[] = "current profile";
const char kProductNameWrite[] = "product name";

QString DpiStageWrite(const QString &profile) { return "DPI stage of " + QFileInfo(ProfileFilePath(profile)).fileName(); }

namespace {
constexpr int kRetryMs = 1000;
} // namespace

PendingWrites::PendingWrites(std::function<bool()> busy) : m_busy(std::move(busy))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kRetryMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { attempt(Wait::No); });
}

PendingWrites::~PendingWrites()
{
    // With busy empty, attempt cannot put this try off to the timer, which is stopped right after,
    // so it is the last try.
    m_busy = {};  // no job outlives the window
    attempt(Wait::Once);
    m_timer.stop();
}

void PendingWrites::keep(const QString &what, const QString &value, Write write)
{
    // operator[] makes the entry when it is missing. An existing entry keeps its refused flag and
    // refusal, so a new value refused for the same cause logs only at debug level.
    Entry &entry = m_entries[what];
    entry.value = value;
    entry.write = std::move(write);
    attempt(Wait::No);
}

void PendingWrites::retry() { attempt(Wait::No); }

bool PendingWrites::writeNow(const QString &what, const Write &write)
{
    if (!write())
        return false;
    m_entries.erase(what);
    return true;
}

void PendingWrites::drop(const QString &what) { m_entries.erase(what); }

void PendingWrites::rename(const QString &from, const QString &to, const std::function<Write(const QString &value)> &writeOf)
{
    const auto it = m_entries.find(from);
    if (it == m_entries.end())
        return;
    Entry entry = std::move(it->second);
    m_entries.erase(it);
    entry.write = writeOf(entry.value);
    m_entries[to] = std::move(entry);
}

void PendingWrites::logRefusal(const QString &what, Entry &entry, const QString &cause)
{
    const QString because = cause.isEmpty() ? QString() : " (" + cause + ")";
    if (entry.refused && entry.refusal == cause) {
        qCDebug(lcApp).noquote() << what << entry.value << "still not written" + because;
        return;
    }
    entry.refused = true;
    entry.refusal = cause;
    qCWarning(lcApp).noquote() << what << entry.value << "not written" + because + ": kept, and tried again until it lands";
}

void PendingWrites::attempt(Wait wait)
{
    if (m_entries.empty())
        return;
    if (m_busy && m_busy()) {
        armTimer();
        return;
    }
    // The last try's waits share one bound.
    std::optional<StoreWriteLock> oneWait;
    if (wait == Wait::Once)
        oneWait.emplace();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry &entry = it->second;
        // Made before the write, so that refusal() can give the cause of this write's refusal to
        // the log.
        const StoreRetry retry(wait == Wait::Once ? StoreRetry::OneWait : StoreRetry::NoWait);
        if (entry.write()) {
            if (entry.refused)
                qCInfo(lcApp).noquote() << it->first << entry.value << "written";
            it = m_entries.erase(it);
        } else {
            logRefusal(it->first, entry, retry.refusal());
            ++it;
        }
    }
    armTimer();
}

void PendingWrites::armTimer()
{
    // A countdown already running is not restarted, so a stream of reports cannot push the next
    // try beyond one second.
    if (!m_entries.empty() && !m_timer.isActive())
        m_timer.start();
}
