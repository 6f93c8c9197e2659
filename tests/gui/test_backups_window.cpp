// "Kopie zapasowe": the backups of whole reads listed newest first, one
// opened as the sheet through the file load and its questions.
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "core/link/ReceiverModel.h"
#include "core/sheet/SheetBackup.h"
#include "gui/app/MainMenus.h"
#include "gui/sheet/TBackupsForm.h"
#include "test_main_form_harness.h"
#include "unit/support_link_MemoryLine.h"

namespace {

constexpr int Ceiling = 60000;
// A fixed moment makes the listed time predictable: the newer backup is written at
// When.addDays(1), so its row must show the next day with the same time of day.
const QDateTime When(QDate(2026, 12, 1), QTime(9, 30, 0));

// Builds a sheet whose first slots hold remotes and whose other slots stay cleared. With remotes =
// 2, slots 0 and 1 get the serials 5000 and 5001, and countOccupied() gives 2 once the backup is
// opened. The count must stay within the sheet's slots.
std::unique_ptr<SettingsSheet> sheetWith(const QString& identifier, int remotes)
{
    auto sheet = std::make_unique<SettingsSheet>();
    // Clearing comes first, so that it cannot wipe the identifier and the remotes put in below.
    sheet->ClearSheet(true, true);
    sheet->Identifier.assign(identifier);
    for (int s = 0; s < remotes; ++s) {
        RemoteRecord& r = sheet->Remotes[std::size_t(s)];
        r.SerialWord = std::uint32_t(5000 + s);
        r.ButtonChannels = {1, 2, 4, 8};
        r.CopyLock = 0;
    }
    return sheet;
}

// The backups folder of the run: the data home the harness's settings sit beside.
QString useDataHome(const MainFormHarness& h)
{
    const QString data = h.home.filePath(QStringLiteral("data"));
    // Set before defaultFolder() is asked for the path. The variable holds for the whole process,
    // so each test calls this again with its own harness's home and does not see the backups of
    // the test before.
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    return SheetBackup::defaultFolder();
}

// Finds the list by its object name. The result is null when the window has no such child, and the
// callers use it unchecked, so a renamed widget breaks them at once.
QTreeWidget* list(QDialog* shown)
{
    return shown->findChild<QTreeWidget*>(QStringLiteral("ListBackups"));
}

} // namespace

// Each test hands over its answer to the window before it triggers MainMenuBackups, and looks at
// the document straight after. This relies on trigger() coming back only once the answer has run
// and the window is closed.
class TestBackupsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsNewestFirstAndOpensTheChosenOne();
    void anEmptyFolderSaysSoAndOpensNothing();
    void whileConnectedTheReceiverIsRewrittenOnlyAfterAsking();
};

void TestBackupsWindow::listsNewestFirstAndOpensTheChosenOne()
{
    MainFormHarness h;
    const QString folder = useDataHome(h);
    SheetBackup backup(folder);
    QVERIFY(backup.write(*sheetWith(QStringLiteral("Brama stara"), 2), When, QStringLiteral("2.4")));
    // Taken between the two writes, because the same SheetBackup object goes on to write the newer
    // one and path() is asked again for nothing else.
    const QString older = backup.path();
    QVERIFY(
        backup.write(*sheetWith(QStringLiteral("Brama nowa"), 7), When.addDays(1), QStringLiteral("2.7")));
    TMainForm* m = h.start();

    h.dialogs.answerExec([](QDialog* shown) {
        // A failed check in here returns from the lambda only, before any button is clicked; the
        // test function itself carries on after trigger().
        QCOMPARE(shown->objectName(), QStringLiteral("BackupsForm"));
        QCOMPARE(shown->windowTitle(), QStringLiteral("Kopie zapasowe"));
        QTreeWidget* rows = list(shown);
        QCOMPARE(rows->accessibleName(), QStringLiteral("Kopie odczytów odbiornika"));
        QCOMPARE(rows->topLevelItemCount(), 2);
        const QStringList newest{QStringLiteral("2026-12-02 09:30:00"), QStringLiteral("Brama nowa"),
                                 QStringLiteral("7"), QStringLiteral("2.7")};
        // The expected list needs an entry for every column, since at() does not accept an index
        // past the end. A new column means a new text in newest.
        for (int c = 0; c < TBackupsForm::ColumnCount; ++c)
            QCOMPARE(rows->topLevelItem(0)->text(c), newest.at(c));
        QCOMPARE(rows->topLevelItem(1)->text(TBackupsForm::IdentifierColumn), QStringLiteral("Brama stara"));
        QVERIFY(!shown->findChild<QLabel*>(QStringLiteral("LabelNote"))->isVisible());
        // The second row is chosen rather than the first, so a window that simply opened the
        // newest backup would fail: the older one has 2 remotes, the newer 7.
        rows->setCurrentItem(rows->topLevelItem(1));
        shown->findChild<QPushButton*>(QStringLiteral("ButtonOpen"))->click();
    });
    m->menus()->MainMenuBackups->trigger();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QCOMPARE(h.document().fileName(), older);
    QCOMPARE(h.document().sheet().Identifier.toString(), QStringLiteral("Brama stara"));
    QCOMPARE(h.document().sheet().countOccupied(), 2);
}

