/*
 * Builds the DPI page: one KestSingleDPI row per stage, a title, and the sleep-time controls, all
 * working on a private copy of a ProfileRecord in m_ProfileData. Row signals write each stage's x,
 * y, link and enabled flag into that copy. MouseinSignal makes a stage the active one, which is
 * then highlighted in the theme colour. The sleep time and the light-off choice are read from the
 * global first profile and written back to it, and the light-off choice also goes into the copy.
 */
#include "kestdpiwindow.h"

#include "devicedefaults.h"
#include "kestlabel.h"
#include "kestsingledpi.h"
#include "kestslider.h"
#include "pagestyle.h"
#include "scale.h"
#include "settings.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace {

constexpr quint8 kLightOffWhileMoving = 0;
constexpr quint8 kLightStaysOn = 0xFF;

// The mouse takes the sleep time and the light-off choice from the first profile only.
ProfileRecord &SleepProfile() { return g_deviceConfig.profiles[0]; }

// Stages stack 50 units apart and are 48 high, so stage 2 starts at y 43 + 100 = 143.
QRect RowRect(double scale, int stage) { return ScaledRect(scale, 15, 43 + 50 * stage, 440, 48); }

}  // namespace

// A null profile gives a default-constructed copy; the caller's record is never written to.
KestDPIWindow::KestDPIWindow(ProfileRecord *profile, QWidget *parent)
    : QWidget(parent), m_ProfileData(profile ? *profile : ProfileRecord()), m_dScaleFactor(getScaleFactor())
{
    // A stage count of 0, a negative count, or one above kDpiStages falls back to all kDpiStages
    // rows.
    m_iStageCount = GetDpiCount();
    if (m_iStageCount < 1 || m_iStageCount > kDpiStages)
        m_iStageCount = kDpiStages;
    ApplyPageBackground(this);
    const double s = m_dScaleFactor;
    const QPalette white = TextPalette(palette(), Qt::white);

    m_pTitleLabel = new KestLabel(QObject::tr("DPI"), this);
    m_pTitleLabel->setObjectName("dpiTitleLabel");
    m_pTitleLabel->setPalette(white);

    // Every row is created even when fewer stages are used; applyScale gives the surplus rows
    // empty geometry.
    for (int i = 0; i < kDpiStages; ++i) {
        auto *row = new KestSingleDPI(this, quint8(i));
        row->setObjectName(QString("dpiRow%1").arg(i));
        row->setGeometry(RowRect(s, i));
        connect(row, &KestSingleDPI::DPISignal, this, &KestDPIWindow::onSliderChanged);
        connect(row, &KestSingleDPI::LinkSignal, this, &KestDPIWindow::onLinkChanged);
        connect(row, &KestSingleDPI::MouseinSignal, this, &KestDPIWindow::MouseinSignal);
        connect(row, &KestSingleDPI::EnableSignal, this, &KestDPIWindow::onEnableChanged);
        m_pRows[i] = row;
    }
    showStages();

    int sleepMin = 1;
    int sleepMax = 9;
    GetSleepRange(sleepMin, sleepMax);
    // The time is stored in a byte: a wider range from the description would wrap.
    sleepMin = qBound(0, sleepMin, 255);
    sleepMax = qBound(0, sleepMax, 255);
    m_pSleepSlider = new KestSlider(this);
    m_pSleepSlider->setObjectName("sleepSlider");
    m_pSleepSlider->setOrientation(Qt::Horizontal);
    m_pSleepSlider->setRange(sleepMin, sleepMax);
    m_pSleepSlider->setSingleStep(1);
    m_pSleepSlider->setPageStep(1);
    m_pSleepSlider->setTickPosition(QSlider::NoTicks);
    m_pSleepSlider->setStyleSheet(ThemeSliderStyleSheet(s, CurrentThemeColor()));
    connect(m_pSleepSlider, &QSlider::valueChanged, this, &KestDPIWindow::slider_clicked);
    connect(m_pSleepSlider, &KestSlider::MouseChange, this, &KestDPIWindow::slotSliderMouseChange);

    m_pLightOffBox = new QCheckBox(this);
    m_pLightOffBox->setObjectName("lightOffBox");
    m_pLightOffBox->setPalette(white);
    m_pLightOffBox->setStyleSheet(SkinCheckBoxStyleSheet(s));
    connect(m_pLightOffBox, &QCheckBox::clicked, this, &KestDPIWindow::checkbtn_clicked);

    m_pSleepTitleLabel = new KestLabel(this);
    m_pSleepTitleLabel->setObjectName("sleepTitleLabel");
    m_pSleepTitleLabel->setPalette(white);
    m_pMinuteLabel = new KestLabel(this);
    m_pMinuteLabel->setObjectName("minuteLabel");
    m_pMinuteLabel->setPalette(white);
    showSleepSettings();

    // An out-of-range dpi value returns early, so the rows' palettes are left as they are.
    refreshStages(m_ProfileData.dpi);
}

void KestDPIWindow::showStages()
{
    for (int i = 0; i < kDpiStages; ++i) {
        const DpiInfo &stage = m_ProfileData.dpiInfo[i];
        m_pRows[i]->setLink(stage.link);
        m_pRows[i]->setValues(int(stage.x), int(stage.y));
        m_pRows[i]->setEnable(stage.used);
    }
}

