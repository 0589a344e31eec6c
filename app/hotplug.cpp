// Which mice are present: hot-plug of the receiver and the cable, the model list, the
// "Dongle Disconnect!" warning, and the battery and status thread.
#include "varnelwidget.h"

#include "applogging.h"
#include "batterythread.h"
#include "configio.h"
#include "configuredfont.h"
#include "devicetable.h"
#include "hotplugmonitor.h"
#include "kestaction.h"
#include "kestbtnwindow.h"
#include "kestmessagebox.h"
#include "kestpushbutton.h"
#include "profilefiles.h"
#include "unsentmark.h"
#include "windowhelpers.h"

#include <QDebug>
#include <QLineEdit>
#include <QMenu>
#include <QThread>
#include <QTimer>

namespace {

// One connection (receiver or cable) of a device-table row: its IDs and its two collections.
struct Connection {
    int vendorId, productId, releaseMin, releaseMax;
    int *mouseFound, *commandFound;
    std::string *mousePath, *commandPath;
};

// The result points into row, so writes through it change the table row itself and it is valid
// only while that row exists; a cable maps to the C and D fields, the receiver to A and B.
Connection connectionOf(DeviceEntry &row, bool cable)
{
    if (cable)
        return {row.wiredVid, row.wiredPid, row.wiredReleaseMin, row.wiredReleaseMax, &row.foundC, &row.foundD, &row.pathC, &row.pathD};
    return {row.dongleVid, row.donglePid, row.dongleReleaseMin, row.dongleReleaseMax, &row.foundA, &row.foundB, &row.pathA, &row.pathB};
}

// The collections of the connection that the node at path carries: 1 mouse (its first
// collection), 4 command (its fourth). On arrival from the node's collection numbers, on
// removal from the paths recorded in the table (the node is gone by then).
QList<int> collectionKinds(const Connection &c, const QByteArray &path, bool arrived, const QList<int> &collections)
{
    QList<int> kinds;
    // On removal the collection numbers are not used: the gone path is matched against both
    // recorded paths, so one path equal to both yields kinds 1 and 4.
    if (!arrived) {
        if (path.toStdString() == *c.mousePath)
            kinds << 1;
        if (path.toStdString() == *c.commandPath)
            kinds << 4;
        return kinds;
    }
    // Example: collections {1, kDongleCommandCollection} gives kinds {1, 4}, and {2, 3} gives an
    // empty list, which leaves every flag of the row as it was.
    if (collections.contains(1))
        kinds << 1;
    if (collections.contains(kDongleCommandCollection))
        kinds << 4;
    return kinds;
}

} // namespace

void VarnelWidget::keepProductName(const QString &name)
{
    // The lambda captures name by value, so the write it defers still holds the name after this
    // call has returned.
    m_pendingWrites.keep(kProductNameWrite, name, [name] { return SetCurrentProductName(name); });
}

bool DevicePairComplete(const DeviceEntry &row)
{
    // Both collections must come from one link: a mouse collection found on the receiver (A) with
    // a command collection found on the cable (D) does not make the row complete.
    return (row.foundA == 1 && row.foundB == 1) || (row.foundC == 1 && row.foundD == 1);
}

KestMessageBox *VarnelWidget::warningBox() const
{
    // Non-null only while showMainWindow's "Dongle Disconnect!" box is open, since it points at
    // that box on the stack and is cleared before the box is destroyed.
    return m_pWarningBox;
}

void VarnelWidget::registerHidNotification()
{
    HidHotplugMonitor *monitor = HidHotplugMonitor::instance();
    // Qt::UniqueConnection keeps a second call from connecting the slot twice, which would handle
    // each hot-plug event twice.
    connect(monitor, &HidHotplugMonitor::hidInterfaceChanged, this, &VarnelWidget::onHidDeviceChanged,
            Qt::UniqueConnection);
    m_hDevNotify = monitor->start();
    if (!m_hDevNotify)
        qCDebug(lcApp, "注册失败");
}