void TestBackupsWindow::anEmptyFolderSaysSoAndOpensNothing()
{
    MainFormHarness h;
    const QString folder = useDataHome(h);
    // QFile creates a file but not its folder, so the folder has to exist before the broken backup
    // is opened for writing.
    QVERIFY(QDir().mkpath(folder));
    QFile broken(folder + QStringLiteral("/2026-12-01_09-30-00_zly.qel"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a sheet");
    broken.close();
    TMainForm* m = h.start();
    const QString before = h.document().fileName();
    h.dialogs.answerExec([](QDialog* shown) {
        // The unreadable file gets no row of its own. It shows only in the note's count of skipped
        // files and, by name, in the note's tooltip.
        QCOMPARE(list(shown)->topLevelItemCount(), 0);
        auto* note = shown->findChild<QLabel*>(QStringLiteral("LabelNote"));
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("Brak kopii")));
        QVERIFY(note->text().contains(QStringLiteral("Pominięto pliki, których nie można odczytać: 1")));
        QVERIFY(note->toolTip().startsWith(QStringLiteral("2026-12-01_09-30-00_zly.qel: ")));
        QVERIFY(!shown->findChild<QPushButton*>(QStringLiteral("ButtonOpen"))->isEnabled());
        shown->findChild<QPushButton*>(QStringLiteral("ButtonClose"))->click();
    });
    m->menus()->MainMenuBackups->trigger();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QCOMPARE(h.document().fileName(), before);
}

void TestBackupsWindow::whileConnectedTheReceiverIsRewrittenOnlyAfterAsking()
{
    // Made first, gone last: the window signs off through it when it closes.
    ReceiverModel model(ReceiverOptions{}, ReceiverModel::RandomMemory(3));
    MainFormHarness h;
    const QString folder = useDataHome(h);
    std::shared_ptr<MemoryLine> line;
    TMainForm* m = h.startOnMemoryLine(model, line, true, Ceiling);
    QVERIFY(m);
    QVERIFY(h.settle());
    SheetBackup backup(folder);
    QVERIFY(backup.write(*sheetWith(QStringLiteral("Inny odbiornik"), 5), When));
    // Copied after settle(), when the start-up traffic is over, so a later difference can only
    // come from opening the backup.
    const ReceiverImage held = model.memory();

    // The backup opens as a file does: the question first, "Nie" its default.
    h.dialogs.answerExec([](QDialog* shown) {
        QTreeWidget* rows = list(shown);
        // The number of rows is left open, as the folder may also hold a backup of the read made
        // on connecting. The wanted row is therefore found by its identifier and not by its
        // position.
        QVERIFY(rows->topLevelItemCount() >= 1);
        for (int i = 0; i < rows->topLevelItemCount(); ++i)
            if (rows->topLevelItem(i)->text(TBackupsForm::IdentifierColumn) ==
                QStringLiteral("Inny odbiornik"))
                rows->setCurrentItem(rows->topLevelItem(i));
        shown->findChild<QPushButton*>(QStringLiteral("ButtonOpen"))->click();
    });
    h.dialogs.answerMessage(MbResult::No, QStringLiteral("Zapisać to również w podłączonym odbiorniku?"));
    m->menus()->MainMenuBackups->trigger();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QCOMPARE(h.dialogs.messages().last().flags & Mb::DefButtonMask, unsigned(Mb::DefButton2));
    QCOMPARE(h.document().sheet().Identifier.toString(), QStringLiteral("Inny odbiornik"));
    // Gives a write that was queued in spite of "Nie" the time to reach the model; compared at
    // once, the memory could look untouched.
    QVERIFY(h.settle());
    QCOMPARE(model.memory(), held);
}

QTEST_MAIN(TestBackupsWindow)
#include "test_backups_window.moc"
