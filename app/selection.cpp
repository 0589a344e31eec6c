// Page tabs, the mouse picture's marks, profile slots, and gathering the pages' values.
#include "varnelwidget.h"

#include "commands.h"
#include "devicedefaults.h"
#include "devicetable.h"
#include "kestaction.h"
#include "kestbtnwindow.h"
#include "kestcolorwindow.h"
#include "kestdpiwindow.h"
#include "kestpointspeed.h"
#include "kestlabel.h"
#include "kestpushbutton.h"
#include "kestreportrate.h"
#include "macrodialog.h"
#include "pointerspeed.h"
#include "profilefiles.h"
#include "scale.h"
#include "windowhelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>

void VarnelWidget::switchPage(int page)
{
    // Page 0 holds the colour window; while GetLedDisable returns nonzero it gives way to page 1.
    if (page == 0 && GetLedDisable() != 0)
        page = 1;
    // Clamped after the LED step, so an index out of range still lands on a real tab; the lock
    // below then overrides both.
    page = qBound(0, page, kPageTabs - 1);
    if (m_bPagesLocked)
        page = 3;  // recording or step editing: STOP, SAVE and CANCEL stay in reach
    for (KestPushButton *tab : m_pTabButtons)
        tab->setButtonChecked(false);
    m_pTabButtons[page]->setButtonChecked(true);

    const bool pictures = page == 0 || page == 1;
    m_pModelLabel->setVisible(pictures);
    m_pFrontImage->setVisible(pictures);
    m_pSideImage->setVisible(page == 1);
    m_pFrontViewButton->setVisible(page == 1);
    m_pSideViewButton->setVisible(page == 1);
    // All marks are hidden first, and on page 1 showMouseView then shows only the set for the
    // chosen view.
    for (int i = 0; i < kMarkCount; ++i) {
        m_pFrontMarks[i]->hide();
        m_pSideMarks[i]->hide();
    }
    m_pWheelUpMark->setVisible(page == 1);
    m_pWheelDownMark->setVisible(page == 1);
    if (page == 1)
        showMouseView(m_bFrontView);
    if (m_pBtnWindow) {
        m_pBtnWindow->setVisible(page == 1);
        m_pBtnScrollArea->setVisible(page == 1);
    }
    if (m_pDPIWindow)
        m_pDPIWindow->setVisible(page == 2);
    if (m_pPointSpeed)
        m_pPointSpeed->setVisible(page == 2);
    if (m_pReportRate)
        m_pReportRate->setVisible(page == 2);
    if (m_pColorWindow)
        m_pColorWindow->setVisible(page == 0);
    // The macro page is made on the first visit to page 3; other pages hide it only if it already
    // exists.
    if (page == 3)
        macroPage()->show();
    else if (m_pMacroDialog)
        m_pMacroDialog->hide();
}

MacroDialog *VarnelWidget::macroPage()
{
    if (m_pMacroDialog)
        return m_pMacroDialog;
    // Parented to the window and hidden until switchPage shows it, so a second call returns this
    // same page.
    m_pMacroDialog = new MacroDialog(this);
    m_pMacroDialog->hide();
    // Beneath the controls made after the pages, as it would lie had it been made with them.
    if (m_pColorWindow)
        m_pMacroDialog->stackUnder(m_pColorWindow);
    setScaledGeometry(m_pMacroDialog, m_dScaleFactor, 285, 90, 665, 467);
    // Lets the macro page lock the rest of the window during recording or step editing, and unlock
    // it afterwards.
    connect(m_pMacroDialog, &MacroDialog::EnableButtonsSignal, this, &VarnelWidget::slotEnableButtons);
    return m_pMacroDialog;
}

void VarnelWidget::slotGotoMacro(quint8 page)
{
    switchPage(page);
}

void VarnelWidget::showMouseView(bool front)
{
    m_pFrontImage->setVisible(front);
    m_pFrontViewButton->setButtonChecked(front);
    m_pSideImage->setVisible(!front);
    m_pSideViewButton->setButtonChecked(!front);
    for (int i = 0; i < kMarkCount; ++i) {
        m_pFrontMarks[i]->setVisible(front);
        m_pSideMarks[i]->setVisible(!front);
    }
    m_pWheelUpMark->setVisible(front);
    m_pWheelDownMark->setVisible(front);
    if (m_pBtnWindow) {
        // Clamped to groups 0–2, the only ones selectHotspot stores, so the lookup of the selected
        // index stays in range.
        const int group = qBound(0, m_selectedGroup, 2);
        m_pBtnWindow->SelectButton(m_selectedIndex[group], group);
    }
}

