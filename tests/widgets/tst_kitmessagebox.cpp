// The message box: buttons, texts and pictures of each type, the results of each way out
// (buttons and keys), the scaled size, and the box that closes itself when the device comes back.
#include "kestlabel.h"
#include "kestmessagebox.h"
#include "kitfixture.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// The box's picture label: its only plain QLabel.
QLabel *pictureLabel(const KestMessageBox &box)
{
    // Returns the first QLabel child that is not a KestLabel. The texts are KestLabels found by
    // name, so the picture is taken to be the one plain label. It returns null when there is none;
    // buttonsTextsAndPicturePerType checks for that with QVERIFY before using the label.
    for (QLabel *label : box.findChildren<QLabel *>())
        if (!qobject_cast<KestLabel *>(label))
            return label;
    return nullptr;
}

// Runs the box modally; `action` runs once its loop is up. A watchdog ends a box that
// never closes, with -1, so a fault fails the test instead of hanging it.
int runBox(KestMessageBox &box, const std::function<void()> &action)
{
    // A zero-delay single shot runs only once exec() has started its event loop, so the action's
    // clicks and keys reach a box that is already running modally. Both timers are parented to the
    // box.
    QTimer::singleShot(0, &box, action);
    // The watchdog's -1 never matches the 0 or 1 these tests expect. A box that ignores the action
    // therefore fails its comparison after ten seconds instead of blocking the run.
    QTimer::singleShot(10000, &box, [&box] { box.done(-1); });
    // exec() returns the value passed to done(), so each test compares its result directly.
    return box.exec();
}

// Builds a heap box with an empty title and a fixed warning text, and the caller owns it. `watch`
// goes straight to the constructor; the watching tests show that it decides whether the box closes
// itself once the owner's device-present property becomes 1.
KestMessageBox *makeBox(int type, QWidget *owner, bool watch)
{
    return new KestMessageBox(type, QString(), "Warning", "Dongle Disconnect!", owner, watch, Qt::FramelessWindowHint);
}

} // namespace

class TestKitMessageBox : public QObject {
    Q_OBJECT
private:
    QScopedPointer<KitFixture> m_fixture;

private slots:
    // Each test function gets a fresh fixture with Config/GColorID 1, and reset() deletes the
    // previous one. The border check in buttonsTextsAndPicturePerType depends on this colour.
    void init() { m_fixture.reset(new KitFixture({{"Config/GColorID", 1}})); }

