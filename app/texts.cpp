// Texts through the translator, the language menu, the model's pictures and wheel marks.
#include "varnelwidget.h"

#include "devicedefaults.h"
#include "kestaction.h"
#include "macrodialog.h"
#include "kestbtnwindow.h"
#include "keycodes.h"
#include "kestcolorwindow.h"
#include "kestdpiwindow.h"
#include "kestpointspeed.h"
#include "kestlabel.h"
#include "kestpushbutton.h"
#include "kestreportrate.h"
#include "scale.h"
#include "skinimages.h"
#include "windowhelpers.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QTranslator>

namespace {

// Shows the picture at path in the label, fitted into the box; a file that does not load
// leaves the label as it was (false). Each layout pass asks again: the same picture in the
// same box is neither decoded nor scaled a second time.
bool showPicture(QLabel *label, const QString &path, int width, int height, Qt::AspectRatioMode mode)
{
    // SkinPixmap returns a null pixmap when the file does not load, and the label then keeps
    // whatever picture it showed before.
    const QPixmap picture = SkinPixmap(path);
    if (picture.isNull())
        return false;
    const char *const kShown = "shownPicture";
    // The key joins the pixmap's cacheKey, the box and the mode. For example, 450 by 400 with
    // KeepAspectRatio (value 1) gives "<key> 450 400 1". A different pixmap, box or mode changes
    // the key and forces a new scale.
    const QString shown = QStringLiteral("%1 %2 %3 %4").arg(picture.cacheKey()).arg(width).arg(height).arg(int(mode));
    if (label->property(kShown).toString() != shown) {
        // KeepAspectRatio fits the picture inside the box, so one side may come out smaller.
        // IgnoreAspectRatio stretches it to the box exactly.
        label->setPixmap(picture.scaled(width, height, mode, Qt::SmoothTransformation));
        label->setProperty(kShown, shown);
    }
    return true;
}

} // namespace

// The side picture is this path plus "_Side.png", a file next to the model's folder rather than
// inside it. The front pictures sit inside the folder.
QString ModelPicturesFolder() { return AppDir() + "/skin/mouse/" + GetCurrentProductName(); }

// Reads every translated string again through the installed translators. It also runs at
// construction, so each page is null-checked. It ends by restarting the battery thread and
// applying the scaled layout again.
void VarnelWidget::updateTexts()
{
    const QString profileWord = QObject::tr("Profile");
    const QString modeWord = QObject::tr("Mode");
    m_pVersionLabel->m_text = GetVersion();
    m_pVersionLabel->update();
    m_profileNameEdit->setToolTip(QObject::tr("Press Enter To Apply"));
    m_pResetButton->setToolTip(QObject::tr("RESET"));
    m_pAddButton->setToolTip(QObject::tr("ADD"));
    m_pDeleteButton->setToolTip(QObject::tr("DELETE"));
    m_pCopyButton->setToolTip(QObject::tr("COPY"));
    m_pNameLabel->m_text = QObject::tr("NAME");
    m_pNameLabel->update();

    m_pResetAllButton->setButtonText(QObject::tr("Reset All"));
    m_pOkButton->setButtonText(QObject::tr("OK"));
    m_pCancelButton->setButtonText(QObject::tr("Cancel"));
    m_pApplyButton->setButtonText(QObject::tr("Apply"));
    m_pLoadButton->setButtonText(QObject::tr("LOAD1"));
    m_pSaveButton->setButtonText(QObject::tr("SAVE"));
    m_pTabButtons[0]->setButtonText(QObject::tr("LIGHTING"));
    m_pTabButtons[1]->setButtonText(QObject::tr("CUSTOMIZE"));
    m_pTabButtons[2]->setButtonText(QObject::tr("DPI"));
    m_pTabButtons[3]->setButtonText(QObject::tr("MACRO"));
    m_pFirmwareButton->setButtonText(QObject::tr("Firmware Update"));
    // The stored language id only indexes an action when it is below the number of languages
    // loaded from the font list.
    if (m_langId < m_langCount)
        m_pLanguageButton->setButtonText(m_pLanguageActions[m_langId]->text());
    m_pFrontViewButton->setButtonText(QObject::tr("Front"));
    m_pSideViewButton->setButtonText(QObject::tr("Side"));

    // The counter starts at 1 so the labels read "Profile 1", "Mode 1" and so on, while the arrays
    // are indexed from 0.
    for (int i = 1; i <= kProfileCount; ++i) {
        m_pProfileSlotButtons[i - 1]->setButtonText(profileWord + QString::asprintf(" %d", i));
        m_pSlotActions[i - 1]->setText(modeWord + QString::asprintf(" %d", i));
    }
    // This must come after the loop: it copies the freshly translated Mode text of the current
    // slot.
    m_pSlotButton->setButtonText(m_pSlotActions[CurrentSlot()]->text());

    if (m_pBtnWindow)
        m_pBtnWindow->UpdateLanguage();
    if (m_pDPIWindow)
        m_pDPIWindow->updateTexts();
    if (m_pPointSpeed)
        m_pPointSpeed->updateTexts();
    if (m_pReportRate)
        m_pReportRate->updateTexts();
    if (m_pColorWindow)
        m_pColorWindow->updateTexts();
    if (m_pMacroDialog)
        m_pMacroDialog->UpdateLanguage();

    // The stop waits for the thread to end, so no pause is needed before the new one.
    stopBatteryThread();
    // The battery thread is started again after every language change as well as at construction.
    startBatteryThread();
    applyScaledLayout();
}

