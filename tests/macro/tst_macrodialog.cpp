// The macro editor on real widgets and real files: the list and its slots, save and load,
// step editing, the file operations and their messages.
#include "kestaction.h"
#include "kestgunsetdialog.h"
#include "keycodes.h"
#include "kestpushbutton.h"
#include "kesttreeitem.h"
#include "kesttreewidget.h"
#include "macrodialog.h"
#include "macrofixture.h"
#include "../debuglines.h"
#include "../refusal.h"
#include "../unprivileged.h"
#include "profilefiles.h"
#include "profileio.h"
#include "scale.h"
#include "stagedfile.h"
#include "../store/sizelimit.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

namespace {

// Evdev key codes for the 9 and B keys. The key events below pass each code plus 8 as the native
// scan code, the offset XKB keycodes have on Linux, so the dialog's capture reads them as it reads
// a real keyboard.
constexpr quint32 kEvdevKey9 = 10;
constexpr quint32 kEvdevKeyB = 48;

// The text of the box that refuses a name holding a character a file name cannot have, or a name
// that is "." or "..". It is compared word for word, so it must match the dialog's English source
// string exactly.
const char *const kForbiddenName =
    "A file name cannot hold / \\ : * ? \" < > | or a control character, nor be \".\" or \"..\".";

// Every file under folder, as paths below it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    // Hidden and system entries are included and subfolders walked, so a temporary or stray file
    // left anywhere under the folder shows up in a before-and-after comparison.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // Sorting makes two listings of the same files compare equal whatever order the iterator
    // walked them in.
    files.sort();
    return files;
}

// Writes the editor's rows as "type,DataH,DataL" triples joined by single spaces, the notation
// every comparison below uses. For example, a 3000 ms delay at the 10 ms unit is 300 units, which
// is 1×256+44, so it reads "6,1,44".
QString rows(const MacroDialog &dialog)
{
    QStringList parts;
    for (int r = 0; r < dialog.stepCount(); ++r) {
        const MacroStep s = dialog.stepAt(r);
        parts << QString("%1,%2,%3").arg(s.type).arg(s.dataH).arg(s.dataL);
    }
    return parts.join(" ");
}

// A real mouse press and release at the button's centre, so the button's own mouse handling runs
// rather than a direct call to its slot.
void click(KestPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

QByteArray bytesOf(const QString &path)
{
    QByteArray text;
    // ReadWholeFile's result is not checked: the caller gets whatever it left in text.
    ReadWholeFile(path, text);
    return text;
}

// The names in Config.ini's MACRO_LIST as its bytes hold them, in slot order.
QStringList listedInFile()
{
    // Reads Config.ini's raw bytes rather than going through QSettings, so the test sees what was
    // actually written to disk, not a cached value.
    const QByteArray text = bytesOf(ConfigIniPath());
    const int start = text.indexOf("[MACRO_LIST]\n");
    if (start < 0)
        return {};
    QStringList names;
    // Drops the header line itself, then walks the lines of the section until a blank line or the
    // next "[" header ends it.
    for (const QByteArray &line : text.mid(start).split('\n').mid(1)) {
        if (line.isEmpty() || line.startsWith('['))
            break;
        // Takes the text after the first '='. On a line with no '=', indexOf gives -1 and mid(0)
        // takes the whole line.
        const QByteArray name = line.mid(line.indexOf('=') + 1);
        // Keys with empty values (freed slots) are left out, so the result lists only the names
        // that are present.
        if (!name.isEmpty())
            names << QString::fromUtf8(name);
    }
    return names;
}

// The texts of the list widget's rows, top to bottom, as the user sees them. Tests compare this
// against what Config.ini holds.
QStringList listRows(const MacroDialog &dialog)
{
    QStringList names;
    for (int row = 0; row < dialog.m_pList->count(); ++row)
        names << dialog.m_pList->item(row)->text();
    return names;
}

// Writes a macro file through the program's own writer. A non-negative count then overwrites
// Setting/Count, so a file's Count can be made to disagree with the steps it holds.
void writeMacro(const QString &name, const QVector<MacroStep> &steps, int count = -1)
{
    MacroFile macro;
    macro.steps = steps;
    // On failure QVERIFY returns from this helper only; the calling test goes on and fails at its
    // next check.
    QVERIFY(!WriteMacroFile(name, macro).isEmpty());
    if (count >= 0)
        QSettings(MacroFilePath(name), QSettings::IniFormat).setValue("Setting/Count", count);
}

// Every macro of the list ticked in BATCH mode and exported into `folder`: the boxes' texts.
QStringList exportAllInBatch(const QString &folder)
{
    // A dialog of its own, so the batch ticks and the export start from the list as Config.ini
    // holds it.
    MacroDialog dialog(nullptr);
    // Ticks the BATCH check box, which turns the list's rows into check boxes. itemWidget then
    // returns those boxes for the loop below to tick.
    dialog.m_pBatchCheck->click();
    for (int row = 0; row < dialog.m_pList->count(); ++row)
        qobject_cast<QCheckBox *>(dialog.m_pList->itemWidget(dialog.m_pList->item(row)))->setChecked(true);
    // Created after the dialog is built, so texts collects only the boxes the export shows.
    Boxes boxes;
    dialog.exportCheckedMacros(folder);
    return boxes.texts;
}

// Answers the gun-set dialog once it is up: the name typed, Yes pressed.
void answerGunSet(const QString &name)
{
    // Armed before GUN SET is clicked, because that click opens the gun-set dialog modally and
    // does not return until it closes. The timer fires inside the modal loop.
    QTimer::singleShot(20, [name] {
        auto *gun = qobject_cast<KestGunsetDialog *>(QApplication::activeModalWidget());
        // The modal dialog may not be up yet when the timer fires. The lambda then re-arms itself
        // every 20 ms until it finds the dialog.
        if (!gun) {
            answerGunSet(name);
            return;
        }
        gun->fileNameEdit->setText(name);
        // The Yes button is found by its object name, so renaming "msgBoxYesBtn" in the dialog
        // breaks every gun-set test.
        QTest::mouseClick(gun->findChild<QToolButton *>("msgBoxYesBtn"), Qt::LeftButton);
    });
}

// Every file under folder with its bytes, by path below it.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Pairs each relative path from filesUnder with its bytes, so a whole tree can be compared
    // before and after in one QCOMPARE.
    for (const QString &file : filesUnder(folder))
        files.insert(file, bytesOf(QDir(folder).filePath(file)));
    return files;
}

// Every macro file's bytes, by file name.
QMap<QString, QByteArray> macroFiles()
{
    QMap<QString, QByteArray> files;
    // The MacroDB folder is found as the directory of any macro's path. "x" only serves to build
    // such a path.
    const QDir folder = QFileInfo(MacroFilePath("x")).absoluteDir();
    // Only the folder's top-level files are read. A file that cannot be opened is left out of the
    // map instead of failing.
    for (const QString &file : folder.entryList(QDir::Files)) {
        QFile f(folder.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            files.insert(file, f.readAll());
    }
    return files;
}

// The same triple notation as rows(), but read from the macro's file, so a file and the editor can
// be compared directly.
QString fileRows(const QString &name)
{
    QStringList parts;
    for (const MacroStep &s : ReadMacroFile(name).steps)
        parts << QString("%1,%2,%3").arg(s.type).arg(s.dataH).arg(s.dataL);
    return parts.join(" ");
}

// A press and release on the list row that shows name, as a user clicks it.
void clickListRow(MacroDialog &dialog, const QString &name)
{
    for (int row = 0; row < dialog.m_pList->count(); ++row) {
        QListWidgetItem *item = dialog.m_pList->item(row);
        if (item->text() == name) {
            // Clicks the centre of the row's visual rectangle on the viewport, so the selection
            // change goes through the mouse path a user takes.
            QTest::mouseClick(dialog.m_pList->viewport(), Qt::LeftButton, {},
                              dialog.m_pList->visualItemRect(item).center());
            return;
        }
    }
    // Fails the calling test when no row shows the name. QFAIL only returns from this helper.
    QFAIL(qPrintable("no row " + name));
}

} // namespace

// Each slot builds a MacroFixture for its settings and macro list, then drives a real MacroDialog
// through its widgets or public slots, checking the widgets, the files and the boxes that were
// shown.
class MacroDialogTest : public QObject {
    Q_OBJECT

private slots:
    void newNumbersAndReusesSlots()
    {
        // Slots 0 to 2 hold name_1, keep and name_3. "keep" has no file.
        MacroFixture fixture({}, {{"MACRO_LIST/0", "name_1"}, {"MACRO_LIST/1", "keep"}, {"MACRO_LIST/2", "name_3"}});
        writeMacro("name_1", {});
        writeMacro("name_3", {});
        MacroDialog dialog(nullptr);
        // "keep" is removed after the dialog has read the list, so NEW must find slot 1 free in
        // the list as it stands now, not as the dialog loaded it.
        RemoveFromMacroList("keep");
        click(dialog.m_pNewButton);
        // NEW takes the lowest free slot, 1, and the lowest unused number: name_1 and name_3 are
        // taken, so the name is name_2.
        QCOMPARE(GetMacroListEntry(1), QString("name_2"));
        QCOMPARE(dialog.currentListName(), QString("name_2"));
        QVERIFY(FileExists(MacroFilePath("name_2")));
        // The new macro opens with a default delay of 10.
        QCOMPARE(dialog.m_pDefaultDelayEdit->text(), QString("10"));
    }

