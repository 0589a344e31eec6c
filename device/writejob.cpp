#include "writejob.h"

#include "batterythread.h"
#include "changemask.h"
#include "configio.h"
#include "devicelogging.h"
#include "download.h"
#include "profileio.h"
#include "settings.h"
#include "stagedfile.h"
#include "transport.h"
#include "unsentmark.h"

#include <thread>

KestProcessThread::KestProcessThread() : m_snapshot(g_deviceConfig) {}

KestProcessThread::~KestProcessThread() { join(); }

bool KestProcessThread::join(unsigned long ms)
{
    if (!wait(ms))
        return false;
    m_runEnded.load(std::memory_order_acquire);
    return true;
}

void KestProcessThread::run()
{
    if (m_isStop) {
        qCDebug(lcDevice, "isStop.\n");
    } else {
        m_result = runJob();
        emit DoProcessDlg();
    }
    m_runEnded.store(true, std::memory_order_release);
}

quint8 KestProcessThread::runJob()
{
    // Files and mouse must never disagree: every file of the job is in its place before the
    // first report, and what cannot be saved is not sent.
    StagedWrites staged;
    if (StageConfig(m_snapshot, staged) != kStoreOk)
        return kJobSaveFailed;
    const bool asleep = g_deviceAsleep;
    const ChangeMask mask = CompareConfigs(m_snapshot, g_loadedDeviceConfig);
    // A full download needs no read of the unsent mark.
    const int flags = (m_fullDownload || GetDiff() == 1) ? kChangeAll : mask;
    if (flags == 0)
        return staged.commit() ? (asleep ? kJobAsleep : kJobDone) : kJobSaveFailed;
    // Marked on disk before any file takes its place, so that files the mouse has not been sent
    // (a commit that stops part-way, a download cut short by anything, a crash included, a mouse
    // asleep) are sent whole by the next job, in this run or the next.
    UnsentMark mark;
    if (!mark.set())
        return kJobSaveFailed;
    if (!staged.commit()) {
        if (staged.refused())
            mark.putBack();  // no file was written: none is left unsent
        return kJobSaveFailed;
    }
    if (asleep)
        return kJobAsleep;  // the mark stays
    // The mark's clearing is made ready in the time the download waits for the mouse.
    std::thread prepare([&mark] { mark.prepareClear(); });
    const quint8 result = quint8(DownloadProfile(m_snapshot, flags));
    prepare.join();
    // What was sent, not what the pages or status reports changed meanwhile.
    g_loadedDeviceConfig = m_snapshot;
    if (result != kSendOk)
        return result;  // the mark stays: the next job sends every section
    return mark.clear() ? kJobDone : kJobSaveFailed;
}
