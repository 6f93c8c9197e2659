#pragma once

#include <QObject>
#include <QString>

#include <functional>

class AutosavePolicy;
class MainStatusBar;
class QTableView;
class ReceiverDispatcher;
class CsvCommands;
class FormRegistry;
class MainMenus;
class QWidget;
class SettingsFile;
class SheetDocument;
class SheetEdits;

// The technician's tools beside the sheet: spreadsheet lists out and in,
// finding a remote across the archive of settings files, and the journal of
// writes. Each is reached from the menus; their windows come from the
// window registry.
class ListTools : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        const SheetDocument& document;
        SheetEdits& edits;
        AutosavePolicy& autosave;
        SettingsFile& settings;
        QWidget& window;
        // Opens a settings file through the usual questions (as "Ładuj z pliku").
        std::function<void(const QString& path)> openFile;
    };

    ListTools(const Parts& parts, MainMenus& menus, QObject* parent = nullptr);

    // The windows, once the registry has made them.
    void setForms(FormRegistry* forms);

    // "Znajdź pilota w archiwum", the serial box holding serial (or, when
    // none is given and the box is empty, the last unknown remote's).
    void findRemote(const QString& serial = {});
    // A remote the receiver does not know is looked for from where it shows:
    // a double click on the status line that names it, and the events
    // list's popup item on its row.
    void watchUnknownRemotes(ReceiverDispatcher& dispatcher, MainStatusBar& status, QTableView& events);
    const QString& lastUnknownRemote() const { return m_lastUnknown; }
    void showJournal();
    // The windows' own texts again, after a language file was loaded.
    void refreshTexts();

    CsvCommands* csv() const { return m_csv; }

private:
    QStringList searchFolders() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    MainStatusBar* m_status = nullptr;

    Parts m_parts;
    CsvCommands* m_csv = nullptr;
    FormRegistry* m_forms = nullptr;
    QString m_lastUnknown; // as the grid shows it: "(M) 2311458"
};
