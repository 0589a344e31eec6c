// The skinned push button: which state image shows, check toggling, its two signals,
// text colours and the theme highlight, on a real button with real images.
#include "configuredfont.h"
#include "devicedefaults.h"
#include "kestpushbutton.h"
#include "kitfixture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Renders into a transparent image with DrawChildren only, so no window background is painted. A
// dimmed image then reads as partial alpha instead of being blended with a backdrop.
QColor centre(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // no window background
    return image.pixelColor(widget.width() / 2, widget.height() / 2);
}

// Delivers an Enter event synchronously, as when the mouse arrives, so the button's state and
// OverSignal can be checked on the next line.
void enter(QWidget &w)
{
    QEvent event(QEvent::Enter);
    QCoreApplication::sendEvent(&w, &event);
}

// The synchronous Leave counterpart; the button's return to its normal or checked image is checked
// right after.
void leave(QWidget &w)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &event);
}

} // namespace

class TestKitPushButton : public QObject {
    Q_OBJECT
private:
    QScopedPointer<KitFixture> m_fixture;
    // Indices 0, 1 and 2 are the normal, hover and pressed images, as statesFollowTheMouse shows.
    // curIndex 3 is the disabled state, which has no image here.
    QStringList m_rgb;  // solid red, green, blue state images

    // Writes a 20-by-20 PNG of one colour into the fixture's folder and returns its path. make()
    // gives the button the same size, so the centre pixel is the image's colour.
    QString solid(const QString &name, const QColor &colour)
    {
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = m_fixture->path() + "/" + name + ".png";
        image.save(path);
        return path;
    }
    // The caller owns the button; each test holds it in a QScopedPointer.
    KestPushButton *make(const QStringList &images)
    {
        auto *button = new KestPushButton(images, nullptr, QString());
        button->resize(20, 20);
        return button;
    }

private slots:
    void init()
    {
        // Theme colour 2 is blue, which the theme highlight test looks for. g_colorMode is global
        // and outlives each test, so it is reset to 0 after textColoursFollowColourMode sets it to
        // 1.
        m_fixture.reset(new KitFixture({{"Config/GColorID", 2}}));  // theme blue
        g_colorMode = 0;
        m_rgb = QStringList{solid("red", Qt::red), solid("green", Qt::green), solid("blue", Qt::blue)};
    }

    void statesFollowTheMouse()
    {
        QScopedPointer<KestPushButton> b(make(m_rgb));
        QColor c = centre(*b);
        QCOMPARE(c.red(), 255);
        // The normal state draws the first image at opacity 200, so red stays 255 and alpha lands
        // within one step of 200 after premultiplied rounding.
        QVERIFY2(qAbs(c.alpha() - 200) <= 1, "the normal image is the first one dimmed to 200/255");
        enter(*b);
        QCOMPARE(b->curIndex(), 1);
        QCOMPARE(centre(*b), QColor(Qt::green));
        QTest::mousePress(b.data(), Qt::LeftButton);
        QCOMPARE(b->curIndex(), 2);
        QCOMPARE(centre(*b), QColor(Qt::blue));
        QTest::mouseRelease(b.data(), Qt::LeftButton);
        QCOMPARE(b->curIndex(), 1);
        leave(*b);
        QCOMPARE(b->curIndex(), 0);  // not checkable: back to normal although m_bChecked toggled
        // The second press shows the normal image: every left press toggles the check.
        enter(*b);
        QTest::mousePress(b.data(), Qt::LeftButton);
        QCOMPARE(b->curIndex(), 0);
        QVERIFY(!b->isButtonChecked());
    }

    void checkableReturnsToHoverWhileChecked()
    {
        QScopedPointer<KestPushButton> b(make(m_rgb));
        b->setButtonCheckable(true);
        enter(*b);
        QTest::mouseClick(b.data(), Qt::LeftButton);
        QVERIFY(b->isButtonChecked());
        leave(*b);
        // Checkable and checked, the button keeps the hover image after the mouse leaves.
        // Unchecked, it goes back to 0.
        QCOMPARE(b->curIndex(), 1);
        enter(*b);
        QTest::mouseClick(b.data(), Qt::LeftButton);
        QVERIFY(!b->isButtonChecked());
        leave(*b);
        QCOMPARE(b->curIndex(), 0);
        b->setButtonChecked(true);
        QCOMPARE(b->curIndex(), 1);
        b->setButtonEnabled(false);
        // Two cases: checkable and checked stays at 1, while disabled and unchecked gives the
        // disabled index 3.
        QCOMPARE(b->curIndex(), 1);  // checkable and checked stays lit even when disabled
        b->setButtonChecked(false);
        b->setButtonEnabled(false);
        QCOMPARE(b->curIndex(), 3);
    }