void VarnelWidget::onLanguageChosen()
{
    // Every action is compared with the sender, and a sender that is no language action leaves the
    // index at -1 and ends the method.
    int chosen = -1;
    for (int i = 0; i < m_langCount; ++i) {
        if (sender() == m_pLanguageActions[i])
            chosen = i;
    }
    if (chosen < 0)
        return;
    // A choice LangConfig.ini does not keep is not shown: the next start would undo it.
    if (!SetLangID(chosen)) {
        // The id is written before anything changes in the window, so a failed write leaves
        // language, translator and texts untouched.
        showWriteFailure();
        return;
    }
    m_langId = chosen;
    g_langId = chosen;
    const bool loaded =
        m_pTranslator->load(AppDir() + "/lang/" + m_langFiles[chosen] + ".qm", QString(), QString(), QString());
    // The button shows the chosen language even when its .qm file fails to load. In that case the
    // texts stay in the previous language.
    m_pLanguageButton->setButtonText(m_pLanguageActions[m_langId]->text());
    if (loaded) {
        // The Qt translation is loaded before the app translator is installed, and the texts are
        // refreshed only after a successful load.
        loadQtTranslation(m_langId);
        QCoreApplication::installTranslator(m_pTranslator);
        updateTexts();
    }
}

// Qt's file of the language from the system's translations folder (qttranslations5-l10n);
// without one, Qt's texts stay English rather than keep the previous language.
void VarnelWidget::loadQtTranslation(int langIndex)
{
    // With a language file named "de", for example, this looks for "qtbase_de" in Qt's
    // translations folder.
    if (m_pQtTranslator->load("qtbase_" + m_langFiles[langIndex], QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_pQtTranslator);
    else
        QCoreApplication::removeTranslator(m_pQtTranslator);
}

void VarnelWidget::updateWheelMarkImages()
{
    static const char *const kArrowFamily4Models[] = {
        "ZELKAR2", "BRUNDIL", "FAXORN", "MIRELT FPS", "MIRELT", "SALVEN", "SALVEN3", "TORQEL",
        "4613", "K418-RGB", "4613-P7171", "OSKERAN", "K221", "K222", "K226-RGB", "DRAVELO",
        "K227-PRO", "K227-RGB", "K227-RGB2", "QUINTEL2", "HALVORN2", "JESPARO"};
    const QString model = GetCurrentProductName();
    bool family4 = false;
    // Names are matched exactly, so "MIRELT FPS" and "MIRELT" each need their own entry.
    for (const char *name : kArrowFamily4Models)
        family4 = family4 || model == QLatin1String(name);
    const QString d = AppDir();
    if (family4) {
        // There are three state images, and the last two are the same picture.
        m_pWheelUpMark->loadStateImages({d + "/skin/btn_up4.png", d + "/skin/btn_up3.png", d + "/skin/btn_up3.png"});
        m_pWheelDownMark->loadStateImages({d + "/skin/btn_down4.png", d + "/skin/btn_down3.png", d + "/skin/btn_down3.png"});
    } else {
        m_pWheelUpMark->loadStateImages({d + "/skin/btn_up2.png", d + "/skin/btn_up1.png", d + "/skin/btn_up1.png"});
        m_pWheelDownMark->loadStateImages({d + "/skin/btn_down2.png", d + "/skin/btn_down1.png", d + "/skin/btn_down1.png"});
    }
}

void VarnelWidget::resetMouseImages()
{
    const double s = m_dScaleFactor;
    // This uses a narrower front box than loadPictures, and the side picture ignores its aspect
    // ratio. Because the shown key includes box and mode, switching between the two methods always
    // rescales.
    showPicture(m_pFrontImage, ModelPicturesFolder() + "/Mouse.png", int(300 * s), int(400 * s), Qt::KeepAspectRatio);
    showPicture(m_pSideImage, ModelPicturesFolder() + "_Side.png", int(300 * s), int(300 * s), Qt::IgnoreAspectRatio);
    showPicture(m_pChargeIcon, AppDir() + "/skin/lightning.png", int(26 * s), int(40 * s), Qt::KeepAspectRatio);
    resetMouseMarks();
}

void VarnelWidget::resetMouseMarks()
{
    for (int i = 0; i < kMarkCount; ++i) {
        // A zero geometry takes the marks out of view without calling hide().
        m_pFrontMarks[i]->setGeometry(0, 0, 0, 0);
        m_pSideMarks[i]->setGeometry(0, 0, 0, 0);
    }
    m_pWheelUpMark->setGeometry(0, 0, 0, 0);
    m_pWheelDownMark->setGeometry(0, 0, 0, 0);
    // Only this model name moves the view buttons, and it uses fixed unscaled positions.
    if (GetCurrentProductName() == "Wireless Mouse") {
        m_pFrontViewButton->setGeometry(530, 321, 96, 20);
        m_pSideViewButton->setGeometry(631, 321, 96, 20);
    }
}

void VarnelWidget::loadPictures()
{
    const double s = m_dScaleFactor;
    showPicture(m_pFrontImage, ModelPicturesFolder() + "/Mouse.png", int(450 * s), int(400 * s), Qt::KeepAspectRatio);
    showPicture(m_pSideImage, ModelPicturesFolder() + "_Side.png", int(300 * s), int(300 * s), Qt::KeepAspectRatio);
    showPicture(m_pChargeIcon, AppDir() + "/skin/lightning.png", int(26 * s), int(40 * s), Qt::KeepAspectRatio);
    showPicture(m_pDongleIcon, AppDir() + "/skin/dongle.png", int(48 * s), int(48 * s), Qt::KeepAspectRatio);
    // The logo is only placed when its file loaded; otherwise the label keeps its old geometry.
    if (showPicture(m_pLogoLabel, AppDir() + "/skin/mouselogo.png", int(200 * s), int(50 * s), Qt::KeepAspectRatio))
        setScaledGeometry(m_pLogoLabel, s, 69, 20, 200, 50);
}

void VarnelWidget::slotMouseOver(KestPushButton *button, bool over)
{
    if (!m_pBtnWindow)
        return;
    const double s = m_dScaleFactor;
    // Buttons are matched by pointer, with k counted from 1 so that hovering the third button
    // shows mouse_3.png. Leaving the button goes back to Mouse.png.
    for (int k = 1; k <= kMarkCount; ++k) {
        if (button != m_pBtnWindow->m_pFrontButtons[k - 1])
            continue;
        // The mark is unchecked while the pointer is over the button.
        m_pFrontMarks[k - 1]->setButtonChecked(!over);
        const QString picture = over ? ModelPicturesFolder() + QString::asprintf("/mouse_%d.png", k) : ModelPicturesFolder() + "/Mouse.png";
        showPicture(m_pFrontImage, picture, int(450 * s), int(400 * s), Qt::KeepAspectRatio);
    }
}
