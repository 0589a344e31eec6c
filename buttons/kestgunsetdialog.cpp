/*
 * Builds a recoil pattern as macro steps. KestGunsetDialog shows one column of delay, Y and X spin
 * boxes per bullet. On Yes it turns each column into a left-button press and release, a vertical
 * move, a horizontal move and a delay, stored as KestListItem rows in a hidden list that steps()
 * reads back and saveGunFile writes as a macro file. GunButtonStep, GunMoveStep and GunDelayStep
 * encode each row's bytes, and a delay row can switch to an inline editor. KestGunEditDialog picks
 * one of four directions and a distance of 1 to 120.
 */
#include "kestgunsetdialog.h"

#include "buttonslogging.h"
#include "clamp.h"
#include "configuredfont.h"
#include "dialogbuttons.h"
#include "kestaction.h"
#include "kestlabel.h"
#include "kestlineedit.h"
#include "kestmessagebox.h"
#include "kestpushbutton.h"
#include "lightingfiles.h"
#include "namerefusal.h"
#include "scale.h"
#include "settings.h"
#include "skinimages.h"

#include <QBitmap>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

namespace {

constexpr int kDelayUnitMs = 10;  // a gun file's delays, whatever MinDelay is
// Bounds for a delay typed into a row; anything below 10 would give a count of 0 units.
constexpr int kMinEditedDelayMs = 10;
constexpr int kMaxEditedDelayMs = 65530;
const quint8 kButtonMasks[] = {0x01, 0x04, 0x02, 0x08, 0x10};  // left, middle, right, forward, back
const char *const kSpinStyle = "color: rgb(225,225,225);background:rgb(82,82,82)";
// Framed and filled as the macro editor's fields: the page's translucent background would
// otherwise show through, and the empty field could hardly be seen.
const char *const kNameFieldStyle =
    "QLineEdit{border:1px solid white;background:rgb(30,30,30);color:white}QToolTip{background-color:black}";

// The dialogs' own button look: its blank runs differ from the other dialogs'.
QString buttonStyle(const QColor &c, int outer, const char *separator)
{
    // outer is the number of blanks placed before the border and before border-style; separator is
    // a printf format taking the colour's red, green and blue.
    const QString blanks(outer, QLatin1Char(' '));
    return QString("QToolButton{background: rgb(0, 0, 0); color: rgb(255, 255, 255);") + blanks +
           "border-radius: 3px;  border: 1px " +
           QString::asprintf(separator, c.red(), c.green(), c.blue()) + ";" + blanks + "border-style: outset;}";
}

void loadBackground(QDialog *dialog, QPixmap &background)
{
    // Without the skin image the dialog keeps an empty background and gets no mask.
    const QPixmap source = SkinPixmap(AppDir() + "/skin/dlg_gun.png");
    if (source.isNull())
        return;
    // Stretched to the dialog's current size, so the fixed size must be set first; the mask cuts
    // the window to the picture's opaque pixels.
    background = StretchedSkinPixmap(source, dialog->size());
    dialog->setMask(background.mask());
}

void paintFrame(QWidget *dialog, const QPixmap &background)
{
    QPainter painter(dialog);
    painter.drawPixmap(0, 0, background);
    painter.setPen(QPen(CurrentThemeColor(), 2));
    // A 2-pixel theme-coloured border drawn one pixel in so the pen is not clipped at the edges.
    painter.drawRect(QRect(QPoint(1, 1), QPoint(dialog->width() - 2, dialog->height() - 2)));
}

KestLabel *whiteLabel(QWidget *parent, const QString &text, double s, QRect rect, int alignment)
{
    auto *label = new KestLabel(parent);
    label->m_text = text;
    label->setWordWrap(true);
    label->m_alignment = alignment;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // rect is in unscaled design units, and each side is scaled by s.
    label->setGeometry(scaled(rect.x(), s), scaled(rect.y(), s), scaled(rect.width(), s), scaled(rect.height(), s));
    return label;
}

QSpinBox *spinBox(QWidget *parent, double s, int x, int y, int minimum, int maximum, int value)
{
    auto *box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setStyleSheet(kSpinStyle);
    box->setGeometry(scaled(x, s), scaled(y, s), scaled(50, s), scaled(20, s));
    return box;
}

} // namespace

