/*
 * Shows a skinned modal dialog with a picture, a heading, a word-wrapped message and either one Ok
 * button or Yes and No buttons that accept or reject. The constructor fixes its scaled size and
 * loads the background, then builds the widgets and then lays them out; the layout needs the
 * labels and buttons to exist already. With watch set, a timer polls the parent's device-present
 * property and accepts the box once it is nonzero. Return, Enter and Cancel keys click the buttons
 * directly, and painting draws the skin plus a frame in the theme colour.
 */
#include "kestmessagebox.h"

#include "dialogbuttons.h"
#include "kestlabel.h"
#include "scale.h"
#include "settings.h"
#include "skinimages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVariant>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Type 1 asks a question with Yes and No. Types 1 to 3 show the warning picture, type 4 the
// receiver picture, and any other type shows no picture and a single Ok.
constexpr int kTypeQuestion = 1;
constexpr int kTypeReceiver = 4;
// The skin draws a line under the heading at this height: the message starts below it.
constexpr int kBodyTop = 64;

// Bold weight 75, family Consolas, 14 pixels times the scale; the same font is used for both
// labels and the buttons.
QFont messageFont(double s)
{
    QFont font;
    font.setWeight(75);
    font.setFamily("Consolas");
    font.setPixelSize(scaled(14, s));
    return font;
}

QPalette whiteTextPalette(QPalette palette)
{
    palette.setBrush(QPalette::All, QPalette::WindowText, Qt::white);
    return palette;
}

} // namespace

// For example, type 2 gives "/skin/warn.png", type 4 gives "/skin/dongle2.png", and 0 or 5 give an
// empty string, so buildWidgets sets no picture.
QString KestMessageBox::pictureFor(int type)
{
    if (type >= kTypeQuestion && type < kTypeReceiver)
        return "/skin/warn.png";
    if (type == kTypeReceiver)
        return "/skin/dongle2.png";
    return QString();
}

