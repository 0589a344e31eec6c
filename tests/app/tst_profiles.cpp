// The profile list of the main window: ADD, COPY, rename, DELETE and choosing a listed
// profile, with their refusals; profile export and import; configuration files.
#include "windowfixture.h"

#include "configio.h"
#include "kestaction.h"
#include "kestpushbutton.h"
#include "profilefiles.h"
#include "profileio.h"
#include "stagedfile.h"
#include "windowhelpers.h"
#include "../refusal.h"
#include "../store/sizelimit.h"
#include "../store/storefixture.h"
#include "../unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

// Qt Test class for the main window's profile handling. Every test row gets a fresh WindowSession
// from init and loses it in cleanup, so rows never share a window.
class ProfilesTest : public QObject {
    Q_OBJECT

    static constexpr int kFullDisk = -1;

    // Owns the window under test; resetting it in cleanup destroys that window.
    std::unique_ptr<WindowSession> m_session;
    // Non-owning pointer into m_session, valid only between init and cleanup.
    VarnelWidget *m_window = nullptr;

    // Reads the profile list back from Config.ini on disk rather than from m_profileList, so
    // assertions see what was actually written. Keys 1 to Count are read in order; a missing Count
    // reads as 0 and gives an empty list.
    QStringList storedList() const
    {
        QSettings list(GetConfigDir() + "/" + GetCurrentProductName() + "/Config.ini", QSettings::IniFormat);
        QStringList names;
        for (int i = 1; i <= list.value("PROFILE_LIST/Count").toInt(); ++i)
            names << list.value(QString("PROFILE_LIST/%1").arg(i)).toString();
        return names;
    }
    // Name of the profile file the active slot shows: profileFiles indexed by ProfileID.
    QString slotName() const { return g_deviceConfig.profileFiles[g_deviceConfig.ProfileID]; }
    // Runs the rename path the way Enter in the name field does: set the text, then call the slot
    // directly so it finishes before the test checks anything.
    void renameByEnter(const QString &name)
    {
        m_window->m_profileNameEdit->setText(name);
        m_window->slotProfileNameChange();
    }
    // Triggers the first menu entry whose text matches exactly. If none matches, QFAIL ends the
    // test there.
    void triggerProfileMenu(const QString &name)
    {
        for (QAction *action : m_window->m_pProfileMenu->actions()) {
            if (action->text() == name) {
                action->trigger();
                return;
            }
        }
        QFAIL("not in the profile menu");
    }

private slots:
    void init()
    {
        m_session = std::make_unique<WindowSession>();
        m_window = m_session->window.get();
    }
    void cleanup() { m_session.reset(); }

    // Free means: no file, no list entry and no slot of that name. On a fresh installation the
    // slots show "Profile 1" to "Profile 5" before any of their files is written.
    void addNamesNextFreeProfile()
    {
        // On a fresh installation the five slots hold "Profile 1" to "Profile 5", so these names
        // are taken before any file exists.
        QCOMPARE(g_deviceConfig.profileFiles[4], QString("Profile 5"));
        QVERIFY(!QFile::exists(ProfileFilePath("Profile 1")));
        const ProfileRecord empty;
        // "Profile 6" is taken only by its file, and "Profile 7" only by its list entry. ADD must
        // skip 1-5 (slots), 6 (file) and 7 (list) and choose "Profile 8".
        QCOMPARE(WriteProfileFile(empty, "Profile 6"), kStoreOk);
        m_window->m_profileList << "Profile 7";  // its file is gone
        BoxWatcher watcher;
        m_window->addProfile();
        // An empty list of box texts means ADD showed no message.
        QCOMPARE(watcher.texts, QStringList());
        QCOMPARE(slotName(), QString("Profile 8"));
        QVERIFY(QFile::exists(ProfileFilePath("Profile 8")));
        // The new name is appended at the end of both the stored list and the menu.
        QCOMPARE(storedList().last(), QString("Profile 8"));
        QCOMPARE(m_window->m_pProfileMenu->actions().last()->text(), QString("Profile 8"));
    }