void VarnelWidget::onHidDeviceChanged(const QString &pathText, int vendorId, int productId, bool arrived,
                                      const QList<int> &collections)
{
    // handleDeferredEvents replays the queued events in their arrival order once runWriteJob has
    // joined the worker.
    if (m_bJobRunning) {
        // Handles and configuration belong to the running job; this waits until it ended.
        m_pendingHotplug.append({pathText, vendorId, productId, arrived, collections});
        return;
    }
    qCDebug(lcApp, arrived ? "DBT_DEVICEARRIVAL\n" : "DBT_DEVICEREMOVECOMPLETE\n");
    // Converted once, so it can be compared with the std::string paths kept in the table rows.
    const QByteArray path = pathText.toLocal8Bit();
    // No break after a match: every row whose receiver or cable IDs equal the event's IDs is
    // updated.
    for (int r = 0; r < g_deviceTable.count; ++r) {
        DeviceEntry &row = g_deviceTable.entries[r];
        bool cable;
        // The receiver IDs are tested first, so a row whose two links share IDs is always treated
        // as its receiver.
        if (vendorId == row.dongleVid && productId == row.donglePid)
            cable = false;
        else if (vendorId == row.wiredVid && productId == row.wiredPid)
            cable = true;
        else
            continue;
        const Connection c = connectionOf(row, cable);
        const QList<int> kinds = collectionKinds(c, path, arrived, collections);
        const QString model = row.modelName;
        bool changed = false;
        bool reopened = false;

        if (arrived) {
            const int release = GetDeviceReleaseNumber(path.constData());
            const bool inRange = ReleaseAccepted(release, c.releaseMin, c.releaseMax);
            for (int kind : kinds) {
                // With a release number outside the row's range no flag or path is set, but the
                // check below still runs on the flags the row already had.
                if (!inRange)
                    break;
                int *found = kind == 1 ? c.mouseFound : c.commandFound;
                *(kind == 1 ? c.mousePath : c.commandPath) = path.toStdString();
                // changed turns true only when a flag goes from 0 to 1, so a repeated arrival of a
                // known collection does not set the unsent mark.
                changed = changed || *found == 0;
                *found = 1;
            }
            if (*c.mouseFound == 1 && *c.commandFound == 1) {
                // Read before RefreshMouseList, which recounts m_iConnectedCount; from zero
                // devices the open is left to slotWarnClose 200 ms later, which also reloads the
                // window.
                const bool wasEmpty = m_iConnectedCount == 0;
                RefreshMouseList(1);
                if (!wasEmpty)
                    OpenDeviceByName(GetCurrentProductName());
                else
                    QTimer::singleShot(200, this, &VarnelWidget::slotWarnClose);
            }
        } else {
            bool alreadyClear = false;
            for (int kind : kinds) {
                int *found = kind == 1 ? c.mouseFound : c.commandFound;
                // A collection already marked gone means this removal was handled before, so the
                // row is skipped, including the reopen and the unsent mark below.
                alreadyClear = alreadyClear || *found == 0;
                *found = 0;
            }
            if (alreadyClear)
                continue;
            // All four flags clear means the model has neither link left; with no other model
            // connected the device is closed and the warning is shown 200 ms later.
            if (row.foundA == 0 && row.foundB == 0 && row.foundC == 0 && row.foundD == 0) {
                countConnectedDevices();
                if (m_iConnectedCount == 0) {
                    stopBatteryThread();
                    CloseDevice();
                    m_iPlugIn = 0;
                    g_warningShown = 1;
                    QTimer::singleShot(200, this, &VarnelWidget::slotWarning);
                } else {
                    // Taken before RefreshMouseList, which may choose another model; only when the
                    // removed model was the current one is the device reopened under the new
                    // current name.
                    const QString before = GetCurrentProductName();
                    RefreshMouseList(1);
                    if (before == model) {
                        stopBatteryThread();
                        CloseDevice();
                        OpenDeviceByName(GetCurrentProductName());
                        startBatteryThread();
                        reloadAfterDeviceChange(false, false);
                        // Set so the reopen below does not close and open the device a second
                        // time.
                        reopened = true;
                    }
                }
            }
        }

        // Runs on an arrival of only one collection as well, reopening the current model on
        // whatever it has found so far.
        if (GetCurrentProductName() == model && (*c.mouseFound == 1 || *c.commandFound == 1) && !reopened) {
            stopBatteryThread();
            CloseDevice();
            QThread::msleep(500);  // lets the new interfaces settle before they are opened
            OpenDeviceByName(model);
            startBatteryThread();
        }
        if (changed)
            keepUnsentMark();  // the new link's mouse may hold less than the files
    }
    updateConnectionIcons();
    // Restarted after every event, even when no row matched or no device is left.
    stopBatteryThread();
    startBatteryThread();
}

void VarnelWidget::RefreshMouseList(int)
{
    // The whole list is rebuilt on each call from the rows that DevicePairComplete accepts, at
    // most 255 rows; the int argument is not used.
    m_modelNames.clear();
    m_iConnectedCount = 0;
    // deleteLater lets a menu that is still open or mid-signal finish first, and takes the
    // connection made to it on the last call along with it.
    if (m_pModelMenu)
        m_pModelMenu->deleteLater();
    m_pModelMenu = new QMenu(this);
    for (int r = 0; r < g_deviceTable.count && r < 255; ++r) {
        if (!DevicePairComplete(g_deviceTable.entries[r]))
            continue;
        const QString name = g_deviceTable.entries[r].modelName;
        m_modelNames.append(name);
        m_pModelMenu->addAction(name);
        ++m_iConnectedCount;
    }
    // With one model or none the chooser is hidden and the only name, or an empty one, becomes the
    // current product.
    if (m_iConnectedCount <= 1) {
        m_pMouseNameButton->hide();
        if (m_iConnectedCount == 1) {
            qCDebug(lcApp) << "RefreshMouseList " << m_modelNames.first();
            keepProductName(m_modelNames.first());
        } else {
            keepProductName(QString());
        }
        return;
    }
    m_pMouseNameButton->show();
    const QString current = GetCurrentProductName();
    // A current model still connected keeps its name; otherwise the first connected model becomes
    // current.
    if (m_modelNames.contains(current)) {
        m_pMouseNameButton->setButtonText(current);
        keepProductName(current);
    } else {
        keepProductName(m_modelNames.first());
    }
    connect(m_pModelMenu, &QMenu::triggered, this, &VarnelWidget::slot_show_mousename);
    m_pMouseNameButton->setMenu(m_pModelMenu);
    m_pModelMenu->setFixedWidth(int(150 * m_dScaleFactor));
    m_pModelMenu->setStyleSheet(MenuStyleSheet());
    m_pModelMenu->setFont(ConfiguredFont());
}