KestMessageBox::KestMessageBox(int type, const QString &title, const QString &heading, const QString &message,
                               QWidget *parent, bool watch, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_MessageBoxType(type)
{
    const double s = getScaleFactor();
    setFixedSize(scaled(478, s), scaled(309, s));
    m_background = SkinPixmap(AppDir() + "/skin/dlg.png");
    // The owner is remembered only when watched; GetPlugInSignal checks this pointer before
    // reading from it.
    if (watch)
        m_pWatchedOwner = parent;
    setAttribute(Qt::WA_TranslucentBackground);
    buildWidgets(heading, message);
    buildLayout();
    setWindowTitle(title);
    if (watch) {
        m_pWatchTimer = new QTimer(this);
        connect(m_pWatchTimer, &QTimer::timeout, this, &KestMessageBox::GetPlugInSignal);
        m_pWatchTimer->start(kWatchIntervalMs);
    }
}

KestMessageBox::~KestMessageBox() = default;

void KestMessageBox::buildWidgets(const QString &heading, const QString &message)
{
    const double s = getScaleFactor();
    // A square of 45 scaled pixels, with the picture scaled into it and its aspect kept; a missing
    // file leaves the square empty.
    const int picture = scaled(45, s);
    m_pPictureLabel = new QLabel(this);
    m_pPictureLabel->setFixedSize(picture, picture);
    const QString picturePath = pictureFor(m_MessageBoxType);
    if (!picturePath.isEmpty()) {
        const QPixmap image(AppDir() + picturePath);
        if (!image.isNull())
            m_pPictureLabel->setPixmap(image.scaled(picture, picture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    const QColor theme = CurrentThemeColor();
    const QFont font = messageFont(s);
    const QPalette palette = whiteTextPalette(this->palette());

    m_pHeadingLabel = new KestLabel(heading, this);
    m_pHeadingLabel->setWordWrap(true);
    m_pHeadingLabel->m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    m_pHeadingLabel->setFont(font);
    m_pHeadingLabel->setPalette(palette);
    m_pHeadingLabel->setObjectName("msgBoxInfoLabel1");
    // The heading sits at a fixed place outside the layout; the layout's top margin of kBodyTop
    // keeps the message row from overlapping it.
    m_pHeadingLabel->setGeometry(scaled(20, s), scaled(20, s), scaled(300, s), scaled(20, s));

    m_pMessageLabel = new KestLabel(message, this);
    m_pMessageLabel->setWordWrap(true);
    m_pMessageLabel->adjustSize();
    m_pMessageLabel->setTextWrap(true);
    m_pMessageLabel->m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    m_pMessageLabel->setFont(font);
    m_pMessageLabel->setPalette(palette);
    m_pMessageLabel->setObjectName("msgBoxInfoLabel2");

    const QString buttonStyle = DialogButtonStyleSheet(theme);
    // m_pNoButton is made only for a question; otherwise it stays unset, and DialogButtonRow and
    // keyPressEvent are handed it as it is.
    const bool question = m_MessageBoxType == kTypeQuestion;
    m_pYesButton = MakeDialogButton(this, ":/yes_Btn", Qt::ToolButtonTextOnly, "msgBoxYesBtn",
                                    question ? tr("Yes") : tr("Ok"), font, buttonStyle, s);
    connect(m_pYesButton, &QToolButton::released, this, &QDialog::accept);
    if (question) {
        m_pNoButton = MakeDialogButton(this, ":/no_Btn", Qt::ToolButtonTextBesideIcon, "msgBoxNoBtn", tr("No"),
                                       font, buttonStyle, s);
        connect(m_pNoButton, &QToolButton::released, this, &QDialog::reject);
    }
}

void KestMessageBox::buildLayout()
{
    // The same gap is used before the picture, between the picture and the message, and below the
    // buttons.
    const int gap = scaled(30, getScaleFactor());
    auto *textRow = new QHBoxLayout;
    textRow->addSpacing(gap);
    textRow->addWidget(m_pPictureLabel);
    textRow->addSpacing(gap);
    textRow->addWidget(m_pMessageLabel);

    auto *column = new QVBoxLayout(this);
    const QMargins margins = column->contentsMargins();
    // Only the top margin is replaced; the style's left, right and bottom margins stay.
    column->setContentsMargins(margins.left(), scaled(kBodyTop, getScaleFactor()), margins.right(), margins.bottom());
    column->addLayout(textRow);
    column->addLayout(DialogButtonRow(m_pYesButton, m_pNoButton));
    column->addSpacing(gap);
}

// Runs every kWatchIntervalMs, and only when watch was set. A parent without the property gives an
// invalid QVariant, which reads as 0, so the box stays open.
void KestMessageBox::GetPlugInSignal()
{
    if (m_pWatchedOwner && m_pWatchedOwner->property(kDevicePresentProperty).toInt() != 0)
        accept();
}

void KestMessageBox::keyPressEvent(QKeyEvent *event)
{
    // As QDialog takes them for its default push button, which this box has none of.
    const bool confirm = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier)
                         || (event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == 0);
    // Return counts only without modifiers; Enter may carry the keypad modifier alone. Cancel
    // clicks No, or Ok where there is no No, so Escape on an Ok box accepts it.
    if (confirm)
        m_pYesButton->click();
    else if (event->matches(QKeySequence::Cancel))
        (m_pNoButton ? m_pNoButton : m_pYesButton)->click();
    else
        QDialog::keyPressEvent(event);
}

void KestMessageBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The skin is stretched over the whole fixed size.
    painter.drawPixmap(rect(), m_background);
    painter.setPen(QPen(CurrentThemeColor(), 2));
    // Inset by one pixel so the 2-pixel theme pen lies along the widget's edge.
    painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)));
    // Ended before the base class paints.
    painter.end();
    QDialog::paintEvent(event);
}