void VarnelWidget::selectHotspot(quint8 index, quint8 group)
{
    // Input out of range is ignored, and the previous selection stays as it was.
    if (group > 2 || index >= kMarkCount)
        return;
    m_selectedGroup = group;
    m_selectedIndex[group] = index;
    highlightHotspot(index, group);
}

// Every mark checked but the selected one, which so stands out.
void VarnelWidget::highlightHotspot(quint8 index, quint8 group)
{
    if (group > 2 || index >= kMarkCount)
        return;
    for (int i = 0; i < kMarkCount; ++i) {
        m_pFrontMarks[i]->setButtonChecked(true);
        m_pSideMarks[i]->setButtonChecked(true);
    }
    m_pWheelUpMark->setButtonChecked(true);
    m_pWheelDownMark->setButtonChecked(true);
    // Group 2 is the wheel: index 0 unchecks the up mark, and any other index the down mark.
    if (group == 0)
        m_pFrontMarks[index]->setButtonChecked(false);
    else if (group == 1)
        m_pSideMarks[index]->setButtonChecked(false);
    else
        (index == 0 ? m_pWheelUpMark : m_pWheelDownMark)->setButtonChecked(false);
}

void VarnelWidget::SelBtnChanged(quint8 index, quint8 group)
{
    selectHotspot(index, group);
}

void VarnelWidget::switchProfile(int index, bool reload)
{
    index = ClampIndex(index, kProfileCount);
    m_pSlotButton->setButtonText(m_pSlotActions[index]->text());
    g_deviceConfig.ProfileID = quint8(index);
    // onSlotMenuTriggered passes false, so the slot's record in memory is kept rather than read
    // again from its file.
    if (reload) {
        const QString &name = g_deviceConfig.profileFiles[index];
        ReadSlotProfile(g_deviceConfig.profiles[index], name, index);
        g_deviceConfig.profiles[index].ProfileName = name;
    }
    m_profileNameEdit->setText(g_deviceConfig.profileFiles[index]);
    refreshPages();
}

void VarnelWidget::refreshPages()
{
    const int slot = CurrentSlot();
    for (KestPushButton *b : m_pProfileSlotButtons)
        b->setButtonChecked(false);
    m_pProfileSlotButtons[slot]->setButtonChecked(true);
    ProfileRecord *record = &g_deviceConfig.profiles[slot];
    // The colour page gets the record that LightingProfileIndex picks, which need not be the
    // current slot's.
    if (m_pColorWindow)
        m_pColorWindow->setProfileData(&g_deviceConfig.profiles[LightingProfileIndex(g_deviceConfig)]);
    if (m_pBtnWindow) {
        m_pBtnWindow->UpdateModelLayout();
        m_pBtnWindow->SetProfileData(record);
    }
    if (m_pPointSpeed)
        m_pPointSpeed->setProfileData(record, g_deviceConfig.Sync, g_deviceConfig.LiftHigh, g_deviceConfig.AngleValue,
                                      g_deviceConfig.Jitter, g_deviceConfig.Debounce, g_deviceConfig.Wake,
                                      g_deviceConfig.SensorMode);
    if (m_pReportRate)
        m_pReportRate->setReportRate(record, g_deviceConfig.LiftHigh);
    if (m_pDPIWindow)
        m_pDPIWindow->loadProfile(record, GetMouseSensor());
}

void VarnelWidget::onSlotMenuTriggered()
{
    int slot = -1;
    for (int i = 0; i < kProfileCount; ++i) {
        if (sender() == m_pSlotActions[i])
            slot = i;
    }
    // A sender that is none of the slot actions changes nothing.
    if (slot < 0)
        return;
    // Kept first: refused, the window stays on the profile the files hold, and the mouse too.
    if (!m_pendingWrites.writeNow(kCurrentProfileWrite, [slot] { return SetProfileID(slot); })) {
        // The profile ID did not reach its file, so the window, the mouse and the kept value stay
        // on the old slot.
        showWriteFailure();
        return;
    }
    // Only the slot changes here; the profile menu is rebuilt afterwards so that isProfileNameUsed
    // sees the new slot.
    switchProfile(slot, false);
    rebuildProfileMenu();
    const int selected = SendSelectProfile(slot);
    const int committed = CommitDeviceSettings();
    ApplyPointerSpeed();
    m_profileNameEdit->setText(g_deviceConfig.profileFiles[slot]);
    if (selected != 0 || committed != 0) {
        showMessage(1, QObject::tr("Send data failed, please try again."));
        return;  // the next job, finding the slot changed, sends it again
    }
    // Reached only when both the selection and the commit returned 0.
    noteProfileRunning(slot);
}