    // ADD copies the default profile's file: one the start could not write is written then.
    void addWritesTheDefaultProfileFileItLacks()
    {
        // Without this file, ADD must write the default profile before copying it.
        QVERIFY(QFile::remove(ProfileFilePath("DefaultProfile")));
        BoxWatcher watcher;
        m_window->addProfile();
        QCOMPARE(watcher.texts, QStringList());
        QVERIFY(QFile::exists(ProfileFilePath(slotName())));
        // The copy holds a real profile section, not an empty file.
        QVERIFY(fileBytes(ProfileFilePath(slotName())).contains("[PROFILE]\n"));
    }

    // The profile list file refuses the change: the box, the list file as it was, and the
    // window's list, slot and profile files as that file names them.
    void refusedListWrite_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("slotsRefused");  // Config.ini's slot names, not the profile list
        QTest::newRow("add") << "add" << false;
        QTest::newRow("copy") << "copy" << false;
        QTest::newRow("delete") << "delete" << false;
        QTest::newRow("rename") << "rename" << false;
        // The same rename, but with Config.ini refusing the slot names instead of the list file
        // refusing.
        QTest::newRow("rename, slot names refused") << "rename" << true;
    }
    void refusedListWrite()
    {
        QFETCH(QString, action);
        QFETCH(bool, slotsRefused);
        // The user's own profiles: the slot shows one that is no slot's default and has
        // another listed profile to take its place.
        {
            BoxWatcher setup;
            m_window->addProfile();  // "Profile 6"
            renameByEnter("Other");
            m_window->addProfile();  // "Profile 1", free again
            // The rename freed "Profile 6", so this second ADD takes that name again, as the check
            // below confirms.
            m_window->addProfile();
            QCOMPARE(setup.texts, QStringList());
        }
        QCOMPARE(slotName(), QString("Profile 6"));
        const QString own = slotName();
        const QString listFile = ProfileListIniPath();
        QByteArray before;
        QVERIFY(ReadWholeFile(listFile, before));
        // The list file names the slot's profile as a value line, so its exact bytes can be
        // compared afterwards.
        QVERIFY(before.contains("=" + own.toUtf8() + "\n"));
        const QStringList listed = m_window->m_profileList;
        const QStringList files = QDir(ProfileFolder()).entryList(QDir::Files);
        QByteArray configBefore;
        QVERIFY(ReadWholeFile(ConfigIniPath(), configBefore));
        BoxWatcher watcher;  // yes to the question before a delete
        // Only the chosen target fails to sync; every other file writes normally, so any change
        // the action made elsewhere would show up.
        const QString refused = slotsRefused ? ConfigIniPath() : listFile;
        SetSyncFailsForTesting([refused](const QString &target) { return target == refused; });
        if (action == "add")
            m_window->addProfile();
        else if (action == "copy")
            m_window->copyProfile();
        else if (action == "delete")
            m_window->deleteProfile();
        else
            renameByEnter("Renamed");
        // The hook is cleared before the checks so that cleanup and later rows write normally.
        SetSyncFailsForTesting({});
        // The last box is checked because a delete shows its question first.
        QVERIFY(!watcher.texts.isEmpty());
        QCOMPARE(watcher.texts.last(), QString("The file could not be written."));
        QByteArray after;
        QVERIFY(ReadWholeFile(listFile, after));
        QCOMPARE(after, before);
        QCOMPARE(m_window->m_profileList, listed);
        QCOMPARE(slotName(), own);
        // The same file names: no profile file was created, removed or renamed.
        QCOMPARE(QDir(ProfileFolder()).entryList(QDir::Files), files);
        QByteArray configAfter;
        QVERIFY(ReadWholeFile(ConfigIniPath(), configAfter));
        // The battery reports go on meanwhile.
        const QRegularExpression battery("Battery=\\d+\n");
        QCOMPARE(QString::fromUtf8(configAfter).remove(battery), QString::fromUtf8(configBefore).remove(battery));
    }

    // A hand-edited count bounds nothing: the group's keys do.
    void hugeListCountReadsWhatIsThere()
    {
        {
            QSettings list(GetConfigDir() + "/" + GetCurrentProductName() + "/Config.ini", QSettings::IniFormat);
            // Count claims INT_MAX entries and key 2 is absent. The load must keep only the keys
            // that exist, so the result is A, C with no empty entry for 2.
            list.setValue("PROFILE_LIST/Count", 2147483647);
            list.setValue("PROFILE_LIST/1", "A");
            list.setValue("PROFILE_LIST/3", "C");
        }
        m_window->loadProfileList();
        QCOMPARE(m_window->m_profileList, (QStringList{"A", "C"}));
    }

    void copyNamesCopies()
    {
        m_window->addProfile();
        const QString base = slotName();
        m_window->copyProfile();
        // The first copy of a name appends " copy".
        QCOMPARE(slotName(), base + " copy");
        // The slot is pointed back at base so the next copy derives from it. " copy" is now
        // listed, so the next copy becomes " copy 2".
        g_deviceConfig.profileFiles[g_deviceConfig.ProfileID] = base;
        m_window->copyProfile();
        QCOMPARE(slotName(), base + " copy 2");
        QVERIFY(QFile::exists(ProfileFilePath(base + " copy 2")));
        QCOMPARE(storedList().mid(storedList().size() - 2), (QStringList{base + " copy", base + " copy 2"}));
        // A name another slot shows is taken even before its file is written.
        g_deviceConfig.profileFiles[g_deviceConfig.ProfileID] = base;
        // The neighbouring slot, wrapping past the last slot, shows " copy 3" without a file. The
        // copy must skip that name and choose " copy 4".
        g_deviceConfig.profileFiles[(g_deviceConfig.ProfileID + 1) % kProfileCount] = base + " copy 3";
        m_window->copyProfile();
        QCOMPARE(slotName(), base + " copy 4");
    }

    void rename_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("message");
        QTest::newRow("new name") << "Work" << "";
        // An empty column stands for the slot's current name, so the rename changes nothing and is
        // refused as existing.
        QTest::newRow("unchanged") << "" << "Profile Exist!";
        // A placeholder, replaced by an empty string in rename; an empty column already means
        // unchanged.
        QTest::newRow("empty") << "<empty>" << "Invalid profile name!";
        QTest::newRow("path") << "../evil" << "Invalid profile name!";
        QTest::newRow("colon") << "a:b" << "Invalid profile name!";
        // Replaced by the neighbouring slot's name, which that slot shows before any file exists.
        QTest::newRow("another slot's, no file yet") << "<other slot>" << "Profile Exist!";
        // Two dots with no separator pass, so the refusal of "../evil" is not a refusal of every
        // "..".
        QTest::newRow("dots inside") << "FPS v1..2" << "";
    }
    void rename()
    {
        QFETCH(QString, newName);
        QFETCH(QString, message);
        m_window->addProfile();
        m_window->copyProfile();  // a name of its own, not a default one
        const QString old = slotName();
        // The slot's file must exist so that a successful rename moves a real file and a refused
        // one leaves it in place.
        QVERIFY(EnsureSlotProfileFile(g_deviceConfig.ProfileID));
        if (newName.isEmpty())
            newName = old;
        else if (newName == "<empty>")
            newName.clear();
        else if (newName == "<other slot>")
            newName = g_deviceConfig.profileFiles[(g_deviceConfig.ProfileID + 1) % kProfileCount];
        BoxWatcher watcher;
        renameByEnter(newName);
        QCOMPARE(watcher.texts, message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(slotName(), old);
            QVERIFY(QFile::exists(ProfileFilePath(old)));
            return;
        }
        QCOMPARE(slotName(), newName);
        QVERIFY(QFile::exists(ProfileFilePath(newName)));
        QVERIFY(!QFile::exists(ProfileFilePath(old)));
        QVERIFY(storedList().contains(newName));
        QSettings config(ConfigIniPath(), QSettings::IniFormat);
        // Config.ini numbers slots from 1, so slot 0 is stored under Config/Profile1.
        QCOMPARE(config.value(QString("Config/Profile%1").arg(g_deviceConfig.ProfileID + 1)).toString(), newName);
    }

    // Config.ini refuses the slot's new name and the profile list refuses the way back: the slot
    // keeps the new name for the next save, said once, and the field shows it.
    void renameWhoseWayBackIsRefused()
    {
        m_window->copyProfile();
        const QString list = ProfileListIniPath();
        const QString config = ConfigIniPath();
        int listWrites = 0;  // on this thread only
        SetSyncFailsForTesting(
            [&](const QString &target) { return target == config || (target == list && ++listWrites > 1); });
        BoxWatcher watcher;
        renameByEnter("Renamed");
        SetSyncFailsForTesting({});
        QCOMPARE(watcher.texts, QStringList{"The file could not be written."});
        QCOMPARE(slotName(), QString("Renamed"));
        QCOMPARE(m_window->m_profileNameEdit->text(), QString("Renamed"));
        QVERIFY(QFile::exists(ProfileFilePath("Renamed")));
        QVERIFY(storedList().contains("Renamed"));
    }

    void defaultNameCannotBeRenamed()
    {
        // A default slot name is set directly, so the refusal depends on the name and not on the
        // slot index.
        g_deviceConfig.profileFiles[g_deviceConfig.ProfileID] = "Profile 2";
        BoxWatcher watcher;
        renameByEnter("Other");
        QCOMPARE(watcher.texts, QStringList{"The default Profile cannot be deleted or renamed."});
        // After the refusal the field goes back to the slot's name.
        QCOMPARE(m_window->m_profileNameEdit->text(), QString("Profile 2"));
    }

    // The slot's own profile goes, whatever the name field shows.
    void deleteTakesSlotProfile()
    {
        m_window->addProfile();
        m_window->copyProfile();
        const QString victim = slotName();
        // The field shows a different, default name; the delete must still act on the slot's own
        // profile.
        m_window->m_profileNameEdit->setText("Profile 1");
        // Answers the confirmation so the delete goes ahead; 0 answers no, as
        // deleteAnsweredNoKeepsProfile shows.
        BoxWatcher watcher(1);
        m_window->m_pDeleteButton->click();  // collapsed in the layout
        QCOMPARE(watcher.texts, QStringList{"Are you sure you want delete this profile?"});
        QVERIFY(!QFile::exists(ProfileFilePath(victim)));
        QVERIFY(!storedList().contains(victim));
        // The slot moves to another profile, and the field follows it.
        QVERIFY(slotName() != victim);
        QCOMPARE(m_window->m_profileNameEdit->text(), slotName());
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<bool>("othersTaken");
        QTest::addColumn<QString>("message");
        // With a single listed profile, delete is refused before any question.
        QTest::newRow("only one") << 1 << false << "AT LEAST ONE PROFILE TO BE RETAINED.";
        // Three listed profiles where the other two are shown by other slots leave no replacement
        // for the slot.
        QTest::newRow("no free replacement") << 3 << true << "Profile is Already Used!";
    }
    void deleteRefusals()
    {
        QFETCH(int, listed);
        QFETCH(bool, othersTaken);
        QFETCH(QString, message);
        m_window->m_profileList.clear();
        for (int i = 0; i < listed; ++i)
            m_window->m_profileList << QString("Mine %1").arg(i);
        const int slot = g_deviceConfig.ProfileID;
        g_deviceConfig.profileFiles[slot] = "Mine 0";
        if (othersTaken)
            for (int i = 1; i < listed; ++i)
                g_deviceConfig.profileFiles[(slot + i) % kProfileCount] = QString("Mine %1").arg(i);
        BoxWatcher watcher(1);
        m_window->deleteProfile();
        QCOMPARE(watcher.texts, QStringList{message});
        // A refused delete removes nothing from the list and keeps the slot's name.
        QCOMPARE(m_window->m_profileList.size(), listed);
        QCOMPARE(slotName(), QString("Mine 0"));
    }

    // A slot name missing from a list of five is deleted like any other: the slot takes the
    // last entry no other slot shows.
    void deleteUnlistedProfile()
    {
        m_window->m_profileList = QStringList{"Mine 0", "Mine 1", "Mine 2", "Mine 3", "Mine 4"};
        const int slot = g_deviceConfig.ProfileID;
        // "Mine 4", the last entry, is shown by the neighbouring slot and cannot be the
        // replacement, so "Mine 3" must be chosen.
        g_deviceConfig.profileFiles[(slot + 1) % kProfileCount] = "Mine 4";
        g_deviceConfig.profileFiles[slot] = "Loose";
        QVERIFY(EnsureSlotProfileFile(slot));
        BoxWatcher watcher(1);
        m_window->deleteProfile();
        QCOMPARE(watcher.texts, QStringList{"Are you sure you want delete this profile?"});
        QVERIFY(!QFile::exists(ProfileFilePath("Loose")));
        QCOMPARE(slotName(), QString("Mine 3"));
        // "Loose" was never listed, so the list keeps all five entries.
        QCOMPARE(m_window->m_profileList.size(), 5);
    }

    void deleteAnsweredNoKeepsProfile()
    {
        m_window->addProfile();
        m_window->copyProfile();
        const QString kept = slotName();
        // Answers no to the confirmation.
        BoxWatcher watcher(0);
        m_window->deleteProfile();
        QVERIFY(QFile::exists(ProfileFilePath(kept)));
        QCOMPARE(slotName(), kept);
    }

    void chooseListedProfile()
    {
        m_window->addProfile();
        const QString added = slotName();
        ProfileRecord record = g_deviceConfig.profiles[g_deviceConfig.ProfileID];
        // A pollrate written to the file that differs from the in-memory record, so the check
        // below proves the file was read.
        record.pollrate = 2;
        QCOMPARE(WriteProfileFile(record, added), kStoreOk);
        // The slot is moved off the added profile so that choosing it from the menu is a real
        // switch.
        g_deviceConfig.profileFiles[g_deviceConfig.ProfileID] = "elsewhere";
        BoxWatcher watcher;
        triggerProfileMenu(added);
        QCOMPARE(watcher.texts, QStringList());
        QCOMPARE(slotName(), added);
        QCOMPARE(g_deviceConfig.profiles[g_deviceConfig.ProfileID].pollrate, quint8(2));
    }

    void chooseProfileOfOtherSlotRefused()
    {
        m_window->addProfile();
        const QString added = slotName();
        const int other = (g_deviceConfig.ProfileID + 1) % kProfileCount;
        // The neighbouring slot shows the added profile, so the active slot may not take it.
        g_deviceConfig.profileFiles[other] = added;
        g_deviceConfig.profileFiles[g_deviceConfig.ProfileID] = "mine";
        BoxWatcher watcher;
        triggerProfileMenu(added);
        QCOMPARE(watcher.texts, QStringList{"Profile is Already Used!"});
        QCOMPARE(slotName(), QString("mine"));
    }

    // The menu holds the list's first 200 names, in list order.
    void profileMenuHoldsAtMost200_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("entries");
        QTest::newRow("200 names") << 200 << 200;
        // The 201st name is dropped, and the last entry stays "P200".
        QTest::newRow("201 names") << 201 << 200;
    }
    void profileMenuHoldsAtMost200()
    {
        QFETCH(int, listed);
        QFETCH(int, entries);
        {
            QSettings list(GetConfigDir() + "/" + GetCurrentProductName() + "/Config.ini", QSettings::IniFormat);
            list.setValue("PROFILE_LIST/Count", listed);
            for (int i = 1; i <= listed; ++i)
                list.setValue(QString("PROFILE_LIST/%1").arg(i), QString("P%1").arg(i));
        }
        m_window->loadProfileList();
        m_window->rebuildProfileMenu();
        const QList<QAction *> actions = m_window->m_pProfileMenu->actions();
        QCOMPARE(actions.size(), entries);
        QCOMPARE(actions.first()->text(), QString("P1"));
        QCOMPARE(actions.last()->text(), QString("P200"));
    }

    // A listed profile without a file gets the defaults of a new profile, not zeros.
    void chosenProfileWithoutFileGetsDefaults()
    {
        // Listed, but no file was ever written under this name.
        m_window->m_profileList << "Ghost";
        // The menu is rebuilt so that it holds the new entry.
        m_window->rebuildProfileMenu();
        triggerProfileMenu("Ghost");
        ProfileRecord expected;
        // Defaults are built for the same slot index the chosen profile loads into.
        InitProfileDefaults(expected, g_deviceConfig.ProfileID);
        const ProfileRecord &got = g_deviceConfig.profiles[g_deviceConfig.ProfileID];
        QCOMPARE(got.pollrate, expected.pollrate);
        QCOMPARE(got.dpiInfo[0].x, expected.dpiInfo[0].x);
        QCOMPARE(got.dpiInfo[0].x, 32u);  // the description's value, not the zero of a missing key
    }

    void exportThenImport()
    {
        m_window->addProfile();
        const QString name = slotName();
        const QString exported = m_session->install.path() + "/out/Shared.prof";
        BoxWatcher watcher;
        m_window->exportProfile(exported);
        QCOMPARE(watcher.texts, QStringList());
        // The export stamps the current product name into the file.
        QCOMPARE(GetMouseName(exported), GetCurrentProductName());
        m_window->exportProfile(exported);  // over the file, as the dialog allowed
        QCOMPARE(watcher.texts, QStringList());

        m_window->importProfile(exported);
        QCOMPARE(watcher.texts, QStringList());
        // The imported profile takes the file's base name: "Shared.prof" gives "Shared".
        QCOMPARE(slotName(), QString("Shared"));
        QVERIFY(QFile::exists(ProfileFilePath("Shared")));
        QVERIFY(storedList().contains("Shared"));
        m_window->importProfile(exported);
        // Box texts accumulate across the test, so this is the first and only box: the second
        // import of the same name is refused.
        QCOMPARE(watcher.texts, QStringList{"Profile Exist!"});
        Q_UNUSED(name)
    }

    // An export that cannot be written whole keeps the file it was to replace, and says so.
    void failedExportKeepsTheOldFile()
    {
        const QString folder = m_session->install.path() + "/out";
        const QString target = folder + "/Shared.prof";
        // The first export creates the target, so the later failed export has a file to replace.
        m_window->exportProfile(target);  // the profile's own file exists and names the mouse
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Distinctive bytes that show whether the failed export touched the file.
        old.write("mine");
        old.close();
        BoxWatcher watcher;
        {
            // The limit holds only inside this block, so only this export meets it.
            const FileSizeLimit full(64);
            m_window->exportProfile(target);
        }
        QCOMPARE(watcher.texts, QStringList{"The file could not be written."});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("mine"));
        // No partial or temporary file is left beside the target.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Shared.prof"});
    }

    // A profile write the user asked for, refused by another program holding the file's lock,
    // by a read-only file or by a full disk: one box, the profile files and list as they were,
    // nothing exported and the name field on the slot's name; once the refusal is lifted, the
    // same action goes through whole.
    void refusedUserWrite_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");  // a Refusal::Kind, or kFullDisk
        // Each action gets a locked row and a read-only row; only export gets the full-disk row.
        for (const char *action : {"export", "import", "rename"}) {
            QTest::newRow(qPrintable(QString(action) + ", locked")) << action << int(Refusal::HeldLock);
            QTest::newRow(qPrintable(QString(action) + ", read-only")) << action << int(Refusal::ReadOnly);
        }
        QTest::newRow("export, disk full") << "export" << kFullDisk;
    }
    void refusedUserWrite()
    {
        QFETCH(QString, action);
        QFETCH(int, kind);
        // Root ignores file permission bits, so a read-only refusal is tested as an unprivileged
        // user.
        if (kind == Refusal::ReadOnly)
            RUN_ROW_AS_NOBODY_IF_ROOT();
        // An export's source is the slot's profile, whose file no job has written yet on a fresh
        // installation; a rename takes a profile of the user's own, a copy.
        if (action != "export") {
            BoxWatcher setup;
            m_window->copyProfile();
            QCOMPARE(setup.texts, QStringList());
        }
        const QString outside = m_session->install.path() + "/out";
        QVERIFY(QDir().mkpath(outside));
        const QString exported = outside + "/Exported.prof";
        const QString imported = outside + "/Imported.prof";
        // The import file is written in the profile folder and then moved outside, so the folder
        // no longer holds it.
        QVERIFY(WriteProfileFile(g_deviceConfig.profiles[1], "Imported") == kStoreOk
                && QFile::rename(ProfileFilePath("Imported"), imported));
        // Stamps the current product so the import is not refused for being another mouse's.
        QVERIFY(SetMouseName(GetCurrentProductName(), imported));
        const QString source = ProfileFilePath(slotName());
        // Snapshot of every profile file's bytes plus the list file under the key "list", compared
        // before and after the refused action.
        const auto profileFiles = [] {
            QMap<QString, QByteArray> files;
            for (const QString &file : QDir(ProfileFolder()).entryList(QDir::Files))
                files.insert(file, fileBytes(ProfileFolder() + file));
            files.insert("list", fileBytes(ProfileListIniPath()));
            return files;
        };
        const QMap<QString, QByteArray> before = profileFiles();
        const auto act = [&] {
            if (action == "export")
                m_window->exportProfile(exported);
            else if (action == "import")
                m_window->importProfile(imported);
            else
                renameByEnter("Renamed");
        };
        // The slot's name before the action, which the refused action must leave in place.
        const QString shown = slotName();
        {
            BoxWatcher watcher;
            if (kind == kFullDisk) {
                const FileSizeLimit full(1024);  // room for a few keys, not a profile
                act();
            } else {
                // Export is refused at its source, the slot's profile file. Import and rename are
                // refused at the list file.
                Refusal refusal(Refusal::Kind(kind), action == "export" ? source : ProfileListIniPath());
                QVERIFY(refusal.isReady());
                act();
                // The refusal is lifted while still inside the block so the retry below can
                // succeed.
                QVERIFY(refusal.lift());
            }
            QCOMPARE(watcher.texts, QStringList{"The file could not be written."});
        }
        // Every profile file and the list keep their bytes, and no export file appears.
        QCOMPARE(profileFiles(), before);
        QVERIFY(!QFile::exists(exported));
        QCOMPARE(slotName(), shown);
        QCOMPARE(m_window->m_profileNameEdit->text(), shown);

        // The same action without a refusal must succeed with no box.
        BoxWatcher watcher;
        act();
        QCOMPARE(watcher.texts, QStringList());
        if (action == "export") {
            // The whole profile, as the slot's file holds it once written.
            QCOMPARE(fileBytes(exported), fileBytes(source));
            QVERIFY(fileBytes(exported).contains("[PROFILE]\n"));
            QCOMPARE(GetMouseName(exported), GetCurrentProductName());
        } else {
            const QString name = action == "import" ? "Imported" : "Renamed";
            QCOMPARE(slotName(), name);
            QCOMPARE(m_window->m_profileNameEdit->text(), name);
            QVERIFY(QFile::exists(ProfileFilePath(name)));
            QVERIFY(storedList().contains(name));
        }
    }

    void importOfOtherMouseRefused()
    {
        const QString path = m_session->install.path() + "/Other.prof";
        QVERIFY(WriteProfileFile(g_deviceConfig.profiles[0], "Other") == kStoreOk
                && QFile::rename(ProfileFilePath("Other"), path));
        // Stamps a different product into the file, so the import must be refused.
        QVERIFY(SetMouseName("Another Mouse", path));
        BoxWatcher watcher;
        m_window->importProfile(path);
        QCOMPARE(watcher.texts, QStringList{"The file is not match current mouse!"});
        // The refusal happens before anything is written into the profile folder.
        QVERIFY(!QFile::exists(ProfileFilePath("Other")));
    }

    void loadConfigFile_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("slotName");
        // An empty expected name means slot 0 keeps the name it had before the load.
        QTest::addColumn<QString>("expected");  // empty: nothing taken
        QTest::addColumn<bool>("listed");        // the name is a listed profile no slot shows
        QTest::newRow("own product") << "" << "Loaded" << "Loaded" << false;
        QTest::newRow("other product") << "Another Mouse" << "Loaded" << "" << false;
        // A name that would leave the profile folder is replaced by slot 0's default, "Profile 1".
        QTest::newRow("unsafe name becomes the slot's default") << "" << "../../x" << "Profile 1" << false;
        // Slot 1 shows "Profile 2" by default. Slot 0 keeps that name, and slot 1 takes another,
        // as the check at the end verifies.
        QTest::newRow("repeated name") << "" << "Profile 2" << "Profile 2" << false;
        // "Spare" is listed and has a file with pollrate 7. Slot 0 takes "Profile 1" instead, and
        // Spare's file keeps 7 rather than the loaded 2.
        QTest::newRow("listed profile no slot shows is spared") << "" << "Spare" << "Profile 1" << true;
    }
    void loadConfigFile()
    {
        QFETCH(QString, product);
        QFETCH(QString, slotName);
        QFETCH(QString, expected);
        QFETCH(bool, listed);
        // Pollrate 7 marks Spare's file so that an overwrite by the loaded profile, which has
        // pollrate 2, is detectable.
        ProfileRecord spare = g_deviceConfig.profiles[1];
        spare.pollrate = 7;
        if (listed) {
            QCOMPARE(WriteProfileFile(spare, slotName), kStoreOk);
            m_window->m_profileList << slotName;
            // Persists the list so that the load finds "Spare" already listed.
            m_window->saveProfileFileList();
        }
        const QString path = m_session->install.path() + "/saved.conf";
        // A copy of the live configuration, changed only in slot 0's name and pollrate.
        DeviceConfig saved = g_deviceConfig;
        saved.profileFiles[0] = slotName;
        saved.profiles[0].pollrate = 2;
        SaveConfigV2(saved, path);
        // Stamps either the current product or the row's other product.
        SetMouseName(product.isEmpty() ? GetCurrentProductName() : product, path);
        const QString before = g_deviceConfig.profileFiles[0];
        BoxWatcher watcher;
        m_window->loadConfigFile(path);
        QCOMPARE(g_deviceConfig.profileFiles[0], expected.isEmpty() ? before : expected);
        QCOMPARE(watcher.texts, QStringList());
        // Only when slot 0 is active does the simulated device's report rate show the loaded
        // pollrate 2.
        if (!expected.isEmpty() && g_deviceConfig.ProfileID == 0)
            QCOMPARE(SimReportRate(0), quint8(2));
        // The later slot of a repeated name takes a name of its own.
        QVERIFY(g_deviceConfig.profileFiles[1] != g_deviceConfig.profileFiles[0]);
        // A spared listed profile keeps its own file content.
        if (listed) {
            ProfileRecord onDisk;
            QCOMPARE(ReadProfileFile(onDisk, slotName), kStoreOk);
            QCOMPARE(onDisk.pollrate, quint8(7));
        }
    }

    // Export onto the profile's own file, by any spelling of its path: nothing is written
    // and nothing said; the file keeps the profile.
    void exportOntoItsOwnFile_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("same path") << "same";
        QTest::newRow("with ./") << "dot";
        QTest::newRow("symbolic link") << "link";
    }
    void exportOntoItsOwnFile()
    {
        QFETCH(QString, spelling);
        m_window->addProfile();
        const QString source = ProfileFilePath(slotName());
        // The slot's file must exist so there is content to compare.
        QVERIFY(EnsureSlotProfileFile(g_deviceConfig.ProfileID));
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QString path = source;
        if (spelling == "dot") {
            // The same file reached through a "/./" component.
            path = QFileInfo(source).absolutePath() + "/./" + QFileInfo(source).fileName();
        } else if (spelling == "link") {
            path = m_session->install.path() + "/link.prof";
            // A symbolic link in the install folder that points at the profile's own file.
            QVERIFY(QFile::link(source, path));
        }
        BoxWatcher watcher;
        m_window->exportProfile(path);
        QCOMPARE(watcher.texts, QStringList());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // A name typed without a suffix gets the filter's, so LOAD1 and import list the file.
    void savedFilesGetTheFilterSuffix_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("SAVE") << "SAVE" << "mycfg" << "mycfg.conf";
        // A typed name that already has a suffix keeps it and does not get ".conf".
        QTest::newRow("SAVE with a suffix") << "SAVE" << "my.cfg" << "my.cfg";
        QTest::newRow("export") << "export" << "shared" << "shared.prof";
    }
    void savedFilesGetTheFilterSuffix()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const QString folder = m_session->install.path() + "/out";
        QVERIFY(QDir().mkpath(folder));
        // Set once the dialog has been answered, so later timer ticks do nothing.
        bool answered = false;
        QTimer typist;
        // click() blocks while the modal file dialog runs, so a timer polls for the dialog, picks
        // the folder and name, and accepts it.
        connect(&typist, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || answered)
                return;
            answered = true;
            dialog->setDirectory(folder);
            dialog->selectFile(typed);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // Polls every 5 ms until the dialog is active.
        typist.start(5);
        BoxWatcher watcher;
        KestPushButton *pressed = button == "SAVE" ? m_window->m_pSaveButton : m_window->m_pExportButton;
        pressed->click();
        // Fails the row if no dialog was ever seen and answered.
        QVERIFY(answered);
        QCOMPARE(watcher.texts, QStringList());
        // Exactly one file is written, under the name with the filter's suffix added.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{written});
        QCOMPARE(GetMouseName(folder + "/" + written), GetCurrentProductName());
    }
};

QTEST_MAIN_HOLDING_LOCKS(ProfilesTest)
#include "tst_profiles.moc"
