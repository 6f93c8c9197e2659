#include "gui/app/FileCommands.h"

#include <QFileInfo>
#include <QLineEdit>

#include "core/link/ImageSheetCopy.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainLayout.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/sheet/IdentifierPanel.h"

namespace {

const QString OpenKey = QStringLiteral("OdczytQel");
const QString SaveKey = QStringLiteral("ZapisQel");
constexpr int LoadFromFileStep = 15; // the history step kind of a load from a file

QString unsavedDiskQuestion()
{
    return QStringLiteral("Nie zapisano zmian na dysk. Czy chcesz zapisać zmiany na dysk?");
}

QString unsavedReceiverQuestion()
{
    return QStringLiteral("Nie zapisano zmian do pamięci EEPROM. Czy chcesz zapisać zmiany do EEPROM?");
}

constexpr unsigned QuestionFlags = Mb::YesNoCancel | Mb::IconWarning | Mb::DefButton3;

} // namespace

FileCommands::FileCommands(TMainForm& main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("FileCommands"));
}

void FileCommands::readFolders()
{
    m_openFolder = m_main.settings().readString(folderSection(), OpenKey);
    m_saveFolder = m_main.settings().readString(folderSection(), SaveKey);
}

FileDialogRequest FileCommands::request(const QString& folder) const
{
    FileDialogRequest r;
    r.filter = filter();
    r.initialFolder = folder;
    r.filterIndex = 1;
    return r;
}

QString FileCommands::defaultFileName(const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("%04u-%02u-%02u_%02u_%02u_%02u.qel", unsigned(d.year()), unsigned(d.month()),
                             unsigned(d.day()), unsigned(t.hour()), unsigned(t.minute()),
                             unsigned(t.second()));
}

QString FileCommands::withQelExtension(const QString& name, int filterIndex)
{
    if (filterIndex != 1)
        return name;
    return QFileInfo(name).suffix().toLower() == QLatin1String("qel") ? name : name + QStringLiteral(".qel");
}

void FileCommands::ToolBtnSaveFileClick()
{
    SettingsSheet& sheet = m_main.sheet();
    FileDialogRequest r = request(m_saveFolder);
    r.fileName = sheet.CurrentFileName;
    if (r.fileName.isEmpty())
        r.fileName = defaultFileName(QDateTime::currentDateTime());
    r.confirmOverwrite = true;
    if (!Dialogs::current().saveFile(&m_main, r))
        return;

    m_saveFolder = QFileInfo(r.fileName).absolutePath();
    m_main.settings().writeString(folderSection(), SaveKey, m_saveFolder);
    const QString name = withQelExtension(r.fileName, r.filterIndex);

    sheet.Identifier.assign(m_main.ui()->identifier->IdMemorySheetEdit->text());
    const QString error = QelFileWriter::write(name, sheet);
    if (!error.isEmpty()) {
        showError(error);
    } else {
        sheet.CurrentFileName = name;
        m_main.UpdateTitle(name);
        sheet.SavedToDisk = true;
    }
    m_main.RefreshChangeStatus();
}

void FileCommands::ToolBtnLoadFileClick()
{
    SettingsSheet& sheet = m_main.sheet();
    if (!sheet.SavedToDisk) {
        const int answer = Dialogs::current().messageBox(&m_main, unsavedDiskQuestion(),
                                                         TMainForm::programName(), QuestionFlags);
        if (answer == MbResult::Cancel)
            return;
        if (answer == MbResult::Yes)
            ToolBtnSaveFileClick();
    }
    if (!sheet.SavedToReceiver) {
        const int answer = Dialogs::current().messageBox(&m_main, unsavedReceiverQuestion(),
                                                         TMainForm::programName(), QuestionFlags);
        if (answer == MbResult::Cancel)
            return;
        if (answer == MbResult::Yes)
            m_main.ToolBtnSaveChipClick();
    }

    FileDialogRequest r = request(m_openFolder);
    r.fileMustExist = true;
    if (!Dialogs::current().openFile(&m_main, r))
        return;
    m_openFolder = QFileInfo(r.fileName).absolutePath();
    m_main.settings().writeString(folderSection(), OpenKey, m_openFolder);
    LoadFile(r.fileName);
}

bool FileCommands::LoadFile(const QString& path)
{
    SettingsSheet& sheet = m_main.sheet();
    ClearSheet(sheet, m_main.link(), true, true);
    QelFileReader reader;
    const QString error = reader.read(path, sheet);
    if (!error.isEmpty()) {
        // The sheet shows what was cleared and read; flags and history stay.
        m_main.repaintGrids();
        showError(error);
        return false;
    }
    if (reader.newerVersion())
        showError(QStringLiteral("Wersja pliku jest nowsza od obsługiwanej przez program.\n"
                                 "Niektóre ustawienia mogły zostać załadowane niepoprawnie."));
    m_main.link().CopySheetToImage(sheet);
    adoptFile(path);
    sheet.SavedToDisk = true;
    sheet.SavedToReceiver = false;
    m_main.RefreshChangeStatus();
    m_main.repaintGrids();
    Q_EMIT m_main.historyStepRequested(LoadFromFileStep, QStringLiteral("Ładowanie arkusza z pliku"));
    if (m_main.AutosaveApplies())
        Q_EMIT m_main.writeSheetRequested();
    return true;
}

void FileCommands::LoadDefaultSettingsFile(const QString& path)
{
    SettingsSheet& sheet = m_main.sheet();
    QelFileReader reader;
    const QString error = reader.read(path, sheet);
    if (!error.isEmpty()) {
        m_main.repaintGrids();
        showError(error);
        return;
    }
    adoptFile(path);
    m_main.RefreshChangeStatus();
    m_main.repaintGrids();
    Q_EMIT m_main.historyStepRequested(LoadFromFileStep, QStringLiteral("Ładowanie arkusza z pliku"));
}

void FileCommands::adoptFile(const QString& path)
{
    SettingsSheet& sheet = m_main.sheet();
    m_main.ui()->identifier->IdMemorySheetEdit->setText(sheet.Identifier.toString());
    sheet.CurrentFileName = path;
    m_main.UpdateTitle(path);
}

void FileCommands::showError(const QString& text)
{
    Dialogs::current().messageBox(&m_main, text, TMainForm::programName(), Mb::Ok | Mb::IconError);
}
