/*
 * Lets the user pick a macro by name from a drop-down, choose one of the repeat modes listed in
 * kModeRows, and type a loop count from 1 to 255, then accept or reject. setupUi places every
 * widget at fixed design coordinates scaled by m_dScaleFactor, while buildLayout only arranges the
 * info label and the Yes/No row. The mode buttons behave as a radio group through selectMode,
 * which unchecks them all and checks one, and selectedMode reads back the first checked one. The
 * chosen name lives in macroName and is taken from the triggered action's data, so an elided menu
 * text never reaches it.
 */
#include "kestmacroselect.h"

#include "buttonslogging.h"
#include "configuredfont.h"
#include "dialogbuttons.h"
#include "kestaction.h"
#include "kestlabel.h"
#include "kestpushbutton.h"
#include "lightingfiles.h"
#include "myintvalidator.h"
#include "scale.h"
#include "settings.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The loop edit's maximum length, which is enough digits for the validator's upper bound of 255.
constexpr int kLoopMaxDigits = 3;

// A mode's untranslated label and its unscaled y coordinate, which the mode's check button and its
// label share.
struct ModeRow {
    const char *text;
    int y;
};
// This window's own spelling of mode 2.
const ModeRow kModeRows[KestMacroSelect::kModes] = {
    {QT_TRANSLATE_NOOP("QObject", "LOOPS TIME(1-255)"), 100},
    {QT_TRANSLATE_NOOP("QObject", "REPEAT RUN WHEN KEY DOWN"), 152},
    {QT_TRANSLATE_NOOP("QObject", "REPEAT RUN UNTILL THE KEY DOWN"), 182},
};

// Every coordinate goes through scaled with the same factor, so the widgets keep their design-time
// proportions at any scale.
void place(QWidget *widget, double s, int x, int y, int width, int height)
{
    widget->setGeometry(scaled(x, s), scaled(y, s), scaled(width, s), scaled(height, s));
}

// What the style adds to an entry's text, on a menu of one empty entry: a long menu's own
// hint counts its columns.
int EntryMargins(const QMenu *menu)
{
    QMenu probe(menu->parentWidget());  // under the same style sheets
    probe.setStyleSheet(menu->styleSheet());
    // The one entry has no text, so the hint's width is only what the style adds around an entry's
    // text.
    probe.addAction(QString());
    return probe.sizeHint().width();
}

// Qt places a menu by its size hint: an entry wider than the menu's width would push it
// left of its button, as far as the screen's left edge. Each entry too wide is elided to the
// minimum width, its whole name kept as its tool-tip.
void ElideMenuNames(QMenu *menu)
{
    // This is the text width an entry may have at the menu's minimum width. For example, a 150 px
    // minimum with 40 px of margins leaves 110 px.
    const int room = menu->minimumWidth() - EntryMargins(menu);
    for (QAction *action : menu->actions()) {
        // The font the menu draws in: the action's, with what it leaves unset from the menu's.
        const QFontMetrics metrics(action->font().resolve(menu->font()));
        const QString whole = action->text();
        // TextShowMnemonic makes an & count as a mnemonic marker, as the menu draws it, rather
        // than as a visible character.
        const QString shown = metrics.elidedText(whole, Qt::ElideRight, room, Qt::TextShowMnemonic);
        // An entry that already fits keeps its text and gets no tool-tip.
        if (shown == whole)
            continue;
        action->setToolTip(whole);
        action->setText(shown);
    }
    // A menu shows its actions' tool-tips only when this is set.
    menu->setToolTipsVisible(true);
}

} // namespace

// The parent and flags arguments are ignored, so the dialog always has no parent and a design size
// of 478 by 309. setupUi must run before buildLayout, because the layout takes widgets that
// setupUi creates.
KestMacroSelect::KestMacroSelect(const QString &title, const QString &caption, const QString &name, int loops,
                                 int mode, QWidget *, Qt::WindowFlags)
    : KestSkinnedDialog(nullptr, 478, 309)
{
    setupUi(caption, name, loops, mode);
    buildLayout();
    setWindowTitle(title);
}

