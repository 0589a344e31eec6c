// The settings folder removed while the window runs: a write makes it anew, and the next
// start completes it from the sample the build keeps apart, the user's writes kept.
#include "windowfixture.h"

#include "firststart.h"
#include "kestdpiwindow.h"
#include "kestpushbutton.h"
#include "macrodialog.h"
#include "profilefiles.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QtTest>

class SettingsRemovedTest : public QObject {
    Q_OBJECT

private slots:
    void removedUnderTheWindow()
    {
        BoxWatcher boxes;
        QString model;
        // The committed sample, apart and in place, as the build puts it; the model's picture.
        WindowSession session(true, [&model](const QString &appDir) {
            const QString sample = SampleConfigDir();
            QVERIFY(QDir().mkpath(QFileInfo(sample).path()));
            QVERIFY(QDir(GetConfigDir()).removeRecursively());
            for (const QString &copy : {sample, GetConfigDir()})
                QCOMPARE(QProcess::execute("cp", {"-R", SOURCE_ROOT "/resources/device/Configs", copy}), 0);
            model = QSettings(sample + "/Config.ini", QSettings::IniFormat).value("Mouse_List/0").toString();
            QVERIFY(!model.isEmpty());
            QImage picture(60, 80, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            QVERIFY(QDir().mkpath(appDir + "/skin/mouse/" + model));
            QVERIFY(picture.save(appDir + "/skin/mouse/" + model + "/Mouse.png"));
        });
        VarnelWidget *window = session.window.get();
        QCOMPARE(GetCurrentProductName(), model);

        QVERIFY(QDir(GetConfigDir()).removeRecursively());
        const int slot = g_deviceConfig.ProfileID;
        const int stage = g_deviceConfig.profiles[slot].dpi == 3 ? 2 : 3;
        window->m_pDPIWindow->MouseinSignal(quint8(stage));
        QTest::mouseClick(window->m_pApplyButton, Qt::LeftButton);
        QVERIFY(!window->isJobRunning());
        QCOMPARE(boxes.texts, QStringList());
        QVERIFY(QFileInfo(ConfigIniPath()).isFile());

        session.window.reset();  // the quit
        QVERIFY(SetUpDataFolder(nullptr));  // the next start, as the program makes it
        session.window = std::make_unique<VarnelWidget>();
        window = session.window.get();
        window->m_bQuitWhenHidden = false;
        QCOMPARE(GetCurrentProductName(), model);
        QCOMPARE(int(g_deviceConfig.profiles[slot].dpi), stage);
        QVERIFY(!window->m_pLanguageButton->isHidden());
        QVERIFY(!window->m_pModelLabel->m_text.isEmpty());
        QVERIFY(!window->m_pFrontImage->pixmap(Qt::ReturnByValue).isNull());
        window->show();
        QTest::mouseClick(window->m_pTabButtons[3], Qt::LeftButton);
        QVERIFY(window->m_pMacroDialog);
        QListWidget *macros = window->m_pMacroDialog->m_pList;
        QCOMPARE(macros->count(), 1);
        QCOMPARE(macros->item(0)->text(), QString("Copy Paste"));
    }
};

QTEST_MAIN(SettingsRemovedTest)
#include "tst_settingsremoved.moc"
