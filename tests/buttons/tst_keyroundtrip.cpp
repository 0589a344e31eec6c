// Every key the capture takes, pressed alone and with an Alt key held, in the single-key,
// fire-key and combo dialogs and in the macro recorder: the HID usage the program stores for
// it is the one a computer turns back into that key, by the Linux kernel's own table.
#include "buttonsfixture.h"
#include "keycapture.h"
#include "keycodes.h"
#include "kestcombokeywindow.h"
#include "kestfirekeywindow.h"
#include "kestpushbutton.h"
#include "kestsinglekeywindow.h"
#include "macrodialog.h"
#include "macrofiles.h"

#include <QCheckBox>
#include <QSet>
#include <QtTest>

namespace {

// HID keyboard usage -> Linux key code, as the kernel maps them (hid_keyboard[] in
// drivers/hid/hid-input.c); usages that type no key are left out.
const int kKernelKeyboard[][2] = {
    {0x04, 30}, {0x05, 48}, {0x06, 46}, {0x07, 32}, {0x08, 18}, {0x09, 33}, {0x0A, 34}, {0x0B, 35}, {0x0C, 23}, {0x0D, 36},
    {0x0E, 37}, {0x0F, 38}, {0x10, 50}, {0x11, 49}, {0x12, 24}, {0x13, 25}, {0x14, 16}, {0x15, 19}, {0x16, 31}, {0x17, 20},
    {0x18, 22}, {0x19, 47}, {0x1A, 17}, {0x1B, 45}, {0x1C, 21}, {0x1D, 44}, {0x1E, 2}, {0x1F, 3}, {0x20, 4}, {0x21, 5},
    {0x22, 6}, {0x23, 7}, {0x24, 8}, {0x25, 9}, {0x26, 10}, {0x27, 11}, {0x28, 28}, {0x29, 1}, {0x2A, 14}, {0x2B, 15},
    {0x2C, 57}, {0x2D, 12}, {0x2E, 13}, {0x2F, 26}, {0x30, 27}, {0x31, 43}, {0x32, 43}, {0x33, 39}, {0x34, 40}, {0x35, 41},
    {0x36, 51}, {0x37, 52}, {0x38, 53}, {0x39, 58}, {0x3A, 59}, {0x3B, 60}, {0x3C, 61}, {0x3D, 62}, {0x3E, 63}, {0x3F, 64},
    {0x40, 65}, {0x41, 66}, {0x42, 67}, {0x43, 68}, {0x44, 87}, {0x45, 88}, {0x46, 99}, {0x47, 70}, {0x48, 119}, {0x49, 110},
    {0x4A, 102}, {0x4B, 104}, {0x4C, 111}, {0x4D, 107}, {0x4E, 109}, {0x4F, 106}, {0x50, 105}, {0x51, 108}, {0x52, 103}, {0x53, 69},
    {0x54, 98}, {0x55, 55}, {0x56, 74}, {0x57, 78}, {0x58, 96}, {0x59, 79}, {0x5A, 80}, {0x5B, 81}, {0x5C, 75}, {0x5D, 76},
    {0x5E, 77}, {0x5F, 71}, {0x60, 72}, {0x61, 73}, {0x62, 82}, {0x63, 83}, {0x64, 86}, {0x65, 127}, {0x66, 116}, {0x67, 117},
    {0x68, 183}, {0x69, 184}, {0x6A, 185}, {0x6B, 186}, {0x6C, 187}, {0x6D, 188}, {0x6E, 189}, {0x6F, 190}, {0x70, 191}, {0x71, 192},
    {0x72, 193}, {0x73, 194}, {0x74, 134}, {0x75, 138}, {0x76, 130}, {0x77, 132}, {0x78, 128}, {0x79, 129}, {0x7A, 131}, {0x7B, 137},
    {0x7C, 133}, {0x7D, 135}, {0x7E, 136}, {0x7F, 113}, {0x80, 115}, {0x81, 114}, {0x85, 121}, {0x87, 89}, {0x88, 93}, {0x89, 124},
    {0x8A, 92}, {0x8B, 94}, {0x8C, 95}, {0x90, 122}, {0x91, 123}, {0x92, 90}, {0x93, 91}, {0x94, 85}, {0x9C, 111}, {0xB6, 179},
    {0xB7, 180}, {0xD8, 111}, {0xE0, 29}, {0xE1, 42}, {0xE2, 56}, {0xE3, 125}, {0xE4, 97}, {0xE5, 54}, {0xE6, 100}, {0xE7, 126},
    {0xE8, 164}, {0xE9, 166}, {0xEA, 165}, {0xEB, 163}, {0xEC, 161}, {0xED, 115}, {0xEE, 114}, {0xEF, 113}, {0xF0, 150}, {0xF1, 158},
    {0xF2, 159}, {0xF3, 128}, {0xF4, 136}, {0xF5, 177}, {0xF6, 178}, {0xF7, 176}, {0xF8, 142}, {0xF9, 152}, {0xFA, 173}, {0xFB, 140},
};

// The key a computer types for a usage; 0 for none.
int kernelKey(int usage)
{
    for (const auto &row : kKernelKeyboard)
        if (row[0] == usage)
            return row[1];
    return 0;
}

// Every key the capture takes, by Linux key code.
QList<int> capturedKeys()
{
    QList<int> keys;
    for (int key = 1; key <= 83; ++key)
        keys << key;
    keys << 86 << 87 << 88 << 96 << 97 << 98 << 99 << 100;
    for (int key = 102; key <= 111; ++key)
        keys << key;
    keys << 119 << 125 << 126 << 127;
    return keys;
}

constexpr int kLeftAlt = 56;
constexpr int kRightAlt = 100;

// The Alt key held under a key: left Alt, or right Alt under left Alt itself.
int altUnder(int key) { return key == kLeftAlt ? kRightAlt : kLeftAlt; }

// A combination keeps the left-hand key of each modifier pair.
int comboKey(int key)
{
    switch (key) {
    case 54: return 42;   // right Shift
    case 97: return 29;   // right Ctrl
    case 100: return 56;  // right Alt
    case 126: return 125; // right Windows
    default: return key;
    }
}

// The key typed for the usage of a program key code; 0 when the mouse has no usage for it.
int typedKey(int keyCode)
{
    int usage = 0;
    return KeyCodeToHidUsage(keyCode, usage) ? kernelKey(usage) : 0;
}

// Presses the key (under Alt when asked) and releases it; the Alt stays down.
void pressAndRelease(QWidget *window, int key, bool underAlt)
{
    if (underAlt)
        PressKey(window, {altUnder(key), Qt::Key_unknown});
    TapKey(window, {key, Qt::Key_unknown});
}

// A key dialog whose hook procedure the test may call with a key no keyboard here sends.
template <class Dialog>
struct Hooked : Dialog {
    using Dialog::Dialog;
    using Dialog::hookProc;
};

} // namespace

