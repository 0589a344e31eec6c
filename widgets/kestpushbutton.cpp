/*
 * Draws a push button from a list of skin images indexed by state: normal, hover, pressed and
 * disabled. m_curIndex picks both the image and the text colour, and mouse, enter and leave events
 * move it between states, keeping a checked checkable button on hover. Painting draws the state
 * image, or the normal image with a theme gradient over it, then an optional mark and the caption.
 * The caption uses the configured font, narrowed to the contents width and elided only when
 * narrowing is not enough. The contents margins keep the caption off the edges and clear of the
 * drop-down arrow; resizing refits them.
 */
#include "kestpushbutton.h"

#include "configuredfont.h"
#include "devicedefaults.h"
#include "scale.h"
#include "settings.h"
#include "skinimages.h"

#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

// Indexes into both m_stateImages and m_textColors.
constexpr int kStateNormal = 0;
constexpr int kStateHover = 1;
constexpr int kStatePressed = 2;
constexpr int kStateDisabled = 3;
constexpr int kCaptionInset = 3;  // the caption keeps off the button's edges, which scale with it

// The first image at 200/255 of its opacity, colours unchanged. A missing skin file stays
// a null image: there is nothing to paint into.
QPixmap dimmed(const QPixmap &image)
{
    if (image.isNull())
        return image;
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // Source copies the pixels with their alpha. DestinationIn then scales every alpha by 200/255,
    // so 255 becomes 200 and 128 becomes about 100.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(result.rect(), QColor(0, 0, 0, 200));
    painter.end();
    return QPixmap::fromImage(result);
}

QColor withAlpha(int r, int g, int b, int alpha) { return QColor(r, g, b, alpha); }

} // namespace

// In the code here m_pixmap only decides sizeHint; painting uses the state images.
KestPushButton::KestPushButton(const QStringList &imagePaths, QWidget *parent, const QString &singleImagePath)
    : QPushButton(parent)
{
    loadStateImages(imagePaths);
    if (!singleImagePath.isEmpty())
        m_pixmap = std::make_unique<QPixmap>(singleImagePath);
    // Colour mode 0 brightens the text from normal through hover to pressed; any other mode uses
    // white for normal and black for hover and pressed. Disabled is grey in both modes.
    if (g_colorMode == 0) {
        m_textColors[0] = QColor(200, 200, 200);
        m_textColors[1] = QColor(225, 225, 225);
        m_textColors[2] = QColor(255, 255, 255);
    } else {
        m_textColors[0] = QColor(255, 255, 255);
        m_textColors[1] = QColor(0, 0, 0);
        m_textColors[2] = QColor(0, 0, 0);
    }
    m_textColors[3] = QColor(100, 100, 100);
    // Also needed when imagePaths is empty, because loadStateImages returns early and would not
    // set the margins.
    fitCaptionMargins();
}

QFont KestPushButton::captionFont() const
{
    // The contents width already leaves out the insets and the arrow box.
    return FittedFont(ConfiguredFont(), m_text, contentsRect().width());
}

KestPushButton::~KestPushButton() = default;

void KestPushButton::loadStateImages(const QStringList &imagePaths)
{
    // An empty list keeps the images already loaded.
    if (imagePaths.isEmpty())
        return;
    m_stateImages.clear();
    for (const QString &path : imagePaths)
        m_stateImages.append(SkinPixmap(path));
    // Only the normal image is dimmed; hover and pressed draw at full opacity.
    m_stateImages[0] = dimmed(m_stateImages[0]);
    fitCaptionMargins();
    update();
}

void KestPushButton::setDropDownArrow(bool on)
{
    m_bDropDownArrow = on;
    fitCaptionMargins();
    update();
}

