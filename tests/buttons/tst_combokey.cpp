// The combo-key dialog on real key events sent to its window.
#include "buttonsfixture.h"
#include "keycodes.h"
#include "kestcombokeywindow.h"
#include "kestpushbutton.h"

#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Copies the dialog's comboState array into a list so QCOMPARE can check it against a literal and
// print both sides on failure. The rows below read its five entries as Shift, Ctrl, Windows, Alt
// and then the key: 1 marks a left-hand key, 2 a right-hand one.
QList<int> stateOf(const KestComboKeyWindow &dialog)
{
    return QList<int>(std::begin(dialog.comboState), std::end(dialog.comboState));
}

// HID usages of the keys the stored combinations below use.
constexpr quint8 kUsageA = 4;
constexpr quint8 kUsageLeftCtrl = 224;
// loadedCombination uses the right Ctrl usage alone to check that it shows under the name of
// program code 238, not as LCtr.
constexpr quint8 kUsageRightCtrl = 228;

} // namespace

class ComboKeyTest : public QObject
{
    Q_OBJECT
    QScopedPointer<ButtonsFixture> m_fixture;
    // Built afresh in init for each test and reset in cleanup before the fixture it was built on.
    QScopedPointer<KestComboKeyWindow> m_dialog;

    QString shown() { return m_dialog->findChild<KestPushButton *>("keyDisplay")->buttonText(); }

    // evdev codes, negative for a release; a press of a key already down comes as the
    // toolkit's auto-repeat pair.
    void play(const QList<int> &events)
    {
        // Tracks which evdev codes are down, indexed by code. For {30, 30}, the second 30 finds
        // down[30] set, so it is sent as an auto-repeat release and then an auto-repeat press.
        bool down[256] = {};
        for (int event : events) {
            const int evdev = qAbs(event);
            // Only a press can be a repeat; a release always goes out as a plain release.
            const bool repeat = event > 0 && down[evdev];
            if (repeat)
                SendKey(m_dialog.data(), {evdev, Qt::Key_unknown}, true, true);
            SendKey(m_dialog.data(), {evdev, Qt::Key_unknown}, event < 0, repeat);
            down[evdev] = event > 0;
        }
    }

private slots:
    void init()
    {
        m_fixture.reset(new ButtonsFixture({{"Config/GColorID", 0}}));
        QVERIFY(m_fixture->isValid());
        m_dialog.reset(new KestComboKeyWindow(nullptr));
        // A null hookHandle would mean the dialog's capture never took the keys, and every row
        // below would fail for that reason alone.
        QVERIFY(m_dialog->hookHandle);
    }

    void cleanup()
    {
        // The dialog goes first because it was built while the fixture's setup was in place.
        m_dialog.reset();
        m_fixture.reset();
    }