MacroStep GunButtonStep(int button, bool release)
{
    // Indices outside 0 to 4 give mask 0, a press or release of no button.
    const quint8 mask = button >= 0 && button < 5 ? kButtonMasks[button] : 0;
    return {release ? kStepButtonRelease : kStepButtonPress, 0, mask};
}

MacroStep GunMoveStep(int direction, int distance)
{
    // The distance is cut to 8 bits, so 300 becomes 44.
    const quint8 n = quint8(distance);
    // back is the two's-complement byte of -n: n = 5 gives 251, and n = 0 gives 0.
    const quint8 back = quint8((256 - n) % 256);
    // Directions 0 and 1 (left, right in the edit dialog) fill dataL, and 2 and 3 (up, down) fill
    // dataH; 0 and 2 store the negative offset. Any other value acts as 3.
    switch (direction) {
    case 0: return {kStepMove, 0, back};
    case 1: return {kStepMove, 0, n};
    case 2: return {kStepMove, back, 0};
    default: return {kStepMove, n, 0};
    }
}

MacroStep GunDelayStep(int milliseconds)
{
    // Milliseconds become whole 10 ms units split into a high and a low byte: 3000 ms gives 300
    // units, stored as 1 and 44; 105 ms gives 10 units.
    const int count = milliseconds / kDelayUnitMs;
    return {kStepDelay, quint8(count / 256), quint8(count % 256)};
}

// ----------------------------------------------------------------------------- KestListItem

KestListItem::KestListItem(QWidget *parent) : QWidget(parent)
{
    const double s = getScaleFactor();
    resize(scaled(100, s), scaled(50, s));
    // The label and the delay editor share one spot; SetEditing shows only one of them at a time.
    label = new KestLabel(this);
    label->setFixedSize(scaled(160, s), scaled(20, s));
    label->move(scaled(50, s), scaled(1, s));
    label->m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    delayEdit = new KestLineEdit(this);
    delayEdit->setFixedSize(scaled(160, s), scaled(20, s));
    delayEdit->move(scaled(50, s), scaled(1, s));
    delayEdit->hide();
    // The validator only limits typing; editPressSlot still clamps the number.
    delayEdit->setValidator(new QIntValidator(1, 99999, delayEdit));
    delayEdit->setStyleSheet("color:black");
    connect(delayEdit, &QLineEdit::returnPressed, this, &KestListItem::editPressSlot);
    connect(delayEdit, &KestLineEdit::kestLostFocus, this, &KestListItem::lostFocusSlot);
}

void KestListItem::SetText(const QString &text)
{
    m_text = text;
    label->m_text = text;
    label->update();
    update();
}

void KestListItem::SetEditing(bool on)
{
    // Only delay rows can be edited; calls on other step types do nothing.
    if (type != kStepDelay)
        return;
    // The editor is refilled from the stored bytes each time, so text left from an abandoned edit
    // is dropped: DataH 1 and DataL 44 show 3000.
    delayEdit->setText(QString::number((DataH * 256 + DataL) * kDelayUnitMs));
    label->setVisible(!on);
    delayEdit->setVisible(on);
    if (on) {
        delayEdit->setFocus();
        delayEdit->end(false);
    }
}