void KestPushButton::fitCaptionMargins()
{
    const int inset = scaled(kCaptionInset, getScaleFactor());
    int arrow = 0;
    if (m_bDropDownArrow) {
        // The box is as wide as the image is tall, with its line one pixel more, and is
        // stretched with the image; no image yet: a square box.
        const QPixmap &image = stateImage(kStateNormal);
        // For example, a 120×30 button with a 200×40 normal image gives ceil(120 × 41 / 200) =
        // ceil(24.6) = 25 pixels; the bound then leaves at least the two insets.
        arrow = image.isNull() ? height() : qCeil(qreal(width()) * (image.height() + 1) / image.width());
        arrow = qBound(0, arrow, width() - 2 * inset);
    }
    // These margins shape contentsRect, which both captionFont and paintTexts use.
    setContentsMargins(inset, 0, inset + arrow, 0);
}

void KestPushButton::setButtonText(const QString &text)
{
    m_text = text;
    update();
    // The tooltip carries the full caption even when painting elides it.
    setToolTip(text);
}

void KestPushButton::setTextMark(quint8 mark)
{
    m_textMark = mark;
    update();
}

void KestPushButton::setButtonCheckable(bool on)
{
    m_bCheckable = on;
    setState(kStateNormal);
}

void KestPushButton::setButtonChecked(bool on)
{
    m_bChecked = on;
    setState(on ? kStateHover : kStateNormal);
}

void KestPushButton::setButtonEnabled(bool on)
{
    m_bEnabled = on;
    int state = on ? kStateNormal : kStateDisabled;
    // A checked checkable button stays on hover even while disabled.
    if (m_bCheckable && m_bChecked)
        state = kStateHover;
    m_curIndex = state;
    setEnabled(on);
    update();
}

void KestPushButton::setCurIndex(int index) { setState(index); }

void KestPushButton::setState(int index)
{
    m_curIndex = index;
    update();
}

QColor KestPushButton::textColor(int state) const
{
    // A state outside 0 to 3 uses the normal colour.
    return m_textColors[state >= 0 && state < 4 ? state : 0];
}

const QPixmap &KestPushButton::stateImage(int index) const
{
    // Returned by reference, so a button without images needs a lasting null pixmap; an index out
    // of range falls back to the first image.
    static const QPixmap none;
    if (m_stateImages.isEmpty())
        return none;
    return index >= 0 && index < m_stateImages.size() ? m_stateImages[index] : m_stateImages[0];
}

QSize KestPushButton::sizeHint() const
{
    // The single image wins, then the first state image, then the style's hint.
    if (m_pixmap)
        return m_pixmap->size();
    if (!m_stateImages.isEmpty())
        return m_stateImages[0].size();
    return QPushButton::sizeHint();
}

void KestPushButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The open menu takes the pointer: no release or leave comes to undo the press.
        if (QMenu *opened = menu())
            connect(opened, &QMenu::aboutToHide, this, &KestPushButton::rest, Qt::UniqueConnection);
        if (m_bEnabled) {
            // The checked flag flips on every enabled press, checkable or not; the pressed image
            // needs at least three images.
            m_bChecked = !m_bChecked;
            if (m_stateImages.size() >= 3)
                setState(m_bChecked ? kStatePressed : kStateNormal);
            emit EnterSignal(this);
        }
        // The leave that follows this press does not report OverSignal; every later leave does.
        m_bReportLeave = false;
    }
    QPushButton::mousePressEvent(event);
}

void KestPushButton::mouseReleaseEvent(QMouseEvent *event)
{
    // With at least two images a release shows hover again.
    if (event->button() == Qt::LeftButton && m_bEnabled && m_stateImages.size() >= 2)
        setState(kStateHover);
    QPushButton::mouseReleaseEvent(event);
}

void KestPushButton::enterEvent(QEvent *event)
{
    // Emitted even while disabled; only the state change waits for m_bEnabled.
    emit OverSignal(this, true);
    if (m_bEnabled)
        setState(m_stateImages.size() >= 2 ? kStateHover : kStateNormal);
    QPushButton::enterEvent(event);
}