void VarnelWidget::reloadAfterDeviceChange(bool layoutPass, bool selectFirstButton)
{
    m_selectedGroup = 0;
    // The selected hotspot goes back to the first mark of the front view before the window is
    // refilled.
    m_selectedIndex[0] = m_selectedIndex[1] = m_selectedIndex[2] = 0;
    m_savedGroup = 0;
    m_bFrontView = true;
    resetMouseImages();
    if (layoutPass)
        applyScaledLayout();
    // Must run before the slot is read: loadConfigFromFiles replaces g_deviceConfig from the files
    // and sets m_tablesSentProfile to the loaded profile.
    loadConfigFromFiles();
    const int slot = CurrentSlot();
    m_pSlotButton->setButtonText(m_pSlotActions[slot]->text());
    m_profileNameEdit->setText(g_deviceConfig.profileFiles[slot]);
    loadProfileList();
    rebuildProfileMenu();
    WriteDefaultProfileFile();
    switchPage(0);
    if (selectFirstButton) {
        selectHotspot(0, 0);
        if (m_pBtnWindow)
            m_pBtnWindow->ShowPanel(0, 0);
    }
    updateWheelMarkImages();
    refreshPages();
}

void VarnelWidget::slot_show_mousename(QAction *action)
{
    // The poller is stopped before the device closes so it never polls a closed handle; the 50 ms
    // pauses separate close and open.
    stopBatteryThread();
    QThread::msleep(50);
    CloseDevice();
    QThread::msleep(50);
    const QString name = action->text();
    m_pMouseNameButton->setButtonText(name);
    keepProductName(name);
    m_selectedGroup = 0;
    m_selectedIndex[0] = m_selectedIndex[1] = m_selectedIndex[2] = 0;
    m_savedGroup = 0;
    m_bFrontView = true;
    OpenDeviceByName(name);
    QThread::msleep(50);
    reloadAfterDeviceChange(true, false);
    // Restarted only after the new device is open and the window reloaded.
    startBatteryThread();
}

void VarnelWidget::slotWarnClose()
{
    // m_iPlugIn is set to 1 only when the device is still there after the 200 ms delay.
    if (m_iConnectedCount == 0)
        return;  // removed again since its arrival: the warning stays
    stopBatteryThread();
    OpenDeviceByName(GetCurrentProductName());
    startBatteryThread();
    reloadAfterDeviceChange(true, true);
    m_iPlugIn = 1;
}

void VarnelWidget::slotWarning()
{
    showMainWindow();
}

void VarnelWidget::showMainWindow()
{
    show();
    // Shows the warning only when no device is connected; with a device it just raises the window.
    if (m_iConnectedCount != 0) {
        activateWindow();
        return;
    }
    if (m_pWarningBox)
        return;  // one warning at a time
    g_warningShown = 1;
    KestMessageBox box(4, QString(), QObject::tr("Warning"), QObject::tr("Dongle Disconnect!"), this, true, Qt::FramelessWindowHint);
    // Lets warningBox() reach the open box while exec runs; reset before box goes out of scope.
    m_pWarningBox = &box;
    const int result = box.exec();
    m_pWarningBox = nullptr;
    // Cleared however the box closed (Ok, Escape, the device's return).
    g_warningShown = 0;
    // Hidden only when Ok closed the box, nothing has connected meanwhile and the window is not
    // set to quit when hidden.
    if (result == 1 && m_iConnectedCount == 0 && !m_bQuitWhenHidden)
        hide();  // back to the tray
}

void VarnelWidget::connectBatteryThreads()
{
    // Every thread the device link starts (also the download's restart) reports here,
    // connected before it starts, so no first report is missed.
    SetBatteryThreadConnector([this](KestGetBatteryThread &thread) {
        connect(&thread, &KestGetBatteryThread::RefreshBatteryStatus, this, &VarnelWidget::slotRefreshBatteryStatus);
        connect(&thread, &KestGetBatteryThread::RefreshStatus, this, &VarnelWidget::slotRefreshStatus);
        connect(&thread, &KestGetBatteryThread::RefreshWriteStatus, this, &VarnelWidget::slotRefreshWriteStatus);
    });
}

int VarnelWidget::startBatteryThread()
{
    return StartBatteryThread();  // stops one still running first: one poller at a time
}

void VarnelWidget::stopBatteryThread()
{
    StopBatteryThread();  // joins it
}