    void fiftyMacros()
    {
        QVariantMap config;
        // Fills all kMacroListSize slots. The count of 50 checked below fixes that size.
        for (int i = 0; i < kMacroListSize; ++i)
            config.insert(QString("MACRO_LIST/%1").arg(i), QString("m%1").arg(i));
        MacroFixture fixture({}, config);
        MacroDialog dialog(nullptr);
        QCOMPARE(dialog.m_pList->count(), 50);
        Boxes boxes;
        click(dialog.m_pNewButton);
        QCOMPARE(boxes.texts, QStringList{"TOO MANY MACROS TO BE CREATE!"});
        // Import refuses too, instead of leaving a file no slot names.
        QTemporaryDir outside;
        const QString source = outside.filePath("extra.MSMACRO");
        // The smallest file the import takes: a Setting group with Count 0 and no steps.
        QSettings(source, QSettings::IniFormat).setValue("Setting/Count", 0);
        dialog.importMacros({source});
        // The import adds one more box with the same text; the NEW box stays first in texts.
        QCOMPARE(boxes.texts.size(), 2);
        QCOMPARE(boxes.texts.last(), QString("TOO MANY MACROS TO BE CREATE!"));
        QVERIFY(!FileExists(MacroFilePath("extra")));
    }

    // Save then load gives back the editor's rows; skipped file steps leave empty rows.
    void saveAndLoad()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        writeMacro("m", {});
        MacroDialog dialog(nullptr);
        // A left press, stored in the table as type 129 with DataL 1 for button index 0. The -1
        // position appends after the current row.
        dialog.InsertMouseButtonStep(0, false, -1);
        // A left move of 120 is stored as DataL 136, which is 256−120. Up 1 on the next line is
        // DataH 255, which is 256−1.
        dialog.InsertMoveStep(kMoveLeft, 120, -1);
        dialog.InsertMoveStep(kMoveUp, 1, -1);
        // 3000 ms is 300 units of 10 ms, which is 1×256+44. Hence "6,1,44".
        dialog.InsertDelayStep(3000);
        dialog.InsertMouseButtonStep(0, true, -1);
        const QString built = rows(dialog);
        QCOMPARE(built, QString("129,0,1 2,0,136 2,255,0 6,1,44 1,0,1"));
        QString name = "m";
        QVERIFY(dialog.SaveMacroFile(name));
        // SaveMacroFile takes the name by reference and leaves the file's full path in it.
        QCOMPARE(name, MacroFilePath("m"));
        const MacroFile file = ReadMacroFile("m");
        QCOMPARE(int(file.steps[0].type), 1);  // a table press is a file press
        QCOMPARE(int(file.steps[4].type), 129);
        // The table is emptied first, so the rows compared next can only have come from the file.
        dialog.ClearStepTable();
        dialog.LoadMacroFile();
        QCOMPARE(rows(dialog), built);
        // After a load, the last row is the current one.
        QCOMPARE(dialog.currentRow(), 4);

        // The file's own step numbering. Type 9 is a step the loader skips.
        writeMacro("m", {{9, 0, 0}, {1, 0, 3}, {132, 0, 4}, {9, 0, 0}});
        dialog.LoadMacroFile();
        QCOMPARE(dialog.stepCount(), 3);  // two empty rows, then the key; the last skip leaves none
        QCOMPARE(dialog.m_pModel->index(0, 0).data().toString(), QString());
        // The first two rows are empty strings, so they add no spaces. The fields from index 2 on
        // are therefore the key row alone.
        QCOMPARE(rows(dialog).section(' ', 2), QString("132,0,4"));

