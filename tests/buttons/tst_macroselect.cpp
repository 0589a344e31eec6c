// The macro-select dialog on a real MACRO_LIST and real clicks.
#include "buttonsfixture.h"
#include "../debuglines.h"
#include "kestlabel.h"
#include "kestmacroselect.h"
#include "kestpushbutton.h"

#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

// Drives the KestMacroSelect dialog through a ButtonsFixture built from a settings map. It finds
// the dialog's child widgets by object name and presses them with QTest mouse and key events. Each
// test calls open first, which rebuilds the fixture and then the dialog. It then reads the
// chooser's menu entries, the three mode buttons and the loop edit, and most tests end with
// clickYes before checking macroName, repeatCount or selectedMode. cleanup destroys the dialog
// before the fixture, the reverse of the order in which they are built.
class MacroSelectTest : public QObject
{
    Q_OBJECT
    QScopedPointer<ButtonsFixture> m_fixture;
    QScopedPointer<KestMacroSelect> m_dialog;

    void open(const QVariantMap &config, const QString &name, int loops, int mode)
    {
        // The old dialog is dropped before the fixture is replaced, so it never outlives the
        // fixture it was made against.
        m_dialog.reset();
        m_fixture.reset(new ButtonsFixture(config));
        QVERIFY(m_fixture->isValid());
        // m_parent is passed as the parent, yet chooseFromList expects the shown dialog to report
        // no parentWidget.
        m_dialog.reset(new KestMacroSelect(QString(), "MACRO SELECT", name, loops, mode, &m_parent,
                                           Qt::FramelessWindowHint));
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.data()));
    }
    KestPushButton *chooser() { return m_dialog->findChild<KestPushButton *>("macroChooser"); }
    // Mode buttons are named modeButton0 to modeButton2, and the mode number is appended to the
    // name to find each one.
    KestPushButton *modeButton(int mode) { return m_dialog->findChild<KestPushButton *>(QString("modeButton%1").arg(mode)); }
    QLineEdit *loopEdit() { return m_dialog->findChild<QLineEdit *>("loopEdit"); }
    QList<bool> checkedModes()
    {
        // The list follows mode index, so {false, true, false} means mode 1 is the checked one.
        return {modeButton(0)->isButtonChecked(), modeButton(1)->isButtonChecked(), modeButton(2)->isButtonChecked()};
    }
    QStringList menuTexts()
    {
        QStringList texts;
        for (QAction *action : chooser()->menu()->actions())
            texts << action->text();
        return texts;
    }
    // Where the list opened, and the tool-tip its entry shows on hover (empty: none).
    struct Opened {
        QRect geometry;
        QString toolTip;
    };
    // Opens the list with a click on its combo, hovers entry and clicks it.
    Opened chooseFromMenu(QAction *entry)
    {
        QMenu *menu = chooser()->menu();
        Opened opened;
        // The timer is armed before the click below opens the menu and runs from the event loop
        // while the menu shows. The lambda fills opened by reference, so the tests rely on it
        // running before this function returns.
        QTimer::singleShot(0, menu, [menu, entry, &opened] {
            opened.geometry = menu->geometry();
            const QPoint at = menu->actionGeometry(entry).center();
            // A ToolTip help event at the entry's centre asks the menu for that entry's tip as a
            // real hover would. Both its local and global positions come from at.
            QHelpEvent hover(QEvent::ToolTip, at, menu->mapToGlobal(at));
            QCoreApplication::sendEvent(menu, &hover);
            if (QToolTip::isVisible())
                opened.toolTip = QToolTip::text();
            // Hiding the tip keeps it from staying visible into the next row's QToolTip::isVisible
            // check.
            QToolTip::hideText();
            // Clicking the entry picks it and closes the menu; the tests then read the pick back
            // from the chooser's button text.
            QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        });
        QTest::mouseClick(chooser(), Qt::LeftButton);
        return opened;
    }
    QRect screenArea() { return chooser()->screen()->availableGeometry(); }
    static QVariantMap fullList()
    {
        QVariantMap config;
        // Slots 0 to 50 inclusive give 51 names, of which fiftySlotsAndNoMore expects only m0 to
        // m49 in the menu.
        for (int slot = 0; slot <= 50; ++slot)
            config.insert(QString("MACRO_LIST/%1").arg(slot), QString("m%1").arg(slot));
        return config;
    }
    void clickYes()
    {
        QTest::mouseClick(m_dialog->findChild<QToolButton *>("msgBoxYesBtn"), Qt::LeftButton);
        // result() is read right after the click, so Yes must accept the dialog synchronously.
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    }

    QWidget m_parent;