    void buttonsTextsAndPicturePerType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("yesText");
        QTest::addColumn<bool>("hasNo");
        QTest::addColumn<bool>("hasPicture");
        // Expected layout per type: only 1 has a No button and a "Yes" caption, and 2 to 4 show a
        // picture with Ok. 0 and the out-of-range 7 and -1 show Ok without a picture, so unknown
        // types fall back on the plain box.
        QTest::newRow("0 plain") << 0 << "Ok" << false << false;
        QTest::newRow("1 question") << 1 << "Yes" << true << true;
        QTest::newRow("2 notice") << 2 << "Ok" << false << true;
        QTest::newRow("3 notice") << 3 << "Ok" << false << true;
        QTest::newRow("4 receiver") << 4 << "Ok" << false << true;
        QTest::newRow("7 unknown") << 7 << "Ok" << false << false;
        QTest::newRow("-1 unknown") << -1 << "Ok" << false << false;
    }
    void buttonsTextsAndPicturePerType()
    {
        QFETCH(int, type);
        QFETCH(QString, yesText);
        QFETCH(bool, hasNo);
        QFETCH(bool, hasPicture);
        KestMessageBox box(type, "title", "Warning", "Send data failed, please try again.", nullptr, false,
                           Qt::FramelessWindowHint);
        // Buttons and labels are looked up by object name, so renaming them inside the box breaks
        // these lookups. The Yes button must exist for every type, unknown ones included.
        auto *yes = box.findChild<QToolButton *>("msgBoxYesBtn");
        QVERIFY(yes);
        QCOMPARE(yes->text(), yesText);
        // The Yes button must never take keyboard focus; keysPressTheButtons checks what keys do
        // by sending them to the window.
        QCOMPARE(yes->focusPolicy(), Qt::NoFocus);
        // Only type 1 is expected to build a No button at all, not merely hide it.
        QCOMPARE(box.findChild<QToolButton *>("msgBoxNoBtn") != nullptr, hasNo);
        QCOMPARE(box.findChild<KestLabel *>("msgBoxInfoLabel1")->labelText(), QString("Warning"));
        QCOMPARE(box.findChild<KestLabel *>("msgBoxInfoLabel2")->labelText(),
                 QString("Send data failed, please try again."));
        // The constructor's first text argument becomes the window title.
        QCOMPARE(box.windowTitle(), QString("title"));
        QLabel *picture = pictureLabel(box);
        QVERIFY(picture);
        // Every type has a picture label. Only types with a picture give it a non-null pixmap, so
        // plain and unknown boxes keep an empty label rather than none.
        QCOMPARE(!picture->pixmap(Qt::ReturnByValue).isNull(), hasPicture);
        // The button border takes the theme colour of Config/GColorID (1: green).
        QVERIFY(yes->styleSheet().contains("border: 1px rgb(0, 255, 0)"));
    }

    void results_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // Yes and Ok give 1 and No gives 0. Escape on the Yes/No box also gives 0, the same result
        // as No.
        QTest::newRow("Yes") << 1 << "msgBoxYesBtn" << 1;
        QTest::newRow("No") << 1 << "msgBoxNoBtn" << 0;
        QTest::newRow("Ok") << 2 << "msgBoxYesBtn" << 1;
        QTest::newRow("Ok of the receiver warning") << 4 << "msgBoxYesBtn" << 1;
        QTest::newRow("Escape") << 1 << "" << 0;
    }
    void results()
    {
        QFETCH(int, type);
        QFETCH(QString, button);
        QFETCH(int, result);
        KestMessageBox box(type, QString(), "Warning", "Do you want to upgrade the firmware?", nullptr, false,
                           Qt::FramelessWindowHint);
        // `button` is captured by value because the lambda runs later from the timer. The box is
        // captured by reference, since it lives until exec() returns. An empty button column means
        // an Escape key click instead of a mouse click.
        const int got = runBox(box, [&box, button] {
            if (button.isEmpty())
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                QTest::mouseClick(box.findChild<QToolButton *>(button), Qt::LeftButton);
        });
        QCOMPARE(got, result);
    }

    // Keys reach the box through its window as a user's do; each presses one button.
    void keysPressTheButtons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<int>("result");
        const int none = Qt::NoModifier;
        const int keypad = Qt::KeypadModifier;
        const QString yes = "msgBoxYesBtn", no = "msgBoxNoBtn";
        // Escape on a box without No still releases Yes and gives 1 (Ok and receiver boxes). On
        // the Yes/No box, Escape releases No and gives 0. Enter carries the keypad modifier, as a
        // keypad key does.
        QTest::newRow("Ok box, Return") << 2 << int(Qt::Key_Return) << none << yes << 1;
        QTest::newRow("Ok box, Enter") << 2 << int(Qt::Key_Enter) << keypad << yes << 1;
        QTest::newRow("Ok box, Escape") << 2 << int(Qt::Key_Escape) << none << yes << 1;
        QTest::newRow("Yes/No box, Return") << 1 << int(Qt::Key_Return) << none << yes << 1;
        QTest::newRow("Yes/No box, Enter") << 1 << int(Qt::Key_Enter) << keypad << yes << 1;
        QTest::newRow("Yes/No box, Escape") << 1 << int(Qt::Key_Escape) << none << no << 0;
        QTest::newRow("receiver warning, Return") << 4 << int(Qt::Key_Return) << none << yes << 1;
        QTest::newRow("receiver warning, Escape") << 4 << int(Qt::Key_Escape) << none << yes << 1;
        QTest::newRow("plain box, Enter") << 0 << int(Qt::Key_Enter) << keypad << yes << 1;
    }
    void keysPressTheButtons()
    {
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, pressed);
        QFETCH(int, result);
        KestMessageBox box(type, QString(), "Warning", "Mouse is sleeping or not connected.", nullptr, false,
                           Qt::FramelessWindowHint);
        // `no` is null for types without a No button, so its spy is made only when the button
        // exists. The released counts show which button the key pressed.
        auto *yes = box.findChild<QToolButton *>("msgBoxYesBtn");
        auto *no = box.findChild<QToolButton *>("msgBoxNoBtn");
        QSignalSpy yesReleased(yes, &QToolButton::released);
        QScopedPointer<QSignalSpy> noReleased(no ? new QSignalSpy(no, &QToolButton::released) : nullptr);
        const int got = runBox(box, [&box, key, modifiers] {
            // Sending to windowHandle() routes the key through the platform window like a user's
            // press, rather than delivering it straight to the widget.
            QTest::keyClick(box.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        });
        QCOMPARE(got, result);
        // Exactly one release on the expected button and none on the other, so a single key never
        // presses both.
        QCOMPARE(yesReleased.count(), pressed == "msgBoxYesBtn" ? 1 : 0);
        if (noReleased)
            QCOMPARE(noReleased->count(), pressed == "msgBoxNoBtn" ? 1 : 0);
    }

    void scaledSizes()
    {
        // Fixed pixel sizes at scale 1.25, for the box, the Yes button, the No icon, the picture
        // and the first text label. Any change to the box's base layout or to how it scales
        // changes these numbers.
        setScaleFactor(1.25);
        KestMessageBox box(1, QString(), "Warning", "text", nullptr, false, Qt::FramelessWindowHint);
        QCOMPARE(box.size(), QSize(597, 386));
        QCOMPARE(box.findChild<QToolButton *>("msgBoxYesBtn")->size(), QSize(125, 37));
        QCOMPARE(box.findChild<QToolButton *>("msgBoxNoBtn")->iconSize(), QSize(37, 37));
        QCOMPARE(pictureLabel(box)->size(), QSize(56, 56));
        QCOMPARE(box.findChild<KestLabel *>("msgBoxInfoLabel1")->geometry(), QRect(25, 25, 375, 25));
    }

    // A long message (a first start on a full disk) is drawn whole between the line the skin
    // draws under the heading and the buttons.
    void longMessageBelowTheHeadingsLine_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 2") << 2.0;
    }
    void longMessageBelowTheHeadingsLine()
    {
        QFETCH(double, scale);
        setScaleFactor(scale);
        const QString data = "/home/someone/.local/share/veskaro-config";
        const QString message = QString("The program cannot start: cannot set up the settings folder %1/Configs: cannot "
                                        "copy /usr/share/veskaro-config/Configs/MacroDB/Copy Paste.MSMACRO to "
                                        "%1/Configs.partial/MacroDB/Copy Paste.MSMACRO: No space left on device")
                                    .arg(data);
        // Type 2 shows one Ok button. The message is long enough to wrap over several rows of the
        // text label.
        KestMessageBox box(2, QString(), "Warning", message, nullptr, false, Qt::FramelessWindowHint);
        // The box is shown and exposed before grabbing, so its layout and skin are in place.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *label = box.findChild<KestLabel *>("msgBoxInfoLabel2");
        // The message's rows: where the box drawn with it differs from the box drawn without.
        const QImage drawn = box.grab().toImage();
        // The label's text is cleared directly, so the second grab differs from the first only
        // where the message was drawn, whatever the skin paints around it.
        label->m_text.clear();
        const QImage bare = box.grab().toImage();
        // `top` keeps the first row that differs and `bottom` the last. The inner break stops at
        // the first differing pixel, since one pixel is enough to mark the row.
        int top = -1, bottom = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) != bare.pixel(x, y)) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        QVERIFY(top >= 0);
        // The heading line's row is 54 scaled plus one. At scale 2 that is 109, so the message's
        // first drawn row must be 110 or lower down.
        const int line = int(54 * scale) + 1;
        QVERIFY2(top > line, qPrintable(QString("the message starts at %1, the line is at %2").arg(top).arg(line)));
        // The Yes button's top edge in box coordinates; the message's last row must lie above it.
        const int buttons = box.findChild<QToolButton *>("msgBoxYesBtn")->y();
        QVERIFY2(bottom < buttons, qPrintable(QString("the message ends at %1, the buttons start at %2").arg(bottom).arg(buttons)));
    }

    void watchingBoxClosesWhenOwnerReportsDevice()
    {
        QWidget owner;
        // The device starts absent, so the watching type-4 box must stay up until the property
        // changes.
        owner.setProperty(KestMessageBox::kDevicePresentProperty, 0);
        QPointer<KestMessageBox> box(makeBox(4, &owner, true));
        QVERIFY(box->isWatching());
        // The device comes back once the box is up.
        const int got = runBox(*box, [&owner] { owner.setProperty(KestMessageBox::kDevicePresentProperty, 1); });
        QCOMPARE(got, 1);
    }

    void watchingBoxAlreadyPresentClosesAtOnce()
    {
        QWidget owner;
        // The device is already present and the action is empty, so only the watch can close the
        // box with 1.
        owner.setProperty(KestMessageBox::kDevicePresentProperty, 1);
        QScopedPointer<KestMessageBox> box(makeBox(4, &owner, true));
        QCOMPARE(runBox(*box, [] {}), 1);
    }

    // A box built later by a page, whose own flag is set, must not make the main window's
    // watching box read the page instead of the main window.
    void laterBoxDoesNotTakeOverTheWatch()
    {
        QWidget mainWindow, page;
        mainWindow.setProperty(KestMessageBox::kDevicePresentProperty, 0);
        page.setProperty(KestMessageBox::kDevicePresentProperty, 1);
        // The main window's box watches a flag of 0. The page's box, built inside the warning's
        // running loop, is built over a flag of 1.
        QScopedPointer<KestMessageBox> warning(makeBox(4, &mainWindow, true));
        bool stillUp = false;
        const int got = runBox(*warning, [&] {
            QScopedPointer<KestMessageBox> pageBox(makeBox(2, &page, false));
            // Several watch intervals pass with the page's flag set.
            QTest::qWait(5 * KestMessageBox::kWatchIntervalMs);
            stillUp = warning->isVisible();
            mainWindow.setProperty(KestMessageBox::kDevicePresentProperty, 1);
        });
        QVERIFY(stillUp);
        QCOMPARE(got, 1);
    }

    void boxThatDoesNotWatchStaysUp()
    {
        QWidget owner;
        owner.setProperty(KestMessageBox::kDevicePresentProperty, 1);
        // A box that does not watch must stay up even though the device is present. reject() then
        // ends it with 0, which also shows the watch never closed it earlier with 1.
        QScopedPointer<KestMessageBox> box(makeBox(2, &owner, false));
        QVERIFY(!box->isWatching());
        bool stillUp = false;
        const int got = runBox(*box, [&] {
            QTest::qWait(5 * KestMessageBox::kWatchIntervalMs);
            stillUp = box->isVisible();
            box->reject();
        });
        QVERIFY(stillUp);
        QCOMPARE(got, 0);
    }
};

// QTEST_MAIN creates the application that the widgets need. The moc include supplies the Q_OBJECT
// code for a class declared in a .cpp file.
QTEST_MAIN(TestKitMessageBox)
#include "tst_kitmessagebox.moc"
