/*
 * Draws an X/Y value pair as three horizontal QSliders sharing one range: an X bar on top, a Y bar
 * at the bottom and a linked bar between them that stands for both axes when they are tied.
 * setLinked shows either the linked bar alone or the X and Y bars. Programmatic changes through
 * setValues and setRange run with signals blocked. A user's drag goes through onBarMoved, which
 * keeps the other bars in step and reports the pair as SliderChangedSignal. restyle runs on every
 * resize and sizes the bars and applies theme-coloured style sheets.
 */
#include "kesttwobarslider.h"

#include "pagestyle.h"
#include "scale.h"
#include "settings.h"

#include <QSignalBlocker>
#include <QSlider>

namespace {

// Bar widths, heights and tops in design pixels at scale 1.0. The X bar is at the top, the linked
// bar below it and the Y bar under that.
constexpr int kBarWidth = 331;
constexpr int kOuterBarHeight = 9;
constexpr int kLinkedBarTop = 9;
constexpr int kLinkedBarHeight = 12;
constexpr int kYBarTop = 21;

// Style sheet for the X and Y bars: a transparent groove kOuterBarHeight tall with a 16 px handle
// in the theme colour. The %% keeps a literal percent sign through asprintf.
QString OuterBarStyleSheet(double scale, const QColor &color)
{
    return QString::asprintf("QSlider{background: qrgb(0,0,0,0%%);}"
                             "QSlider::groove:horizontal{background: rgba(0,0,0,0);height: %dpx;}"
                             "QSlider::handle:horizontal{background: rgba(%d,%d,%d,255);width: 16px;}",
                             scaled(kOuterBarHeight, scale), color.red(), color.green(), color.blue());
}

}  // namespace

// m_iMaximum and m_iMinimum are set in the initialiser list, before makeBar reads them for each
// bar's range.
KestTwoBarSlider::KestTwoBarSlider(QWidget *parent, int maximum, int minimum)
    : QWidget(parent), m_dScaleFactor(getScaleFactor()), m_iMaximum(maximum), m_iMinimum(minimum)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet("background-color: rgba(33,35,35,0.5)");
    m_pXBar = makeBar();
    m_pXBar->setObjectName("xBar");
    m_pYBar = makeBar();
    m_pYBar->setObjectName("yBar");
    m_pLinkedBar = makeBar();
    m_pLinkedBar->setObjectName("linkedBar");
    const double s = m_dScaleFactor;
    m_pXBar->setGeometry(0, 0, scaled(kBarWidth, s), scaled(kOuterBarHeight, s));
    m_pLinkedBar->setGeometry(0, kLinkedBarTop, scaled(kBarWidth, s), scaled(kLinkedBarHeight, s));
    m_pYBar->setGeometry(0, kYBarTop, scaled(kBarWidth, s), scaled(kOuterBarHeight, s));
    // Starts unlinked, with the X and Y bars visible and the linked bar hidden.
    setLinked(false);
}

QSlider *KestTwoBarSlider::makeBar()
{
    auto *bar = new QSlider(Qt::Horizontal, this);
    bar->setRange(m_iMinimum, m_iMaximum);
    bar->setSingleStep(1);
    // Single and page steps of 1 make each arrow key or groove click move the bar by one slider
    // unit.
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::NoTicks);
    connect(bar, &QSlider::valueChanged, this, &KestTwoBarSlider::onBarMoved);
    return bar;
}

void KestTwoBarSlider::setLinked(bool on)
{
    m_bLinked = on ? 1 : 0;
    m_pLinkedBar->setVisible(on);
    m_pXBar->setVisible(!on);
    m_pYBar->setVisible(!on);
}

void KestTwoBarSlider::setValues(int x, int y)
{
    {
        // Blocked so the three setValue calls below do not each reach onBarMoved and emit a
        // half-updated pair.
        const QSignalBlocker blockLinked(m_pLinkedBar);
        const QSignalBlocker blockX(m_pXBar);
        const QSignalBlocker blockY(m_pYBar);
        // The hidden linked bar follows X too, so switching to linked mode shows a sensible value.
        m_pLinkedBar->setValue(x);
        m_pXBar->setValue(x);
        m_pYBar->setValue(y);
    }
    // A stored value the bar cannot show is sent as the value it shows, as after a drag;
    // otherwise the mouse would get a value the user never sees.
    const int shownX = m_pXBar->value();
    const int shownY = m_pYBar->value();
    if (shownX != x || shownY != y)
        emit SliderChangedSignal(shownX, shownY);
}

void KestTwoBarSlider::setRange(int maximum, int minimum)
{
    m_iMaximum = maximum;
    m_iMinimum = minimum;
    // A clamp to the new range is not a user edit: the stored stage values stay as they are.
    for (QSlider *bar : {m_pXBar, m_pYBar, m_pLinkedBar}) {
        const QSignalBlocker block(bar);
        bar->setRange(minimum, maximum);
    }
}

void KestTwoBarSlider::onBarMoved(int value)
{
    if (sender() == m_pLinkedBar) {
        // Linked means one value for both axes: the bars below follow silently.
        const QSignalBlocker blockX(m_pXBar);
        const QSignalBlocker blockY(m_pYBar);
        m_pXBar->setValue(value);
        m_pYBar->setValue(value);
        emit SliderChangedSignal(value, value);
    } else if (sender() == m_pXBar || sender() == m_pYBar) {
        // Only X drives the linked bar, so a Y drag leaves it unchanged and linking later shows X.
        if (sender() == m_pXBar) {
            const QSignalBlocker blockLinked(m_pLinkedBar);
            m_pLinkedBar->setValue(value);
        }
        // Reads both bars so the pair is complete whichever bar moved.
        emit SliderChangedSignal(m_pXBar->value(), m_pYBar->value());
    }
}

void KestTwoBarSlider::restyle()
{
    // The scale comes from getScaleFactor() at each call, not from a parameter.
    m_dScaleFactor = getScaleFactor();
    const double s = m_dScaleFactor;
    m_pXBar->setGeometry(0, 0, scaled(kBarWidth, s), scaled(kOuterBarHeight, s));
    m_pLinkedBar->setGeometry(0, scaled(kLinkedBarTop, s), scaled(kBarWidth, s), scaled(kLinkedBarHeight, s));
    m_pYBar->setGeometry(0, scaled(kYBarTop, s), scaled(kBarWidth, s), scaled(kOuterBarHeight, s));
    const QColor color = CurrentThemeColor();
    const QString outer = OuterBarStyleSheet(s, color);
    Restyle(m_pXBar, outer);
    Restyle(m_pYBar, outer);
    Restyle(m_pLinkedBar, ThemeSliderStyleSheet(s, color));
}

void KestTwoBarSlider::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each resize reapplies geometry and style sheets; Restyle skips any sheet that is unchanged.
    restyle();
}