private slots:
    void cleanup()
    {
        m_dialog.reset();
        m_fixture.reset();
    }

    // Empty slots make no entry; the chosen entry is the name Yes returns.
    void chooseFromList()
    {
        // Slot 0 holds an empty name and slot 3 holds "A"; slots 1 and 2 are absent, so "A" is the
        // only entry.
        open({{"MACRO_LIST/0", ""}, {"MACRO_LIST/3", "A"}}, QString(), 1, 0);
        QVERIFY(!m_dialog->parentWidget());
        QCOMPARE(menuTexts(), QStringList{"A"});
        chooseFromMenu(chooser()->menu()->actions().first());
        QCOMPARE(chooser()->buttonText(), QString("A"));
        clickYes();
        QCOMPARE(m_dialog->macroName, QString("A"));
    }

    // Names up to the 200 characters an import takes: the list opens under its combo, as wide
    // as ever, each entry fits (a cut one shows its whole name as tool-tip), and the entry
    // chosen gives the whole name.
    void listUnderCombo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QString("Copy Paste") << false;
        // Twenty-one characters is the shortest row expected to be cut at the list's width.
        QTest::newRow("21 characters") << QString("Copy Paste Copy Paste") << true;
        // "Long macro name " is 16 characters: 7 repeats give 112, cut to 100; 13 repeats give
        // 208, cut to 200.
        QTest::newRow("100 characters") << QString("Long macro name ").repeated(7).left(100) << true;
        QTest::newRow("200 characters") << QString("Long macro name ").repeated(13).left(200) << true;
    }

    void listUnderCombo()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        // "A" is preselected, so choosing the long name (the last entry) is what changes the
        // button text.
        open({{"MACRO_LIST/0", "A"}, {"MACRO_LIST/1", name}}, "A", 1, 0);
        QMenu *menu = chooser()->menu();
        const Opened opened = chooseFromMenu(menu->actions().last());
        // The list's top-left must equal the chooser's bottom-left in global coordinates, that is,
        // directly below it.
        QCOMPARE(opened.geometry.topLeft(), chooser()->mapToGlobal(QPoint(0, chooser()->height())));
        QVERIFY(screenArea().contains(opened.geometry));
        QCOMPARE(opened.geometry.width(), menu->minimumWidth());  // as wide as with short names
        // The size hint is the width the entries ask for, so this fails if any entry needs more
        // than the opened width; the message prints the pixels needed.
        QVERIFY2(menu->sizeHint().width() <= opened.geometry.width(),
                 qPrintable(QString("an entry needs %1 px").arg(menu->sizeHint().width())));
        // An uncut name must show no tool-tip, so an empty string is expected there.
        QCOMPARE(opened.toolTip, cut ? name : QString());
        QCOMPARE(chooser()->buttonText(), name);
        clickYes();
        QCOMPARE(m_dialog->macroName, name);
    }

    // Fifty entries are taller than the test screen: the list shows them in columns, each
    // one within the list and the screen.
    void lastOfFiftyReachable()
    {
        open(fullList(), "m7", 1, 0);
        QMenu *menu = chooser()->menu();
        QAction *last = menu->actions().last();
        const QRect opened = chooseFromMenu(last).geometry;
        QVERIFY(screenArea().contains(opened));
        // The last entry's rectangle, in menu coordinates, must lie inside the opened menu's own
        // size, so it is reachable on screen.
        QVERIFY(QRect(QPoint(), opened.size()).contains(menu->actionGeometry(last)));
        QCOMPARE(chooser()->buttonText(), QString("m49"));
    }

    void fiftySlotsAndNoMore()
    {
        QStringList names;
        for (int slot = 0; slot < 50; ++slot)
            names << QString("m%1").arg(slot);
        open(fullList(), "m7", 1, 0);
        QCOMPARE(menuTexts(), names);
        QCOMPARE(chooser()->buttonText(), QString("m7"));
        clickYes();
        QCOMPARE(m_dialog->macroName, QString("m7"));
    }

    void modesAreExclusive_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<bool>>("checked");
        QTest::newRow("loops") << 0 << QList<bool>{true, false, false};
        QTest::newRow("while held") << 1 << QList<bool>{false, true, false};
        QTest::newRow("until pressed again") << 2 << QList<bool>{false, false, true};
        // Stored modes outside 0 to 2 fall back to mode 0 being checked.
        QTest::newRow("stored mode 7") << 7 << QList<bool>{true, false, false};
        QTest::newRow("stored mode -1") << -1 << QList<bool>{true, false, false};
    }

    void modesAreExclusive()
    {
        QFETCH(int, mode);
        QFETCH(QList<bool>, checked);
        // A loop count of 7 lets the test check that the edit shows the stored count whatever the
        // mode.
        open({{"MACRO_LIST/0", "A"}}, "A", 7, mode);
        QCOMPARE(checkedModes(), checked);
        QCOMPARE(loopEdit()->text(), QString("7"));
        // indexOf(true) turns the expected list into a mode index, for example {false, false,
        // true} gives 2.
        QCOMPARE(m_dialog->selectedMode(), checked.indexOf(true));
        QTest::mouseClick(modeButton(1), Qt::LeftButton);
        QCOMPARE(checkedModes(), (QList<bool>{false, true, false}));
        // A second click on the checked button leaves it checked, so the modes act as a radio
        // group, not as toggles.
        QTest::mouseClick(modeButton(1), Qt::LeftButton);
        QCOMPARE(checkedModes(), (QList<bool>{false, true, false}));
        QTest::mouseClick(modeButton(0), Qt::LeftButton);
        QCOMPARE(checkedModes(), (QList<bool>{true, false, false}));
        QCOMPARE(m_dialog->selectedMode(), 0);
    }

    // Three digits at most; the validator lets 0, 256 to 999 and an empty text stand. The
    // count handed on stays within 1-255, a clamp logged in the buttons' category.
    void loopCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("logged");  // empty: no line
        QTest::newRow("0") << "0" << 1 << "veskaro.buttons: loopEdit 0 out of range, clamped to 1";
        QTest::newRow("1") << "1" << 1 << "";
        QTest::newRow("42") << "42" << 42 << "";
        QTest::newRow("255") << "255" << 255 << "";
        QTest::newRow("256") << "256" << 255 << "veskaro.buttons: loopEdit 256 out of range, clamped to 255";
        QTest::newRow("300") << "300" << 255 << "veskaro.buttons: loopEdit 300 out of range, clamped to 255";
        // "1234" is cut to "123" by the three-digit limit; 123 is in range, so nothing is logged.
        QTest::newRow("four digits") << "1234" << 123 << "";
        // Empty text counts as 0 and is clamped to 1, with the same line as typing 0.
        QTest::newRow("cleared") << "" << 1 << "veskaro.buttons: loopEdit 0 out of range, clamped to 1";
    }

    void loopCount()
    {
        QFETCH(QString, typed);
        QFETCH(int, count);
        QFETCH(QString, logged);
        open({{"MACRO_LIST/0", "A"}}, "A", 1, 0);
        // Clearing first makes typed the whole text of the edit.
        loopEdit()->clear();
        QTest::keyClicks(loopEdit(), typed);
        // Only the first three characters are kept, for example "1234" stays as "123".
        QCOMPARE(loopEdit()->text(), typed.left(3));
        clickYes();
        // Debug output is on only around repeatCount, so DebugLines catches the clamp line and
        // nothing from clickYes; the rules are reset right after.
        QLoggingCategory::setFilterRules("veskaro.*.debug=true");
        DebugLines lines;
        const int repeat = m_dialog->repeatCount();
        const QStringList printed = lines.take();
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(repeat, count);
        // repeatCount writes the clamped count back into the edit, for example "300" becomes
        // "255".
        QCOMPARE(loopEdit()->text(), QString::number(count));  // what went on
        QCOMPARE(printed, logged.isEmpty() ? QStringList() : QStringList{logged});
    }

    void texts()
    {
        // An empty config still builds the dialog, which is all the fixed-text checks need.
        open({}, QString(), 1, 0);
        QCOMPARE(m_dialog->findChild<KestLabel *>("msgBoxInfoLabel1")->labelText(), QString("MACRO SELECT"));
        // The label text is compared verbatim, spelling included.
        QCOMPARE(m_dialog->findChild<KestLabel *>("modeLabel2")->labelText(), QString("REPEAT RUN UNTILL THE KEY DOWN"));
        QCOMPARE(m_dialog->findChild<QToolButton *>("msgBoxYesBtn")->text(), QString("Yes"));
        // The No button's style sheet must hold a red colour rule followed by border-style, with
        // the spacing exactly as written.
        QVERIFY(m_dialog->findChild<QToolButton *>("msgBoxNoBtn")->styleSheet().contains(
            "rgb(255, 0, 0);    border-style"));
    }
};

QTEST_MAIN(MacroSelectTest)
#include "tst_macroselect.moc"