void KestDPIWindow::showSleepSettings()
{
    const ProfileRecord &sleepProfile = SleepProfile();
    {
        // Showing the stored time is not a user edit: nothing is written back.
        const QSignalBlocker block(m_pSleepSlider);
        m_pSleepSlider->setValue(sleepProfile.LedSleepTime);
    }
    showMinutes(sleepProfile.LedSleepTime);
    m_pLightOffBox->setChecked(sleepProfile.LedMoveOFF == kLightOffWhileMoving);
}

void KestDPIWindow::showMinutes(int minutes)
{
    m_pMinuteLabel->m_text = QString::number(minutes) + QObject::tr(" MINUTE");
    m_pMinuteLabel->update();
}

void KestDPIWindow::applyScale(double scale)
{
    m_dScaleFactor = scale;
    const double s = scale;
    for (int i = 0; i < kDpiStages; ++i) {
        // Rows at or beyond m_iStageCount get an empty rectangle, which leaves them with no area
        // on screen.
        m_pRows[i]->setGeometry(i < m_iStageCount ? RowRect(s, i) : QRect());
        m_pRows[i]->applyScale(s);
    }
    m_pTitleLabel->setGeometry(ScaledRect(s, 3, 3, 80, 17));
    // The sleep controls are placed only when both GetShowSleep and GetLedDisable are non-zero;
    // otherwise every one of them gets an empty rectangle.
    const bool sleepOffered = GetShowSleep() != 0 && GetLedDisable() != 0;
    m_pSleepTitleLabel->setGeometry(sleepOffered ? ScaledRect(s, 15, 350, 201, 18) : QRect());
    m_pSleepSlider->setGeometry(sleepOffered ? ScaledRect(s, 15, 370, 228, 25) : QRect());
    m_pMinuteLabel->setGeometry(sleepOffered ? ScaledRect(s, 250, 373, 100, 18) : QRect());
    m_pLightOffBox->setGeometry(sleepOffered ? ScaledRect(s, 15, 410, 200, 25) : QRect());
    Restyle(m_pLightOffBox, SkinCheckBoxStyleSheet(s));
    FitCheckBoxText(m_pLightOffBox);
    Restyle(m_pSleepSlider, ThemeSliderStyleSheet(s, CurrentThemeColor()));
}

// The sensor is set on every row before the stage values are pushed to them; a null record keeps
// the current copy.
void KestDPIWindow::loadProfile(ProfileRecord *record, int sensor)
{
    for (KestSingleDPI *row : m_pRows)
        row->setSensor(sensor);
    if (record)
        m_ProfileData = *record;
    showStages();
    refreshStages(m_ProfileData.dpi);
    showSleepSettings();
}

// Stores the active stage, repaints every row white, then paints the active row in the theme
// colour; a stage out of range changes nothing.
void KestDPIWindow::refreshStages(quint8 stage)
{
    if (stage >= kDpiStages)
        return;
    m_ProfileData.dpi = stage;
    const QPalette white = TextPalette(palette(), Qt::white);
    for (KestSingleDPI *row : m_pRows)
        row->setRowPalette(white);
    m_pRows[stage]->setRowPalette(TextPalette(palette(), CurrentThemeColor()));
}

void KestDPIWindow::updateTexts()
{
    m_pSleepTitleLabel->m_text = QObject::tr("SLEEP TIME");
    m_pSleepTitleLabel->update();
    m_pLightOffBox->setText(QObject::tr("MOVE TO LIGHT OFF"));
    FitCheckBoxText(m_pLightOffBox);
    showMinutes(SleepProfile().LedSleepTime);
}

void KestDPIWindow::onSliderChanged(int x, int y, uchar stage)
{
    // Out-of-range stages are ignored here and in the two handlers that follow.
    if (stage >= kDpiStages)
        return;
    m_ProfileData.dpiInfo[stage].x = quint32(x);
    m_ProfileData.dpiInfo[stage].y = quint32(y);
}

void KestDPIWindow::onLinkChanged(uchar link, uchar stage)
{
    if (stage < kDpiStages)
        m_ProfileData.dpiInfo[stage].link = link;
}

void KestDPIWindow::onEnableChanged(uchar enable, uchar stage)
{
    if (stage < kDpiStages)
        m_ProfileData.dpiInfo[stage].used = enable;
}

void KestDPIWindow::MouseinSignal(uchar stage)
{
    if (stage >= kDpiStages)
        return;
    m_ProfileData.dpi = stage;
    refreshStages(stage);
}

void KestDPIWindow::checkbtn_clicked()
{
    // A checked box stores 0 and an unchecked box stores 0xFF.
    const quint8 value = m_pLightOffBox->isChecked() ? kLightOffWhileMoving : kLightStaysOn;
    m_ProfileData.LedMoveOFF = value;
    // The write job sends the light-off choice from the first profile.
    SleepProfile().LedMoveOFF = value;
}

void KestDPIWindow::slider_clicked(int value)
{
    // Only a signal from the sleep slider is acted on; the minute label follows the new value at
    // once.
    if (sender() != m_pSleepSlider)
        return;
    SleepProfile().LedSleepTime = quint8(value);
    showMinutes(value);
}

void KestDPIWindow::slotSliderMouseChange() {}
