/*
 * A single polling thread reads reports from the mouse's command handle and turns battery and
 * status replies into queued signals. The module functions start and stop that thread under
 * g_controlMutex, copy the current pauses into each new thread and let a connector attach its
 * signals before it starts. Each pass takes DeviceLinkMutex only around the hid calls. A stop
 * request sets m_isStop under m_wakeMutex and wakes pause, so a sleeping loop ends without waiting
 * out its delay.
 */
#include "batterythread.h"

#include "commands.h"
#include "devicelogging.h"
#include "devicetable.h"

#include <cstring>

std::atomic<quint8> g_batteryExtra{0};
std::atomic<quint8> g_deviceAsleep{0};

namespace {

constexpr int kBufferSize = 64;
// The report byte copied into g_batteryExtra.
constexpr int kBatteryExtraOffset = 10;
// Upper bounds for the profile and DPI stage bytes of a status report.
constexpr int kStatusProfiles = 5;
constexpr int kStatusDpiStages = 8;

// The one thread polling the mouse; start and stop are serialised by the mutex.
std::mutex g_controlMutex;
KestGetBatteryThread *g_thread = nullptr;
BatteryThreadConnector g_connector;
BatteryThreadPauses g_pauses;

// Joins and deletes; with g_controlMutex held.
void stopLocked()
{
    // g_thread is cleared first, so IsBatteryThreadRunning reports no thread even while the join
    // below is still waiting.
    KestGetBatteryThread *thread = g_thread;
    g_thread = nullptr;
    if (!thread)
        return;
    thread->stopThread();
    thread->join();
    // thread() is the thread the object belongs to. It is deleted at once only when that thread is
    // the caller's.
    if (thread->thread() == QThread::currentThread())
        delete thread;
    else
        thread->deleteLater();  // owned by the GUI thread's event loop
}

} // namespace

CommandReport BatteryQueryReport()
{
    CommandReport query = MakeReport(kBatteryReply, 0, 0, kMarkerSingle);
    // The checksum is filled last, after every other byte of the report is set.
    FillChecksum(query);
    return query;
}

KestGetBatteryThread::KestGetBatteryThread() = default;

KestGetBatteryThread::~KestGetBatteryThread()
{
    stopThread();
    join();
}

void KestGetBatteryThread::join()
{
    wait();
    // This acquire load pairs with the release store in run's EndMark.
    m_runEnded.load(std::memory_order_acquire);
}

void KestGetBatteryThread::stopThread()
{
    {
        // The flag is set under the same mutex the waiter holds, so a pause that is about to sleep
        // cannot miss the notification.
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_isStop = true;
    }
    m_wake.notify_all();
}

bool KestGetBatteryThread::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    // wait_for with a predicate returns the predicate's value, so this is true only when the whole
    // pause elapsed without a stop request.
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_isStop.load(); });
}

void KestGetBatteryThread::handleBatteryReport(const unsigned char *reply)
{
    // The byte is stored before the signals, so their receivers already see the new value.
    g_batteryExtra = reply[kBatteryExtraOffset];
    // The arguments are reply bytes 6, 4 and 5, mapped to charging, low voltage byte and high
    // voltage byte.
    emit RefreshBatteryStatus(reply[6], reply[4], reply[5]);
    // The write status is passed on only when the three battery bytes are not all zero.
    if (reply[4] || reply[5] || reply[6])
        emit RefreshWriteStatus(reply[7]);
}

void KestGetBatteryThread::handleStatusReport(const unsigned char *reply)
{
    // The receiving side indexes its profile and stage tables with these bytes.
    if (reply[4] >= kStatusProfiles || reply[5] >= kStatusDpiStages) {
        qCDebug(lcDevice, "status report ignored: profile %d, DPI stage %d\n", reply[4], reply[5]);
        return;
    }
    emit RefreshStatus(reply[4], reply[5], reply[6], reply[7]);
}

void KestGetBatteryThread::handleReply(const unsigned char *reply)
{
    // Replies with any other byte 3 are dropped.
    if (reply[3] == kStatusReply)
        handleStatusReport(reply);
    else if (reply[3] == kBatteryReply)
        handleBatteryReport(reply);
}