        // A huge Count builds no more than 63 rows.
        QSettings big(MacroFilePath("m"), QSettings::IniFormat);
        // Only 70 Map entries exist behind a Count of 1000000. The load stops at the 63-row limit
        // rather than at Count or at the entries present.
        for (int i = 0; i < 70; ++i)
            big.setValue(QString("Setting/Map_%1").arg(i), 6);
        big.setValue("Setting/Count", 1000000);
        big.sync();
        dialog.LoadMacroFile();
        QCOMPARE(dialog.stepCount(), 63);
    }

    void failedWriteIsReported()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        // A file where the folder should be: nothing can be written into MacroDB.
        QFile blocker(GetConfigDir() + "/MacroDB");
        // The blocker is checked on its own first, so the failures that follow are known to come
        // from the missing folder.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(WriteMacroFile("m", MacroFile()).isEmpty());
        MacroDialog dialog(nullptr);
        Boxes boxes;
        click(dialog.m_pNewButton);
        QCOMPARE(boxes.texts, QStringList{"The file could not be written."});
        // The list has 50 slots; 49 empty ones means all but the first are still free.
        QCOMPARE(ReadMacroList().count(QString()), 49);  // no slot taken
        // SAVE hits the same blocked folder and shows a second box.
        click(dialog.m_pSaveButton);
        QCOMPARE(boxes.texts.size(), 2);
    }

    // Config.ini refuses the new slot: the box, and the list shows only what the file holds;
    // the next new macro is listed in the file and the list alike.
    void refusedListWriteKeepsTheList()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        writeMacro("m", {});
        QByteArray before;
        QVERIFY(ReadWholeFile(ConfigIniPath(), before));
        MacroDialog dialog(nullptr);
        Boxes boxes;
        const QString config = ConfigIniPath();
        // The hook makes the sync of Config.ini, and of no other file, report failure. It is
        // cleared right after the click, so later writes go through.
        SetSyncFailsForTesting([config](const QString &target) { return target == config; });
        click(dialog.m_pNewButton);
        SetSyncFailsForTesting({});
        QCOMPARE(boxes.texts, QStringList{"The file could not be written."});
        QCOMPARE(listRows(dialog), QStringList{"m"});
        // Config.ini is byte for byte as before, so a failed write leaves no half-written list
        // behind.
        QCOMPARE(bytesOf(ConfigIniPath()), before);

        click(dialog.m_pNewButton);
        // The second NEW shows no box: texts still holds only the first failure.
        QCOMPARE(boxes.texts.size(), 1);
        const QStringList shown = listRows(dialog);
        QCOMPARE(shown.size(), 2);
        // The widget and the file agree on both names, in the same order.
        QCOMPARE(listedInFile(), shown);
    }

    void stepEditing()
    {
        MacroFixture fixture({{"PROFILE/MinDelay", 0}}, {{"MACRO_LIST/0", "m"}});
        writeMacro("m", {{6, 0, 1}, {2, 251, 0}, {1, 0, 1}});
        MacroDialog dialog(nullptr);
        // The profile's MinDelay is 0, yet the editor's floor is 10 ms.
        QCOMPARE(dialog.minDelay(), 10);  // MinDelay 0 in the description
        // EnableButtonsSignal carries false when editing locks the other buttons and true when
        // SAVE releases them. The spy records both in order.
        QSignalSpy lock(&dialog, &MacroDialog::EnableButtonsSignal);
        dialog.m_pTable->selectRow(0);
        // NoUpdate moves the current index without touching the selection. EDIT and the step
        // fields act on the current row.
        dialog.m_pSelection->setCurrentIndex(dialog.m_pModel->index(0, 0), QItemSelectionModel::NoUpdate);
        click(dialog.m_pEditButton);
        QCOMPARE(lock.takeFirst().at(0).toBool(), false);
        QVERIFY(dialog.isEditMode());
        QCOMPARE(dialog.m_pStepDelayEdit->text(), QString("10"));
        dialog.m_pStepDelayEdit->setText("95");
        // 95 ms is 9 units, since the division truncates. 3000 ms is 300 units, "6,1,44". Each
        // text change is written to the row at once.
        QCOMPARE(rows(dialog).section(' ', 0, 0), QString("6,0,9"));
        dialog.m_pStepDelayEdit->setText("3000");
        QCOMPARE(rows(dialog).section(' ', 0, 0), QString("6,1,44"));

        dialog.m_pSelection->setCurrentIndex(dialog.m_pModel->index(1, 0), QItemSelectionModel::NoUpdate);
        // The stored {2, 251, 0} reads as MOVE UP 5, since 256−251 is 5.
        QCOMPARE(dialog.m_pStepMoveButton->buttonText(), QString("MOVE UP"));
        QCOMPARE(dialog.m_pStepDistanceEdit->text(), QString("5"));
        dialog.m_pStepDistanceEdit->setText("500");  // clamped to 120, never a wrapped byte
        // Up 120 is DataH 136, which is 256−120.
        QCOMPARE(rows(dialog).section(' ', 1, 1), QString("2,136,0"));
        dialog.m_pMoveActions[kMoveRight]->trigger();
        // Switching to right keeps the distance of 120, moves it to DataL and stores it unsigned.
        QCOMPARE(rows(dialog).section(' ', 1, 1), QString("2,0,120"));

        dialog.m_pSelection->setCurrentIndex(dialog.m_pModel->index(2, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(dialog.m_pStepMouseButton->buttonText(), QString("LEFT CLICK"));
        dialog.m_pButtonActions[2]->trigger();  // RIGHT CLICK: only DataL changes
        // Type and DataH keep the table's press form. DataL 2 is the button chosen.
        QCOMPARE(rows(dialog).section(' ', 2, 2), QString("129,0,2"));

        click(dialog.m_pSaveButton);
        QVERIFY(!dialog.isEditMode());
        QCOMPARE(lock.takeLast().at(0).toBool(), true);
        const MacroFile file = ReadMacroFile("m");
        // On SAVE, the table's press type 129 is written as the file's type 1.
        QCOMPARE(int(file.steps[2].type), 1);
        // The 3000 ms typed above reached the file as DataL 44, its low byte.
        QCOMPARE(int(file.steps[0].dataL), 44);
    }

    // EDIT on a key step takes the key typed, as the key dialogs do, and refuses as they do a
    // key the mouse has no usage for: the step keeps the key chosen before.
    void keyStepTakesTypedKeys()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        // File steps: a press and a release of key usage 4.
        writeMacro("m", {{kStepKeyPress, 0, 4}, {kStepKeyRelease, 0, 4}});  // A
        MacroDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.m_pTable->selectRow(0);
        dialog.m_pSelection->setCurrentIndex(dialog.m_pModel->index(0, 0), QItemSelectionModel::NoUpdate);
        click(dialog.m_pEditButton);
        // EDIT on a key step starts capturing the keyboard. The B events below are sent to the
        // window handle, so they pass through that capture as real keys would.
        QVERIFY(dialog.hasKeyboardHook());
        QCOMPARE(dialog.m_pStepKeyButton->buttonText(), QString("A"));
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_B, Qt::NoModifier, kEvdevKeyB + 8, 0, 0, "b");
            QCoreApplication::sendEvent(dialog.windowHandle(), &key);
        }
        // Only the edited press row takes B's usage, 5, in the table's press type 132. The release
        // row keeps A's 4.
        QCOMPARE(rows(dialog), QString("132,0,5 4,0,4"));
        QCOMPARE(dialog.m_pStepKeyButton->buttonText(), QString("B"));

        // Windows' Alt + Print Screen, scan code 84, which no key here sends: handed on as the
        // capture hands on a key, its Alt flag already cleared.
        dialog.OnCaptureKey(84, 0);
        // Rows and button text are unchanged: the unsupported key was refused.
        QCOMPARE(rows(dialog), QString("132,0,5 4,0,4"));
        QCOMPARE(dialog.m_pStepKeyButton->buttonText(), QString("B"));
        click(dialog.m_pSaveButton);
        // The file gets the same rows as the editor.
        QCOMPARE(fileRows("m"), QString("132,0,5 4,0,4"));
    }

    // A stored distance opens as stored, past what typing allows; typing stays bounded.
    void storedDistanceShown_data()
    {
        QTest::addColumn<int>("dataH");
        QTest::addColumn<int>("dataL");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("distance");
        // A stored byte above 120 reads as up or left, with distance 256 minus the byte: 256−121
        // is 135 and 256−200 is 56. A byte of 120 or less reads as down or right with the byte
        // itself as the distance.
        QTest::newRow("up 135") << 121 << 0 << "MOVE UP" << "135";
        QTest::newRow("left 135") << 0 << 121 << "MOVE LEFT" << "135";
        QTest::newRow("left 56") << 0 << 200 << "MOVE LEFT" << "56";
        QTest::newRow("down 120") << 120 << 0 << "MOVE DOWN" << "120";
    }
    void storedDistanceShown()
    {
        QFETCH(int, dataH);
        QFETCH(int, dataL);
        QFETCH(QString, direction);
        QFETCH(QString, distance);
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        writeMacro("m", {{2, quint8(dataH), quint8(dataL)}});
        MacroDialog dialog(nullptr);
        dialog.m_pTable->selectRow(0);
        dialog.m_pSelection->setCurrentIndex(dialog.m_pModel->index(0, 0), QItemSelectionModel::NoUpdate);
        click(dialog.m_pEditButton);
        QCOMPARE(dialog.m_pStepMoveButton->buttonText(), direction);
        QCOMPARE(dialog.m_pStepDistanceEdit->text(), distance);
        // Opening the editor leaves the stored bytes as they are, even past the typed limit of
        // 120.
        QCOMPARE(rows(dialog), QString("2,%1,%2").arg(dataH).arg(dataL));
        dialog.m_pStepDistanceEdit->selectAll();
        // Typed keystrokes go through the field's validator, which caps the text at 120.
        QTest::keyClicks(dialog.m_pStepDistanceEdit, "500");
        QCOMPARE(dialog.m_pStepDistanceEdit->text(), QString("120"));
    }

    // A number typed into one of the editor's fields goes on within the field's range, however
    // its validator let the text stand: into the file (LOOPS TIME, default delay) and into the
    // rows (the default delay a tree click inserts, a step's delay and distance, a tree row's
    // distance). The unit is 10 ms; the macro holds a delay of 10 ms and MOVE UP 5. Once SAVE
    // has taken it, the field shows the number that went on.
    void typedNumbersKeptInRange_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("shown");
        // Each row holds the typed text, the LoopTime written to the file, and the field's text
        // after SAVE. 0 and empty become 1; anything above 255 becomes 255.
        const char *const loops[][3] = {{"0", "1", "1"},       {"1", "1", "1"},     {"255", "255", "255"},
                                        {"256", "255", "255"}, {"300", "255", "255"}, {"", "1", "1"}};
        for (const auto &row : loops)
            QTest::addRow("loop count '%s'", row[0]) << "loopCountEdit" << row[0] << row[1] << row[2];
        // The file's DefaultDelay, then the delay a tree click inserted.
        const char *const defaults[][3] = {{"0", "0 6,0,0", "0"},
                                           {"1", "1 6,0,0", "1"},
                                           {"65535", "65535 6,25,153", "65535"},
                                           {"65536", "65535 6,25,153", "65535"},
                                           {"99999", "65535 6,25,153", "65535"},
                                           {"", "0 6,0,0", "0"}};
        for (const auto &row : defaults)
            QTest::addRow("default delay '%s'", row[0]) << "defaultDelayEdit" << row[0] << row[1] << row[2];
        // The step delay's floor is the profile's 10 ms, one unit. 0 and empty therefore give
        // "6,0,1" and show "10" after SAVE.
        const char *const delays[][3] = {{"0", "6,0,1", "10"},           {"10", "6,0,1", "10"},
                                         {"65535", "6,25,153", "65535"}, {"65536", "6,25,153", "65535"},
                                         {"99999", "6,25,153", "65535"}, {"", "6,0,1", "10"}};
        for (const auto &row : delays)
            QTest::addRow("step delay '%s'", row[0]) << "stepDelayEdit" << row[0] << row[1] << row[2];
        // Distances run from 1 to 120 on MOVE UP: 1 is DataH 255 and 120 is 136. Each row is
        // checked twice, on the step editor's field and on the tree's MOVE UP row.
        const char *const distances[][3] = {{"0", "2,255,0", "1"},     {"1", "2,255,0", "1"},
                                            {"120", "2,136,0", "120"}, {"121", "2,136,0", "120"},
                                            {"300", "2,136,0", "120"}, {"", "2,255,0", "1"}};
        for (const auto &row : distances) {
            QTest::addRow("step distance '%s'", row[0]) << "stepDistanceEdit" << row[0] << row[1] << row[2];
            QTest::addRow("tree distance '%s'", row[0]) << "distanceEdit" << row[0] << row[1] << row[2];
        }
    }
    void typedNumbersKeptInRange()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(QString, shown);
        // MinDelay 10 sets the step delay floor the rows above expect.
        MacroFixture fixture({{"PROFILE/MinDelay", 10}}, {{"MACRO_LIST/0", "m"}});
        // Row 0 is a delay of one unit (10 ms); row 1 is MOVE UP 5 (DataH 251).
        writeMacro("m", {{kStepDelay, 0, 1}, {kStepMove, 251, 0}});
        MacroDialog dialog(nullptr);
        const bool stepField = field.startsWith("step");
        if (stepField) {
            // Step fields only edit the current row while EDIT is on, so the row matching the
            // field is made current and EDIT pressed first.
            const int row = field == "stepDelayEdit" ? 0 : 1;
            dialog.m_pTable->selectRow(row);
            dialog.m_pSelection->setCurrentIndex(dialog.m_pModel->index(row, 0), QItemSelectionModel::NoUpdate);
            click(dialog.m_pEditButton);
        }
        // The tree inserts a delay after its step only when the default-delay mode is on.
        if (field == "defaultDelayEdit")
            dialog.m_pDefaultDelayCheck->click();  // a tree click inserts the default delay
        // The tree row's distance field is taken from its KestTreeItem, not found by object name
        // like the others.
        QLineEdit *edit = field == "distanceEdit" ? dialog.m_pMoveRows[kMoveUp]->distanceEdit()
                                                  : dialog.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->selectAll();
        // The field is emptied first, so the empty-typed rows test a truly empty field.
        edit->del();
        QTest::keyClicks(edit, typed);
        // A press on the tree's MOVE UP row appends a move at index 2 and, with the default delay
        // on, a delay at index 3. This is how the tree's distance and the default delay reach the
        // rows.
        if (field == "distanceEdit" || field == "defaultDelayEdit")
            emit dialog.m_pMoveRows[kMoveUp]->KestMousePressed();
        if (stepField)
            QCOMPARE(rows(dialog).section(' ', field == "stepDelayEdit" ? 0 : 1).section(' ', 0, 0), result);
        if (field == "distanceEdit")
            QCOMPARE(rows(dialog).section(' ', 2), result);
        click(dialog.m_pSaveButton);
        const QSettings file(MacroFilePath("m"), QSettings::IniFormat);
        if (field == "loopCountEdit")
            QCOMPARE(file.value("Setting/LoopTime").toString(), result);
        if (field == "defaultDelayEdit")
            QCOMPARE(file.value("Setting/DefaultDelay").toString() + " " + rows(dialog).section(' ', 3), result);
        QCOMPARE(edit->text(), shown);
    }

    // A clamp is logged once for the value handed on, not for each text on the way: typing
    // 99999 into a step's delay passes 9, below its 10 ms. The value goes on when SAVE is
    // pressed or another row is chosen; that row's stored distance of 135, past what typing
    // allows, was not typed and is neither clamped nor logged.
    void oneClampLinePerValue_data()
    {
        QTest::addColumn<bool>("otherRow");
        QTest::newRow("then SAVE") << false;
        QTest::newRow("then another row, then SAVE") << true;
    }
    void oneClampLinePerValue()
    {
        QFETCH(bool, otherRow);
        MacroFixture fixture({{"PROFILE/MinDelay", 10}}, {{"MACRO_LIST/0", "m"}});
        MacroFile macro;
        // DataH 121 is MOVE UP 135, past the 120 typing allows. The delay is one unit.
        macro.steps = {{kStepMove, 121, 0}, {kStepDelay, 0, 1}};
        macro.loopTime = 1;  // nothing else to clamp
        QVERIFY(!WriteMacroFile("m", macro).isEmpty());
        MacroDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The last row, the delay, is current after the load, so EDIT opens it.
        QCOMPARE(dialog.currentRow(), 1);
        click(dialog.m_pEditButton);
        // EDIT puts focus on the delay field. The key events sent to the window below reach it
        // through that focus.
        QCOMPARE(QApplication::focusWidget(), dialog.m_pStepDelayEdit);
        dialog.m_pStepDelayEdit->selectAll();
        // Turns on debug output for the veskaro categories only while the keys are typed. The
        // rules are cleared again after the lines are taken.
        QLoggingCategory::setFilterRules("veskaro.*.debug=true");
        DebugLines lines;
        // Five presses of 9 leave the texts 9, 99, 999, 9999 and 99999. The first, 9, is below the
        // 10 ms floor, yet must not produce a log line.
        for (int i = 0; i < 5; ++i) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, Qt::Key_9, Qt::NoModifier, kEvdevKey9 + 8, 0, 0, "9");
                QCoreApplication::sendEvent(dialog.windowHandle(), &key);
            }
        }
        QCOMPARE(dialog.m_pStepDelayEdit->text(), QString("99999"));
        if (otherRow) {
            // Choosing another row hands on the typed delay. That row's distance field shows its
            // stored 135 without clamping it.
            dialog.m_pSelection->setCurrentIndex(dialog.m_pModel->index(0, 0), QItemSelectionModel::NoUpdate);
            QCOMPARE(dialog.m_pStepDistanceEdit->text(), QString("135"));
        }
        click(dialog.m_pSaveButton);
        QStringList clamps = lines.take().filter("out of range");
        QLoggingCategory::setFilterRules(QString());
        // Exactly one clamp line: for 99999, handed on once, whether by the row change or by SAVE.
        QCOMPARE(clamps, QStringList{"veskaro.macro: stepDelayEdit 99999 out of range, clamped to 65535"});
        // The move keeps its 121; the delay is 65535 ms, which is 6553 units (25×256+153).
        QCOMPARE(fileRows("m"), QString("2,121,0 6,25,153"));
    }

    void moveAndDeleteRows()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        writeMacro("m", {{6, 0, 1}, {6, 0, 2}, {6, 0, 3}});
        MacroDialog dialog(nullptr);
        // The last loaded row is current.
        QCOMPARE(dialog.currentRow(), 2);
        // MOVE DOWN on the last row changes nothing.
        click(dialog.m_pMoveDownButton);
        QCOMPARE(rows(dialog), QString("6,0,1 6,0,2 6,0,3"));
        // TOP moves the current row to index 0, and the current row follows it.
        click(dialog.m_pTopButton);
        QCOMPARE(rows(dialog), QString("6,0,3 6,0,1 6,0,2"));
        QCOMPARE(dialog.currentRow(), 0);
        click(dialog.m_pMoveUpButton);
        QCOMPARE(rows(dialog), QString("6,0,3 6,0,1 6,0,2"));
        // BOTTOM returns 6,0,3 to the end. DELETE then removes it, and the new last row becomes
        // current.
        click(dialog.m_pBottomButton);
        click(dialog.m_pDeleteStepButton);
        QCOMPARE(rows(dialog), QString("6,0,1 6,0,2"));
        QCOMPARE(dialog.currentRow(), 1);
    }

    // Tree insertions: a pair with its delays after the current row, and never past 63 rows.
    void commandTree()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        writeMacro("m", {{6, 0, 9}});
        MacroDialog dialog(nullptr);
        dialog.m_pDefaultDelayCheck->click();
        // The default-delay check sets delay type 2. GUN SET below expects type 1, recorded
        // delays.
        QCOMPARE(dialog.delayType(), 2);
        dialog.m_pDefaultDelayEdit->setText("30");
        QTreeWidgetItem *left = dialog.m_pTreeRows[0];
        // The first click on a tree row only opens it; no step is added.
        dialog.TreeitemClick(left, 0);  // opens the row
        QCOMPARE(dialog.stepCount(), 1);
        dialog.TreeitemClick(left, 0);
        // A left click from the tree is a press, a delay, a release and a delay, inserted after
        // the current row. 30 ms is 3 units.
        QCOMPARE(rows(dialog), QString("6,0,9 129,0,1 6,0,3 1,0,1 6,0,3"));
        dialog.m_pMoveRows[kMoveUp]->distanceEdit()->setText("7");
        emit dialog.m_pMoveRows[kMoveUp]->KestMousePressed();
        // Up 7 is DataH 249, which is 256−7, followed by its default delay.
        QCOMPARE(rows(dialog).section(' ', 5), QString("2,249,0 6,0,3"));
        while (dialog.stepCount() < 62)
            dialog.InsertDelayStep(10);
        // At 62 rows, the four rows of a click would pass 63, so none of them is inserted.
        dialog.TreeitemClick(left, 0);  // four rows would not fit
        QCOMPARE(dialog.stepCount(), 62);
        dialog.InsertDelayStep(10);
        // Single delays still fit up to 63. The second insert is refused.
        dialog.InsertDelayStep(10);
        QCOMPARE(dialog.stepCount(), 63);
    }

    void renameMacro_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");  // empty: refused, with this box
        QTest::addColumn<QString>("refusal");
        QTest::newRow("free name") << "fresh" << "fresh" << "";
        // "def" and "def_2" both exist, so a clash takes the next free number, 3.
        QTest::newRow("clash") << "def" << "def_3" << "";
        QTest::newRow("empty") << "" << "" << "Please input file name.";
        QTest::newRow("leaves the folder") << "../x" << "" << kForbiddenName;
    }
    void renameMacro()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(QString, refusal);
        // Profile slot 0's file is named P. Its button 0 uses the macro "old".
        MacroFixture fixture({}, {{"MACRO_LIST/0", "old"}, {"MACRO_LIST/1", "def"}, {"Config/FileName_0", "P"}});
        writeMacro("old", {{6, 0, 1}});
        writeMacro("def", {});
        writeMacro("def_2", {});
        ProfileRecord record;
        // Button 0 of profile file P runs macro "old". A rename must rewrite this file.
        record.buttonInfo[0].Fun = 200;
        record.buttonInfo[0].macroname = "old";
        QCOMPARE(WriteProfileFile(record, "P"), kStoreOk);
        g_deviceConfig.profileFiles[0] = "P";
        // The in-memory profile 2 also names "old"; the rename must update it as well.
        g_deviceConfig.profiles[2].buttonInfo[3].macroname = "old";
        MacroDialog dialog(nullptr);
        // Rename acts on the list's current row.
        dialog.m_pList->setCurrentRow(0);
        dialog.m_pNameEdit->setText(typed);
        Boxes boxes;
        click(dialog.m_pRenameButton);
        if (result.isEmpty()) {
            QCOMPARE(boxes.texts, QStringList{refusal});
            QCOMPARE(GetMacroListEntry(0), QString("old"));
            QVERIFY(FileExists(MacroFilePath("old")));
            return;
        }
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(GetMacroListEntry(0), result);
        QCOMPARE(dialog.m_pList->item(0)->text(), result);
        // On success the old file is gone and its step now sits under the new name.
        QVERIFY(!FileExists(MacroFilePath("old")));
        QCOMPARE(ReadMacroFile(result).steps.size(), 1);
        QCOMPARE(g_deviceConfig.profiles[2].buttonInfo[3].macroname, result);
        ProfileRecord stored;
        ReadProfileFile(stored, "P");
        QCOMPARE(stored.buttonInfo[0].macroname, result);
    }

    void deleteMacro()
    {
        // The only macro sits in slot 3, so the delete must clear that slot and not slot 0.
        MacroFixture fixture({}, {{"MACRO_LIST/3", "only"}});
        writeMacro("only", {{6, 0, 1}});
        MacroDialog dialog(nullptr);
        // The macro was loaded on opening, so DELETE acts on it without a click.
        QCOMPARE(dialog.stepCount(), 1);
        click(dialog.m_pDeleteMacroButton);
        QCOMPARE(dialog.m_pList->count(), 0);
        QCOMPARE(dialog.stepCount(), 0);
        QVERIFY(!FileExists(MacroFilePath("only")));
        QCOMPARE(GetMacroListEntry(3), QString());
        // START with no macro only swaps the buttons; nothing is captured or locked.
        QSignalSpy lock(&dialog, &MacroDialog::EnableButtonsSignal);
        // No macro is left to record into.
        click(dialog.m_pStartButton);
        QVERIFY(!dialog.hasKeyboardHook());
        QCOMPARE(lock.count(), 0);
    }

    // Whatever refilled or changed the list, DELETE and SAVE act on the macro the editor shows;
    // each other macro file stays byte for byte as it was.
    void actionsTakeTheShownMacro_data()
    {
        QTest::addColumn<QString>("refill");
        QTest::addColumn<bool>("save");       // else DELETE (macro)
        QTest::addColumn<QString>("target");  // the one file deleted or written
        // Each case pairs a way of refilling or changing the list with the macro that must be in
        // the editor afterwards.
        const struct {
            const char *refill;
            const char *target;
        } cases[] = {{"batch on and off", "m02"},
                     {"batch import", "m02"},
                     {"import, batch on and off", "extra"},
                     {"rename, batch on and off", "renamed"},
                     {"delete, batch on and off", "imported_one"},
                     {"gun set in batch", "recoil"},
                     {"language change in batch", "m02"},
                     {"shown macro unlisted, batch on and off", "Copy Paste"},  // the first row loaded
                     {"drag from row to row", "imported_one"}};                 // the row pressed
        // Every case runs twice, once ending in DELETE and once in SAVE.
        for (const auto &c : cases) {
            QTest::newRow(qPrintable(QString("%1, DELETE").arg(c.refill))) << c.refill << false << c.target;
            QTest::newRow(qPrintable(QString("%1, SAVE").arg(c.refill))) << c.refill << true << c.target;
        }
    }
    void actionsTakeTheShownMacro()
    {
        QFETCH(QString, refill);
        QFETCH(bool, save);
        QFETCH(QString, target);
        // Three macros of 3, 4 and 2 steps, so a load of the wrong file shows in stepCount as well
        // as in the name.
        MacroFixture fixture({}, {{"MACRO_LIST/0", "Copy Paste"}, {"MACRO_LIST/1", "m02"}, {"MACRO_LIST/2", "imported_one"}});
        writeMacro("Copy Paste", {{6, 0, 1}, {6, 0, 2}, {6, 0, 3}});
        writeMacro("m02", {{6, 0, 11}, {6, 0, 12}, {6, 0, 13}, {6, 0, 14}});
        writeMacro("imported_one", {{6, 0, 21}, {6, 0, 22}});
        QTemporaryDir outside;
        // An outside file to import: two delays, DataL 31 and 32.
        const QString extra = outside.filePath("extra.MSMACRO");
        {
            QSettings file(extra, QSettings::IniFormat);
            file.setValue("Setting/Count", 2);
            for (int i = 0; i < 2; ++i) {
                file.setValue(QString("Setting/Map_%1").arg(i), 6);
                file.setValue(QString("Setting/DataH_%1").arg(i), 0);
                file.setValue(QString("Setting/DataL_%1").arg(i), 31 + i);
            }
        }
        // Resets the language when the slot returns, even through a failed QCOMPARE, so later
        // tests start in language 0.
        struct Restore {
            ~Restore() { g_langId = 0; }
        } restore;
        MacroDialog dialog(nullptr);
        // A known size, so rows are on screen where the clicks and the drag land.
        dialog.resize(665, 467);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A real click selects m02, so the editor starts away from the first row loaded.
        clickListRow(dialog, "m02");
        QCOMPARE(dialog.m_pNameEdit->text(), QString("m02"));
        QCOMPARE(dialog.stepCount(), 4);

        QCheckBox *batch = dialog.m_pBatchCheck;
        if (refill == "batch on and off") {
            batch->click();
            batch->click();
        } else if (refill == "batch import") {
            batch->click();
            // An import in batch mode adds the macro but leaves the editor on m02.
            dialog.importMacros({extra});
            batch->click();
        } else if (refill == "import, batch on and off") {
            // Outside batch mode, the import loads the imported macro, so that is what the editor
            // shows.
            dialog.importMacros({extra});
            batch->click();
            batch->click();
        } else if (refill == "rename, batch on and off") {
            dialog.m_pNameEdit->setText("renamed");
            click(dialog.m_pRenameButton);
            batch->click();
            batch->click();
        } else if (refill == "delete, batch on and off") {
            click(dialog.m_pDeleteMacroButton);  // the next row comes into the editor
            batch->click();
            batch->click();
        } else if (refill == "gun set in batch") {
            batch->click();
            answerGunSet("recoil");
            click(dialog.m_pGunSetButton);
            batch->click();
        } else if (refill == "language change in batch") {
            batch->click();
            g_langId = 1;
            dialog.UpdateLanguage();
            batch->click();
        } else if (refill == "drag from row to row") {
            QWidget *rows = dialog.m_pList->viewport();
            const QPoint from = dialog.m_pList->visualItemRect(dialog.m_pList->item(2)).center();
            const QPoint to = dialog.m_pList->visualItemRect(dialog.m_pList->item(0)).center();
            // A press on row 2, a move with the button held to row 0, and a release there. The
            // editor must end on the row that was pressed.
            QTest::mousePress(rows, Qt::LeftButton, {}, from);
            QMouseEvent move(QEvent::MouseMove, to, rows->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(rows, &move);
            QTest::mouseRelease(rows, Qt::LeftButton, {}, to);
        } else {
            // Removes m02 from the list without the dialog knowing. After the refill, the editor
            // falls back to the first row, Copy Paste.
            RemoveFromMacroList("m02");
            batch->click();
            batch->click();
        }
        QVERIFY(!dialog.isBatchMode());
        QCOMPARE(dialog.m_pNameEdit->text(), target);
        QCOMPARE(dialog.currentListName(), target);

        // The snapshot is taken after the refill, so the imported, renamed or gun-set files belong
        // to what must stay.
        QMap<QString, QByteArray> expected = macroFiles();
        QVERIFY(expected.contains(target + ".MSMACRO"));
        const QString shownRows = fileRows(target);
        if (save) {
            // The last row has been current since the load, so DELETE removes exactly the last
            // step.
            click(dialog.m_pDeleteStepButton);  // the last step, current since the load
            click(dialog.m_pSaveButton);
            // section(' ', 0, -2) drops the final triple: the file lost its last step and nothing
            // else.
            QCOMPARE(fileRows(target), shownRows.section(' ', 0, -2));
        } else {
            click(dialog.m_pDeleteMacroButton);
            QVERIFY(!ReadMacroList().contains(target));
        }
        QMap<QString, QByteArray> after = macroFiles();
        // The target's file must have changed. Taking it out of both maps leaves only the other
        // files for the byte-for-byte check.
        if (save)
            QVERIFY(after.take(target + ".MSMACRO") != expected.take(target + ".MSMACRO"));
        else
            expected.remove(target + ".MSMACRO");
        // No file was added or removed beside the target.
        QCOMPARE(after.keys(), expected.keys());
        for (const QString &file : expected.keys())
            QVERIFY2(after.value(file) == expected.value(file), qPrintable(file));
    }

    void importAndExport()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "here"}});
        writeMacro("here", {{6, 0, 5}});
        QTemporaryDir outside;
        // Writes a one-step outside file (Map_0 6) under the given name and returns its path. A
        // second call with a name already used overwrites that file.
        auto source = [&](const QString &file) {
            const QString path = outside.filePath(file);
            QSettings(path, QSettings::IniFormat).setValue("Setting/Count", 1);
            QSettings(path, QSettings::IniFormat).setValue("Setting/Map_0", 6);
            return path;
        };
        MacroDialog dialog(nullptr);
        Boxes boxes;
        dialog.importMacros({source("a.b.MSMACRO")});
        QVERIFY(boxes.texts.isEmpty());
        // Only the final .MSMACRO is taken off, so "a.b.MSMACRO" becomes "a.b".
        QCOMPARE(GetMacroListEntry(1), QString("a.b"));  // only the final suffix goes
        QCOMPARE(dialog.m_pNameEdit->text(), QString("a.b"));
        QCOMPARE(dialog.stepCount(), 1);
        dialog.importMacros({source("here.MSMACRO")});
        QCOMPARE(boxes.texts, QStringList{"Macro Exist!"});
        // Taking off the suffix leaves an empty name.
        dialog.importMacros({source(".MSMACRO")});
        QCOMPARE(boxes.texts.last(), QString("Please input file name."));

        // Batch: existing names skipped with one message, the rest added in order.
        dialog.m_pBatchCheck->click();
        QVERIFY(dialog.isBatchMode());
        boxes.texts.clear();
        // "here" and "a.b" exist; b and c are appended after them in the given order.
        dialog.importMacros({source("here.MSMACRO"), source("b.MSMACRO"), source("a.b.MSMACRO"), source("c.MSMACRO")});
        QCOMPARE(boxes.texts, QStringList{"Macro Exist!"});
        QCOMPARE(ReadMacroList().mid(0, 4), (QStringList{"here", "a.b", "b", "c"}));

        // Export replaces what the save dialog agreed to replace; the macro's own file stays.
        dialog.m_pBatchCheck->click();
        dialog.m_pList->setCurrentRow(0);
        // An outside file already at the target, standing for one the save dialog agreed to
        // replace.
        const QString target = outside.filePath("out.MSMACRO");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        dialog.exportMacro(target);
        QCOMPARE(ReadMacroFile("out").steps.size(), 0);  // (not in MacroDB)
        // The export copies "here", whose step has DataL 5.
        QCOMPARE(QSettings(target, QSettings::IniFormat).value("Setting/DataL_0").toInt(), 5);
        // An export onto the macro's own file in MacroDB is refused and the file is left as it is.
        dialog.exportMacro(MacroFilePath("here"));
        QCOMPARE(ReadMacroFile("here").steps.size(), 1);
        QCOMPARE(boxes.texts, QStringList{"Macro Exist!"});

        dialog.m_pBatchCheck->click();
        auto *first = qobject_cast<QCheckBox *>(dialog.m_pList->itemWidget(dialog.m_pList->item(0)));
        auto *fourth = qobject_cast<QCheckBox *>(dialog.m_pList->itemWidget(dialog.m_pList->item(3)));
        QVERIFY(first && fourth);
        // Rows 0 and 3 are "here" and "c". Each is exported under its own name.
        first->setChecked(true);
        fourth->setChecked(true);
        QTemporaryDir folder;
        dialog.exportCheckedMacros(folder.path());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{"c.MSMACRO", "here.MSMACRO"}));
    }

    // An export that fails keeps the file it was to replace, and says so.
    void failedExportKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("macroFileMissing");
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("macro file missing") << true << false;
        QTest::newRow("disk full") << false << true;
    }
    void failedExportKeepsTheOldFile()
    {
        QFETCH(bool, macroFileMissing);
        QFETCH(bool, diskFull);
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        // With the macro file missing, the export has nothing to copy.
        if (!macroFileMissing)
            writeMacro("m", QVector<MacroStep>(60, {6, 0, 5}));
        QTemporaryDir outside;
        const QString target = outside.filePath("out.MSMACRO");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        MacroDialog dialog(nullptr);
        dialog.m_pList->setCurrentRow(0);
        Boxes boxes;
        {
            // The size limit applies only within this block, so only the export runs under it.
            std::unique_ptr<FileSizeLimit> full(diskFull ? new FileSizeLimit(64) : nullptr);
            dialog.exportMacro(target);
        }
        QCOMPARE(boxes.texts, QStringList{"The file could not be written."});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        // Neither a partial file nor a temporary one is left beside the old file.
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList{"out.MSMACRO"});  // nothing left beside it
    }

    // A batch export keeps files of the same name in the folder and names, once, what it left.
    void batchExportKeepsExistingFiles()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "a"}, {"MACRO_LIST/1", "b"}, {"MACRO_LIST/2", "c"}, {"MACRO_LIST/3", "d"}});
        for (const char *name : {"a", "b", "c", "d"})
            writeMacro(name, {{6, 0, 5}});
        QTemporaryDir folder;
        // Files already in the folder under the names of macros a and c.
        for (const char *kept : {"a.MSMACRO", "c.MSMACRO"}) {
            QFile file(folder.filePath(kept));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("mine");
        }
        // A single box names both macros that were left, in list order.
        QCOMPARE(exportAllInBatch(folder.path()),
                 QStringList{"A file of the same name is already in the folder; these macros were not written: a, c"});
        for (const char *kept : {"a.MSMACRO", "c.MSMACRO"}) {
            QFile file(folder.filePath(kept));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mine"));
        }
        QCOMPARE(QSettings(folder.filePath("b.MSMACRO"), QSettings::IniFormat).value("Setting/DataL_0").toInt(), 5);
        QCOMPARE(QSettings(folder.filePath("d.MSMACRO"), QSettings::IniFormat).value("Setting/DataL_0").toInt(), 5);
    }

    // The box names apart the macros left for a file of their name in the folder (a dangling
    // link is one) and those that could not be written, in the window's language.
    void batchExportSaysWhy_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << "en"
                                 << "A file of the same name is already in the folder; these macros were not written: a, "
                                    "c\nThese macros were not written: b";
        QTest::newRow("French") << "fr"
                                << QString::fromUtf8("Un fichier du même nom est déjà dans le dossier ; ces macros n'ont "
                                                     "pas été écrites : a, c\nCes macros n'ont pas été écrites : b");
    }
    void batchExportSaysWhy()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        MacroFixture fixture({}, {{"MACRO_LIST/0", "a"}, {"MACRO_LIST/1", "b"}, {"MACRO_LIST/2", "c"}, {"MACRO_LIST/3", "d"}});
        // b is listed but has no file, so it cannot be written. This is the second reason the box
        // names.
        for (const char *name : {"a", "c", "d"})
            writeMacro(name, {{6, 0, 5}});  // b has no file to copy
        QTemporaryDir folder;
        QFile mine(folder.filePath("a.MSMACRO"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
        mine.close();
        // c.MSMACRO is a link to a path that does not exist. It still counts as a file of that
        // name.
        QVERIFY(QFile::link(folder.filePath("gone/c.MSMACRO"), folder.filePath("c.MSMACRO")));
        QTranslator translator;
        // The translator is installed only around the export, so the box's text comes out in the
        // row's language.
        QVERIFY(translator.load(QStringLiteral(LANG_DIR "/") + language + ".qm"));
        QCoreApplication::installTranslator(&translator);
        const QStringList texts = exportAllInBatch(folder.path());
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(texts, QStringList{text});
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("mine"));
        QVERIFY(QFileInfo(folder.filePath("c.MSMACRO")).isSymLink());
        // The link was not followed: nothing was created at its target.
        QVERIFY(!QFileInfo::exists(folder.filePath("gone")));
        QCOMPARE(QSettings(folder.filePath("d.MSMACRO"), QSettings::IniFormat).value("Setting/DataL_0").toInt(), 5);
        // No b, no link target and no temporary file were left in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"a.MSMACRO", "c.MSMACRO", "d.MSMACRO"}));
    }

    // A name that cannot be a file of its own is refused with a box that says why: an empty one
    // asks for a name, one that holds "/" or is ".." says what a name cannot hold, a long one
    // says so. Nothing is
    // written, in MacroDB or beside it. An imported file's name holds no "/": "\\" stands for it.
    void refusedNamesSayWhy_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const QString french = QString::fromUtf8(
            "Un nom de fichier ne peut pas contenir / \\ : * ? \" < > | ni de caractère de contrôle, ni être \".\" "
            "ou \"..\".");
        const struct {
            const char *name;
            const char *text;
        } names[] = {{"", "Please input file name."},
                     {"a/b", kForbiddenName},
                     {"../../escaped", kForbiddenName},
                     {"..", kForbiddenName}};
        // Every place gets each English name, then French for the empty name and for "..".
        for (const char *place : {"change name", "gun set", "import"}) {
            for (const auto &name : names) {
                // A file name cannot hold '/', so the import rows use '\\' in its place.
                const QString typed = QString(place) == "import" ? QString(name.name).replace('/', '\\') : name.name;
                QTest::addRow("%s '%s'", place, qPrintable(typed)) << place << "en" << typed << name.text;
            }
            QTest::addRow("%s, French, empty", place) << place << "fr" << "" << "Veuillez saisir un nom de fichier.";
            QTest::addRow("%s, French, '..'", place) << place << "fr" << ".." << french;
        }
        // 81 euro signs are 243 bytes, past the 240 a name may have; the name field holds 20.
        const QString longName(81, QChar(0x20AC));
        // Only gun set and import are checked for length, since the name field holds just 20
        // characters.
        for (const char *place : {"gun set", "import"})
            QTest::addRow("%s, too long", place) << place << "en" << longName << "The file name is too long.";
    }
    void refusedNamesSayWhy()
    {
        QFETCH(QString, place);
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, text);
        MacroFixture fixture({}, {{"MACRO_LIST/0", "old"}});
        writeMacro("old", {{6, 0, 1}});
        QTemporaryDir outside;
        const QString source = outside.filePath(name + ".MSMACRO");
        if (place == "import") {
            QFile file(source);  // QSettings' temporary file would be too long a name
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Setting]\nCount=0\n");
        }
        // A snapshot of every file under the fixture, to show that nothing at all was written.
        const QStringList before = filesUnder(fixture.path());
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(LANG_DIR "/") + language + ".qm"));
        QCoreApplication::installTranslator(&translator);
        MacroDialog dialog(nullptr);
        Boxes boxes;
        if (place == "change name") {
            dialog.m_pNameEdit->setText(name);
            click(dialog.m_pRenameButton);
        } else if (place == "import") {
            dialog.importMacros({source});
        } else {
            // The dialog stays open after its box: No then closes it.
            QTimer::singleShot(20, [name] {
                auto *gun = qobject_cast<KestGunsetDialog *>(QApplication::activeModalWidget());
                QVERIFY(gun);
                gun->fileNameEdit->setText(name);
                QTest::mouseClick(gun->findChild<QToolButton *>("msgBoxYesBtn"), Qt::LeftButton);
                // The refused Yes leaves the gun-set dialog open. No is then needed, or the modal
                // loop never returns.
                QVERIFY(gun->isVisible());
                QTest::mouseClick(gun->findChild<QToolButton *>("msgBoxNoBtn"), Qt::LeftButton);
            });
            click(dialog.m_pGunSetButton);
        }
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(boxes.texts, QStringList{text});
        QCOMPARE(filesUnder(fixture.path()), before);
        // Slot 1 stays empty: nothing was listed.
        QCOMPARE(ReadMacroList().mid(0, 2), (QStringList{"old", QString()}));
        QCOMPARE(dialog.currentListName(), QString("old"));
    }

    // A tick in BATCH mode changes the box only: the current row stays the macro the editor
    // shows. The click goes to the window, which hands it to the box under the pointer.
    void batchTickKeepsTheShownMacro()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "a"}, {"MACRO_LIST/1", "b"}, {"MACRO_LIST/2", "c"}});
        writeMacro("a", {{6, 0, 1}});
        writeMacro("b", {{6, 0, 2}});
        writeMacro("c", {{6, 0, 3}});
        MacroDialog dialog(nullptr);
        dialog.resize(665, 467);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        clickListRow(dialog, "b");
        dialog.m_pBatchCheck->click();
        QVERIFY(dialog.isBatchMode());
        QCOMPARE(dialog.m_pList->currentRow(), 1);
        QListWidgetItem *item = dialog.m_pList->item(2);
        auto *box = qobject_cast<QCheckBox *>(dialog.m_pList->itemWidget(item));
        QVERIFY(box);
        box->ensurePolished();
        QStyleOptionButton option;
        option.initFrom(box);
        // The check box's indicator rectangle as its style places it, so the click lands on the
        // tick mark itself.
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QVERIFY(indicator.isValid());
        // The indicator's centre in the dialog's coordinates. childAt checks that no other widget
        // covers that point.
        const QPoint at = box->mapTo(&dialog, indicator.center());
        QCOMPARE(dialog.childAt(at), box);
        // The click goes to the window, so Qt routes it to the widget under the pointer, as it
        // does a real click.
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(box->isChecked());
        QCOMPARE(dialog.m_pList->currentRow(), 1);
        QCOMPARE(dialog.currentListName(), QString("b"));
        QCOMPARE(dialog.m_pNameEdit->text(), QString("b"));
        // The editor still holds b's single step.
        QCOMPARE(rows(dialog), QString("6,0,2"));
    }

    // A copy the disk does not take (its sync fails) is named among those not written and
    // leaves nothing in the folder; the others are written, the program's own files stay.
    void batchExportNotSyncedIsNotWritten()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "a"}, {"MACRO_LIST/1", "b"}, {"MACRO_LIST/2", "c"}});
        for (const char *name : {"a", "b", "c"})
            writeMacro(name, {{6, 0, 5}});
        const QMap<QString, QByteArray> before = macroFiles();
        QTemporaryDir folder;
        const QString failing = folder.filePath("b.MSMACRO");
        // Only the sync of b's copy in the folder fails. The program's own files are untouched by
        // the hook.
        SetSyncFailsForTesting([failing](const QString &target) { return target == failing; });
        const QStringList texts = exportAllInBatch(folder.path());
        SetSyncFailsForTesting({});
        QCOMPARE(texts, QStringList{"These macros were not written: b"});
        // b's failed copy left nothing behind, not even a temporary file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"a.MSMACRO", "c.MSMACRO"}));
        QCOMPARE(QSettings(folder.filePath("a.MSMACRO"), QSettings::IniFormat).value("Setting/DataL_0").toInt(), 5);
        QCOMPARE(QSettings(folder.filePath("c.MSMACRO"), QSettings::IniFormat).value("Setting/DataL_0").toInt(), 5);
        // Every file in MacroDB is byte for byte as before.
        QCOMPARE(macroFiles(), before);
    }

    // GUN SET: the dialog's pattern becomes a listed macro under a free name, loaded with
    // recorded delays; a file that cannot be written is reported and nothing is listed.
    void gunSetAddsAListedMacro()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "recoil"}});
        writeMacro("recoil", {});
        MacroDialog dialog(nullptr);
        answerGunSet("recoil");
        click(dialog.m_pGunSetButton);
        // "recoil" already exists, so the gun set's macro becomes recoil_2.
        QCOMPARE(dialog.currentListName(), QString("recoil_2"));
        QCOMPARE(GetMacroListEntry(1), QString("recoil_2"));
        QVERIFY(dialog.m_pRecordDelayCheck->isChecked());
        // Delay type 1 goes with RECORD DELAY being checked.
        QCOMPARE(dialog.delayType(), 1);
        QVERIFY(dialog.stepCount() > 0);
        QCOMPARE(dialog.stepAt(0).type, quint8(0x81));  // left button down first, as the table numbers it
        // The file holds exactly as many steps as the editor shows.
        QCOMPARE(ReadMacroFile("recoil_2").steps.size(), dialog.stepCount());
    }
    void gunSetWriteFailureListsNothing()
    {
        MacroFixture fixture;
        MacroDialog dialog(nullptr);
        const QString macroDb = QFileInfo(MacroFilePath("x")).absolutePath();
        // The dialog has loaded first. Only then is MacroDB replaced by a plain file, so only the
        // gun set's writes meet it.
        QDir(macroDb).removeRecursively();
        QFile blocker(macroDb);  // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Boxes boxes;
        answerGunSet("recoil");
        click(dialog.m_pGunSetButton);
        QCOMPARE(boxes.texts, QStringList{"The file could not be written."});
        // No macro was left in the list for the unwritten file.
        QCOMPARE(CountMacros(), 0);
        QCOMPARE(dialog.m_pList->count(), 0);
    }

    // A write the user asked for, refused by another program holding the file's lock or by a
    // read-only file: one box, every file as it was (no file left for a list entry refused), and
    // the editor still on the macro it showed, whole; once the refusal is lifted, SAVE keeps that
    // macro's steps and the same action goes through.
    void refusedWrite_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refused");  // "list" (Config.ini), "macro" (the new file), "profile"
        QTest::addColumn<int>("kind");
        const struct {
            const char *action;
            const char *refused;
        } writes[] = {{"new", "macro"},    {"new", "list"},    {"gun set", "macro"}, {"gun set", "list"},
                      {"import", "list"},  {"delete", "list"}, {"rename", "list"},   {"rename", "profile"}};
        for (const auto &write : writes) {
            // Eight writes, each refused in two ways, make sixteen rows.
            for (int kind : {Refusal::HeldLock, Refusal::ReadOnly})
                QTest::newRow(qPrintable(QString("%1, %2 %3").arg(write.action, write.refused,
                                                                  kind == Refusal::HeldLock ? "locked" : "read-only")))
                    << write.action << write.refused << kind;
        }
    }
    void refusedWrite()
    {
        QFETCH(QString, action);
        QFETCH(QString, refused);
        QFETCH(int, kind);
        // Root writes to read-only files regardless, so those rows are run as an unprivileged
        // user.
        if (kind == Refusal::ReadOnly)
            RUN_ROW_AS_NOBODY_IF_ROOT();
        MacroFixture fixture({}, {{"MACRO_LIST/0", "Copy Paste"}, {"MACRO_LIST/1", "Other"}});
        writeMacro("Other", {{6, 0, 5}});
        QVector<MacroStep> steps;
        // Fifteen key presses with usages 4 to 18. The editor's stepCount then tells whether the
        // macro stayed loaded whole.
        for (int i = 0; i < 15; ++i)
            steps << MacroStep{kStepKeyPress, 0, quint8(4 + i)};
        MacroFile copyPaste;
        copyPaste.defaultDelay = 50;
        copyPaste.loopTime = 1;
        copyPaste.steps = steps;
        QVERIFY(!WriteMacroFile("Copy Paste", copyPaste).isEmpty());
        const QString written = fileRows("Copy Paste");
        // A profile whose button runs the macro, as a rename finds it.
        g_deviceConfig = DeviceConfig();
        g_deviceConfig.profileFiles[0] = "Game";
        ProfileRecord game;
        game.buttonInfo[0].macroname = "Copy Paste";
        QCOMPARE(WriteProfileFile(game, "Game"), kStoreOk);
        QTemporaryDir outside;
        const QString imported = outside.filePath("Imported.MSMACRO");
        // The import source is a copy of Copy Paste under another name.
        QVERIFY(QFile::copy(MacroFilePath("Copy Paste"), imported));
        // Every file under the fixture, taken before the dialog exists, so the refusal can be
        // proved to have changed none of them.
        const QMap<QString, QByteArray> before = filesIn(fixture.path());

        MacroDialog dialog(nullptr);
        const auto act = [&] {
            if (action == "new") {
                click(dialog.m_pNewButton);
            } else if (action == "gun set") {
                answerGunSet("recoil");
                click(dialog.m_pGunSetButton);
            } else if (action == "import") {
                dialog.importMacros({imported});
            } else if (action == "delete") {
                click(dialog.m_pDeleteMacroButton);
            } else {
                dialog.m_pNameEdit->setText("Renamed");
                click(dialog.m_pRenameButton);
            }
        };
        // NEW takes name_1, since no numbered name exists yet. GUN SET is answered "recoil".
        const QString newFile = action == "new" ? MacroFilePath("name_1") : MacroFilePath("recoil");
        // The file the refusal is put on: Config.ini for the list, the new macro's file, or the
        // Game profile.
        const QString file = refused == "list" ? ConfigIniPath() : refused == "macro" ? newFile : ProfileFilePath("Game");
        {
            // Holds the file's lock from another process, or makes the file read-only, until lift.
            Refusal refusal(Refusal::Kind(kind), file);
            QVERIFY(refusal.isReady());
            Boxes boxes;
            act();
            QCOMPARE(boxes.texts, QStringList{"The file could not be written."});
            // The list, the current row, the name field, all 15 steps and the default delay are
            // all as before the refused action.
            QCOMPARE(listRows(dialog), (QStringList{"Copy Paste", "Other"}));
            QCOMPARE(dialog.currentListName(), QString("Copy Paste"));
            QCOMPARE(dialog.m_pNameEdit->text(), QString("Copy Paste"));
            QCOMPARE(dialog.stepCount(), 15);
            QCOMPARE(dialog.m_pDefaultDelayEdit->text(), QString("50"));
            // Lifted inside the block, so the snapshot comparison and the retry run with the file
            // writable again.
            QVERIFY(refusal.lift());
        }
        QCOMPARE(filesIn(fixture.path()), before);

        Boxes boxes;
        // SAVE after the refusal writes the editor's 15 steps, the same rows as the original file.
        click(dialog.m_pSaveButton);
        QCOMPARE(QSettings(MacroFilePath("Copy Paste"), QSettings::IniFormat).value("Setting/Count").toInt(), 15);
        QCOMPARE(fileRows("Copy Paste"), written);
        // The same action, repeated, now goes through without a box.
        act();
        QCOMPARE(boxes.texts, QStringList());
        // The name of the macro each adding action lists.
        const QString added = action == "new" ? "name_1" : action == "gun set" ? "recoil" : "Imported";
        if (action == "delete") {
            QCOMPARE(listedInFile(), QStringList{"Other"});
            QVERIFY(!QFile::exists(MacroFilePath("Copy Paste")));
        } else if (action == "rename") {
            QCOMPARE(listedInFile(), (QStringList{"Renamed", "Other"}));
            QVERIFY(QFile::exists(MacroFilePath("Renamed")) && !QFile::exists(MacroFilePath("Copy Paste")));
            ProfileRecord record;
            QCOMPARE(ReadProfileFile(record, "Game"), kStoreOk);
            QCOMPARE(record.buttonInfo[0].macroname, QString("Renamed"));
        } else {
            QCOMPARE(listedInFile(), (QStringList{"Copy Paste", "Other", added}));
            QVERIFY(QFile::exists(MacroFilePath(added)));
        }
    }

    // The name field holds 20 characters: a longer name (from GUN SET or IMPORT) shows cut, and
    // CHANGE NAME pressed without typing keeps it; a name typed is taken.
    void renameKeepsALongNameNotTyped()
    {
        // Thirty-three characters, longer than the name field holds.
        const QString name = "Recoil pattern for the long rifle";
        MacroFixture fixture({}, {{"MACRO_LIST/0", name}});
        writeMacro(name, {{6, 0, 5}});
        MacroDialog dialog(nullptr);
        // The field shows only the first 20 characters.
        QCOMPARE(dialog.m_pNameEdit->text(), name.left(20));
        Boxes boxes;
        // Nothing has been typed, so CHANGE NAME keeps the full stored name rather than the cut
        // text.
        click(dialog.m_pRenameButton);
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(listedInFile(), QStringList{name});
        QVERIFY(QFile::exists(MacroFilePath(name)));
        dialog.m_pNameEdit->selectAll();
        // Typing the first 20 characters counts as a name typed, so the rename takes them.
        QTest::keyClicks(dialog.m_pNameEdit, name.left(20));
        click(dialog.m_pRenameButton);
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(listedInFile(), QStringList{name.left(20)});
        QCOMPARE(fileRows(name.left(20)), QString("6,0,5"));
    }

    // A language or scale change restyles the table; unsaved steps stay.
    void restyleKeepsSteps()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        writeMacro("m", {});
        MacroDialog dialog(nullptr);
        // An unsaved row that the restyles must not drop.
        dialog.InsertDelayStep(100);
        dialog.UpdateLanguage();
        dialog.resize(700, 500);
        QCOMPARE(dialog.stepCount(), 1);
        g_langId = 1;
        dialog.UpdateLanguage();
        // Language 1 shows GUN SET; language 0 hides it again.
        QVERIFY(!dialog.m_pGunSetButton->isHidden());
        g_langId = 0;
        dialog.UpdateLanguage();
        QVERIFY(dialog.m_pGunSetButton->isHidden());
    }

    // GUN SET belongs to the two languages that have it: shown in each, hidden in the others.
    void gunSetShownInItsLanguagesOnly_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("shown");
        QTest::newRow("language 0") << 0 << false;
        QTest::newRow("language 1") << 1 << true;
        QTest::newRow("language 2") << 2 << true;
        QTest::newRow("language 3") << 3 << false;
    }
    void gunSetShownInItsLanguagesOnly()
    {
        QFETCH(int, language);
        QFETCH(bool, shown);
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        writeMacro("m", {});
        struct Restore {
            ~Restore() { g_langId = 0; }
        } restore;
        MacroDialog dialog(nullptr);
        // The language is set after construction, so UpdateLanguage alone must show or hide the
        // button.
        g_langId = language;
        dialog.UpdateLanguage();
        QCOMPARE(!dialog.m_pGunSetButton->isHidden(), shown);
    }

    // The fixture has no skin: the editor and its command tree are drawn, shown and restyled
    // without a single message.
    void missingSkinPrintsNothing()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        writeMacro("m", {{kStepKeyPress, 0, 4}, {kStepMove, 0, 5}});
        // Static, because the handler is a lambda without captures, so it can convert to the
        // function pointer that qInstallMessageHandler takes.
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });
        {
            MacroDialog dialog(nullptr);
            dialog.resize(665, 467);
            dialog.show();
            // Opens the command tree, so it is drawn as well.
            click(dialog.m_pMouseActionButton);
            dialog.grab();
            // Scale 2 followed by UpdateLanguage restyles everything at double size. The scale is
            // reset before the dialog is destroyed.
            setScaleFactor(2.0);
            dialog.UpdateLanguage();
            dialog.resize(1330, 934);
            dialog.grab();
            setScaleFactor(1.0);
        }
        // The previous handler is restored before the check, so a failure is printed the usual
        // way.
        qInstallMessageHandler(previous);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    }

    // Every shown control has a place of its own inside the page, in each face of the page:
    // the list, the command tree, and the step editor of each kind of step.
    void controlsDoNotOverlap_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("2") << 2.0;
    }
    void controlsDoNotOverlap()
    {
        QFETCH(double, scale);
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        // A step of each kind first, then enough to make the table scroll.
        QVector<MacroStep> steps = {{kStepKeyPress, 0, 4}, {kStepButtonPress, 0, 1}, {kStepMove, 0, 5}, {kStepDelay, 0, 3}};
        while (steps.size() < 20)
            steps << MacroStep{kStepDelay, 0, 1};
        writeMacro("m", steps);
        struct Restore {
            ~Restore()
            {
                g_langId = 0;
                setScaleFactor(1.0);
            }
        } restore;
        g_langId = 1;  // GUN SET shown too
        setScaleFactor(scale);
        MacroDialog dialog(nullptr);
        // The page scaled to the factor, so both faces are checked at the same layout.
        dialog.resize(scaled(665, scale), scaled(467, scale));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QStringList faults;
        const auto check = [&](const QString &face) {
            QList<QWidget *> shown;
            // Only the dialog's direct children are compared, each by its geometry in the dialog's
            // coordinates.
            for (QWidget *w : dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (w->isVisible() && !w->isWindow())
                    shown << w;
            }
            const auto name = [](QWidget *w) { return QString("%1 %2").arg(w->objectName()).arg(w->metaObject()->className()); };
            for (int i = 0; i < shown.size(); ++i) {
                const QRect a = shown[i]->geometry();
                // An empty geometry also counts as outside the page.
                if (a.isEmpty() || !dialog.rect().contains(a))
                    faults << QString("%1: %2 outside the page").arg(face, name(shown[i]));
                // Every pair of shown children is compared once. Each overlap found is recorded,
                // and the test goes on checking.
                for (int j = i + 1; j < shown.size(); ++j) {
                    if (a.intersects(shown[j]->geometry()))
                        faults << QString("%1: %2 over %3").arg(face, name(shown[i]), name(shown[j]));
                }
            }
        };
        check("list");
        // These buttons and labels must be laid out and visible even without actions of their own.
        for (QWidget *w : {static_cast<QWidget *>(dialog.m_pCloseButton), static_cast<QWidget *>(dialog.m_pCopyButton),
                           static_cast<QWidget *>(dialog.m_pCutButton), static_cast<QWidget *>(dialog.m_pPasteButton),
                           static_cast<QWidget *>(dialog.m_pRecordAfterButton),
                           static_cast<QWidget *>(dialog.m_pFurtherLabels[0]),
                           static_cast<QWidget *>(dialog.m_pFurtherLabels[1])})
            QVERIFY2(w->isVisible() && !w->geometry().isEmpty(), qPrintable(w->objectName()));
        // Twenty rows scroll vertically and need no horizontal bar.
        QVERIFY(dialog.m_pTable->verticalScrollBar()->isVisible());
        QVERIFY(!dialog.m_pTable->horizontalScrollBar()->isVisible());
        click(dialog.m_pMouseActionButton);
        check("tree");
        // The tree scrolls; its scroll bar leaves the movement rows' distance fields in view.
        QVERIFY(dialog.m_pTree->verticalScrollBar()->isVisible());
        for (KestTreeItem *row : dialog.m_pMoveRows) {
            const QLineEdit *field = row->distanceEdit();
            // The right edge of the field, in the tree viewport's coordinates, must not pass under
            // the scroll bar.
            const int right = field->mapTo(dialog.m_pTree->viewport(), QPoint(field->width(), 0)).x();
            QVERIFY2(right <= dialog.m_pTree->viewport()->width(), qPrintable(QString::number(right)));
        }
        click(dialog.m_pMouseActionButton);
        // The first four rows are one of each step kind, so every kind of step editor is laid out
        // and checked. CANCEL closes each one.
        for (int row = 0; row < 4; ++row) {
            dialog.m_pSelection->setCurrentIndex(dialog.m_pModel->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            click(dialog.m_pEditButton);
            QVERIFY(dialog.isEditMode());
            check(QString("editing row %1").arg(row));
            click(dialog.m_pCancelButton);
        }
        // All faults are reported together once every face has been checked.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // The buttons without an action of their own lock with the editing controls.
    void idleButtonsLockWhileRecording()
    {
        MacroFixture fixture({}, {{"MACRO_LIST/0", "m"}});
        writeMacro("m", {});
        MacroDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const KestPushButton *idle[] = {dialog.m_pCloseButton, dialog.m_pCopyButton, dialog.m_pCutButton,
                                        dialog.m_pPasteButton, dialog.m_pRecordAfterButton};
        // START locks these buttons; STOP releases them again.
        click(dialog.m_pStartButton);
        for (const KestPushButton *b : idle)
            QVERIFY2(!b->isButtonEnabled(), qPrintable(b->objectName()));
        click(dialog.m_pStopButton);
        for (const KestPushButton *b : idle)
            QVERIFY2(b->isButtonEnabled(), qPrintable(b->objectName()));
    }
};

// The test's entry point. The locked refusal rows rely on this same executable being started again
// to hold a lock.
QTEST_MAIN_HOLDING_LOCKS(MacroDialogTest)
#include "tst_macrodialog.moc"