    void sequences_data()
    {
        QTest::addColumn<QList<int>>("events");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("state");
        QTest::addColumn<int>("key");
        // The names for codes 42, 29, 91 and 56 are used rather than literals; 91 is the program's
        // code for the Windows key (evdev 125).
        const QString all = QStringList{KeyCodeToName(42), KeyCodeToName(29), KeyCodeToName(91),
                                        KeyCodeToName(56), "A"}.join(" + ");
        QTest::newRow("LCtrl") << QList<int>{29} << "LCtr" << QList<int>{0, 1, 0, 0, 0} << 0;
        QTest::newRow("LCtrl, A, release both")
            << QList<int>{29, 30, -30, -29} << "LCtr + A" << QList<int>{0, 1, 0, 0, 1} << 30;
        QTest::newRow("then B") << QList<int>{29, 30, -30, -29, 48, -48} << "B" << QList<int>{0, 0, 0, 0, 1} << 48;
        // The second 30 arrives as a repeat, so A stays the key, and Shift joining later still
        // shows in front of it.
        QTest::newRow("A held, then LShift")
            << QList<int>{30, 30, 42, 30} << "LShift + A" << QList<int>{1, 0, 0, 0, 1} << 30;
        // The right Ctrl shows as LCtr, and only the state value 2 keeps the side.
        QTest::newRow("right Ctrl names the left") << QList<int>{97} << "LCtr" << QList<int>{0, 2, 0, 0, 0} << 0;
        // Of two keys of a group held, releasing one leaves the group to the other.
        QTest::newRow("both Ctrl, right released, A")
            << QList<int>{29, 97, -97, 30} << "LCtr + A" << QList<int>{0, 1, 0, 0, 1} << 30;
        QTest::newRow("both Ctrl, left released, A")
            << QList<int>{97, 29, -29, 30} << "LCtr + A" << QList<int>{0, 2, 0, 0, 1} << 30;
        QTest::newRow("both Shift, right released, A")
            << QList<int>{42, 54, -54, 30} << "LShift + A" << QList<int>{1, 0, 0, 0, 1} << 30;
        QTest::newRow("both Alt, right released, A")
            << QList<int>{56, 100, -100, 30} << "LAlt + A" << QList<int>{0, 0, 0, 1, 1} << 30;
        QTest::newRow("both Ctrl released, A") << QList<int>{29, 97, -97, -29, 30} << "A"
                                               << QList<int>{0, 0, 0, 0, 1} << 30;
        QTest::newRow("all four groups and a key")
            << QList<int>{42, 29, 125, 56, 30} << all << QList<int>{1, 1, 1, 1, 1} << 30;
        // Releasing A and pressing B keeps the four modifiers and swaps the key slot from 30 to
        // 48.
        QTest::newRow("a further key replaces the key")
            << QList<int>{42, 29, 125, 56, 30, -30, 48} << QString(all).replace("+ A", "+ B")
            << QList<int>{1, 1, 1, 1, 1} << 48;
        QTest::newRow("right Alt, A, release both, then B")
            << QList<int>{100, 30, -30, -100, 48} << "B" << QList<int>{0, 0, 0, 0, 1} << 48;
        // Up is stored as program code 72, and the right Alt is marked 2.
        QTest::newRow("right Alt and Up") << QList<int>{100, 103} << "LAlt + Up" << QList<int>{0, 0, 0, 2, 1} << 72;
        // Escape goes down with two repeats and is released, then Enter is pressed, repeated and
        // released: only Enter, code 28, is left.
        QTest::newRow("Escape and Enter held")
            << QList<int>{1, 1, 1, -1, 28, 28, -28} << "Enter" << QList<int>{0, 0, 0, 0, 1} << 28;
        // Mute is not translated, so the state stays at the lone left Ctrl.
        QTest::newRow("a media key is not taken") << QList<int>{29, 113} << "LCtr" << QList<int>{0, 1, 0, 0, 0} << 0;
    }

    void sequences()
    {
        QFETCH(QList<int>, events);
        QFETCH(QString, text);
        QFETCH(QList<int>, state);
        QFETCH(int, key);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.data()));
        play(events);
        QCOMPARE(shown(), text);
        QCOMPARE(stateOf(*m_dialog), state);
        // Group 4 is the key group; its first code is 0 while no plain key has been taken.
        QCOMPARE(int(m_dialog->comboCodes[4][0]), key);
        // Every key stayed inside the capture: Escape and Enter did not close the dialog.
        QVERIFY(m_dialog->isVisible());
    }

    // A stored combination shows until the first key event, which starts afresh.
    void loadedCombination()
    {
        // These are HID usages, not program codes. The loaded Ctrl is marked 2, not the 1 that a
        // live left Ctrl press gives.
        const KeyInfo steps[kKeySteps] = {{kUsageLeftCtrl, 0, 0}, {kUsageA, 0, 0}, {kUsageA, 0, 0},
                                          {kUsageLeftCtrl, 0, 0}};
        m_dialog->SetKeys(steps);
        QCOMPARE(shown(), QString("LCtr + A"));
        QCOMPARE(stateOf(*m_dialog), (QList<int>{0, 2, 0, 0, 1}));
        // Even a release counts as the first key event, and it clears every entry.
        ReleaseKey(m_dialog.data(), Keys::A);
        QCOMPARE(stateOf(*m_dialog), (QList<int>{0, 0, 0, 0, 0}));

        // A fresh dialog, so the right-Ctrl combination loads onto empty state.
        m_dialog.reset(new KestComboKeyWindow(nullptr));
        const KeyInfo right[kKeySteps] = {{kUsageRightCtrl, 0, 0}, {kUsageRightCtrl, 0, 0}};
        m_dialog->SetKeys(right);
        QCOMPARE(shown(), KeyCodeToName(238));
    }

    void okWithoutKeyLeavesNothing()
    {
        QCOMPARE(shown(), QString());
        // exec() blocks in its own modal loop, so the click is queued with a zero timeout to run
        // inside that loop.
        QTimer::singleShot(0, m_dialog.data(), [this] {
            QTest::mouseClick(m_dialog->findChild<QToolButton *>("msgBoxYesBtn"), Qt::LeftButton);
        });
        QCOMPARE(m_dialog->exec(), int(QDialog::Accepted));
        QCOMPARE(stateOf(*m_dialog), (QList<int>{0, 0, 0, 0, 0}));
        QVERIFY(m_dialog->findChild<QToolButton *>("msgBoxYesBtn")->styleSheet().contains(
            "rgb(255, 0, 0);    border-style"));
    }
};

QTEST_MAIN(ComboKeyTest)
#include "tst_combokey.moc"