    void signalsOfPressAndLeave()
    {
        QScopedPointer<KestPushButton> b(make(m_rgb));
        QSignalSpy entered(b.data(), &KestPushButton::EnterSignal);
        QSignalSpy over(b.data(), &KestPushButton::OverSignal);
        enter(*b);
        QCOMPARE(over.count(), 1);
        // OverSignal's second argument is true on entry and false on leave.
        QCOMPARE(over.last().at(1).toBool(), true);
        QTest::mouseClick(b.data(), Qt::RightButton);
        QCOMPARE(entered.count(), 0);  // left presses only
        QTest::mouseClick(b.data(), Qt::LeftButton);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(entered.last().at(0).value<KestPushButton *>(), b.data());
        leave(*b);
        QCOMPARE(over.count(), 1);  // a left press since the last leave hides this leave
        enter(*b);
        leave(*b);
        // After a fresh enter and leave, both are reported: 1 + 2 = 3.
        QCOMPARE(over.count(), 3);
        QCOMPARE(over.last().at(1).toBool(), false);
    }

    void disabledButtonReportsEntryButDoesNotReact()
    {
        QScopedPointer<KestPushButton> b(make(m_rgb));
        b->setButtonEnabled(false);
        QSignalSpy entered(b.data(), &KestPushButton::EnterSignal);
        QSignalSpy over(b.data(), &KestPushButton::OverSignal);
        // A disabled button still reports entry through OverSignal. It keeps the disabled index 3
        // with grey text (100, 100, 100), and paints the dimmed first image.
        enter(*b);
        QCOMPARE(over.count(), 1);
        QCOMPARE(b->curIndex(), 3);
        QCOMPARE(b->textColor(b->curIndex()), QColor(100, 100, 100));
        QVERIFY(qAbs(centre(*b).alpha() - 200) <= 1);  // the dimmed first image
        QCOMPARE(entered.count(), 0);
    }

    void singleImageStaysNormalAndIndexIsBounded()
    {
        // With one image, hover keeps index 0. Setting curIndex to 7 through the property is
        // accepted as is, and painting falls back on the first image, red, checked or not.
        QScopedPointer<KestPushButton> b(make({m_rgb.first()}));
        enter(*b);
        QCOMPARE(b->curIndex(), 0);
        b->setProperty("curIndex", 7);  // beyond the list: falls back on the first image
        QCOMPARE(b->curIndex(), 7);
        QCOMPARE(centre(*b).red(), 255);
        b->setButtonChecked(true);
        QCOMPARE(centre(*b).red(), 255);
    }

    void missingImageLeavesItsStateBlankWithoutWarnings()
    {
        // The handler is a captureless lambda turned into a function pointer, so the list it fills
        // must be static. It is cleared because a static keeps its content between runs.
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
        // The first path does not exist, yet the button still counts two states. The normal state
        // paints nothing (alpha 0), and nothing is logged as a warning.
        QScopedPointer<KestPushButton> b(make({m_fixture->path() + "/absent.png", m_rgb[1]}));
        const QColor normal = centre(*b);
        enter(*b);
        const QColor hover = centre(*b);
        // The previous handler is restored before the QVERIFY, so failure output prints normally.
        qInstallMessageHandler(previous);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        QCOMPARE(b->stateImageCount(), 2);
        QCOMPARE(normal.alpha(), 0);
        QCOMPARE(hover, QColor(Qt::green));
    }

    void textSetsToolTip()
    {
        QScopedPointer<KestPushButton> b(make(m_rgb));
        b->setButtonText("Apply");
        QCOMPARE(b->buttonText(), QString("Apply"));
        QCOMPARE(b->toolTip(), QString("Apply"));
        // Setting text leaves the size hint at 20 by 20; the caption does not grow the button.
        QCOMPARE(b->sizeHint(), QSize(20, 20));
    }

