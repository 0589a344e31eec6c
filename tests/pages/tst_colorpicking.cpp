// The colour-edit dialog and its picking areas: hex typing and filling, which signals each
// gesture gives, and the mappings of the bar and the square at two scale factors.
#include "pagefixture.h"

#include "defaultcolorarea.h"
#include "hcolorarea.h"
#include "keycodes.h"
#include "kestcolorarea.h"
#include "previewcolorarea.h"
#include "scale.h"
#include "svcolorarea.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

// Tests the colour-edit dialog KestColorArea and its picking widgets (hue bar, saturation/value
// square, preview) by driving them with simulated keys and mouse events. Each test then checks the
// spin boxes, the hex text, chosenColor() and the signals caught by QSignalSpy. init gives each
// test a fresh PageFixture at scale factor 1.0, and cleanup drops it and puts the factor back to
// 1.0. A test that raises the scale or replaces the fixture, as the font test does, therefore
// leaves nothing to the next one.
Q_DECLARE_METATYPE(QColor)

class ColorPickingTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PageFixture> m_fixture;

private slots:
    void init()
    {
        // The factor is set before the fixture is built, so the fixture is always created at 1.0;
        // both its maps are empty here.
        setScaleFactor(1.0);
        m_fixture = std::make_unique<PageFixture>(QVariantMap(), QVariantMap());
    }
    void cleanup()
    {
        // The fixture goes first, then the factor returns to 1.0, undoing what mappings,
        // barPixmapHoldsTheWholeBar and valueBoxesShowThreeDigits changed.
        m_fixture.reset();
        setScaleFactor(1.0);
    }

    void hexTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("filled");
        // Input shorter than six digits is padded with zeros on the left when filled, while three
        // digits are shorthand that doubles each digit. For example, "f" becomes 00000f (blue 15),
        // "abc" becomes aabbcc (170, 187, 204) and "a1b2c" becomes 0a1b2c (10, 27, 44).
        QTest::newRow("one digit") << "f" << QColor(0, 0, 15) << "00000f";
        QTest::newRow("two digits") << "12" << QColor(0, 0, 18) << "000012";
        QTest::newRow("shorthand") << "abc" << QColor(170, 187, 204) << "aabbcc";
        QTest::newRow("four") << "1f2e" << QColor(0, 31, 46) << "001f2e";
        QTest::newRow("five") << "a1b2c" << QColor(10, 27, 44) << "0a1b2c";
        QTest::newRow("six") << "FF8000" << QColor(255, 128, 0) << "FF8000";
        // Seven digits give black and are left unfilled by Return, as are the rows with a sign or
        // non-hex characters.
        QTest::newRow("seven") << "1234567" << QColor(0, 0, 0) << "1234567";
        // A sign is no hex digit: the part counts 0 instead of giving a broken colour.
        QTest::newRow("sign") << "-f" << QColor(0, 0, 0) << "0000-f";
        QTest::newRow("sign in a part") << "+f0000" << QColor(0, 0, 0) << "+f0000";
        QTest::newRow("not hex") << "zz" << QColor(0, 0, 0) << "0000zz";
    }
    void hexTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QColor, colour);
        QFETCH(QString, filled);
        // The colour is checked after typing but before Return: each keystroke already sets the
        // colour, the last KestChangeColor and the R, G and B boxes.
        KestColorArea dialog(nullptr, 1.0);
        QSignalSpy changes(&dialog, &KestColorArea::KestChangeColor);
        dialog.show();
        dialog.m_pHexEdit->setFocus();
        QTest::keyClicks(dialog.m_pHexEdit, typed);
        QVERIFY(dialog.chosenColor().isValid());
        QCOMPARE(dialog.chosenColor(), colour);
        QCOMPARE(changes.last().at(0).value<QColor>(), colour);
        QCOMPARE(dialog.m_pRBox->value(), colour.red());
        QCOMPARE(dialog.m_pGBox->value(), colour.green());
        QCOMPARE(dialog.m_pBBox->value(), colour.blue());
        QTest::keyClick(dialog.m_pHexEdit, Qt::Key_Return);
        QCOMPARE(dialog.m_pHexEdit->text(), filled);
        QCOMPARE(dialog.chosenColor(), colour);  // filling changes no colour
    }

    void loadingAColour()
    {
        KestColorArea dialog(nullptr, 1.0);
        QSignalSpy changes(&dialog, &KestColorArea::KestChangeColor);
        QSignalSpy applies(&dialog, &KestColorArea::ApplyColor);
        // Loading a colour emits one KestChangeColor but no ApplyColor. For pure red, the HSV
        // boxes show 0, 255, 255 and the ring sits at 127 on both axes at scale 1.
        dialog.setColor(QColor(255, 0, 0));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(applies.count(), 0);
        QCOMPARE(dialog.m_pHBox->value(), 0);
        QCOMPARE(dialog.m_pSBox->value(), 255);
        QCOMPARE(dialog.m_pVBox->value(), 255);
        QCOMPARE(dialog.m_pHexEdit->text(), QString("ff0000"));
        QCOMPARE(dialog.m_pSquare->ringX(), 127);
        QCOMPARE(dialog.m_pSquare->ringLevel(), 127);
    }

    void quickColours_data()
    {
        QTest::addColumn<QColor>("loaded");
        QTest::addColumn<int>("swatch");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<QColor>("chosen");
        // Swatch 3 is cyan, the loaded colour, so one emission of each signal; swatch 0 is red, so
        // two of each.
        QTest::newRow("same colour") << QColor(0, 255, 255) << 3 << 1 << QColor(0, 255, 255);
        // The blue change emits as well, before the swatch's own pair.
        QTest::newRow("other colour") << QColor(0, 255, 255) << 0 << 2 << QColor(255, 0, 0);
    }
    void quickColours()
    {
        QFETCH(QColor, loaded);
        QFETCH(int, swatch);
        QFETCH(int, emitted);
        QFETCH(QColor, chosen);
        KestColorArea dialog(nullptr, 1.0);
        dialog.setColor(loaded);
        // The spies are made after setColor, so only the swatch click is counted. Every
        // KestChangeColor it causes comes with one ApplyColor, hence the same expected count for
        // both.
        QSignalSpy changes(&dialog, &KestColorArea::KestChangeColor);
        QSignalSpy applies(&dialog, &KestColorArea::ApplyColor);
        QTest::mouseClick(dialog.m_pQuickColors[swatch], Qt::LeftButton);
        QCOMPARE(changes.count(), emitted);
        QCOMPARE(applies.count(), emitted);
        QCOMPARE(dialog.chosenColor(), chosen);
        QCOMPARE(dialog.m_pHexEdit->text(), ColorHexText(chosen));
    }

    // A drag changes the boxes and the hex text at every step, and ends with one ApplyColor;
    // the hue gradient is not drawn again while only saturation and value change. A drag
    // that leaves the square ends on its edge.
    void dragOnTheSquare_data()
    {
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<int>("saturation");
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("hex");
        // The drag starts at (64, 64) on the 128-pixel square. Moving to the top left gives
        // saturation 0 and value 255 (white). (170, 200) lies beyond the square and is held at its
        // bottom-right edge: saturation 255, value 0 (black).
        QTest::newRow("top left") << QPoint(0, 0) << 0 << 255 << QColor(255, 255, 255) << "ffffff";
        QTest::newRow("below and beyond") << QPoint(170, 200) << 255 << 0 << QColor(0, 0, 0) << "000000";
    }
    void dragOnTheSquare()
    {
        QFETCH(QPoint, end);
        QFETCH(int, saturation);
        QFETCH(int, value);
        QFETCH(QColor, colour);
        QFETCH(QString, hex);
        KestColorArea dialog(nullptr, 1.0);
        dialog.setColor(QColor(255, 0, 0));
        dialog.show();
        QSignalSpy changes(&dialog, &KestColorArea::KestChangeColor);
        QSignalSpy applies(&dialog, &KestColorArea::ApplyColor);
        // The pixmap build count is taken before the press: a drag that keeps the hue must not
        // raise it.
        const int builds = dialog.m_pSquare->colorPixmapBuilds();
        QTest::mousePress(dialog.m_pSquare, Qt::LeftButton, Qt::NoModifier, QPoint(64, 64));
        QMouseEvent move(QEvent::MouseMove, QPointF(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.m_pSquare, &move);
        QTest::mouseRelease(dialog.m_pSquare, Qt::LeftButton, Qt::NoModifier, end);
        // Press, move and release together give two KestChangeColor and a single ApplyColor.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(applies.count(), 1);
        QCOMPARE(dialog.m_pSquare->colorPixmapBuilds(), builds);
        QCOMPARE(dialog.m_pSBox->value(), saturation);
        QCOMPARE(dialog.m_pVBox->value(), value);
        QVERIFY(dialog.chosenColor().isValid());
        QCOMPARE(dialog.chosenColor().toRgb(), colour);
        QCOMPARE(dialog.m_pHexEdit->text(), hex);
        // Reading the boxes and the hex text emitted nothing further.
        QCOMPARE(changes.count(), 2);
        // A hue change does draw it.
        QTest::mouseClick(dialog.m_pHueBar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 7 + 64));
        QCOMPARE(dialog.m_pSquare->colorPixmapBuilds(), builds + 1);
    }

    // A drag past either end of the hue bar stops at that end: the hue handed on stays within
    // 0-360, and the colour shown (the square's) and sent is the end's, red at both.
    void dragPastTheHueBar_data()
    {
        QTest::addColumn<int>("endY");
        QTest::addColumn<double>("fraction");
        // Above the bar, the marker stops at the top (fraction 1.0); 40 px below the bar's
        // 128-pixel height, it stops at the bottom (0.0). Both ends are red.
        QTest::newRow("past the top") << -20 << 1.0;
        QTest::newRow("past the bottom") << HColorArea::kTopMargin + 128 + 40 << 0.0;
    }
    void dragPastTheHueBar()
    {
        QFETCH(int, endY);
        QFETCH(double, fraction);
        KestColorArea dialog(nullptr, 1.0);
        dialog.setColor(QColor(0, 255, 0));
        dialog.show();
        QSignalSpy hues(dialog.m_pHueBar, &HColorArea::hueChangedSignal);
        QSignalSpy changes(&dialog, &KestColorArea::KestChangeColor);
        QSignalSpy applies(&dialog, &KestColorArea::ApplyColor);
        const QPoint end(5, endY);
        // Starting from green, the press is in the middle of the bar, then the move and release go
        // to the row's end point.
        QTest::mousePress(dialog.m_pHueBar, Qt::LeftButton, Qt::NoModifier, QPoint(5, HColorArea::kTopMargin + 64));
        QMouseEvent move(QEvent::MouseMove, QPointF(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.m_pHueBar, &move);
        QTest::mouseRelease(dialog.m_pHueBar, Qt::LeftButton, Qt::NoModifier, end);
        QCOMPARE(hues.count(), 2);
        for (const QList<QVariant> &hue : hues)
            QVERIFY2(hue.at(0).toInt() >= 0 && hue.at(0).toInt() <= 360, qPrintable(hue.at(0).toString()));
        QCOMPARE(dialog.m_pHueBar->markerFraction(), fraction);
        QCOMPARE(applies.count(), 1);
        const QColor sent = changes.last().at(0).value<QColor>();
        // Both ends send hue 0 and the H box shows 0, even at the top end where the bar itself
        // hands on 360.
        QCOMPARE(sent.hsvHue(), 0);
        QCOMPARE(dialog.m_pHBox->value(), 0);
        QCOMPARE(dialog.chosenColor().toRgb(), sent.toRgb());
        QCOMPARE(dialog.m_pHexEdit->text(), ColorHexText(sent));
        const int size = dialog.m_pSquare->squareSize();
        // The pixel near the square's top-right corner, at full saturation and value, is checked
        // with thresholds rather than exact red.
        const QColor shown = dialog.m_pSquare->grab().toImage().pixelColor(size - 2, 1);
        QVERIFY2(shown.red() > 230 && shown.green() < 30 && shown.blue() < 30, qPrintable(shown.name()));
    }

    void mappings_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("fullRing");
        QTest::addColumn<int>("fullReadBack");
        // At 1.0 the square is 128 px, full saturation sits at ring 127 and reads back as 254. At
        // 1.25 it is 160 px, 158 and 252: reading the ring back does not return 255.
        QTest::newRow("1") << 1.0 << 128 << 127 << 254;
        QTest::newRow("1.25") << 1.25 << 160 << 158 << 252;
    }
    void mappings()
    {
        QFETCH(double, scale);
        QFETCH(int, size);
        QFETCH(int, fullRing);
        QFETCH(int, fullReadBack);
        setScaleFactor(scale);
        QWidget host;
        HColorArea bar(&host);
        SVColorArea square(&host);
        PreviewColorArea preview(&host);
        connect(&square, &SVColorArea::svChangedSignal, &preview, &PreviewColorArea::svChangedSlot);
        QSignalSpy levels(&preview, &PreviewColorArea::svChangedSignal);
        QSignalSpy hues(&bar, &HColorArea::hueChangedSignal);
        // The bar gets a 34 by 142 size scaled by the factor, and its bar height must equal the
        // square's size.
        bar.setGeometry(0, 0, scaled(34, scale), scaled(142, scale));
        square.setGeometry(0, 0, size, size);
        QCOMPARE(bar.barHeight(), size);
        QCOMPARE(square.squareSize(), size);

        // A press at y 7 gives hue 360. A press 5 px past the bottom is held at hue 0 with the
        // marker at fraction 0.
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(3, 7));
        QCOMPARE(hues.last().at(0).toInt(), 360);
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(3, 7 + size + 5));
        QCOMPARE(hues.last().at(0).toInt(), 0);
        QCOMPARE(bar.markerFraction(), 0.0);

        // QTest takes a null point for the centre: the event is sent by hand.
        QMouseEvent corner(QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // At the top-left corner the ring level equals the square size, and the preview receives
        // saturation 0 and value 255.
        QApplication::sendEvent(&square, &corner);
        QCOMPARE(square.ringLevel(), size);
        QCOMPARE(levels.last().at(1).toInt(), 0);
        QCOMPARE(levels.last().at(2).toInt(), 255);

        // hueChangedSlot makes the square pass its levels on again, so the preview's last signal
        // carries the read-back saturation and value.
        square.setHsv(0, 255, 255);
        QCOMPARE(square.ringX(), fullRing);
        square.hueChangedSlot(360);  // the preview reports hue 0 for 360
        QCOMPARE(levels.last().at(0).toInt(), 0);
        QCOMPARE(levels.last().at(1).toInt(), fullReadBack);
        QCOMPARE(levels.last().at(2).toInt(), fullReadBack);

        // The ring is white on the lower half, the middle included.
        square.setValue(255);
        QCOMPARE(square.ringColor(), QColor(Qt::black));
        square.setValue(LevelToRing(0, 1));
        QCOMPARE(square.ringColor(), QColor(Qt::white));
    }

    // Above scale 2 the bar's pixmap used to cut the gradient off.
    void barPixmapHoldsTheWholeBar()
    {
        // At scale 3 the pixmap must cover the margin plus the whole bar, and a pixel two rows
        // above the bar's bottom must not be transparent.
        setScaleFactor(3.0);
        HColorArea bar(nullptr);
        QVERIFY(bar.barPixmap().height() >= HColorArea::kTopMargin + bar.barHeight());
        const QImage image = bar.barPixmap().toImage();
        QVERIFY(qAlpha(image.pixel(10, HColorArea::kTopMargin + bar.barHeight() - 2)) > 0);
    }

    // The R, G and B boxes show their prefix and three digits whole in each language's
    // configured font at each scale: a value set from a colour, and one typed into the box,
    // where the line edit would otherwise scroll the prefix away.
    void valueBoxesShowThreeDigits_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<double>("scale");
        // Two languages at four scales each give eight rows.
        for (const int language : {0, 1}) {
            for (const double scale : {1.0, 1.25, 1.5, 2.0})
                QTest::addRow("language %d at %g", language, scale) << language << scale;
        }
    }
    void valueBoxesShowThreeDigits()
    {
        QFETCH(int, language);
        QFETCH(double, scale);
        // The font name and size come from the Config.ini in the source tree and are handed to a
        // new fixture. The check below stops the test from passing with an empty font name.
        QSettings committed(QStringLiteral(SOURCE_ROOT "/resources/device/Configs/Config.ini"), QSettings::IniFormat);
        QVariantMap fonts;
        for (const QString &key : {QString("FONT_%1").arg(language), QString("FONT_SIZE_%1").arg(language)})
            fonts.insert("FONT_LIST/" + key, committed.value("FONT_LIST/" + key));
        QVERIFY(!fonts.first().toString().isEmpty());
        m_fixture = std::make_unique<PageFixture>(QVariantMap(), fonts);
        // The scope guard restores g_langId even when a QVERIFY or QCOMPARE returns early; the
        // scale is put back by cleanup.
        const int previousLanguage = g_langId;
        g_langId = language;
        const auto restore = qScopeGuard([previousLanguage] { g_langId = previousLanguage; });
        setScaleFactor(scale);
        KestColorArea dialog(nullptr, scale);
        dialog.setColor(QColor(255, 255, 255));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QSpinBox *box : {dialog.m_pRBox, dialog.m_pGBox, dialog.m_pBBox}) {
            auto *edit = box->findChild<QLineEdit *>();
            QVERIFY(edit);
            // Each box is checked twice: with 255 from the colour, then after typing. With the
            // cursor at the end, three Backspaces remove only the digits and keep the prefix, and
            // "100" is then typed.
            for (const bool typed : {false, true}) {
                if (typed) {
                    box->setFocus();
                    edit->setCursorPosition(edit->text().size());
                    for (int i = 0; i < 3; ++i)
                        QTest::keyClick(edit, Qt::Key_Backspace);
                    QTest::keyClicks(edit, "100");
                    QCOMPARE(box->value(), 100);
                }
                QCOMPARE(edit->text(), box->prefix() + QString::number(box->value()));
                // QLineEdit keeps 2 px clear on each side and one more for the cursor.
                const int room = edit->contentsRect().width() - 2 * 2 - 1;
                const int needed = QFontMetrics(edit->font()).horizontalAdvance(edit->text());
                QVERIFY2(needed <= room, qPrintable(QString("%1 \"%2\": %3 px in %4 px")
                                                        .arg(box->objectName(), edit->text())
                                                        .arg(needed)
                                                        .arg(room)));
                // Painted with the cursor at the end, the prefix has not scrolled out of sight.
                edit->grab();
                // grab() paints the line edit with the cursor at the end; position 0 found 3 px
                // inside the left edge shows the prefix still starts in view.
                QCOMPARE(edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 3, edit->height() / 2)), 0);
            }
        }
    }

    void okAndCancel_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void okAndCancel()
    {
        QFETCH(bool, ok);
        KestColorArea dialog(nullptr, 1.0);
        QToolButton *button = ok ? dialog.m_pOkButton : dialog.m_pCancelButton;
        // The OK and Cancel buttons reuse the message box's object names. Their style sheet
        // indents border-radius by exactly 24 spaces and has no run of 25.
        QCOMPARE(button->objectName(), QString(ok ? "msgBoxYesBtn" : "msgBoxNoBtn"));
        QVERIFY(button->styleSheet().contains(QString(24, ' ') + "border-radius"));
        QVERIFY(!button->styleSheet().contains(QString(25, ' ')));
        // The click is queued with a zero timer so that it runs inside exec()'s event loop. exec()
        // returns Accepted for OK and Rejected for Cancel.
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        QCOMPARE(dialog.exec(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
};

QTEST_MAIN(ColorPickingTest)
#include "tst_colorpicking.moc"