KestMacroSelect::~KestMacroSelect() = default;

void KestMacroSelect::setupUi(const QString &caption, const QString &name, int loops, int mode)
{
    const double s = m_dScaleFactor;
    const QFont font = ConfiguredFont();
    const QColor theme = CurrentThemeColor();
    // Only entry 5 gets a colour, the theme colour. The other entries stay default-constructed
    // QColors when the menu style sheet is built.
    QColor menuPalette[kMenuPaletteSize];
    menuPalette[5] = theme;
    const QPalette white = WhiteTextPalette(palette());

    m_pCaptionLabel = new KestLabel(caption, this);
    m_pCaptionLabel->setObjectName("msgBoxInfoLabel1");
    m_pCaptionLabel->setWordWrap(true);
    m_pCaptionLabel->m_alignment = Qt::AlignCenter;
    m_pCaptionLabel->setPalette(white);
    place(m_pCaptionLabel, s, 82, 20, 299, 20);

    // The caller's name is the starting choice, so the dialog returns it unchanged when no menu
    // entry is picked.
    macroName = name;

    // The info label starts empty. buildLayout positions it, not place.
    m_pInfoLabel = new KestLabel(QString(), this);
    m_pInfoLabel->setObjectName("msgBoxInfoLabel2");
    m_pInfoLabel->setWordWrap(true);
    m_pInfoLabel->adjustSize();
    m_pInfoLabel->m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    m_pInfoLabel->setPalette(white);

    const QString style = DialogButtonStyleSheet(theme, kDialogButtonNarrowGap);
    m_pYesButton = MakeDialogButton(this, ":/yes_Btn", Qt::ToolButtonTextOnly, "msgBoxYesBtn", tr("Yes"), font,
                                    style, s);
    connect(m_pYesButton, &QToolButton::released, this, &QDialog::accept);
    m_pNoButton = MakeDialogButton(this, ":/no_Btn", Qt::ToolButtonTextBesideIcon, "msgBoxNoBtn", tr("No"), font,
                                   style, s);
    connect(m_pNoButton, &QToolButton::released, this, &QDialog::reject);

    m_pLoopEdit = new QLineEdit(this);
    m_pLoopEdit->setObjectName("loopEdit");
    place(m_pLoopEdit, s, 102, 127, 80, 20);
    m_pLoopEdit->setMaxLength(kLoopMaxDigits);
    // The validator's parent is the dialog, which therefore deletes it.
    m_pLoopEdit->setValidator(new QIntValidator(1, 255, this));
    m_pLoopEdit->setStyleSheet("border:1px;background:rgb(30,30,30);color:white");
    m_pLoopEdit->setAlignment(Qt::AlignCenter);
    // QLineEdit does not validate text given through setText, so a loops value outside 1 to 255 is
    // shown as given.
    m_pLoopEdit->setText(QString::number(loops));
    m_pLoopEdit->setFont(font);

    const QString unchecked = AppDir() + "/skin/checkbox2-1.png";
    const QString checked = AppDir() + "/skin/checkbox2-2.png";
    for (int i = 0; i < kModes; ++i) {
        // The images are given in the order unchecked, then checked for both remaining states.
        auto *button = new KestPushButton({unchecked, checked, checked}, this, QString());
        button->setObjectName(QString("modeButton%1").arg(i));
        place(button, s, 82, kModeRows[i].y, 20, 20);
        button->setButtonCheckable(true);
        // All mode buttons share one slot, which finds its mode by comparing the sender.
        connect(button, &KestPushButton::clicked, this, &KestMacroSelect::onModeButtonClicked);
        m_pModeButtons[i] = button;

        // The row texts are marked with QT_TRANSLATE_NOOP in the QObject context, so they are
        // translated here, in the same context.
        auto *label = new KestLabel(QObject::tr(kModeRows[i].text), this);
        label->setObjectName(QString("modeLabel%1").arg(i));
        label->setWordWrap(true);
        label->m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
        label->setPalette(white);
        place(label, s, 110, kModeRows[i].y, 300, 24);
        m_pModeLabels[i] = label;
    }
    // This must come after the loop, because selectMode touches every mode button.
    selectMode(mode);

    const QString chooserImage = AppDir() + "/skin/profilesel.png";
    m_pChooser = new KestPushButton({chooserImage, chooserImage, chooserImage}, this, QString());
    m_pChooser->setObjectName("macroChooser");
    m_pChooser->setDropDownArrow(true);
    place(m_pChooser, s, 82, 66, 150, 24);
    m_pChooser->setButtonText(macroName);

    m_pMacroMenu = new QMenu(this);
    m_pMacroMenu->setObjectName("macroMenu");
    const QStringList names = ReadMacroList();
    // names must hold at least kMacroListSize entries, because at() is indexed by slot. An empty
    // slot gets no action, and onMacroChosen skips null entries.
    for (int slot = 0; slot < kMacroListSize; ++slot) {
        if (names.at(slot).isEmpty())
            continue;
        auto *action = new KestAction(m_pMacroMenu);
        action->setText(names.at(slot));
        action->setData(names.at(slot));  // the text may be elided
        // Actions are stored by list slot, not by menu position, so the slots stay aligned with
        // ReadMacroList.
        m_pActions[slot] = action;
        m_pMacroMenu->addAction(action);
        connect(action, &QAction::triggered, this, &KestMacroSelect::onMacroChosen);
    }
    m_pChooser->setMenu(m_pMacroMenu);
    // Wider only by its columns, when the list is taller than the screen.
    m_pMacroMenu->setMinimumWidth(scaled(150, s));
    // The style sheet is set before eliding, so EntryMargins measures with it.
    m_pMacroMenu->setStyleSheet(BuildMenuStyleSheet(menuPalette));
    // This runs last, once the minimum width and the style sheet are both final.
    ElideMenuNames(m_pMacroMenu);
}