    // A caption wider than the button is narrowed to fit, down to 75 % of its width; what
    // is still too wide after that is cut by the paint.
    void wideCaptionNarrowed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("narrowed");
        QTest::addColumn<bool>("fits");
        QTest::newRow("fits") << "SAVE" << false << true;
        QTest::newRow("a little wide") << "ENREGISTRER" << true << true;
        QTest::newRow("far too wide") << "ENREGISTRER ET APPLIQUER" << true << false;
    }
    void wideCaptionNarrowed()
    {
        QFETCH(QString, text);
        QFETCH(bool, narrowed);
        QFETCH(bool, fits);
        // A fixed 12-pixel font makes the widths reproducible. In a 76-wide button with a 70-wide
        // contents rect, "SAVE" fits as is and the two longer captions need narrowing.
        m_fixture.reset(new KitFixture({{"FONT_LIST/FONT_0", "Liberation Sans"}, {"FONT_LIST/FONT_SIZE_0", 12}}));
        QScopedPointer<KestPushButton> b(make(m_rgb));
        b->resize(76, 30);
        b->setButtonText(text);
        const QFont font = b->captionFont();
        QCOMPARE(font.pixelSize(), 12);
        // Any stretch other than ConfiguredFont's default means the caption was narrowed, never
        // below 75.
        QCOMPARE(font.stretch() != ConfiguredFont().stretch(), narrowed);
        if (narrowed)
            QVERIFY(font.stretch() >= 75);
        // Even narrowed, the longest caption stays wider than 70 pixels, so `fits` is false for
        // it.
        QCOMPARE(QFontMetrics(font).horizontalAdvance(text) <= b->contentsRect().width(), fits);
        QCOMPARE(b->contentsRect().width(), 70);
    }

    // A drop-down's caption keeps left of the separator line before its arrow box, however far
    // the skin's image is stretched. The image: 50x20, its arrow box the last 20 columns, the
    // line the column before.
    void dropDownCaptionLeftOfTheSeparator_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("as drawn") << QSize(50, 20);
        QTest::newRow("five times") << QSize(250, 100);
    }
    void dropDownCaptionLeftOfTheSeparator()
    {
        QFETCH(QSize, size);
        // A black skin with a white column at x 29, just before the 20-column arrow box at 30 to
        // 49.
        QImage skin(50, 20, QImage::Format_ARGB32);
        skin.fill(Qt::black);
        for (int y = 0; y < skin.height(); ++y)
            skin.setPixelColor(29, y, Qt::white);
        const QString path = m_fixture->path() + "/dropdown.png";
        QVERIFY(skin.save(path));
        QScopedPointer<KestPushButton> b(make({path}));
        b->resize(size);
        b->setDropDownArrow(true);
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        b->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        int separator = 0;
        // Scans the middle row from the left for the first pixel with lightness 40 or more, which
        // is the scaled separator. The caption's contents rect must end left of it.
        while (separator < size.width() && QColor(shown.pixel(separator, size.height() / 2)).lightness() < 40)
            ++separator;
        QVERIFY(separator > 0 && separator < size.width());
        QVERIFY2(b->contentsRect().right() < separator,
                 qPrintable(QString("caption to %1, line at %2").arg(b->contentsRect().right()).arg(separator)));
    }

    void textColoursFollowColourMode()
    {
        QScopedPointer<KestPushButton> dark(make(m_rgb));
        // `dark` is built in mode 0 and `light` after the switch to 1. `dark` keeping its mode-0
        // colours shows the colours are fixed when the button is built.
        g_colorMode = 1;
        QScopedPointer<KestPushButton> light(make(m_rgb));
        QCOMPARE(dark->textColor(0), QColor(200, 200, 200));
        QCOMPARE(dark->textColor(2), QColor(255, 255, 255));
        QCOMPARE(light->textColor(0), QColor(255, 255, 255));
        QCOMPARE(light->textColor(1), QColor(0, 0, 0));
        QCOMPARE(light->textColor(3), QColor(100, 100, 100));
    }

    void themeHighlightPaintsThemeColourOverFirstImage()
    {
        QScopedPointer<KestPushButton> b(make(m_rgb));
        // With the highlight on, hover paints the blue theme colour over the first image instead
        // of showing the green hover image. After leaving, blue is 0 and the red normal image
        // shows again.
        b->setThemeHighlight(true);
        enter(*b);
        const QColor lit = centre(*b);
        QVERIFY2(lit.blue() > 60 && lit.green() < 40, "hover shows the blue theme, not the green image");
        leave(*b);
        QCOMPARE(centre(*b).blue(), 0);
    }
};

// QTEST_MAIN creates the application for the widgets. The moc include compiles the Q_OBJECT code
// for this class.
QTEST_MAIN(TestKitPushButton)
#include "tst_kitpushbutton.moc"
