/*
 * Records a key combination of up to four modifier groups and one other key while the dialog holds
 * the keyboard hook. SetKeys fills liveState from stored steps, and OnHookKey updates it on each
 * key event, tracking in m_heldHands which hand of each modifier group is down. Both end in
 * rebuild, which names liveState through ComboText and copies it into comboState. comboCodes
 * supplies the names: its modifier rows are fixed in the constructor, and its key row follows the
 * last non-modifier key seen.
 */
#include "kestcombokeywindow.h"

#include "buttonslogging.h"
#include "dialogbuttons.h"
#include "keycapture.h"
#include "keycodes.h"
#include "kestlabel.h"
#include "kestpushbutton.h"

#include <QToolButton>
#include <algorithm>
#include <iterator>

ComboGroup ClassifyComboKey(int code)
{
    // Column 0 of a row gives hand 1 and column 1 gives hand 2; a code found in no modifier row
    // falls into the key group with hand 0.
    for (int group = 0; group < kComboModifierGroups; ++group) {
        for (int hand = 0; hand < 2; ++hand) {
            if (kComboModifierCodes[group][hand] == code)
                return {group, quint8(hand + 1)};
        }
    }
    return {kComboKeyGroup, 0};
}

QString ComboText(const quint8 (&state)[kComboGroups], const quint8 (&codes)[kComboGroups][2])
{
    QString text;
    for (int group = 0; group < kComboGroups; ++group) {
        if (state[group] == 0)
            continue;
        const int code = group == kComboKeyGroup ? codes[group][0] : codes[group][state[group] > 2 ? 1 : 0];
        if (!text.isEmpty())
            text += " + ";
        text += KeyCodeToName(code);
    }
    return text;
}

KestComboKeyWindow::KestComboKeyWindow(QWidget *parent) : KestKeyHookDialog(parent, 400, 258)
{
    capturing = true;
    setupUi();
    installKeyboardHook();
    updateTexts();
    // Modifier rows are filled once here; only the key row changes later, in SetKeys and
    // OnHookKey.
    for (int group = 0; group < kComboModifierGroups; ++group) {
        comboCodes[group][0] = quint8(kComboModifierCodes[group][0]);
        comboCodes[group][1] = quint8(kComboModifierCodes[group][1]);
    }
}

KestComboKeyWindow::~KestComboKeyWindow() { removeKeyboardHook(); }

void KestComboKeyWindow::setupUi()
{
    m_parts = BuildKeyDialogParts(this, m_dScaleFactor, tr("Ok"), tr("No"), kDialogButtonNarrowGap);
}

void KestComboKeyWindow::updateTexts()
{
    m_parts.title->m_text = QObject::tr("Combo Key");
    m_parts.title->update();
    m_parts.ok->setText(QObject::tr("OK"));
    m_parts.cancel->setText(QObject::tr("Cancel"));
    buildLayout();
}

void KestComboKeyWindow::buildLayout() { LayoutKeyDialogParts(this, m_parts, m_dScaleFactor); }

// Every key event stays inside the dialog, also those it cannot name.
bool KestComboKeyWindow::hookProc(const CapturedKey *key) { return runHook(capturing, true, key); }

void KestComboKeyWindow::SetKeys(const KeyInfo *steps)
{
    std::fill(std::begin(liveState), std::end(liveState), 0);
    for (int i = 0; i < kComboKeyEntries; ++i) {
        if (steps[i].map == 0)
            continue;
        int code = 0;
        HidUsageToKeyCode(steps[i].map, code);
        const ComboGroup group = ClassifyComboKey(code);
        if (group.group == kComboKeyGroup) {
            comboCodes[kComboKeyGroup][0] = quint8(code);
            liveState[kComboKeyGroup] = 1;
        } else {
            // A stored combination holds a press and a release step per key.
            liveState[group.group] = quint8(liveState[group.group] + group.hand);
        }
    }
    rebuild();
}

void KestComboKeyWindow::OnHookKey(unsigned code, unsigned flags)
{
    // A held key repeats its press event; the repeat is dropped so the state does not change.
    if (code == lastScanCode && flags == lastFlags)
        return;
    qCDebug(lcButtons, "KestComboKeyWindow dwVCode = %x dwFlag = %x", code, flags);
    lastScanCode = code;
    lastFlags = flags;
    // Only while resetPending is -1, before the first event, is a loaded combination wiped, so the
    // first key starts afresh and later keys add to what is shown.
    if (resetPending == -1) {
        std::fill(std::begin(comboState), std::end(comboState), 0);
        std::fill(std::begin(liveState), std::end(liveState), 0);
        std::fill(std::begin(m_heldHands), std::end(m_heldHands), 0);
    }
    resetPending = 0;

    // Every event without the release bit is a press: also one under Alt on an extended key
    // (0x21), which includes the right Alt key's own press.
    const bool release = flags & kKeyFlagUp;
    const ComboGroup group = ClassifyComboKey(int(code));
    quint8 &value = liveState[group.group];
    if (group.group == kComboKeyGroup) {
        value = release ? 0 : 1;
        if (!release)
            comboCodes[kComboKeyGroup][0] = quint8(code);
    } else {
        // Both keys of a group may be down: releasing one leaves the group to the other.
        quint8 &held = m_heldHands[group.group];
        const quint8 bit = quint8(1u << (group.hand - 1));
        // Left then right Shift down gives held 3; releasing the left key leaves 2, so the group's
        // value becomes 2 and right Shift stays in the combination.
        held = release ? quint8(held & ~bit) : quint8(held | bit);
        if (!release)
            value = group.hand;
        else
            value = (held & 1) ? 1 : (held & 2) ? 2 : 0;
    }
    // Releases do not rebuild, so comboState and the displayed text keep the last pressed
    // combination after every key is let go.
    if (!release)
        rebuild();
}

void KestComboKeyWindow::rebuild()
{
    comboText = ComboText(liveState, comboCodes);
    m_parts.keyDisplay->setButtonText(comboText);
    // comboState matches liveState only as of the last press or SetKeys call.
    std::copy(std::begin(liveState), std::end(liveState), std::begin(comboState));
}