void KestListItem::editPressSlot()
{
    if (type == kStepDelay) {
        // For example, 1234 is kept and gives 123 units, so DataH is 0, DataL is 123 and the row
        // reads 1230 ms; 5 is raised to 10.
        const int v = int(ClampLogged(delayEdit->text().toInt(), kMinEditedDelayMs, kMaxEditedDelayMs,
                                      "gun-set delay", lcButtons));
        const int count = v / kDelayUnitMs;
        DataH = quint8(count / 256);
        DataL = quint8(count % 256);
        SetText(QString::number(count * kDelayUnitMs) + " ms");
    }
    SetEditing(false);
    // Focus moves to the parent so the hidden editor does not keep it.
    if (parentWidget())
        parentWidget()->setFocus();
}

void KestListItem::lostFocusSlot()
{
    // Acts only while editing, so a focus loss after editPressSlot has hidden the editor does
    // nothing.
    if (delayEdit->isHidden())
        return;
    qCDebug(lcButtons, "lostFocusSlot\n");
    // Losing focus ends editing without storing the typed value, so DataH and DataL stay as they
    // were.
    SetEditing(false);
    if (parentWidget())
        parentWidget()->setFocus();
}

// ------------------------------------------------------------------------- KestGunsetDialog

KestGunsetDialog::KestGunsetDialog(QWidget *parent, double scale, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_dScaleFactor(scale)
{
    // The size is set before loadBackground, which stretches the skin to it.
    setFixedSize(scaled(619, scale), scaled(400, scale));
    loadBackground(this, m_background);
    m_bullet = SkinPixmap(AppDir() + "/skin/gunset_bullet.png");
    setWindowTitle("Gun Set");
    setupUi();
    // Needs the spin boxes and bullet actions created in setupUi, and bulletCount must lie in 1 to
    // kMaxBullets for the action lookup.
    ShowBulletColumns();
}

void KestGunsetDialog::setupUi()
{
    const double s = m_dScaleFactor;
    const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
    setFont(ConfiguredFont(s));  // the buttons' and the spin boxes' texts
    whiteLabel(this, tr("GUN SET"), s, {167, 25, 287, 55}, centred)->setObjectName("titleLabel");
    whiteLabel(this, tr("GUNFILE NAME"), s, {376, 74, 105, 20}, centred);
    whiteLabel(this, tr("BULLETS"), s, {29, 74, 90, 20}, centred);
    whiteLabel(this, tr("DELAY(MS)"), s, {29, 111, 90, 20}, centred);
    whiteLabel(this, tr("Y"), s, {29, 187, 90, 20}, centred);
    whiteLabel(this, tr("X"), s, {29, 213, 90, 20}, centred);

    const QString bulletImage = AppDir() + "/skin/bulletsel.png";
    bulletsButton = new KestPushButton({bulletImage, bulletImage, bulletImage}, this, QString());
    bulletsButton->setObjectName("bulletsButton");
    bulletsButton->setDropDownArrow(true);
    bulletsButton->setThemeHighlight(true);
    bulletsButton->setGeometry(scaled(120, s), scaled(74, s), scaled(70, s), scaled(20, s));
    bulletsMenu = new QMenu(this);
    bulletsMenu->setFixedWidth(70);
    const QColor theme = CurrentThemeColor();
    const QColor menuColours[kMenuPaletteSize] = {Qt::black, Qt::black, Qt::white, Qt::white, Qt::black,
                                                  theme,     Qt::black, theme,     theme};
    bulletsMenu->setStyleSheet(BuildMenuStyleSheet(menuColours));
    for (int i = 0; i < kMaxBullets; ++i) {
        // Action i is labelled i + 1, the bullet count it selects.
        m_pBulletActions[i] = new KestAction(QString::number(i + 1), bulletsMenu);
        bulletsMenu->addAction(m_pBulletActions[i]);
        connect(m_pBulletActions[i], &QAction::triggered, this, &KestGunsetDialog::OnBulletCountChosen);
    }
    bulletsButton->setMenu(bulletsMenu);

    fileNameEdit = new QLineEdit(this);
    fileNameEdit->setObjectName("fileNameEdit");
    fileNameEdit->setGeometry(scaled(490, s), scaled(74, s), scaled(100, s), scaled(20, s));
    fileNameEdit->setMaxLength(100);
    fileNameEdit->setAlignment(Qt::AlignCenter);
    fileNameEdit->setStyleSheet(kNameFieldStyle);

    for (int i = 0; i < kMaxBullets; ++i) {
        // Columns are 66 design units apart; paintEvent draws each bullet picture 13 units left of
        // its column.
        const int x = 176 + 66 * i;
        delayBoxes[i] = spinBox(this, s, x, 111, 1, 999, 100);
        yBoxes[i] = spinBox(this, s, x, 187, -100, 100, 0);
        xBoxes[i] = spinBox(this, s, x, 212, -100, 100, 0);
    }

    stepList = new QListWidget(this);
    // The list has no size and is never seen; it only holds the rows OnYesClick builds for
    // steps().
    stepList->setGeometry(0, 0, 0, 0);

    const QString style = buttonStyle(theme, 20, "rgb(%d, %d, %d)");
    QToolButton *yes = MakeDialogButton(this, ":/yes_Btn", Qt::ToolButtonTextOnly, "msgBoxYesBtn", tr("Yes"), font(),
                                        style, s);
    yes->move(scaled(380, s), scaled(339, s));
    connect(yes, &QToolButton::released, this, &KestGunsetDialog::OnYesClick);
    QToolButton *no = MakeDialogButton(this, ":/no_Btn", Qt::ToolButtonTextBesideIcon, "msgBoxNoBtn", tr("No"),
                                       font(), style, s);
    no->move(scaled(484, s), scaled(339, s));
    connect(no, &QToolButton::released, this, &QDialog::reject);
}

void KestGunsetDialog::ShowBulletColumns()
{
    for (int i = 0; i < kMaxBullets; ++i) {
        const bool shown = i < bulletCount;
        delayBoxes[i]->setVisible(shown);
        yBoxes[i]->setVisible(shown);
        xBoxes[i]->setVisible(shown);
    }
    bulletsButton->setButtonText(m_pBulletActions[bulletCount - 1]->text());
}

void KestGunsetDialog::OnBulletCountChosen()
{
    for (int i = 0; i < kMaxBullets; ++i) {
        // The action that sent the signal decides the count; action i stands for i + 1 bullets.
        if (sender() == m_pBulletActions[i])
            bulletCount = i + 1;
    }
    const double s = m_dScaleFactor;
    // Repaints the strip that holds the bullet pictures, so pictures for bullets that were removed
    // are erased.
    update(scaled(159, s), scaled(137, s), scaled(297, s), scaled(48, s));
    ShowBulletColumns();
}

void KestGunsetDialog::OnYesClick()
{
    const QString name = fileNameEdit->text();
    // The name becomes a file name in MacroDB: "../x" would be written outside it.
    const QString refusal = FileNameRefusal(name);
    if (!refusal.isEmpty()) {
        KestMessageBox box(2, QString(), tr("Warning"), refusal, this, false, Qt::FramelessWindowHint);
        box.exec();
        return;
    }
    // Rows are rebuilt from the boxes on each accepted Yes, so pressing it twice still yields one
    // set.
    stepList->clear();
    for (int i = 0; i < bulletCount; ++i) {
        // Each bullet is a left-button press and release (button 0, mask 0x01), then the vertical
        // move, the horizontal move and the delay, in that order.
        InsertMouseButtonRow(0, false);
        InsertMouseButtonRow(0, true);
        const int t = delayBoxes[i]->cleanText().toInt();
        const int y = yBoxes[i]->cleanText().toInt();
        const int x = xBoxes[i]->cleanText().toInt();
        // Positive Y moves down (direction 3) and negative Y moves up (direction 2) with the size
        // made positive: y = -7 stores dataH 249. A zero offset adds no row.
        if (y > 0)
            InsertMoveRow(3, y);
        else if (y < 0)
            InsertMoveRow(2, -y);
        if (x > 0)
            InsertMoveRow(1, x);
        else if (x < 0)
            InsertMoveRow(0, -x);
        if (t != 0)
            InsertDelayRow(t);
    }
    m_FileName = name;
    accept();
}

void KestGunsetDialog::insertRow(const MacroStep &step, const QString &text, const QString &icon)
{
    auto *item = new QListWidgetItem;
    item->setIcon(QIcon(AppDir() + icon));
    auto *row = new KestListItem(nullptr);
    row->type = step.type;
    row->DataH = step.dataH;
    row->DataL = step.dataL;
    row->SetText(text);
    // Each row goes after the current one and becomes current, so rows added one after another
    // keep their order; after clear() the current row is -1 and the first row lands at 0.
    const int at = stepList->currentRow() + 1;
    stepList->insertItem(at, item);
    // setItemWidget gives the list ownership of the row widget created without a parent.
    stepList->setItemWidget(item, row);
    stepList->setCurrentRow(at);
}

void KestGunsetDialog::InsertMouseButtonRow(int button, bool release)
{
    insertRow(GunButtonStep(button, release), release ? " UP" : " DOWN", "/skin/mouse_move.png");
}

void KestGunsetDialog::InsertMoveRow(int direction, int distance)
{
    // Shows the same 8-bit value that GunMoveStep stores.
    insertRow(GunMoveStep(direction, distance), " : " + QString::number(quint8(distance)), "/skin/mouse_move.png");
}

void KestGunsetDialog::InsertDelayRow(int milliseconds)
{
    // The text shows the milliseconds as given, while the step keeps whole 10 ms units.
    insertRow(GunDelayStep(milliseconds), QString::number(milliseconds) + " ms", "/skin/icondelay.png");
}

QVector<MacroStep> KestGunsetDialog::steps() const
{
    QVector<MacroStep> result;
    for (int i = 0; i < stepList->count(); ++i) {
        // Every item widget was set by insertRow, which is what lets the cast hold; rows are read
        // in list order.
        const auto *row = static_cast<KestListItem *>(stepList->itemWidget(stepList->item(i)));
        result.append({row->type, row->DataH, row->DataL});
    }
    return result;
}

bool KestGunsetDialog::saveGunFile(QString name)
{
    MacroFile macro;
    // The file's default delay uses the same 10 ms unit as the delay steps.
    macro.defaultDelay = kDelayUnitMs;
    macro.delayType = 1;
    macro.loopType = 0;
    macro.loopTime = 1;
    macro.steps = steps();
    // Success means WriteMacroFile returned a non-empty string.
    return !WriteMacroFile(name, macro, false).isEmpty();
}

void KestGunsetDialog::paintEvent(QPaintEvent *event)
{
    paintFrame(this, m_background);
    {
        // A second painter in its own block, closed before the base class paints.
        QPainter painter(this);
        const double s = m_dScaleFactor;
        // One picture per chosen bullet, at x = 163 + 66 × i design units.
        for (int i = 0; i < bulletCount; ++i)
            painter.drawPixmap(QRect(scaled(163 + 66 * i, s), scaled(141, s), scaled(9, s), scaled(39, s)), m_bullet);
    }
    QWidget::paintEvent(event);
}

// ------------------------------------------------------------------------ KestGunEditDialog

KestGunEditDialog::KestGunEditDialog(int direction, int distance, QWidget *parent, double scale,
                                     Qt::WindowFlags flags)
    : QDialog(parent, flags), m_iDirection(direction), m_iDistance(distance), m_dScaleFactor(scale)
{
    setFixedSize(scaled(619, scale), scaled(400, scale));
    loadBackground(this, m_background);
    setupUi();
    // Runs after setupUi has connected the spin box's signal: a distance of 200 is shown as 120,
    // and the signal writes 120 back into m_iDistance.
    ShowDirection();
    setWindowTitle("Gun Edit");
}

void KestGunEditDialog::setupUi()
{
    const double s = m_dScaleFactor;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    setFont(ConfiguredFont(s));  // the buttons' and the spin boxes' texts
    whiteLabel(this, QObject::tr("GUN EDIT"), s, {167, 25, 287, 30}, Qt::AlignHCenter | Qt::AlignVCenter);
    whiteLabel(this, QObject::tr("MOUSE ACTION"), s, {158, 90, 287, 20}, left);
    const char *const names[4] = {QT_TRANSLATE_NOOP("QObject", "MOVE LEFT"), QT_TRANSLATE_NOOP("QObject", "MOVE RIGHT"),
                                  QT_TRANSLATE_NOOP("QObject", "MOVE UP"), QT_TRANSLATE_NOOP("QObject", "MOVE DOWN")};
    const QPoint spots[4] = {{158, 120}, {158, 150}, {298, 120}, {298, 150}};
    const QString d = AppDir() + "/skin/";
    for (int i = 0; i < 4; ++i) {
        auto *button = new KestPushButton({d + "checkbox1-1.png", d + "checkbox1-2.png", d + "checkbox1-2.png"}, this,
                                          QString());
        button->setButtonCheckable(true);
        button->setThemeHighlight(true);
        button->setGeometry(scaled(spots[i].x(), s), scaled(spots[i].y(), s), scaled(20, s), scaled(20, s));
        connect(button, &QPushButton::clicked, this, &KestGunEditDialog::OnDirectionClicked);
        directionButtons[i] = button;
        whiteLabel(this, QObject::tr(names[i]), s, {spots[i].x() + 27, spots[i].y(), 100, 20}, left);
    }
    whiteLabel(this, QObject::tr("Distance"), s, {158, 190, 287, 20}, left);
    distanceBox = spinBox(this, s, 158, 220, 1, 120, 1);
    QPalette palette = distanceBox->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    distanceBox->setPalette(palette);
    connect(distanceBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &KestGunEditDialog::sValueChangedSlot);

    const QString style = buttonStyle(CurrentThemeColor(), 16, "rgb(%d,%d,%d)");
    QToolButton *yes = MakeDialogButton(this, ":/yes_Btn", Qt::ToolButtonTextOnly, "msgBoxYesBtn", tr("Yes"), font(),
                                        style, s);
    yes->move(scaled(380, s), scaled(339, s));
    connect(yes, &QToolButton::released, this, &KestGunEditDialog::OnYesClick);
    QToolButton *no = MakeDialogButton(this, ":/no_Btn", Qt::ToolButtonTextBesideIcon, "msgBoxNoBtn", tr("No"),
                                       font(), style, s);
    no->move(scaled(484, s), scaled(339, s));
    connect(no, &QToolButton::released, this, &QDialog::reject);
}

void KestGunEditDialog::ShowDirection()
{
    // An out-of-range direction leaves all four boxes as they are.
    if (m_iDirection >= 0 && m_iDirection < 4) {
        for (int i = 0; i < 4; ++i)
            directionButtons[i]->setButtonChecked(i == m_iDirection);
    }
    distanceBox->setValue(m_iDistance);  // the box keeps it within 1-120
}

void KestGunEditDialog::OnDirectionClicked()
{
    // The four boxes act as one choice: the clicked box becomes m_iDirection, and ShowDirection
    // unchecks the others and checks it again.
    for (int i = 0; i < 4; ++i) {
        if (sender() == directionButtons[i])
            m_iDirection = i;
    }
    ShowDirection();
}

void KestGunEditDialog::sValueChangedSlot(int value) { m_iDistance = value; }

void KestGunEditDialog::OnYesClick()
{
    // Read again here because setValue sends no signal when the clamped value equals the box's
    // current one, so a starting distance of 0 would otherwise stay in m_iDistance.
    m_iDistance = distanceBox->value();
    accept();
}

void KestGunEditDialog::paintEvent(QPaintEvent *event)
{
    paintFrame(this, m_background);
    QWidget::paintEvent(event);
}