void KestMacroSelect::buildLayout()
{
    auto *infoRow = new QHBoxLayout;
    // This spacing is in unscaled pixels, unlike the placed widgets.
    infoRow->addSpacing(30);
    infoRow->addWidget(m_pInfoLabel);

    auto *column = new QVBoxLayout(this);
    column->addLayout(infoRow);
    column->addLayout(DialogButtonRow(m_pYesButton, m_pNoButton));
    column->addSpacing(30);
}

// Returns the first checked mode, or 0 when none is checked. selectMode normally leaves exactly
// one checked.
int KestMacroSelect::selectedMode() const
{
    for (int mode = 0; mode < kModes; ++mode) {
        if (m_pModeButtons[mode]->isButtonChecked())
            return mode;
    }
    return 0;
}

// FieldValue reads the loop edit's number, and lcButtons is the logging category it is given.
int KestMacroSelect::repeatCount() { return FieldValue(m_pLoopEdit, lcButtons); }

void KestMacroSelect::onMacroChosen()
{
    for (KestAction *action : m_pActions) {
        if (action && action == sender()) {
            // The name comes from data rather than text, because ElideMenuNames may have shortened
            // the text.
            macroName = action->data().toString();
            m_pChooser->setButtonText(macroName);
        }
    }
}

void KestMacroSelect::onModeButtonClicked()
{
    for (int mode = 0; mode < kModes; ++mode) {
        if (sender() == m_pModeButtons[mode])
            selectMode(mode);
    }
}

void KestMacroSelect::selectMode(int mode)
{
    // A stored mode comes from a profile file and may be anything.
    if (mode < 0 || mode >= kModes)
        mode = 0;
    // Clearing every button before checking one keeps at most one mode checked.
    for (KestPushButton *button : m_pModeButtons)
        button->setButtonChecked(false);
    m_pModeButtons[mode]->setButtonChecked(true);
}