class KeyRoundTripTest : public QObject
{
    Q_OBJECT
    QScopedPointer<ButtonsFixture> m_fixture;

    void everyKey()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("underAlt");
        for (int key : capturedKeys()) {
            QTest::addRow("%d", key) << key << false;
            QTest::addRow("%d under Alt", key) << key << true;
        }
    }

private slots:
    void init()
    {
        m_fixture.reset(new ButtonsFixture({{"Config/GColorID", 0}, {"MACRO_LIST/0", "m"}}));
        QVERIFY(m_fixture->isValid());
    }

    void cleanup() { m_fixture.reset(); }

    // The table below covers exactly the keys the capture takes.
    void tableCoversTheCapture()
    {
        QList<int> taken;
        for (int key = 0; key < 256; ++key) {
            quint32 scanCode = 0;
            bool extended = false;
            if (EvdevToScanCode(key, scanCode, extended))
                taken << key;
        }
        QCOMPARE(taken, capturedKeys());
    }

    void singleKey_data() { everyKey(); }
    void singleKey()
    {
        QFETCH(int, key);
        QFETCH(bool, underAlt);
        KestSingleKeyWindow dialog(nullptr);
        pressAndRelease(&dialog, key, underAlt);
        QCOMPARE(typedKey(dialog.keyCode), key);
        QCOMPARE(dialog.findChild<KestPushButton *>("keyDisplay")->buttonText(), KeyCodeToName(dialog.keyCode));
    }

    void fireKey_data() { everyKey(); }
    void fireKey()
    {
        QFETCH(int, key);
        QFETCH(bool, underAlt);
        KestFireKeyWindow dialog(nullptr);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QCheckBox *>("keyboardBox"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(int(dialog.fireChoice), int(KestFireKeyWindow::kFireKeyboard));
        pressAndRelease(&dialog, key, underAlt);
        QCOMPARE(typedKey(dialog.keyCode), key);
    }

    // The keys the buttons page stores for the combination: each group's left-hand code.
    void combo_data() { everyKey(); }
    void combo()
    {
        QFETCH(int, key);
        QFETCH(bool, underAlt);
        KestComboKeyWindow dialog(nullptr);
        pressAndRelease(&dialog, key, underAlt);
        QSet<int> typed;
        for (int group = 0; group < kComboGroups; ++group)
            if (dialog.comboState[group] != 0)
                typed << typedKey(dialog.comboCodes[group][0]);
        QSet<int> expected{comboKey(key)};
        if (underAlt)
            expected << comboKey(altUnder(key));
        QCOMPARE(typed, expected);
    }

    // The recorder's key steps, presses and releases, in the order the keys went.
    void recorder_data() { everyKey(); }
    void recorder()
    {
        QFETCH(int, key);
        QFETCH(bool, underAlt);
        MacroFile macro;
        macro.steps = {{kStepDelay, 0, 1}};
        QVERIFY(!WriteMacroFile("m", macro).isEmpty());
        MacroDialog dialog(nullptr);
        dialog.show();
        QTest::mouseClick(dialog.m_pStartButton, Qt::LeftButton);
        QVERIFY(dialog.isRecording());
        pressAndRelease(&dialog, key, underAlt);
        if (underAlt)
            ReleaseKey(&dialog, {altUnder(key), Qt::Key_unknown});
        QList<int> typed;
        for (int row = 0; row < dialog.stepCount(); ++row) {
            const MacroStep step = dialog.stepAt(row);
            if ((step.type & 0x7F) == kStepKeyRelease)
                typed << kernelKey(step.dataL);
        }
        const QList<int> expected =
            underAlt ? QList<int>{altUnder(key), key, key, altUnder(key)} : QList<int>{key, key};
        QCOMPARE(typed, expected);
    }

    // Windows reports Alt + Print Screen as scan code 84, which no key of the mouse's has:
    // the key chosen before stays in every dialog.
    void keyWithoutUsageIsNotTaken()
    {
        const CapturedKey noUsage{84, kKeyFlagAltDown, 0, 0};
        Hooked<KestSingleKeyWindow> single(nullptr);
        TapKey(&single, Keys::A);
        single.hookProc(&noUsage);
        QCOMPARE(int(single.keyCode), 30);
        QCOMPARE(single.findChild<KestPushButton *>("keyDisplay")->buttonText(), QString("A"));

        Hooked<KestFireKeyWindow> fire(nullptr);
        ButtonInfo entry;
        entry.Res1 = 4;  // A
        fire.SetFireKey(&entry);
        fire.hookProc(&noUsage);
        QCOMPARE(int(fire.keyCode), 30);

        Hooked<KestComboKeyWindow> combo(nullptr);
        PressKey(&combo, Keys::LeftCtrl);
        PressKey(&combo, Keys::A);
        combo.hookProc(&noUsage);
        QCOMPARE(combo.comboText, QString("LCtr + A"));
        QCOMPARE(int(combo.comboCodes[kComboKeyGroup][0]), 30);
    }
};

QTEST_MAIN(KeyRoundTripTest)
#include "tst_keyroundtrip.moc"