void KestPushButton::leaveEvent(QEvent *event)
{
    if (m_bReportLeave)
        emit OverSignal(this, false);
    m_bReportLeave = true;
    rest();
    QPushButton::leaveEvent(event);
}

void KestPushButton::rest()
{
    if (m_bEnabled)
        setState(m_bCheckable && m_bChecked ? kStateHover : kStateNormal);
}

void KestPushButton::resizeEvent(QResizeEvent *event)
{
    // Only the arrow box depends on the size.
    if (m_bDropDownArrow)
        fitCaptionMargins();
    QPushButton::resizeEvent(event);
}

void KestPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool highlightState = m_curIndex == kStateHover || m_curIndex == kStatePressed;
    if (!m_bThemeHighlight) {
        // Disabled draws the dimmed normal image, so a fourth image is never drawn here.
        painter.drawPixmap(rect(), stateImage(m_curIndex == kStateDisabled ? kStateNormal : m_curIndex));
    } else {
        painter.drawPixmap(rect(), stateImage(kStateNormal));
        if (highlightState)
            paintThemeHighlight(painter);
    }
    paintTexts(painter);
}

void KestPushButton::paintThemeHighlight(QPainter &painter)
{
    const QColor theme = CurrentThemeColor();
    const int r = theme.red(), g = theme.green(), b = theme.blue();
    // Fixed pixel coordinates, so the gradient does not follow the button's size.
    QLinearGradient gradient(QPointF(60, 50), QPointF(200, 150));
    if (g_colorMode != 0) {
        gradient.setColorAt(0.1, withAlpha(r, g, b, 255));
        gradient.setColorAt(0.4, withAlpha(r, g, b, 255));
    } else {
        // Colour mode 0 darkens the gradient's start: theme (200, 100, 50) gives (100, 50, 25) on
        // hover and (66, 33, 16) when pressed, all at alpha 150.
        const int divisor = m_curIndex == kStateHover ? 2 : 3;
        gradient.setColorAt(0.1, withAlpha(r / divisor, g / divisor, b / divisor, 150));
        gradient.setColorAt(0.4, withAlpha(r, g, b, 150));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(gradient);
    if (m_bRoundHighlight)
        painter.drawEllipse(0, 0, width(), height());
    else
        painter.drawRect(0, 0, width(), height());
    painter.restore();
}

void KestPushButton::paintTexts(QPainter &painter)
{
    // The mark uses the configured font without narrowing.
    painter.setFont(ConfiguredFont());
    painter.setPen(textColor(m_curIndex));
    const QRect area = rect();
    if (m_textMark != 0) {
        QString mark;
        // Up and down arrows get their own symbols; any other nonzero mark is printed as its
        // number. All marks sit left-aligned after four spaces.
        if (m_textMark == kMarkUpArrow)
            mark = QStringLiteral("    \u2191");
        else if (m_textMark == kMarkDownArrow)
            mark = QStringLiteral("    \u2193");
        else
            mark = QString::asprintf("    %d", m_textMark);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, mark);
    }
    // Vertical captions are turned 90 degrees about the centre and are neither narrowed nor
    // elided; the transform is reset afterwards.
    if (m_bVerticalText) {
        const int w = width(), h = height();
        painter.translate(w / 2, h / 2);
        painter.rotate(90);
        painter.drawText(QRect(-w / 2, -h / 2, 2 * w, h), Qt::AlignCenter, m_text);
        painter.resetTransform();
    } else {
        // A long caption is narrowed first and cut only when even that is not enough.
        painter.setFont(captionFont());
        const QRect caption = contentsRect();
        // Elided against the same width the font was narrowed for.
        const QString shown = painter.fontMetrics().elidedText(m_text, Qt::ElideRight, caption.width());
        painter.drawText(caption, Qt::AlignCenter, shown);
    }
}