void KestGetBatteryThread::run()
{
    // Marks the end of run on every return path, including the returns for a missing handle.
    struct EndMark {
        std::atomic<bool> &ended;
        ~EndMark() { ended.store(true, std::memory_order_release); }
    } endMark{m_runEnded};
    qCDebug(lcDevice, "KestGetBatteryThread.\n");
    int pass = 0;
    for (;;) {
        if (m_isStop) {
            qCDebug(lcDevice, "KestGetBatteryThread Stop.\n");
            return;
        }
        unsigned char reply[kBufferSize] = {};

        // Pass 0 sends the battery query and reads its reply while still holding the link lock, so
        // no other user of the link can read in between.
        if (pass == 0) {
            int read;
            {
                std::lock_guard<std::recursive_mutex> lock(DeviceLinkMutex());
                hid_device *handle = CommandHandle();
                // With no handle open, the thread ends by itself.
                if (!handle)
                    return;
                const CommandReport query = BatteryQueryReport();
                if (hid_write(handle, query.bytes, kCommandReportSize) < 0)
                    qCDebug(lcDevice, "Unable to send a feature report.\n");
                pause(m_pauses.afterQueryWriteMs);
                read = hid_read_timeout(handle, reply, kCommandReportSize, kBatteryReadTimeoutMs);
            }
            if (read < 0) {
                emit RefreshBatteryStatus(reply[6], reply[4], reply[5]);
            } else {
                qCDebug(lcDevice, "Threadread bat - %x %x %x %x %x %x %x %x\n", reply[0], reply[1], reply[2], reply[3],
                        reply[4], reply[5], reply[6], reply[7]);
                handleReply(reply);
            }
            // The counter jumps to 2 and then counts reads. Pass 2 is the read right after the
            // query, and passes 3 to 57 follow, so 56 reads happen before the counter wraps back
            // to 0.
            pass = 2;
            // A stop request during this pause skips the read and returns at the m_isStop check at
            // the top of the loop.
            if (!pause(m_pauses.afterQueryMs))
                continue;
        } else {
            ++pass;
        }

        int read;
        {
            std::lock_guard<std::recursive_mutex> lock(DeviceLinkMutex());
            hid_device *handle = CommandHandle();  // may have been closed during the pause
            if (!handle)
                return;
            read = hid_read_timeout(handle, reply, kCommandReportSize, kBatteryReadTimeoutMs);
        }
        if (read < 0) {
            qCDebug(lcDevice, "Unable to read a feature report 1.\n");
            // A failed read pauses by afterReadErrorMs and does not stop the loop.
            pause(m_pauses.afterReadErrorMs);
        } else {
            handleReply(reply);
            pause(m_pauses.afterReadMs);
        }
        if (pass == kBatteryQueryWrap)
            pass = 0;
    }
}

void SetBatteryThreadConnector(BatteryThreadConnector connector)
{
    std::lock_guard<std::mutex> lock(g_controlMutex);
    g_connector = std::move(connector);
}

int StartBatteryThread()
{
    std::lock_guard<std::mutex> lock(g_controlMutex);
    // Any earlier thread is joined first, so at most one thread polls at a time.
    stopLocked();
    auto *thread = new KestGetBatteryThread;
    // The pauses are copied now, so a later SetBatteryThreadPauses only affects threads created
    // after it.
    thread->m_pauses = g_pauses;
    // The connector runs before start, so no signal is emitted before it is connected.
    if (g_connector)
        g_connector(*thread);
    g_thread = thread;
    thread->start(QThread::InheritPriority);
    return 1;
}

void StopBatteryThread()
{
    std::lock_guard<std::mutex> lock(g_controlMutex);
    stopLocked();
}

bool IsBatteryThreadRunning()
{
    std::lock_guard<std::mutex> lock(g_controlMutex);
    // isFinished becomes true once run returns, either on a stop request or when no handle is
    // open.
    return g_thread && !g_thread->isFinished();
}

void SetBatteryThreadPauses(const BatteryThreadPauses &pauses)
{
    std::lock_guard<std::mutex> lock(g_controlMutex);
    g_pauses = pauses;
}