void VarnelWidget::rebuildProfileMenu()
{
    m_pProfileMenu->clear();
    // Later: the triggered action may be the one whose slot rebuilt the menu.
    for (KestAction *action : qAsConst(m_pProfileActions))
        action->deleteLater();
    m_pProfileActions.clear();
    for (const QString &name : qAsConst(m_profileList)) {
        // Names beyond kProfileMenuMax stay in the list and its file but get no menu entry.
        if (m_pProfileActions.size() >= kProfileMenuMax)
            break;
        auto *action = new KestAction(name, this);
        m_pProfileActions.append(action);
        m_pProfileMenu->addAction(action);
        m_pProfileMenu->setFixedWidth(152);
        connect(action, &QAction::triggered, this, &VarnelWidget::onProfileMenuAction);
    }
    m_pProfileButton->setMenu(m_pProfileMenu);
}

QString VarnelWidget::replacementProfileName(int pos) const
{
    const int n = m_profileList.size();
    // The next entry, or the one before the last; then back towards the start while
    // another slot shows the candidate. Empty when no entry is free.
    for (int k = pos == n - 1 ? n - 2 : pos + 1; k >= 0; --k) {
        // Example with 4 entries: pos 3 (the last) tries k = 2, 1, 0; pos 1 tries 2, skips 1, then
        // tries 0; an unlisted name (pos 4) starts at 5, fails k < n at 5 and 4, and first tries
        // 3; a single entry at pos 0 starts at -1 and returns empty.
        if (k != pos && k < n && !isProfileNameUsed(m_profileList.at(k)))
            return m_profileList.at(k);
    }
    return QString();
}

void VarnelWidget::collectPageSettings()
{
    // This is the inverse of refreshPages: page values go back into the current slot's record and
    // the device-wide fields, so it should run before that record is saved.
    ProfileRecord &record = g_deviceConfig.profiles[CurrentSlot()];
    if (m_pDPIWindow) {
        record.dpi = m_pDPIWindow->m_ProfileData.dpi;
        for (int i = 0; i < kDpiStages; ++i)
            record.dpiInfo[i] = m_pDPIWindow->m_ProfileData.dpiInfo[i];
    }
    if (m_pPointSpeed) {
        // The page's record pointer may still be null, in which case the record keeps its speeds.
        if (const ProfileRecord *page = m_pPointSpeed->m_pProfileData) {
            record.mousespeed = page->mousespeed;
            record.scrollspeed = page->scrollspeed;
        }
        // These settings belong to the whole device, not to the slot, so they are copied whatever
        // the page's record holds.
        g_deviceConfig.Sync = quint8(m_pPointSpeed->m_iSync);
        g_deviceConfig.LiftHigh = quint8(m_pPointSpeed->m_iLift);
        g_deviceConfig.AngleValue = quint8(m_pPointSpeed->m_iAngle);
        g_deviceConfig.Jitter = quint8(m_pPointSpeed->m_iJitter);
        g_deviceConfig.Debounce = quint8(m_pPointSpeed->m_iDebounce);
        g_deviceConfig.Wake = quint8(m_pPointSpeed->m_iWake);
        g_deviceConfig.SensorMode = quint8(m_pPointSpeed->m_iSensorMode);
    }
    if (m_pReportRate)
        record.pollrate = m_pReportRate->m_ProfileData.pollrate;
}

void VarnelWidget::slotEnableButtons(bool on)
{
    // switchPage reads this flag to keep page 3 shown while the buttons below are disabled.
    m_bPagesLocked = !on;
    for (KestPushButton *tab : m_pTabButtons)
        tab->setButtonEnabled(on);
    for (KestPushButton *b : {m_pLanguageButton, m_pCloseButton, m_pMinimizeButton, m_pFirmwareButton, m_pSlotButton,
                              m_pImportButton, m_pExportButton, m_pResetButton, m_pAddButton, m_pDeleteButton,
                              m_pCopyButton, m_pResetAllButton, m_pOkButton, m_pCancelButton, m_pApplyButton,
                              m_pProfileButton, m_pMouseNameButton, m_pLoadButton, m_pSaveButton})
        b->setButtonEnabled(on);
    m_profileNameEdit->setEnabled(on);
}

void VarnelWidget::slotLiftChange(quint8 lift)
{
    // Only stores the value; nothing is refreshed, so the pages show it at the next refreshPages.
    g_deviceConfig.LiftHigh = lift;
}

void VarnelWidget::slotRefreshLightMode(quint8 mode)
{
    if (m_pColorWindow)
        m_pColorWindow->setLightMode(mode);
}

void VarnelWidget::countConnectedDevices()
{
    // Reset first, so a repeated count does not add to the last one; the start shows the window
    // only when the count is nonzero.
    m_iConnectedCount = 0;
    for (int row = 0; row < g_deviceTable.count; ++row) {
        if (DevicePairComplete(g_deviceTable.entries[row]))
            ++m_iConnectedCount;
    }
}
